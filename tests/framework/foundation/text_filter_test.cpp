// Character and word filters for typed text.
#include <gtest/gtest.h>

#include "framework/foundation/opal_errors.h"
#include "framework/foundation/text/unicode_filter.h"
#include "framework/foundation/text/word_filter.h"
#include "tests/support/log_capture.h"
#include "platform/object/world.h"
#include "platform/ui/selectable.h"

namespace {

CUnicodeChecker Checker(std::uint32_t mask) {
  CUnicodeChecker checker;
  EXPECT_TRUE(CUnicodeFilter::RegisterUnicodesTo(mask, checker));
  checker.Setup();
  return checker;
}

CWordFilter Loaded(CWordParseTable table) {
  CWordFilter filter;
  EXPECT_TRUE(filter.Load(table));
  return filter;
}

std::u16string Masked(const CWordFilter& filter, std::u16string text, bool expected) {
  EXPECT_EQ(filter.Filtering(text), expected);
  return text;
}

}  // namespace

TEST(CUnicodeChecker, BinarySearchOverSortedRanges) {
  CUnicodeChecker checker;
  EXPECT_FALSE(checker.IsValid());
  EXPECT_TRUE(checker.RegisterRange(CUnicode(65, 90)));
  EXPECT_TRUE(checker.RegisterRange(CUnicode(48, 57)));
  EXPECT_FALSE(checker.RegisterRange(CUnicode(40, 50)));  // meets 48-57
  checker.Setup();
  EXPECT_TRUE(checker.IsValid());
  EXPECT_TRUE(checker.Check(u'5'));
  EXPECT_TRUE(checker.Check(u'Z'));
  EXPECT_FALSE(checker.Check(0x40));
  EXPECT_FALSE(checker.Check(0x5B));
  checker.Clear();
  EXPECT_FALSE(checker.IsValid());
  EXPECT_THROW(CUnicode(5, 4), OpalOutOfRangeError);
}

TEST(CUnicodeFilter, PresetsAcceptOnlyTheirRanges) {
  EXPECT_TRUE(CUnicodeFilter::IsValid());
  struct Case {
    UNICODE_FILTER preset;
    std::u16string accepted;
    std::u16string refused;
  };
  const std::vector<Case> cases = {
      {UNICODE_FILTER::EN_TAG, u" 09AZaz#_", u"!@-\x1F\xAC00"},
      {UNICODE_FILTER::EN_NICK, u"09AZaz", u" #_\xAC00"},
      {UNICODE_FILTER::KO_NICK, u"\xAC00\xD7A3\x1100\x3131" u"09Az", u" #\x3042"},
      {UNICODE_FILTER::EN_CHAT, u" ~!aZ", u"\x7F\x19\xAC00"},
      {UNICODE_FILTER::JP_CHAT, u"\x3042\x30A2\x4E00\xFF01" u"a", u"\xAC00\x02B0"},
      {UNICODE_FILTER::CN_CHAT, u"\x4E00\x3100\x02B0 a", u"\x3042\xAC00"},
  };
  for (const Case& c : cases) {
    const CUnicodeChecker checker = Checker(static_cast<std::uint32_t>(c.preset));
    for (const char16_t ch : c.accepted) EXPECT_TRUE(checker.Check(ch)) << platform::EnumToString(c.preset) << " " << int(ch);
    for (const char16_t ch : c.refused) EXPECT_FALSE(checker.Check(ch)) << platform::EnumToString(c.preset) << " " << int(ch);
  }
  const CUnicodeChecker nick = Checker(static_cast<std::uint32_t>(UNICODE_FILTER::KO_NICK));
  EXPECT_FALSE(nick.Check(u' '));
  EXPECT_FALSE(nick.Check(0xD83D));  // half of a character beyond the basic plane

  CUnicodeChecker overlapping;
  EXPECT_FALSE(CUnicodeFilter::RegisterUnicodesTo((1u << 9) | (1u << 3) | (1u << 10), overlapping));
  overlapping.Setup();
  EXPECT_TRUE(overlapping.Check(0x1100));  // every registration is still attempted
}

TEST(UnicodeChecker, RefusesEverythingUntilItsFirstFrame) {
  platform::World world;
  platform::GameObject& object = world.CreateObject("Nick");
  UnicodeChecker& checker = world.AddComponent<UnicodeChecker>(object);
  EXPECT_EQ(checker.CodeValidate(u'a'), 0);
  checker.Start();
  EXPECT_EQ(checker.CodeValidate(u'a'), u'a');
  EXPECT_EQ(checker.CodeValidate(u'\xAC00'), u'\xAC00');
  EXPECT_EQ(checker.CodeValidate(u'#'), 0);

  // A preset with overlapping ranges never becomes valid.
  UnicodeChecker& broken = world.AddComponent<UnicodeChecker>(object);
  broken.SetFilter(static_cast<UNICODE_FILTER>((1u << 9) | (1u << 5)));
  broken.Start();
  EXPECT_EQ(broken.CodeValidate(u'a'), 0);
}

// What a player types into a real field: the checker joins the field's
// validation hook on its first frame and drops what its preset refuses.
TEST(UnicodeChecker, FiltersWhatIsTypedIntoItsInputField) {
  platform::World world;
  platform::GameObject& object = world.CreateObject("Nick");
  auto& field = world.AddComponent<platform::InputField>(object);
  // A check already on the field runs first; the checker sees its answer.
  field.SetValidator([](const std::string&, int, char32_t c) { return c == U'!' ? U'b' : c; });
  UnicodeChecker& checker = world.AddComponent<UnicodeChecker>(object);
  checker.SetInputField(&field);
  EXPECT_EQ(checker.Filter(), UNICODE_FILTER::KO_NICK);
  world.RunFirstFrame();

  field.ActivateInputField();
  EXPECT_EQ(field.Type("a #"), 1);
  EXPECT_EQ(field.GetText(), "a");
  EXPECT_EQ(field.Type("\xEA\xB0\x80" "7Z"), 3);  // a Hangul syllable, a digit, a capital
  EXPECT_EQ(field.Type("_\xE3\x81\x82"), 0);      // "_" and a Hiragana letter
  // A character beyond the basic plane whose low 16 bits are a Hangul
  // syllable (U+1AC00) is still refused.
  EXPECT_EQ(field.Type("\xF0\x9A\xB0\x80"), 0);
  EXPECT_EQ(field.Type("!"), 1);
  EXPECT_EQ(field.GetText(), "a\xEA\xB0\x80" "7Zb");

  // Once the checker is gone the field no longer asks it.
  world.DestroyImmediate(checker);
  EXPECT_EQ(field.Type("#"), 1);
  EXPECT_EQ(field.GetText(), "a\xEA\xB0\x80" "7Zb#");
}

TEST(UnicodeChecker, AFieldGuardedByABrokenPresetTakesNothing) {
  platform::World world;
  platform::GameObject& object = world.CreateObject("Chat");
  auto& field = world.AddComponent<platform::InputField>(object);
  UnicodeChecker& checker = world.AddComponent<UnicodeChecker>(object);
  checker.SetInputField(&field);
  checker.SetFilter(static_cast<UNICODE_FILTER>((1u << 9) | (1u << 5)));
  world.RunFirstFrame();
  field.ActivateInputField();
  EXPECT_EQ(field.Type("abc 1"), 0);
  EXPECT_EQ(field.GetText(), "");
}

TEST(CWordFilter, MasksForbiddenWordsLongestFirst) {
  const CWordFilter abc = Loaded({{3, {u"abc"}}});
  EXPECT_EQ(Masked(abc, u"hello abc world", true), u"hello *** world");
  EXPECT_EQ(Masked(abc, u"ab cab", false), u"ab cab");

  const CWordFilter longest = Loaded({{4, {u"abcd"}}, {2, {u"ab"}}});
  EXPECT_EQ(Masked(longest, u"abcd", true), u"****");
  EXPECT_EQ(Masked(longest, u"abab", true), u"****");
  EXPECT_EQ(longest.MinWordLength(), 2);

  // No word at 'a': the scan moves on by the shortest length, to 'c'.
  const CWordFilter bc = Loaded({{2, {u"bc"}}});
  EXPECT_EQ(Masked(bc, u"abc", false), u"abc");
  EXPECT_EQ(Masked(bc, u" bc", true), u" **");  // a space is stepped over one unit at a time

  const CWordFilter korean = Loaded({{2, {u"\xBC14\xBCF4"}}});
  std::string utf8 = "\xEB\xB0\x94\xEB\xB3\xB4!";
  EXPECT_TRUE(korean.Filtering(utf8));
  EXPECT_EQ(utf8, "**!");
  std::u16string empty;
  EXPECT_FALSE(korean.Filtering(empty));
}

TEST(CWordFilter, LoadRefusesBadTablesAndSecondLoads) {
  LogCapture log;
  CWordFilter filter;
  EXPECT_FALSE(filter.Load({}));
  EXPECT_FALSE(filter.Load({{0, {u""}}}));  // only an empty word: nothing usable
  EXPECT_FALSE(filter.IsLoaded());
  std::u16string text = u"abc";
  EXPECT_FALSE(filter.Filtering(text));

  EXPECT_TRUE(filter.Load({{3, {u"abc", u"", u"toolong"}}, {1, {u"z"}}}));
  EXPECT_EQ(log.errors, (std::vector<std::string>{
                            "[Opal] CWordFilter.Load(): Reject, word \"\" of length 0 listed as 0.",
                            "[Opal] CWordFilter.Load(): Reject, word \"\" of length 0 listed as 3.",
                            "[Opal] CWordFilter.Load(): Reject, word \"toolong\" of length 7 listed as 3.",
                        }));
  EXPECT_EQ(filter.MinWordLength(), 1);
  EXPECT_EQ(Masked(filter, u"abcz", true), u"****");

  EXPECT_FALSE(filter.Load({{2, {u"ab"}}}));
  EXPECT_EQ(Masked(filter, u"ab", false), u"ab");  // the first list stays
}
