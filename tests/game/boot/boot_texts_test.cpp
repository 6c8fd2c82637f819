// The boot screens' decisions: which launching statuses go on, the download
// prompt's size text and the local nickname checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "framework/foundation/text/word_filter.h"
#include "game/boot/boot_texts.h"

TEST(BootTexts, OnlyInServiceTestReviewAndBetaGoOn) {
  // The accepted codes have a gap: 201 and 202 lie between 200 and 203 and are refused, so a plain
  // range test from 200 to 205 would fail here.
  for (const int status : {200, 203, 204, 205}) EXPECT_TRUE(LaunchStatusGoesOn(status)) << status;
  for (const int status : {0, 201, 202, 300, 301, 302, 303, 304, 500}) EXPECT_FALSE(LaunchStatusGoesOn(status)) << status;
}

// A non-zero size is not shown as 0.00: 1 byte is about 0.000001 MB, yet the text reads 0.01MB.
// Sizes are divided by 1048576, and the unit stays MB past a gigabyte, as 1073741824 / 1048576 =
// 1024 shows.
TEST(BootTexts, TheDownloadPromptShowsMegabytesWithTwoDecimalsAndNothingBelowOneByte) {
  const struct {
    std::uint64_t bytes;
    std::optional<std::string> text;
  } cases[] = {
      {0, std::nullopt},
      {1, "0.01MB"},
      {5, "0.01MB"},
      {10486, "0.01MB"},
      {1048576, "1.00MB"},
      {1572864, "1.50MB"},
      {1073741824, "1024.00MB"},
  };
  for (const auto& c : cases) EXPECT_EQ(DownloadSizeText(c.bytes), c.text) << c.bytes;
}

TEST(BootTexts, ANicknameNeedsTwoUtf16UnitsAndNoForbiddenWord) {
  CWordFilter filter;
  // The key must equal the word's length, or Load rejects the word and the "badboy" row has
  // nothing to match.
  ASSERT_TRUE(filter.Load(CWordParseTable{{3, {u"bad"}}}));
  const struct {
    const char* typed;
    NicknameCheck check;
    const char* after;
  } cases[] = {
      {"", NicknameCheck::TooShort, ""},
      {"a", NicknameCheck::TooShort, "a"},
      {"\xEA\xB0\x80", NicknameCheck::TooShort, "\xEA\xB0\x80"},             // one BMP character, three bytes
      {"\xF0\x9F\x8D\x8A", NicknameCheck::Ok, "\xF0\x9F\x8D\x8A"},           // one character, two UTF-16 units
      {"Mina", NicknameCheck::Ok, "Mina"},
      {"badboy", NicknameCheck::Forbidden, "***boy"},
  };
  for (const auto& c : cases) {
    // CheckNickname masks the string it is given, so each row works on a fresh copy and both the
    // answer and the text left behind are compared.
    std::string nickname = c.typed;
    EXPECT_EQ(CheckNickname(nickname, &filter), c.check) << c.typed;
    EXPECT_EQ(nickname, c.after) << c.typed;
  }
  std::string unfiltered = "badboy";
  EXPECT_EQ(CheckNickname(unfiltered, nullptr), NicknameCheck::Ok) << "no word list loaded forbids nothing";
}

TEST(BootTexts, EachPushAgreementIsRegisteredFromItsOwnAnswer) {
  using Push = platform::GameServicePushConfiguration;
  // Three rows set a single flag, so a mix-up between two answers shows. No consent at all
  // registers as three refusals.
  const struct {
    std::optional<Push> consent;
    bool push, ads, night;
  } cases[] = {
      {std::nullopt, false, false, false},
      {Push{true, false, false}, true, false, false},
      {Push{false, true, false}, false, true, false},
      {Push{false, false, true}, false, false, true},
      {Push{true, true, false}, true, true, false},
  };
  for (const auto& c : cases) {
    const Push got = PushRegistrationOf(c.consent);
    EXPECT_EQ(got.pushEnabled, c.push);
    EXPECT_EQ(got.adAgreement, c.ads);
    EXPECT_EQ(got.adAgreementNight, c.night);
  }
}
