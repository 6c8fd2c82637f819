/*
 * Scans a format text from left to right, copying plain characters and filling numbered holes with
 * the arguments. FormatArgs drives the scan: ReadHole takes a hole apart, its index picks the
 * argument, its specifier goes to TryFormatValue, and Align pads the result last. TryFormatValue
 * chooses a reader by the argument's kind, and enums and signed integers are first split into sign
 * and magnitude. A false from these steps travels up to FormatArgs or FormatValue, which log it
 * and answer their input text in place of a half-filled result.
 */
#include "platform/text/format.h"

#include <string>

#include "platform/core/log.h"
#include "platform/text/format_parts.h"

namespace platform {
namespace {

bool FormatEnum(const FormatArg& value, std::string_view spec, std::string& out) {
  const std::int64_t n = value.Int();
  // A value without a member name falls back to its number, so an undeclared 7 prints "7".
  if (spec.empty() || spec == "G" || spec == "g") {
    out = value.EnumName().empty() ? std::to_string(n) : std::string(value.EnumName());
    return true;
  }
  if (spec == "D" || spec == "d" || spec == "X" || spec == "x") {
    const bool negative = n < 0;
    // Negating the lowest int64 directly would overflow, so one is added before the negation and
    // given back after the cast: for -2^63, -(n + 1) is 2^63 - 1, and the final + 1 gives 2^63.
    const std::uint64_t magnitude = negative ? static_cast<std::uint64_t>(-(n + 1)) + 1 : static_cast<std::uint64_t>(n);
    // An enum's hex form shows every digit of its width.
    const std::string width = (spec == "X" || spec == "x") ? std::to_string(value.Size() * 2) : "";
    // The width becomes the specifier's precision: "X" on a 4-byte enum is passed on as "X8",
    // while "D" goes through unchanged.
    return detail::FormatInteger(negative, magnitude, value.Size(), std::string(spec) + width, out);
  }
  return false;
}

bool FormatSigned(std::int64_t n, int size, std::string_view spec, std::string& out) {
  const bool negative = n < 0;
  const std::uint64_t magnitude = negative ? static_cast<std::uint64_t>(-(n + 1)) + 1 : static_cast<std::uint64_t>(n);
  return detail::FormatInteger(negative, magnitude, size, spec, out);
}

void LogBadFormat(std::string_view format, std::string_view reason) {
  Log::Error("[Text] Format(\"" + std::string(format) + "\"): " + std::string(reason));
}

// One hole, from just after its '{' up to and including its '}'.
struct Hole {
  std::size_t index = 0;
  int alignment = 0;
  std::string_view spec;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Leaves `i` just past the last digit. On failure `out` keeps its old value, but `i` may already
// have moved, so a caller has to give up rather than retry from there.
bool ReadNumber(std::string_view text, std::size_t& i, int limit, int& out) {
  if (i >= text.size() || !IsDigit(text[i])) return false;
  int value = 0;
  while (i < text.size() && IsDigit(text[i])) {
    value = value * 10 + (text[i] - '0');
    // Checked after each digit, so `value` stays below about ten times the limit and a long run of
    // digits cannot overflow the int.
    if (value > limit) return false;
    ++i;
  }
  out = value;
  return true;
}

void SkipSpaces(std::string_view text, std::size_t& i) {
  while (i < text.size() && text[i] == ' ') ++i;
}

// Reads index, optional ",width", optional ":spec" and the closing brace, in that order.
// "{0,-6:D2}" gives index 0, alignment -6 and spec "D2". Spaces may follow the index, the comma
// and the width, but not the '{' or the '-'. The spec is a view into `format`, which must outlive
// the hole.
bool ReadHole(std::string_view format, std::size_t& i, Hole& hole) {
  int index = 0;
  if (!ReadNumber(format, i, 999'999, index)) return false;
  hole.index = static_cast<std::size_t>(index);
  SkipSpaces(format, i);
  if (i < format.size() && format[i] == ',') {
    ++i;
    SkipSpaces(format, i);
    const bool left = i < format.size() && format[i] == '-';
    if (left) ++i;
    int width = 0;
    if (!ReadNumber(format, i, detail::kMaxAlignment, width)) return false;
    hole.alignment = left ? -width : width;
    SkipSpaces(format, i);
  }
  // The spec runs to the first brace of either kind, quoted or not, so it cannot contain one;
  // stopping at a '{' makes the hole fail below.
  if (i < format.size() && format[i] == ':') {
    const std::size_t start = ++i;
    while (i < format.size() && format[i] != '}' && format[i] != '{') ++i;
    hole.spec = format.substr(start, i - start);
  }
  if (i >= format.size() || format[i] != '}') return false;
  ++i;
  return true;
}

// Width is counted in bytes, so a multi-byte UTF-8 character takes up more than one. Longer text
// is kept whole, and alignment 0 returns early.
void Align(std::string& text, int alignment) {
  const auto width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
  if (text.size() >= width) return;
  if (alignment > 0) {
    text.insert(0, width - text.size(), ' ');
  } else {
    text.append(width - text.size(), ' ');
  }
}

// Without this check "D100" would be too long for a standard specifier and be read as a custom
// pattern, printing 5 as "D105". "D99" still passes.
bool PrecisionInReach(std::string_view spec) {
  // A letter and digits asks for that many places; more than two digits is
  // beyond any sensible text.
  if (spec.size() < 2) return true;
  const char c = spec[0];
  const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  if (!letter) return true;
  for (std::size_t i = 1; i < spec.size(); ++i) {
    if (!IsDigit(spec[i])) return true;
  }
  return spec.size() <= 3;
}

}  // namespace

bool TryFormatValue(const FormatArg& value, std::string_view spec, std::string& out) {
  if (!PrecisionInReach(spec)) return false;
  switch (value.GetKind()) {
    case FormatArg::Kind::Int:
      return FormatSigned(value.Int(), value.Size(), spec, out);
    case FormatArg::Kind::UInt:
      return detail::FormatInteger(false, value.UInt(), value.Size(), spec, out);
    case FormatArg::Kind::Double:
      return detail::FormatReal(value.Real(), false, spec, out);
    case FormatArg::Kind::Float:
      return detail::FormatReal(value.Real(), true, spec, out);
    case FormatArg::Kind::Bool:
      out = value.Bool() ? "True" : "False";
      return true;
    case FormatArg::Kind::Text:
      out = std::string(value.Text());
      return true;
    case FormatArg::Kind::Enum:
      return FormatEnum(value, spec, out);
    case FormatArg::Kind::TimeSpan:
      return detail::FormatTimeSpan(value.Int(), spec, out);
    case FormatArg::Kind::DateTime:
      return detail::FormatDateTime(value.Int(), spec, out);
  }
  return false;
}

std::string FormatValue(const FormatArg& value, std::string_view spec) {
  std::string out;
  if (TryFormatValue(value, spec, out)) return out;
  Log::Error("[Text] FormatValue(\"" + std::string(spec) + "\"): Invalid format.");
  return std::string(spec);
}

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16 * args.size());
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    // ReadHole consumes the brace that closes a hole, so a '}' met here is either half of a pair
    // or unmatched.
    if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      LogBadFormat(format, "Invalid format, unmatched '}' at " + std::to_string(i) + ".");
      return std::string(format);
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    // Pairs are taken from the left: "{{{0}}}" with 5 gives a brace, the hole, then a brace,
    // "{5}".
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    const std::size_t start = i++;
    Hole hole;
    if (!ReadHole(format, i, hole)) {
      LogBadFormat(format, "Invalid format, broken hole at " + std::to_string(start) + ".");
      return std::string(format);
    }
    if (hole.index >= args.size()) {
      LogBadFormat(format, "Missing argument {" + std::to_string(hole.index) + "}, " + std::to_string(args.size()) +
                               " given.");
      return std::string(format);
    }
    std::string text;
    if (!TryFormatValue(args[hole.index], hole.spec, text)) {
      LogBadFormat(format, "Invalid format \"" + std::string(hole.spec) + "\" for {" + std::to_string(hole.index) + "}.");
      return std::string(format);
    }
    Align(text, hole.alignment);
    out += text;
  }
  return out;
}

}  // namespace platform
