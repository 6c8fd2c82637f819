#pragma once
// The ordered parameter map of one request and its wire form: a JSON object
// whose keys keep their insertion order, sent as the only field `p` of a
// url-encoded form. Texts are JSON strings (an absent text is null), 32-bit
// numbers JSON numbers, enum values the member's name, arrays JSON arrays.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/text/enum_traits.h"

class RequestParams {
 public:
  void Add(std::string_view key, std::string_view text) { m_json[std::string(key)] = std::string(text); }
  void Add(std::string_view key, const char* text) { Add(key, std::string_view(text)); }
  void Add(std::string_view key, const std::string& text) { Add(key, std::string_view(text)); }
  void Add(std::string_view key, const std::optional<std::string>& text);
  void Add(std::string_view key, std::int32_t value) { m_json[std::string(key)] = value; }
  void Add(std::string_view key, std::uint32_t value) { m_json[std::string(key)] = value; }
  void Add(std::string_view key, std::span<const std::int32_t> values);
  void Add(std::string_view key, std::span<const std::uint32_t> values);
  template <class E>
    requires std::is_enum_v<E>
  void AddName(std::string_view key, E value) {
    m_json[std::string(key)] = platform::EnumToString(value);
  }

  bool Has(std::string_view key) const { return m_json.contains(std::string(key)); }
  std::vector<std::string> Keys() const;
  const nlohmann::ordered_json& Json() const { return m_json; }
  std::string ToJson() const { return m_json.dump(); }

  // "p=" + the JSON text, url-encoded.
  std::string ToForm() const;
  static std::string UrlEncode(std::string_view text);

 private:
  nlohmann::ordered_json m_json = nlohmann::ordered_json::object();
};
