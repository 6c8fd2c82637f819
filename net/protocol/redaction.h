#pragma once
// Secrets never reach a log line or the error log in the clear: the session
// key and the values made from it, the developer password and store
// receipts are replaced by "***" wherever they stand as a JSON member or a
// form field, and every literal occurrence of the given secrets goes too.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

class Redaction {
 public:
  // The member and field names whose values are secret.
  static std::span<const std::string_view> SecretKeys();
  static std::string Redact(std::string_view text, std::span<const std::string> secrets = {});
  // Cuts a text to at most `maxBytes` bytes (on a UTF-8 boundary), marking
  // the cut.
  static std::string Cap(std::string_view text, std::size_t maxBytes);
};
