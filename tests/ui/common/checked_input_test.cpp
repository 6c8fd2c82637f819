// Checked inputs: the field takes, as typed, only what the current
// language's blocks allow; the set follows a language change at the next
// activation, and the check runs after the field's earlier checks.
#include "ui/common/checked_input.h"

#include "tests/ui/common/screen_fixture.h"

namespace {

class CheckedInput : public ScreenTest {
 protected:
  struct Field {
    platform::InputField* input;
    PomeloUnicodeChecker* checker;
  };
  Field Make(const std::function<void(platform::InputField&)>& before = {}) {
    platform::GameObject& o = world().CreateObject("Name");
    auto& input = world().AddComponent<platform::InputField>(o);
    if (before) before(input);
    auto& checker = world().AddComponent<PomeloUnicodeChecker>(o);
    checker.m_inputField = &input;
    checker.DoInitialize();
    checker.DoSetup();
    Frames(1);
    input.ActivateInputField();
    return {&input, &checker};
  }
  static std::string Typed(platform::InputField& input, std::string_view text) {
    input.SetTextWithoutNotify("");
    input.Type(text);
    return input.GetText();
  }
  void ChangeLanguage(platform::SystemLanguage language) {
    LocalizationSystemCore::FW()->ChangeLanguage(language);
    Frames(20);
    ASSERT_EQ(LocalizationSystemCore::Language(), language);
  }
};

TEST_F(CheckedInput, WithEnglishABlankAHyphenAndHangulAreDroppedAsTyped) {
  Boot();
  ASSERT_EQ(LocalizationSystemCore::Language(), platform::SystemLanguage::English);
  Field f = Make();
  EXPECT_EQ(Typed(*f.input, "aZ09"), "aZ09");
  EXPECT_EQ(Typed(*f.input, "a b-c\xEA\xB0\x80z"), "abcz");  // blank, hyphen, U+AC00 dropped
  EXPECT_EQ(Typed(*f.input, "\xE3\x81\x82#_"), "");         // hiragana, symbols
}

TEST_F(CheckedInput, AfterALanguageChangeTheNextActivationFollowsTheNewMask) {
  Boot();
  Field f = Make();
  ASSERT_EQ(Typed(*f.input, "\xE3\x81\x82"), "");
  ChangeLanguage(platform::SystemLanguage::Japanese);
  EXPECT_EQ(Typed(*f.input, "\xE3\x81\x82"), "") << "an active field keeps its set";
  f.input->GetGameObject().SetActive(false);
  f.input->GetGameObject().SetActive(true);
  f.input->ActivateInputField();
  EXPECT_EQ(f.checker->BuiltFor(), platform::SystemLanguage::Japanese);
  // Hiragana, katakana, a kanji and a fullwidth A pass; Bopomofo and Hangul do not.
  EXPECT_EQ(Typed(*f.input, "\xE3\x81\x82\xE3\x82\xA2\xE6\xBC\xA2\xEF\xBC\xA1"), "\xE3\x81\x82\xE3\x82\xA2\xE6\xBC\xA2\xEF\xBC\xA1");
  EXPECT_EQ(Typed(*f.input, "\xE3\x84\x85\xEA\xB0\x80" "a"), "a");
}

TEST_F(CheckedInput, TheCheckRunsAfterTheFieldsEarlierChecksAndLeavesWithItsComponent) {
  Boot();
  // An earlier check that turns 'x' into a blank: the language check then drops it.
  Field f = Make([](platform::InputField& input) {
    input.AddValidator([](const std::string&, int, char32_t c) { return c == U'x' ? U' ' : c; });
  });
  EXPECT_EQ(Typed(*f.input, "axb"), "ab");
  world().Destroy(*f.checker);
  Frames(1);
  EXPECT_EQ(Typed(*f.input, "a b"), "a b") << "the earlier check stays; the language check is gone";
}

TEST_F(CheckedInput, AMaskWithOverlappingBlocksAcceptsNothing) {
  Boot();
  platform::GameObject& o = world().CreateObject("Chat");
  auto& input = world().AddComponent<platform::InputField>(o);
  auto& checker = world().AddComponent<PomeloUnicodeChecker>(o);
  checker.m_inputField = &input;
  checker.m_filter_EN = (1u << 9) | (1u << 3);  // all printable ASCII and the digits again
  checker.DoInitialize();
  checker.DoSetup();
  input.ActivateInputField();
  EXPECT_FALSE(checker.IsReady());
  EXPECT_EQ(Typed(input, "a1"), "");
}

}  // namespace
