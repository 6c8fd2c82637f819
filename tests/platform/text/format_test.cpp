// Numbered holes and the specifiers the game writes.
#include "platform/text/format.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "tests/support/log_capture.h"

namespace {

enum class Piece : std::int32_t { Red, Green, Blue };

// Format has already run when a Case is built, so `text` holds its result. A failure shows the two
// results but not the format string that made them.
struct Case {
  std::string text;
  std::string expected;
};

void ExpectAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

struct Named {
  std::string ToString() const { return "named"; }
};

}  // namespace

TEST(Format, IntegerSpecifiers) {
  using platform::Format;
  // Widths count digits without the sign, so D2 turns -5 into "-05". A '#' writes nothing for a
  // zero that carries no value, which is why "#,##" gives "" for 0 while "#,##0" gives "0". A
  // comma after the last digit place divides by 1000 (12345 becomes "12"). Hex width follows the
  // argument's type: -1 is "FF" as int8 and "FFFFFFFF" as int. The int64 minimum is listed because
  // its magnitude does not fit in an int64, so plain negation would overflow.
  ExpectAll({
      {Format("{0:#,##0}", 0), "0"},
      {Format("{0:#,##0}", 999), "999"},
      {Format("{0:#,##0}", 1000), "1,000"},
      {Format("{0:#,##0}", -1234567), "-1,234,567"},
      {Format("{0:#,##0}", std::int64_t{9'223'372'036'854'775'807}), "9,223,372,036,854,775,807"},
      {Format("{0:#,##0}", std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808"},
      {Format("{0:#,##}", 0), ""},
      {Format("{0:#,##}", 1234), "1,234"},
      {Format("{0:- #,##0}", 1234), "- 1,234"},
      {Format("{0:D2}", 5), "05"},
      {Format("{0:D2}", 123), "123"},
      {Format("{0:D2}", -5), "-05"},
      {Format("{0:d3}", 7u), "007"},
      {Format("{0:00}", 5), "05"},
      {Format("{0:00}", 123), "123"},
      {Format("{0:000}", 7), "007"},
      {Format("{0:######}", 5), "5"},
      {Format("{0,6:######}|", 42), "    42|"},
      {Format("{0,-6}|", 42), "42    |"},
      {Format("{0, 6:######}{1}", 7, "a"), "     7a"},
      {Format("{0:X}", 255), "FF"},
      {Format("{0:x4}", 255), "00ff"},
      {Format("{0:X}", -1), "FFFFFFFF"},
      {Format("{0:X}", std::int8_t{-1}), "FF"},
      {Format("{0:N0}", 1234567), "1,234,567"},
      {Format("{0:N}", 1234), "1,234.00"},
      {Format("{0:F1}", 3), "3.0"},
      {Format("{0:P0}", 1), "100%"},
      {Format("{0:0.00}", 5), "5.00"},
      {Format("{0:0,}", 12345), "12"},
      {Format("{0:#,##0;(#,##0);zero}", -1234), "(1,234)"},
      {Format("{0:#,##0;(#,##0);zero}", 0), "zero"},
      {Format("{0:'#'0}", 5), "#5"},
      {Format("{0:\\#0}", 5), "#5"},
      {Format("{0}", std::uint64_t{18'446'744'073'709'551'615u}), "18446744073709551615"},
  });
}

TEST(Format, RealSpecifiers) {
  using platform::Format;
  // Halves round away from zero: 2.5 gives "3", -2.5 gives "-3" and 12.5% gives "13%". The double
  // nearest 2.675 lies slightly below it, yet "2.68" is expected, so rounding has to follow the
  // short decimal form and not the exact binary value. A result that rounds to zero loses its
  // minus sign (-0.01 gives "0.0"). Without a specifier, 0.1 + 0.2 has to print "0.3", not its
  // 17-digit form, and a float must not show the digits that widening to double adds.
  ExpectAll({
      {Format("{0:P0}", 0.5), "50%"},
      {Format("{0:P0}", 0.125), "13%"},
      {Format("{0:P0}", -0.256), "-26%"},
      {Format("{0:P1}", 0.5), "50.0%"},
      {Format("{0:F1}", 59.94f), "59.9"},
      {Format("{0:F1}", 0.05), "0.1"},
      {Format("{0:F2}", 2.675), "2.68"},
      {Format("{0:F0}", 2.5), "3"},
      {Format("{0:F0}", -2.5), "-3"},
      {Format("{0:F1}", -0.01), "0.0"},
      {Format("{0:N2}", 1234.5), "1,234.50"},
      {Format("{0:#,##0}", 1234.5), "1,235"},
      {Format("{0:0.##}", 1.5), "1.5"},
      {Format("{0:0.##}", 1.0), "1"},
      {Format("{0:.00}", 1.5), "1.50"},
      {Format("{0:00}", 7.6), "08"},
      {Format("{0:0%}", 0.25), "25%"},
      {Format("{0}", 0.1f), "0.1"},
      {Format("{0}", 0.1 + 0.2), "0.3"},
      {Format("{0}", 1e15), "1E+15"},
      {Format("{0}", 0.00001), "1E-05"},
      {Format("{0}", 123456.789), "123456.789"},
      {Format("{0}", -0.0), "0"},
      {Format("{0:G3}", 1234.5), "1.23E+03"},
      {Format("{0}", std::numeric_limits<double>::quiet_NaN()), "NaN"},
      {Format("{0}", -std::numeric_limits<double>::infinity()), "-Infinity"},
  });
}

TEST(Format, HolesTextEnumsBooleansAndBraces) {
  using platform::Format;
  // In "{{{0}}}" the outer pairs are escaped braces around the hole {0}, hence "{1}". "X" on an
  // enum pads to its underlying type, eight digits for int32.
  ExpectAll({
      {Format("x{0}", 3), "x3"},
      {Format("+{0}", 25), "+25"},
      {Format("{0}/{1}", "dir", std::string("file")), "dir/file"},
      {Format("{1}{0}{1}", 'a', std::string_view("b")), "bab"},
      {Format("{0}", Piece::Blue), "Blue"},
      {Format("{0}", static_cast<Piece>(9)), "9"},
      {Format("{0:D}", Piece::Blue), "2"},
      {Format("{0:X}", Piece::Blue), "00000002"},
      {Format("{0}|{1}", true, false), "True|False"},
      {Format("{{{0}}}", 1), "{1}"},
      {Format("{0}", Named{}), "named"},
      {Format("no holes"), "no holes"},
      {Format("{0:D2}:{1:D2}", 4, 7), "04:07"},
      {Format("{0}[T_Img_Club_Badge_{1:D2}]", "Atlas", 3), "Atlas[T_Img_Club_Badge_03]"},
  });
}

TEST(Format, TimeSpans) {
  using namespace std::chrono;
  using platform::Format;
  // Fields are what remains after the larger unit: 26 hours is 1 day and 2 hours, so "%h" gives
  // "2". Literals inside a pattern are quoted or escaped. "ff" keeps its two digits, while "FFF"
  // drops trailing zeros (2.500 s gives "02.5"). With no specifier, days and the seven-digit
  // fraction appear just when they are not zero.
  ExpectAll({
      {Format("{0:hh':'mm}", hours{3} + minutes{7}), "03:07"},
      {Format("{0:hh\\:mm\\:ss}", seconds{3725}), "01:02:05"},
      {Format("{0:%h}", hours{26}), "2"},
      {Format("{0:dd\\.hh}", hours{26}), "01.02"},
      {Format("{0:mm':'ss'.'ff}", milliseconds{61'230}), "01:01.23"},
      {Format("{0:ss'.'FFF}", milliseconds{2'500}), "02.5"},
      {Format("{0}", seconds{3725}), "01:02:05"},
      {Format("{0}", hours{50}), "2.02:00:00"},
      {Format("{0}", -seconds{5}), "-00:00:05"},
      {Format("{0}", milliseconds{1'500}), "00:00:01.5000000"},
      {Format("{0:g}", seconds{3725}), "1:02:05"},
  });
}

TEST(Format, Dates) {
  using namespace std::chrono;
  using platform::Format;
  const sys_seconds afternoon = sys_days{2024y / 5 / 1} + hours{15} + minutes{4} + seconds{9};
  const sys_seconds midnight = sys_days{2024y / 12 / 25};
  // The same letter means different things by argument type: "D" pads an integer but writes the
  // long date here. The 1969 case is 3600 seconds before the epoch, so the day must be found by
  // rounding down; truncating toward zero would land on 1 January 1970.
  ExpectAll({
      {Format("{0}", afternoon), "5/1/2024 3:04:09 PM"},
      {Format("{0}", midnight), "12/25/2024 12:00:00 AM"},
      {Format("{0:d}", afternoon), "5/1/2024"},
      {Format("{0:t}", afternoon), "3:04 PM"},
      {Format("{0:D}", afternoon), "Wednesday, May 1, 2024"},
      {Format("{0:s}", afternoon), "2024-05-01T15:04:09"},
      {Format("{0:u}", afternoon), "2024-05-01 15:04:09Z"},
      {Format("{0:yyyy-MM-dd HH:mm:ss}", afternoon), "2024-05-01 15:04:09"},
      {Format("{0:MM/dd HH:mm}", afternoon), "05/01 15:04"},
      {Format("{0:ddd MMM d yy}", afternoon), "Wed May 1 24"},
      {Format("{0:hh tt}", midnight), "12 AM"},
      {Format("{0}", sys_days{1969y / 12 / 31} + hours{23}), "12/31/1969 11:00:00 PM"},
  });
}

// A refused format is returned unchanged, holes included, and nothing is thrown. The position in a
// logged message counts from 0 at the start of the format: the brace in "a}b" is at 1.
TEST(Format, ABadFormatAnswersItsOwnTextAndLogsOneLine) {
  struct Bad {
    std::string format;
    std::string logged;
  };
  const std::vector<Bad> cases = {
      {"{0} and {1}", "[Text] Format(\"{0} and {1}\"): Missing argument {1}, 1 given."},
      {"{0", "[Text] Format(\"{0\"): Invalid format, broken hole at 0."},
      {"a}b", "[Text] Format(\"a}b\"): Invalid format, unmatched '}' at 1."},
      {"{x}", "[Text] Format(\"{x}\"): Invalid format, broken hole at 0."},
      {"{0,5000}", "[Text] Format(\"{0,5000}\"): Invalid format, broken hole at 0."},
      {"{0:D999}", "[Text] Format(\"{0:D999}\"): Invalid format \"D999\" for {0}."},
      {"{0:hh:mm}", "[Text] Format(\"{0:hh:mm}\"): Invalid format \"hh:mm\" for {0}."},
  };
  for (const Bad& c : cases) {
    // A new capture for each case, so the count of one below belongs to this format alone.
    LogCapture log;
    // The unquoted colon is an error in a time span pattern, so that case needs a duration; the
    // others get the integer 7.
    const std::string text = c.format == "{0:hh:mm}" ? platform::Format(c.format, std::chrono::minutes{5})
                                                     : platform::Format(c.format, 7);
    EXPECT_EQ(text, c.format);
    ASSERT_EQ(log.errors.size(), 1u) << c.format;
    EXPECT_EQ(log.errors[0], c.logged);
  }
  // 1.25 formats without a log line, so the single error counted at the end comes from "D2" on a
  // real.
  LogCapture log;
  EXPECT_EQ(platform::Format("{0:F1}", 1.25), "1.3");
  EXPECT_EQ(platform::Format("{0:D2}", 2.5), "{0:D2}");  // a real has no "D"
  EXPECT_EQ(log.errors.size(), 1u);
}

// The specifier is passed bare, without braces or index. When it is refused, the specifier itself
// comes back as the text, with one line logged.
TEST(FormatValue, OneValueWithOneSpecifier) {
  LogCapture log;
  EXPECT_EQ(platform::FormatValue(1234567, "#,##0"), "1,234,567");
  EXPECT_EQ(platform::FormatValue(0.42, "P0"), "42%");
  EXPECT_EQ(platform::FormatValue(7, "00"), "07");
  EXPECT_EQ(platform::FormatValue(std::chrono::minutes{75}, "hh':'mm"), "01:15");
  // Checked before the bad specifier, so the line counted afterwards can only be from that one.
  EXPECT_TRUE(log.errors.empty());
  EXPECT_EQ(platform::FormatValue(std::chrono::minutes{75}, "hh:mm"), "hh:mm");
  EXPECT_EQ(log.errors.size(), 1u);
}
