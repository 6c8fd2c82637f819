/*
 * Writes a UTC stamp with one fixed pattern and reads several text forms back. One Reader walks
 * the text from left to right: the date goes into a Fields, a 'T' or a blank decides whether a
 * time may follow, and the text must then be used up. The readers mostly check shape;
 * ParseEnUsStamp checks ranges and the calendar before it builds the stamp.
 */
#include "platform/text/stamp.h"

#include <cstdint>

#include "platform/text/format.h"

namespace platform {
namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : m_text(text) {}

  bool AtEnd() const { return m_pos >= m_text.size(); }
  // The '\0' given at the end matches no digit, blank or separator, so the scanning loops stop
  // there without a bounds check.
  char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++m_pos;
    return true;
  }
  void SkipSpaces() {
    while (Peek() == ' ' || Peek() == '\t') ++m_pos;
  }
  // 1 to `maxDigits` digits; answers the number of digits read.
  int Number(int maxDigits, int& value) {
    int count = 0;
    value = 0;
    while (count < maxDigits && Peek() >= '0' && Peek() <= '9') {
      value = value * 10 + (m_text[m_pos++] - '0');
      ++count;
    }
    return count;
  }
  void SkipDigits() {
    while (Peek() >= '0' && Peek() <= '9') ++m_pos;
  }
  // "AM" / "PM" in any case; 0 none, 1 AM, 2 PM.
  int Meridiem() {
    if (m_pos + 2 > m_text.size()) return 0;
    // Clearing bit 0x20 folds ASCII lower case to upper: 'p' (0x70) becomes 'P' (0x50).
    const char a = static_cast<char>(m_text[m_pos] & ~0x20);
    const char m = static_cast<char>(m_text[m_pos + 1] & ~0x20);
    if (m != 'M' || (a != 'A' && a != 'P')) return 0;
    m_pos += 2;
    return a == 'A' ? 1 : 2;
  }

 private:
  std::string_view m_text;
  std::size_t m_pos = 0;
};

struct Fields {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

bool ReadDate(Reader& r, Fields& f) {
  int first = 0;
  // "2024-05-01" reads four digits here, "5/1/2024" stops at the slash after one; the count alone
  // picks the order.
  const int firstDigits = r.Number(4, first);
  if (firstDigits == 0) return false;
  if (firstDigits == 4) {  // year first
    f.year = first;
    const char sep = r.Peek();
    if (sep != '-' && sep != '/') return false;
    r.Take(sep);
    if (r.Number(2, f.month) == 0 || !r.Take(sep)) return false;
    return r.Number(2, f.day) != 0;
  }
  if (firstDigits > 2) return false;
  f.month = first;
  if (!r.Take('/') || r.Number(2, f.day) == 0 || !r.Take('/')) return false;
  return r.Number(4, f.year) == 4;
}

bool ReadTime(Reader& r, Fields& f) {
  if (r.Number(2, f.hour) == 0 || !r.Take(':') || r.Number(2, f.minute) != 2) return false;
  if (r.Take(':')) {
    if (r.Number(2, f.second) != 2) return false;
    if (r.Take('.')) r.SkipDigits();
  }
  r.SkipSpaces();
  const int meridiem = r.Meridiem();
  if (meridiem != 0) {
    if (f.hour < 1 || f.hour > 12) return false;
    // 12 AM becomes hour 0 and 12 PM stays 12, while 3 PM becomes 15.
    if (meridiem == 1 && f.hour == 12) f.hour = 0;
    if (meridiem == 2 && f.hour != 12) f.hour += 12;
  }
  r.SkipSpaces();
  r.Take('Z');
  return true;
}

}  // namespace

std::string ToEnUsStamp(UtcStamp stamp) { return Format("{0:M/d/yyyy h:mm:ss tt}", stamp); }

std::optional<UtcStamp> ParseEnUsStamp(std::string_view text) {
  using namespace std::chrono;
  Reader r(text);
  r.SkipSpaces();
  Fields f;
  if (!ReadDate(r, f)) return std::nullopt;
  // The 'T' is consumed but a blank is only seen; a date with trailing blanks sets this too, hence
  // the AtEnd test below.
  const bool timeFollows = r.Take('T') || (r.Peek() == ' ' || r.Peek() == '\t');
  r.SkipSpaces();
  if (timeFollows && !r.AtEnd() && !ReadTime(r, f)) return std::nullopt;
  r.SkipSpaces();
  if (!r.AtEnd()) return std::nullopt;
  if (f.year < 1 || f.hour > 23 || f.minute > 59 || f.second > 59) return std::nullopt;
  const year_month_day ymd{year{f.year}, month{static_cast<unsigned>(f.month)}, day{static_cast<unsigned>(f.day)}};
  // Day and month have only been read as digits so far; this refuses 13/1 or 2/30.
  if (!ymd.ok()) return std::nullopt;
  return UtcStamp{sys_days{ymd}} + hours{f.hour} + minutes{f.minute} + seconds{f.second};
}

}  // namespace platform
