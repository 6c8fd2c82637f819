// Numbers as text: the standard specifiers (a letter and an optional
// precision) and custom patterns of digit placeholders.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "platform/text/format_parts.h"

namespace platform::detail {
namespace {

// A decimal number: 0.d1d2d3... times 10^exponent. No leading or trailing
// zero digits; no digits at all is zero. Working on digits keeps integers
// exact at any width and makes rounding half away from zero simple.
struct Decimal {
  bool negative = false;
  // 1200 is "12" with exponent 4, and 0.005 is "5" with exponent -2.
  std::string digits;
  int exponent = 0;

  bool IsZero() const { return digits.empty(); }
};

// Restores the form the other helpers count on. A dropped leading zero shifts the point, so it
// lowers the exponent; a dropped trailing zero does not. When nothing but zeros is left the
// exponent returns to 0, while the sign stays.
void Trim(Decimal& d) {
  const std::size_t lead = d.digits.find_first_not_of('0');
  if (lead == std::string::npos) {
    d.digits.clear();
    d.exponent = 0;
    return;
  }
  d.digits.erase(0, lead);
  d.exponent -= static_cast<int>(lead);
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

Decimal FromInteger(bool negative, std::uint64_t magnitude) {
  Decimal d;
  d.negative = negative;
  d.digits = std::to_string(magnitude);
  d.exponent = static_cast<int>(d.digits.size());
  Trim(d);
  return d;
}

// Takes the digits from scientific notation, so 1234.5 arrives as "1.2345..." with e+03 and
// becomes "12345" with exponent 4. Later rounding works on these decimal digits, not on the binary
// value: 1.005 is stored slightly low, yet becomes "1005" and prints as "1.01" with F2. The value
// must be finite, as the text of NaN or infinity has no exponent to parse.
Decimal FromReal(double value, int significant) {
  Decimal d;
  d.negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  if (magnitude == 0.0) return d;
  // "d.ddddde+XX"
  const std::string text = fmt::format("{:.{}e}", magnitude, significant - 1);
  const std::size_t e = text.find('e');
  d.digits = text.substr(0, 1) + (e > 2 ? text.substr(2, e - 2) : std::string());
  d.exponent = std::stoi(text.substr(e + 1)) + 1;
  Trim(d);
  return d;
}

// Keeps `count` digits from the front (count may be 0 or negative).
void RoundToDigits(Decimal& d, int count) {
  if (count >= static_cast<int>(d.digits.size())) return;
  // A negative count means the first digit lies more than one place below the last one kept, so
  // the value is under a tenth of that place and cannot round up.
  if (count < 0) {
    d.digits.clear();
    d.exponent = 0;
    return;
  }
  const bool up = d.digits[static_cast<std::size_t>(count)] >= '5';
  d.digits.resize(static_cast<std::size_t>(count));
  if (up) {
    // The carry walks left over nines. If it runs off the front, a new leading 1 raises the
    // exponent: 9.99 kept to two digits goes from "99" to "00", then "100" with exponent 2, which
    // Trim reduces to "1", that is 10. With count 0 the loop is skipped and 0.5 becomes 1 the same
    // way.
    int i = count - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
      d.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    } else {
      ++d.digits[static_cast<std::size_t>(i)];
    }
  }
  Trim(d);
}

// The exponent is the number of digits before the point, so adding the decimals gives the digits
// to keep: 12.345 to one decimal keeps 2 + 1 digits, "123".
void RoundToDecimals(Decimal& d, int decimals) { RoundToDigits(d, d.exponent + decimals); }

// Empty for a value below 1; callers decide whether to show a 0. Digits that Trim dropped are put
// back, so "12" with exponent 4 gives "1200".
std::string IntegerDigits(const Decimal& d) {
  if (d.exponent <= 0) return {};
  std::string out = d.digits.substr(0, std::min<std::size_t>(d.digits.size(), static_cast<std::size_t>(d.exponent)));
  out.append(static_cast<std::size_t>(d.exponent) - out.size(), '0');
  return out;
}

std::string FractionDigits(const Decimal& d) {
  if (static_cast<int>(d.digits.size()) <= d.exponent) return {};
  if (d.exponent >= 0) return d.digits.substr(static_cast<std::size_t>(d.exponent));
  // A negative exponent stands for zeros right after the point: "5" with exponent -2 gives "005".
  std::string out(static_cast<std::size_t>(-d.exponent), '0');
  out += d.digits;
  return out;
}

std::string Grouped(const std::string& digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: "1234567" gets one
    // before the 2 and one before the 5.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Expects `d` already rounded to `decimals`, because the resize below pads with zeros but would
// cut surplus digits without rounding.
std::string Fixed(const Decimal& d, int decimals, bool group) {
  std::string integer = IntegerDigits(d);
  if (integer.empty()) integer.push_back('0');
  std::string out = group ? Grouped(integer) : integer;
  if (decimals > 0) {
    std::string fraction = FractionDigits(d);
    fraction.resize(static_cast<std::size_t>(decimals), '0');
    out += '.';
    out += fraction;
  }
  return out;
}

// Expects the rounded number, so -0.001 with F2 prints "0.00" and not "-0.00".
std::string Signed(const Decimal& d, const std::string& body) {
  if (!d.negative || d.IsZero()) return body;
  std::string out = "-";
  out += body;
  return out;
}

// "G": fixed notation unless the exponent is out of reach of the precision.
std::string General(Decimal d, int precision) {
  // Rounding comes before the choice of notation because a carry can change the exponent: 999.9 at
  // precision 3 becomes 1000, whose exponent 3 has reached the precision, giving "1E+03".
  RoundToDigits(d, precision);
  if (d.IsZero()) return "0";
  const int sciExponent = d.exponent - 1;
  // 0.0001 stays in fixed notation, while 0.00001 has exponent -5 and prints "1E-05".
  if (sciExponent >= precision || sciExponent <= -5) {
    std::string mantissa = d.digits.substr(0, 1);
    if (d.digits.size() > 1) {
      mantissa += '.';
      mantissa += d.digits.substr(1);
    }
    const int shown = std::abs(sciExponent);
    return Signed(d, mantissa + (sciExponent < 0 ? "E-" : "E+") + (shown < 10 ? "0" : "") + std::to_string(shown));
  }
  std::string integer = IntegerDigits(d);
  if (integer.empty()) integer.push_back('0');
  const std::string fraction = FractionDigits(d);
  if (!fraction.empty()) {
    integer += '.';
    integer += fraction;
  }
  return Signed(d, integer);
}

struct Standard {
  char letter = 0;
  int precision = -1;  // -1: none given
};

// A letter and at most two digits, or nothing.
bool ReadStandard(std::string_view spec, Standard& out) {
  if (spec.empty() || spec.size() > 3) return false;
  const char c = spec[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  int precision = -1;
  for (std::size_t i = 1; i < spec.size(); ++i) {
    if (spec[i] < '0' || spec[i] > '9') return false;
    precision = (precision < 0 ? 0 : precision * 10) + (spec[i] - '0');
  }
  out.letter = c;
  out.precision = precision;
  return true;
}

bool StandardDecimal(Decimal d, const Standard& s, int generalPrecision, std::string& out) {
  // Clearing bit 0x20 turns an ASCII lower-case letter into upper case; ReadStandard has made sure
  // it is a letter.
  const char letter = static_cast<char>(s.letter & ~0x20);
  const int decimals = s.precision < 0 ? 2 : s.precision;
  switch (letter) {
    case 'F':
      RoundToDecimals(d, decimals);
      out = Signed(d, Fixed(d, decimals, false));
      return true;
    case 'N':
      RoundToDecimals(d, decimals);
      out = Signed(d, Fixed(d, decimals, true));
      return true;
    case 'P':
      // Multiplies by 100 by moving the point, before rounding: 0.125 with P0 becomes 12.5 and
      // then "13%". Zero has to keep exponent 0, or IntegerDigits would pad it to "00".
      d.exponent += d.IsZero() ? 0 : 2;
      RoundToDecimals(d, decimals);
      out = Signed(d, Fixed(d, decimals, true) + "%");
      return true;
    case 'G':
      out = General(std::move(d), s.precision > 0 ? s.precision : generalPrecision);
      return true;
    default:
      return false;
  }
}

// ---- custom patterns -------------------------------------------------------

struct Token {
  enum class Kind : std::uint8_t { Literal, IntDigit, Point, FracDigit } kind;
  std::string text;  // Literal
};

struct Pattern {
  std::vector<Token> tokens;
  int intPlaceholders = 0;
  // Placeholders from the first '0' to the last one before the point: "#0##" asks for at least
  // three digits.
  int minIntDigits = 0;
  // Position of the last '0' after the point, so "0.0#0" shows at least three decimals and "0.0##"
  // one.
  int minDecimals = 0;
  int maxDecimals = 0;
  int scale = 0;  // powers of ten applied to the value (%: +2, trailing ',': -3)
  bool group = false;
};

// Splits at ';' outside quotes and escapes.
std::vector<std::string_view> Sections(std::string_view spec) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  char quote = 0;
  for (std::size_t i = 0; i < spec.size(); ++i) {
    const char c = spec[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '\\') {
      ++i;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';') {
      out.push_back(spec.substr(start, i - start));
      start = i + 1;
    }
  }
  out.push_back(spec.substr(start));
  return out;
}

void AddLiteral(Pattern& p, std::string_view text) {
  if (!p.tokens.empty() && p.tokens.back().kind == Token::Kind::Literal) {
    p.tokens.back().text += text;
    return;
  }
  p.tokens.push_back({Token::Kind::Literal, std::string(text)});
}

// Turns one section into tokens and counts. A comma's meaning depends on what follows, so commas
// are counted first and settled later: another integer placeholder turns on grouping, as in
// "#,##0", while the point or the end of the section makes each one divide by 1000, so "0,," shows
// 2000000 as "2".
Pattern ReadPattern(std::string_view section) {
  Pattern p;
  bool afterPoint = false;
  int firstZero = -1;
  int commasAfterDigit = 0;
  bool lastWasDigit = false;
  int fracCount = 0;
  for (std::size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (c == '0' || c == '#') {
      if (afterPoint) {
        ++fracCount;
        if (c == '0') p.minDecimals = fracCount;
        p.tokens.push_back({Token::Kind::FracDigit, {}});
      } else {
        if (commasAfterDigit > 0) p.group = true;
        if (c == '0' && firstZero < 0) firstZero = p.intPlaceholders;
        ++p.intPlaceholders;
        p.tokens.push_back({Token::Kind::IntDigit, {}});
      }
      commasAfterDigit = 0;
      lastWasDigit = true;
      continue;
    }
    // A comma that does not follow an integer placeholder or another such comma falls through and
    // prints as itself.
    if (c == ',' && !afterPoint && (lastWasDigit || commasAfterDigit > 0) && p.intPlaceholders > 0) {
      ++commasAfterDigit;
      lastWasDigit = false;
      continue;
    }
    if (c == '.' && !afterPoint) {
      p.scale -= 3 * commasAfterDigit;
      commasAfterDigit = 0;
      afterPoint = true;
      lastWasDigit = false;
      p.tokens.push_back({Token::Kind::Point, {}});
      continue;
    }
    lastWasDigit = false;
    if (c == '.') continue;  // only the first point counts
    if (c == '%') {
      p.scale += 2;
      AddLiteral(p, "%");
    } else if (c == '\\') {
      // A backslash at the very end has nothing to escape and adds nothing.
      if (i + 1 < section.size()) AddLiteral(p, section.substr(++i, 1));
    } else if (c == '\'' || c == '"') {
      const std::size_t close = section.find(c, i + 1);
      // An unclosed quote takes in the rest of the section.
      const std::size_t end = close == std::string_view::npos ? section.size() : close;
      AddLiteral(p, section.substr(i + 1, end - i - 1));
      i = end;
    } else {
      AddLiteral(p, section.substr(i, 1));
    }
  }
  if (!afterPoint) p.scale -= 3 * commasAfterDigit;
  p.maxDecimals = fracCount;
  p.minIntDigits = firstZero < 0 ? 0 : p.intPlaceholders - firstZero;
  return p;
}

// Zero keeps exponent 0, as IntegerDigits would otherwise turn it into a run of zeros.
void Scale(Decimal& d, int powers) {
  if (!d.IsZero()) d.exponent += powers;
}

// Lays the digits over the tokens, lining up integer digits from the right. Expects `d` scaled and
// rounded to the pattern's decimals; surplus fraction digits would be dropped unrounded. The sign
// goes before leading literals, so -5 with "x0" gives "-x5".
std::string Render(const Pattern& p, const Decimal& d, bool withSign) {
  std::string integer = IntegerDigits(d);
  if (static_cast<int>(integer.size()) < p.minIntDigits) {
    integer.insert(0, static_cast<std::size_t>(p.minIntDigits) - integer.size(), '0');
  }
  std::string fraction = FractionDigits(d);
  if (static_cast<int>(fraction.size()) < p.minDecimals) fraction.resize(static_cast<std::size_t>(p.minDecimals), '0');

  const int count = static_cast<int>(integer.size());
  auto emitDigit = [&](std::string& out, int index) {
    out += integer[static_cast<std::size_t>(index)];
    // Commas follow a digit's place in the number, not the commas' places in the pattern.
    const int right = count - 1 - index;
    if (p.group && right > 0 && right % 3 == 0) out += ',';
  };

  std::string out = withSign ? "-" : "";
  int placeholder = 0;
  int fracIndex = 0;
  bool sawIntDigit = false;
  for (const Token& t : p.tokens) {
    switch (t.kind) {
      case Token::Kind::Literal:
        out += t.text;
        break;
      case Token::Kind::IntDigit: {
        // Digits beyond the placeholders come out at the first one: 12345 with "00-00" prints 1
        // there, then 2 and 3, the dash, 4 and 5, giving "123-45".
        if (placeholder == 0) {
          for (int i = 0; i < count - p.intPlaceholders; ++i) emitDigit(out, i);
        }
        const int index = count - p.intPlaceholders + placeholder;
        // A negative index is a '#' with no digit to show: 5 with "##0" gives -2, -1 and 0, so the
        // last placeholder alone prints.
        if (index >= 0) emitDigit(out, index);
        ++placeholder;
        sawIntDigit = true;
        break;
      }
      case Token::Kind::Point:
        // A pattern such as ".00" has no integer placeholder, so the integer digits are written
        // here: 12.5 gives "12.50", and 0.5 gives ".50".
        if (!sawIntDigit) {
          for (int i = 0; i < count; ++i) emitDigit(out, i);
          sawIntDigit = true;
        }
        // With no decimals to show the point goes too: 3 with "0.##" prints "3".
        if (!fraction.empty()) out += '.';
        break;
      case Token::Kind::FracDigit:
        if (fracIndex < static_cast<int>(fraction.size())) out += fraction[static_cast<std::size_t>(fracIndex)];
        ++fracIndex;
        break;
    }
  }
  return out;
}

std::string Custom(const Decimal& value, std::string_view spec) {
  const std::vector<std::string_view> sections = Sections(spec);
  // The second section is chosen by the value before rounding and supplies its own sign, so -5
  // with "0;(0)" prints "(5)". If that section is empty, the first one is used with a minus.
  const bool negativeSection = value.negative && !value.IsZero() && sections.size() >= 2 && !sections[1].empty();
  Pattern p = ReadPattern(negativeSection ? sections[1] : sections[0]);
  Decimal d = value;
  // Scaling has to precede rounding: 0.256 with "0%" becomes 25.6 and then "26%", where rounding
  // first would lose it all.
  Scale(d, p.scale);
  RoundToDecimals(d, p.maxDecimals);
  // Tested after rounding, so 0.4 with "0;-0;none" prints "none". An empty third section prints
  // nothing.
  if (d.IsZero() && sections.size() >= 3) {
    p = ReadPattern(sections[2]);
    return Render(p, d, false);
  }
  return Render(p, d, !negativeSection && d.negative && !d.IsZero());
}

}  // namespace

bool FormatInteger(bool negative, std::uint64_t magnitude, int size, std::string_view spec, std::string& out) {
  const Decimal d = FromInteger(negative, magnitude);
  Standard s;
  if (spec.empty()) {
    out = Signed(d, std::to_string(magnitude));
    return true;
  }
  // Whatever is not a letter with up to two digits is taken as a pattern, so this path does not
  // fail; a letter without a meaning here does, in StandardDecimal.
  if (!ReadStandard(spec, s)) {
    out = Custom(d, spec);
    return true;
  }
  const char letter = static_cast<char>(s.letter & ~0x20);
  if (letter == 'D') {
    std::string digits = std::to_string(magnitude);
    // The cast to int matters: without a precision `s.precision` is -1, which an unsigned
    // comparison would take for a huge width.
    if (static_cast<int>(digits.size()) < s.precision) digits.insert(0, static_cast<std::size_t>(s.precision) - digits.size(), '0');
    out = Signed(d, digits);
    return true;
  }
  if (letter == 'X') {
    // Rebuilds the two's complement bits, then cuts them to the type's width: -1 in 4 bytes gives
    // "FFFFFFFF". Eight bytes skip the mask, since shifting a 64-bit value by 64 is undefined.
    std::uint64_t bits = negative ? ~magnitude + 1 : magnitude;
    if (size < 8) bits &= (std::uint64_t{1} << (size * 8)) - 1;
    std::string digits = s.letter == 'X' ? fmt::format("{:X}", bits) : fmt::format("{:x}", bits);
    if (static_cast<int>(digits.size()) < s.precision) digits.insert(0, static_cast<std::size_t>(s.precision) - digits.size(), '0');
    out = std::move(digits);
    return true;
  }
  // Prints the exact digits. The largest uint64 has 20, so General at precision 19 would round it
  // and switch to scientific notation.
  if (letter == 'G' && s.precision <= 0) {
    out = Signed(d, std::to_string(magnitude));
    return true;
  }
  return StandardDecimal(d, s, 19, out);
}

bool FormatReal(double value, bool isFloat, std::string_view spec, std::string& out) {
  // NaN and the infinities are answered before FromReal, which cannot parse them, and whatever the
  // specifier is.
  if (std::isnan(value)) {
    out = "NaN";
    return true;
  }
  if (std::isinf(value)) {
    out = value < 0 ? "-Infinity" : "Infinity";
    return true;
  }
  // Fifteen digits hide binary noise: 0.1 + 0.2 as a double prints "0.3".
  const int significant = isFloat ? 7 : 15;
  const Decimal d = FromReal(value, significant);
  if (spec.empty()) {
    out = General(d, significant);
    return true;
  }
  Standard s;
  if (!ReadStandard(spec, s)) {
    out = Custom(d, spec);
    return true;
  }
  return StandardDecimal(d, s, significant, out);
}

}  // namespace platform::detail
