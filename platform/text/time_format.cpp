// Time spans and dates as text, in the fixed "en-US" conventions.
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/format_parts.h"

namespace platform::detail {
namespace {

// A tick is 100 nanoseconds, so the fraction of a second takes exactly seven digits; Fraction and
// the limit on 'f' runs rest on that.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerDay = kTicksPerSecond * 86'400;

// Pads the digits alone and then puts the sign in front, so the width does not count it: -5 at
// width 2 gives "-05". A number longer than the width is kept whole.
std::string Padded(std::int64_t value, int width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  if (value >= 0) return digits;
  std::string out = "-";
  out += digits;
  return out;
}

// The first `count` digits of the seven-digit fraction; `trim` drops
// trailing zeros (the "F" form, which may leave nothing).
std::string Fraction(std::int64_t fractionTicks, int count, bool trim) {
  // Padding to seven digits first keeps the leading zeros: 500 ticks are "0000500". The cut
  // truncates and does not round, so 9,999,999 ticks at three digits give "999".
  std::string digits = Padded(fractionTicks, 7).substr(0, static_cast<std::size_t>(count));
  // With nothing but zeros the search answers npos, and npos + 1 wraps to 0, so the whole text is
  // erased.
  if (trim) digits.erase(digits.find_last_not_of('0') + 1);
  return digits;
}

int RunLength(std::string_view spec, std::size_t i) {
  std::size_t j = i;
  while (j < spec.size() && spec[j] == spec[i]) ++j;
  return static_cast<int>(j - i);
}

// A quoted run starting at `i` (the quote itself); answers false when the
// closing quote is missing.
bool ReadQuoted(std::string_view spec, std::size_t& i, std::string& out) {
  const char quote = spec[i];
  const std::size_t close = spec.find(quote, i + 1);
  if (close == std::string_view::npos) return false;
  out += spec.substr(i + 1, close - i - 1);
  // Left on the closing quote, because the loop of the caller steps past it.
  i = close;
  return true;
}

// ---- spans ----------------------------------------------------------------

struct SpanParts {
  bool negative = false;
  std::int64_t days = 0;
  std::int64_t hours = 0;
  std::int64_t minutes = 0;
  std::int64_t seconds = 0;
  std::int64_t fraction = 0;  // ticks below one second
};

// Takes the sign off first, so the parts are never negative. The magnitude is exact even for the
// lowest int64: ticks + 1 can be negated without overflow, and the 1 is added back unsigned. As an
// example, 93,784 seconds split into 1 day, 2 hours, 3 minutes and 4 seconds.
SpanParts SplitSpan(std::int64_t ticks) {
  SpanParts p;
  p.negative = ticks < 0;
  // The most negative tick count has no positive twin; it is clamped by one tick.
  const std::uint64_t magnitude = p.negative ? static_cast<std::uint64_t>(-(ticks + 1)) + 1 : static_cast<std::uint64_t>(ticks);
  const auto perSecond = static_cast<std::uint64_t>(kTicksPerSecond);
  p.fraction = static_cast<std::int64_t>(magnitude % perSecond);
  const std::uint64_t totalSeconds = magnitude / perSecond;
  p.seconds = static_cast<std::int64_t>(totalSeconds % 60);
  p.minutes = static_cast<std::int64_t>((totalSeconds / 60) % 60);
  p.hours = static_cast<std::int64_t>((totalSeconds / 3600) % 24);
  p.days = static_cast<std::int64_t>(totalSeconds / 86400);
  return p;
}

// For 1 day, 2:03:04 and a half second, 'c' gives "1.02:03:04.5000000", 'g' gives "1:2:03:04.5"
// and 'G', the fall-through at the end, "1:02:03:04.5000000". The first two leave out zero days
// and a zero fraction; 'G' writes both regardless.
std::string StandardSpan(const SpanParts& p, char form) {
  std::string out = p.negative ? "-" : "";
  if (form == 'c') {
    if (p.days != 0) out += std::to_string(p.days) + ".";
    out += Padded(p.hours, 2) + ":" + Padded(p.minutes, 2) + ":" + Padded(p.seconds, 2);
    if (p.fraction != 0) {
      out += '.';
      out += Padded(p.fraction, 7);
    }
    return out;
  }
  if (form == 'g') {
    if (p.days != 0) out += std::to_string(p.days) + ":";
    out += std::to_string(p.hours) + ":" + Padded(p.minutes, 2) + ":" + Padded(p.seconds, 2);
    const std::string fraction = Fraction(p.fraction, 7, true);
    if (!fraction.empty()) {
      out += '.';
      out += fraction;
    }
    return out;
  }
  return out + std::to_string(p.days) + ":" + Padded(p.hours, 2) + ":" + Padded(p.minutes, 2) + ":" +
         Padded(p.seconds, 2) + "." + Padded(p.fraction, 7);
}

// Builds into a local text, so `out` is untouched when a pattern is refused. The sign is not read
// here: a span and its negation give the same text.
bool CustomSpan(const SpanParts& p, std::string_view spec, std::string& out) {
  std::string text;
  for (std::size_t i = 0; i < spec.size(); ++i) {
    const char c = spec[i];
    const int run = RunLength(spec, i);
    switch (c) {
      case 'd':
        // Eight digits hold the largest day count an int64 of ticks can reach, 10,675,199.
        if (run > 8) return false;
        text += Padded(p.days, run);
        // The loop adds one more, which lands `i` on the first character after the run.
        i += static_cast<std::size_t>(run) - 1;
        break;
      case 'h':
      case 'm':
      case 's': {
        if (run > 2) return false;
        const std::int64_t value = c == 'h' ? p.hours : c == 'm' ? p.minutes : p.seconds;
        text += Padded(value, run);
        i += static_cast<std::size_t>(run) - 1;
        break;
      }
      case 'f':
      case 'F':
        if (run > 7) return false;
        text += Fraction(p.fraction, run, c == 'F');
        i += static_cast<std::size_t>(run) - 1;
        break;
      case '\'':
      case '"':
        if (!ReadQuoted(spec, i, text)) return false;
        break;
      case '\\':
        if (i + 1 >= spec.size()) return false;
        text += spec[++i];
        break;
      case '%':
        break;  // marks a one-letter custom pattern
      default:
        return false;  // a span's literals must be quoted or escaped
    }
  }
  out = std::move(text);
  return true;
}

// ---- dates ----------------------------------------------------------------

constexpr std::array<std::string_view, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                      "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                   "Thursday", "Friday", "Saturday"};

struct DateParts {
  std::int64_t year = 1;
  int month = 1;
  int day = 1;
  int weekday = 0;  // Sunday 0
  int hour = 0;
  int minute = 0;
  int second = 0;
  std::int64_t fraction = 0;
};

DateParts SplitDate(std::int64_t ticks) {
  using namespace std::chrono;
  std::int64_t dayCount = ticks / kTicksPerDay;
  std::int64_t rest = ticks % kTicksPerDay;
  // Division rounds toward zero, so a time before 1970-01-01, day 0 of sys_days, leaves a negative
  // rest. Borrowing a day mends that: tick -1 becomes day -1 with the last tick of the day,
  // 12/31/1969 23:59:59.9999999.
  if (rest < 0) {
    rest += kTicksPerDay;
    --dayCount;
  }
  const sys_days day{days{dayCount}};
  const year_month_day ymd{day};
  DateParts p;
  p.year = static_cast<int>(ymd.year());
  p.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  p.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  // c_encoding counts from Sunday as 0, the order kDays is written in.
  p.weekday = static_cast<int>(weekday{day}.c_encoding());
  p.fraction = rest % kTicksPerSecond;
  const std::int64_t seconds = rest / kTicksPerSecond;
  p.hour = static_cast<int>(seconds / 3600);
  p.minute = static_cast<int>((seconds / 60) % 60);
  p.second = static_cast<int>(seconds % 60);
  return p;
}

// Turns a one-letter form into a pattern, so standard and custom specs both go through CustomDate.
// An unknown letter gives an empty view, which FormatDateTime answers with false.
std::string_view StandardDatePattern(char form) {
  switch (form) {
    case 'G': return "M/d/yyyy h:mm:ss tt";
    case 'g': return "M/d/yyyy h:mm tt";
    case 'd': return "M/d/yyyy";
    case 'D': return "dddd, MMMM d, yyyy";
    case 't': return "h:mm tt";
    case 'T': return "h:mm:ss tt";
    case 'f': return "dddd, MMMM d, yyyy h:mm tt";
    case 'F': return "dddd, MMMM d, yyyy h:mm:ss tt";
    case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'M':
    case 'm': return "MMMM d";
    case 'Y':
    case 'y': return "MMMM yyyy";
    default: return {};
  }
}

// Handles the pattern one run of equal letters at a time and sets `out` only on success. Unlike in
// CustomSpan, a character with no meaning of its own is copied as it stands.
bool CustomDate(const DateParts& p, std::string_view spec, std::string& out) {
  std::string text;
  for (std::size_t i = 0; i < spec.size(); ++i) {
    const char c = spec[i];
    const int run = RunLength(spec, i);
    const auto skip = [&] { i += static_cast<std::size_t>(run) - 1; };
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int hour12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
    switch (c) {
      case 'y':
        if (run > 5) return false;
        // The year 2005 is "5" for "y", "05" for "yy" and "2005" for "yyy" or "yyyy"; "yyyyy" pads
        // it to "02005".
        text += run == 2 ? Padded(p.year % 100, 2) : run == 1 ? std::to_string(p.year % 100) : Padded(p.year, run);
        skip();
        break;
      case 'M':
        // September comes out as "September", "Sep", "09" or "9" for four letters down to one.
        // Months count from 1 and the table from 0.
        text += run >= 4   ? std::string(kMonths[static_cast<std::size_t>(p.month - 1)])
                : run == 3 ? std::string(kMonths[static_cast<std::size_t>(p.month - 1)].substr(0, 3))
                           : Padded(p.month, run);
        skip();
        break;
      case 'd':
        text += run >= 4   ? std::string(kDays[static_cast<std::size_t>(p.weekday)])
                : run == 3 ? std::string(kDays[static_cast<std::size_t>(p.weekday)].substr(0, 3))
                           : Padded(p.day, run);
        skip();
        break;
      case 'h':
        text += Padded(hour12, run >= 2 ? 2 : 1);
        skip();
        break;
      case 'H':
        text += Padded(p.hour, run >= 2 ? 2 : 1);
        skip();
        break;
      case 'm':
        text += Padded(p.minute, run >= 2 ? 2 : 1);
        skip();
        break;
      case 's':
        text += Padded(p.second, run >= 2 ? 2 : 1);
        skip();
        break;
      case 'f':
      case 'F':
        if (run > 7) return false;
        text += Fraction(p.fraction, run, c == 'F');
        skip();
        break;
      case 't':
        text += run >= 2 ? (p.hour < 12 ? "AM" : "PM") : (p.hour < 12 ? "A" : "P");
        skip();
        break;
      case '\'':
      case '"':
        if (!ReadQuoted(spec, i, text)) return false;
        break;
      case '\\':
        if (i + 1 >= spec.size()) return false;
        text += spec[++i];
        break;
      case '%':
        break;
      default:
        text += c;  // ':' and '/' are the culture's separators, which are the same characters
        break;
    }
  }
  out = std::move(text);
  return true;
}

}  // namespace

// "t" and "T" are other names for "c", as is an empty spec; only "g" and "G" differ by case.
bool FormatTimeSpan(std::int64_t ticks, std::string_view spec, std::string& out) {
  const SpanParts parts = SplitSpan(ticks);
  if (spec.empty() || spec == "c" || spec == "t" || spec == "T") {
    out = StandardSpan(parts, 'c');
    return true;
  }
  if (spec == "g" || spec == "G") {
    out = StandardSpan(parts, spec[0]);
    return true;
  }
  return CustomSpan(parts, spec, out);
}

bool FormatDateTime(std::int64_t ticks, std::string_view spec, std::string& out) {
  const DateParts parts = SplitDate(ticks);
  if (spec.empty()) spec = "G";
  // A single letter always means a standard form, so "d" gives the whole short date. "%d" is two
  // characters long and reaches CustomDate, which skips the '%' and writes the bare day number.
  if (spec.size() == 1) {
    const std::string_view pattern = StandardDatePattern(spec[0]);
    if (pattern.empty()) return false;
    return CustomDate(parts, pattern, out);
  }
  return CustomDate(parts, spec, out);
}

}  // namespace platform::detail
