#pragma once
// The pieces every reader of outside JSON (content, boards, tables, saves,
// replies, the offline database) shares, so that wrong input always ends in
// one error text and never in an exception or a crash:
//
// - `ParseJson` parses without throwing and refuses, before parsing, text
//   nested deeper than `kMaxJsonDepth` arrays and objects. nlohmann's parser
//   is iterative, but copying, comparing or dumping a value recurses once per
//   level: a value of about 10,000 levels overflows the stack under ASan.
// - The `Json...` reads check a value's kind and range and answer an error
//   text ("expected an integer, found string", "4294967296 is outside
//   0..4294967295"), empty when the value was stored. Callers put the file
//   (or source) and the JSON path in front: "<file>: <path>: <what>".
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// Deepest nesting of arrays and objects any reader accepts.
inline constexpr int kMaxJsonDepth = 512;

// Answers "" and sets `out`, or answers why not ("malformed JSON at byte 12",
// "nested deeper than 512 levels at byte 600") and leaves `out` as it was.
std::string ParseJson(std::string_view text, nlohmann::json& out);

// "expected <what>, found <kind of value>".
std::string JsonExpected(std::string_view what, const nlohmann::json& value);

// The member `key` of `object`, or null when `object` is no object or lacks it.
const nlohmann::json* JsonMember(const nlohmann::json& object, std::string_view key);

std::string JsonBool(const nlohmann::json& value, bool& out);
std::string JsonString(const nlohmann::json& value, std::string& out);
// An integer (no fraction) within lo..hi.
std::string JsonInt(const nlohmann::json& value, std::int64_t lo, std::int64_t hi, std::int64_t& out);
// A finite number within lo..hi.
std::string JsonNumber(const nlohmann::json& value, double lo, double hi, double& out);

// An integer within T's range.
template <std::integral T>
  requires(!std::same_as<T, bool>)
std::string JsonInt(const nlohmann::json& value, T& out) {
  constexpr std::int64_t lo = static_cast<std::int64_t>(std::numeric_limits<T>::min());
  constexpr std::int64_t hi = std::numeric_limits<T>::max() > static_cast<std::uint64_t>(INT64_MAX)
                                  ? INT64_MAX
                                  : static_cast<std::int64_t>(std::numeric_limits<T>::max());
  std::int64_t v = 0;
  std::string error = JsonInt(value, lo, hi, v);
  if (error.empty()) out = static_cast<T>(v);
  return error;
}

// For `from_json` conversions, which can answer only by throwing: throws
// std::invalid_argument("<path>: <error>") unless `error` is empty.
void JsonThrowIf(const std::string& error, std::string_view path);

// The member `key` of `object` as an integer of T's range; throws as above
// ("/<key>: missing", "/<key>: expected an integer, found string").
template <std::integral T>
  requires(!std::same_as<T, bool>)
T JsonRequireInt(const nlohmann::json& object, const char* key) {
  const nlohmann::json* value = JsonMember(object, key);
  JsonThrowIf(value == nullptr ? "missing" : std::string(), std::string("/") + key);
  T out{};
  JsonThrowIf(JsonInt(*value, out), std::string("/") + key);
  return out;
}

// A finite number a float holds.
inline std::string JsonFloat(const nlohmann::json& value, float& out) {
  constexpr double max = std::numeric_limits<float>::max();
  double v = 0.0;
  std::string error = JsonNumber(value, -max, max, v);
  if (error.empty()) out = static_cast<float>(v);
  return error;
}

}  // namespace platform
