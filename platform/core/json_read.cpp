/*
 * Turns JSON text into a document and single values into typed results, reporting failure as text
 * where an empty string means success. ParseJson scans the nesting depth first, then parses. The
 * value readers check the kind before converting and write `out` only at the end, so a refused
 * value leaves the caller's variable as it was. JsonThrowIf turns the same error text into an
 * exception.
 */
#include "platform/core/json_read.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace platform {

namespace {

// The byte at which nesting first passes the limit, or npos. Brackets inside
// strings do not count.
std::size_t TooDeepAt(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so the quote in \" does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 512, the 513th bracket open at once is the one reported.
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      // A stray closer can take the depth below zero, but the parser then refuses the text at that
      // closer.
      --depth;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::string ParseJson(std::string_view text, nlohmann::json& out) {
  if (const std::size_t at = TooDeepAt(text); at != std::string_view::npos) {
    return fmt::format("nested deeper than {} levels at byte {}", kMaxJsonDepth, at);
  }
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& ex) {
    return fmt::format("malformed JSON at byte {}", ex.byte);
  } catch (const nlohmann::json::exception&) {
    // A number too large for a double, such as 1e999, lands here: it raises out_of_range, which
    // has no byte position.
    return "malformed JSON";
  }
  out = std::move(doc);
  return {};
}

void JsonThrowIf(const std::string& error, std::string_view path) {
  if (!error.empty()) throw std::invalid_argument(std::string(path) + ": " + error);
}

std::string JsonExpected(std::string_view what, const nlohmann::json& value) {
  return fmt::format("expected {}, found {}", what, value.type_name());
}

const nlohmann::json* JsonMember(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  // The pointer returned leads into `object`, so it lasts only as long as that member does.
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::string JsonBool(const nlohmann::json& value, bool& out) {
  if (!value.is_boolean()) return JsonExpected("a boolean", value);
  out = value.get<bool>();
  return {};
}

std::string JsonString(const nlohmann::json& value, std::string& out) {
  if (!value.is_string()) return JsonExpected("a string", value);
  out = value.get<std::string>();
  return {};
}

std::string JsonInt(const nlohmann::json& value, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  if (!value.is_number_integer()) return JsonExpected("an integer", value);
  // Large unsigned values must be compared unsigned: read as signed, 18446744073709551615 would
  // become -1 and could pass a range that holds -1.
  if (value.is_number_unsigned()) {
    const std::uint64_t u = value.get<std::uint64_t>();
    // A negative `hi` is tested first because its cast to unsigned would be a huge limit.
    if (hi < 0 || u > static_cast<std::uint64_t>(hi)) return fmt::format("{} is outside {}..{}", u, lo, hi);
    out = static_cast<std::int64_t>(u);
    return {};
  }
  const std::int64_t v = value.get<std::int64_t>();
  if (v < lo || v > hi) return fmt::format("{} is outside {}..{}", v, lo, hi);
  out = v;
  return {};
}

std::string JsonNumber(const nlohmann::json& value, double lo, double hi, double& out) {
  if (!value.is_number()) return JsonExpected("a number", value);
  const double v = value.get<double>();
  // NaN needs the isfinite test, since both range comparisons are false for it.
  if (!std::isfinite(v) || v < lo || v > hi) return fmt::format("{} is outside {}..{}", v, lo, hi);
  out = v;
  return {};
}

}  // namespace platform
