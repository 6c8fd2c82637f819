#pragma once
// The device's key-value preferences: small values a screen keeps between
// runs (a high score, a last choice) that belong to no save file. They live
// in one JSON object in the data folder; every change is written at once,
// atomically, so a crash loses nothing that was set. A file that cannot be
// read is logged in one line and set aside (".bad") before the first write,
// so nothing in it is lost either; the store then starts empty.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class Preferences {
 public:
  static constexpr const char* kFileName = "preferences.json";
  using Value = std::variant<int, float, std::string>;
  using Map = std::map<std::string, Value, std::less<>>;

  static int GetInt(std::string_view key, int fallback = 0);
  static float GetFloat(std::string_view key, float fallback = 0.0f);
  static std::string GetString(std::string_view key, std::string_view fallback = {});
  static bool HasKey(std::string_view key);

  // Each answers false (and logs) when the file could not be written; the
  // value is kept for this run either way.
  static bool SetInt(std::string_view key, int value);
  static bool SetFloat(std::string_view key, float value);
  static bool SetString(std::string_view key, std::string_view value);
  static bool DeleteKey(std::string_view key);

  // Forgets what was read, so the next call reads the data folder again
  // (the data folder changed, or a test starts over).
  static void Reload();

  // The store's file format: a JSON object of integers, numbers and
  // strings. Bad input gives none and one line in `error`.
  static std::optional<Map> Parse(std::string_view text, std::string* error);
  static std::string Write(const Map& values);
};

}  // namespace platform
