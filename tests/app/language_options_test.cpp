// The options' language buttons on the shipped game, drawn and used with the
// mouse: each language chosen redraws the open screen's labels in its words
// and is kept for the next start.
#include <gtest/gtest.h>

#include <string>

#include "framework/foundation/localization/localization_system.h"
#include "framework/foundation/localization/localized_text.h"
#include "game/shell/pomelo_game.h"
#include "platform/ui/graphic.h"
#include "tests/app/drawn_town_fixture.h"
#include "ui/common/options_screen.h"

namespace {

class LanguageOptions : public drawn_town::DrawnTown {
 protected:
  // The words a label of `key` shows under `root`; empty when none does.
  static std::string Shown(platform::GameObject& root, const std::string& key) {
    for (LocalizedTextCore* label : root.GetComponentsInChildren<LocalizedTextCore>(false)) {
      if (label->Key() != key) continue;
      if (const platform::Text* text = label->GetGameObject().GetComponent<platform::Text>()) return text->GetText();
    }
    return {};
  }
};

struct Choice {
  int button;  // in the options' order: Korean, Japanese, English, Chinese (Traditional)
  platform::SystemLanguage language;
  const char* title;  // the options' title
  const char* music;  // the options' music switch
};

const Choice kChoices[] = {
    {0, platform::SystemLanguage::Korean, "설정", "음악"},
    {3, platform::SystemLanguage::ChineseTraditional, "設定", "音樂"},
    {1, platform::SystemLanguage::Japanese, "設定", "音楽"},
    {2, platform::SystemLanguage::English, "Settings", "Music"},
};

TEST_F(LanguageOptions, EachLanguageButtonRedrawsTheOptionsInItsWords) {
  Click(*Menu().OptionBtn);
  PomeloOption_UICtrl* options = nullptr;
  ASSERT_TRUE(road.StepUntil(
      [&] {
        options = road.Find<PomeloOption_UICtrl>();
        return options != nullptr && options->GetGameObject().ActiveInHierarchy() && options->CloseBtn &&
               options->CloseBtn->IsInteractable();
      },
      900));
  road.runtime->Step(90);
  for (const Choice& choice : kChoices) {
    SCOPED_TRACE(choice.title);
    ASSERT_LT(static_cast<std::size_t>(choice.button), options->LanguageBtns.size());
    Click(*options->LanguageBtns[static_cast<std::size_t>(choice.button)]->SelectBtn);
    ASSERT_TRUE(road.StepUntil([&] { return LocalizationSystemCore::FW()->CurrentLanguage() == choice.language; },
                               300))
        << "the language did not change";
    road.runtime->Step(10);
    Draw(std::string("language_options_") + std::string(platform::LanguageName(choice.language)));
    platform::GameObject& screen = options->GetGameObject();
    EXPECT_EQ(Shown(screen, "ID_OPTION_TITLE"), choice.title);
    EXPECT_EQ(Shown(screen, "ID_OPTION_MUSIC"), choice.music);
    EXPECT_EQ(PomeloGame::FW()->SavedLanguage(), static_cast<int>(choice.language)) << "kept for the next start";
  }
}

}  // namespace
