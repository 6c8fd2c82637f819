/*
 * Expands composite format strings such as "{0,5:spec}" against an argument list. One
 * left-to-right pass copies plain text, parses each hole, formats the argument it selects and pads
 * the result. Parser and main loop share one cursor, and the first error ends the call with a
 * message instead of partial text.
 */
#include "framework/foundation/localization/loc_args.h"

platform::FormatArg LocValue::ToArg() const {
  return std::visit([](const auto& v) { return platform::FormatArg(v); }, m_value);
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct Hole {
  std::size_t index = 0;
  int alignment = 0;
  std::string_view spec;
};

// Reads "index[,alignment][:spec]}" after an opening brace.
bool ReadHole(std::string_view f, std::size_t& i, Hole& hole) {
  if (i >= f.size() || !IsDigit(f[i])) return false;
  std::size_t index = 0;
  while (i < f.size() && IsDigit(f[i])) {
    index = index * 10 + static_cast<std::size_t>(f[i++] - '0');
    // Checked after each digit, so a long run of digits cannot overflow; 1000000 itself still
    // passes.
    if (index > 1000000) return false;
  }
  hole.index = index;
  while (i < f.size() && f[i] == ' ') ++i;
  if (i < f.size() && f[i] == ',') {
    ++i;
    while (i < f.size() && f[i] == ' ') ++i;
    const bool negative = i < f.size() && f[i] == '-';
    if (negative) ++i;
    if (i >= f.size() || !IsDigit(f[i])) return false;
    int width = 0;
    while (i < f.size() && IsDigit(f[i])) {
      width = width * 10 + (f[i++] - '0');
      if (width > 1000) return false;
    }
    hole.alignment = negative ? -width : width;
    while (i < f.size() && f[i] == ' ') ++i;
  }
  if (i < f.size() && f[i] == ':') {
    const std::size_t start = ++i;
    while (i < f.size() && f[i] != '}' && f[i] != '{') ++i;
    // A view into the format string, not a copy. An opening brace also stops the scan, so
    // "{0:a{b}" fails the closing-brace check below.
    hole.spec = f.substr(start, i - start);
  }
  if (i >= f.size() || f[i] != '}') return false;
  ++i;
  return true;
}

// Positive pads on the left, negative on the right: "42" becomes "   42" with 5 and "42   " with
// -5. Width counts bytes, and longer text is never cut.
void Align(std::string& text, int alignment) {
  const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
  if (text.size() >= width) return;
  const std::string pad(width - text.size(), ' ');
  text = alignment < 0 ? text + pad : pad + text;
}

}  // namespace

// `error` must not be null: each failure writes through it, while success leaves it untouched.
std::optional<std::string> TryCompositeFormat(std::string_view format, const LocArgs& args, std::string* error) {
  std::string out;
  out.reserve(format.size() + 8 * args.size());
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c == '}' || c == '{') {
      // Doubled braces are tested before holes, so "{{0}}" yields the literal text "{0}".
      if (i + 1 < format.size() && format[i + 1] == c) {
        out += c;
        i += 2;
        continue;
      }
      if (c == '}') {
        *error = "Input string was not in a correct format.";
        return std::nullopt;
      }
      ++i;
      Hole hole;
      if (!ReadHole(format, i, hole)) {
        *error = "Input string was not in a correct format.";
        return std::nullopt;
      }
      if (hole.index >= args.size()) {
        *error = "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
        return std::nullopt;
      }
      std::string text;
      if (!platform::TryFormatValue(args[hole.index].ToArg(), hole.spec, text)) {
        *error = "Format specifier was invalid.";
        return std::nullopt;
      }
      Align(text, hole.alignment);
      out += text;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}
