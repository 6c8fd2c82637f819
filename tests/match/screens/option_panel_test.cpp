// The in-match options panel: its sound toggles against the stored volumes
// and its closing on board input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "match/logic/match_input.h"
#include "match/screens/hud/match_option_panel.h"
#include "platform/storage/save_queue.h"
#include "platform/storage/storage.h"
#include "tests/match/screens/screens_kit.h"
#include "tests/support/log_recorder.h"

using screens_kit::CScreenStage;

namespace {

// The volumes go to the settings file: each test has a data folder of its own.
class OptionPanel : public ::testing::Test {
 protected:
  // The process id in the name keeps test processes running side by side out of each other's
  // folder, and the removal clears what an earlier run with the same id left. The data folder is
  // set here, before a test body creates its stage.
  OptionPanel() {
    m_dir = std::filesystem::temp_directory_path() / ("pomelo_option_panel_" + std::to_string(::getpid()));
    std::filesystem::remove_all(m_dir);
    platform::Storage::SetDataDir(m_dir);
  }
  ~OptionPanel() override {
    // The override goes before the folder does, so storage no longer points to it when it is
    // deleted.
    platform::Storage::ClearDataDirOverride();
    std::filesystem::remove_all(m_dir);
  }

  // The panel as a scene holds it, woken by the auto steps, then hidden.
  MatchOption_UICtrl& Panel(CScreenStage& s) {
    auto& panel = s.Element<MatchOption_UICtrl>("OptionPanel");
    platform::GameObject& o = panel.GetGameObject();
    for (auto* button : {&panel.m_quitBtn, &panel.m_sfxBtn, &panel.m_musicBtn, &panel.m_closeBtn}) {
      *button = &s.Element<platform::Button>("Button", &o);
    }
    for (ToggleInfo* toggle : {&panel.m_toggleSFX, &panel.m_toggleMusic}) {
      toggle->OnPanel = &s.World().CreateObject("On");
      toggle->OffPanel = &s.World().CreateObject("Off");
    }
    // The buttons and toggle panels must be in place by now. The sound test never calls Show, yet
    // its clicks take effect, so the panel has to hook up its buttons during these steps.
    s.RunAutoSteps({&panel});
    o.SetActive(false);
    return panel;
  }

  LogRecorder log;
  std::filesystem::path m_dir;
};

// Shown state of a toggle: +1 on, -1 off, 0 for both or neither.
int Shown(const ToggleInfo& toggle) {
  // The tests expect +1 or -1, so a toggle with both panels on, or both off, matches neither and
  // fails.
  const bool on = toggle.OnPanel->ActiveSelf();
  const bool off = toggle.OffPanel->ActiveSelf();
  return on == off ? 0 : (on ? 1 : -1);
}

TEST_F(OptionPanel, EachSoundToggleGoesToSilenceThenToFullVolumeAndIsStoredAtOnce) {
  // Pointers to members let one loop body drive both sounds: each row names the getter, the
  // setter, the button and the toggle that belong together, and the key its volume has in the
  // settings file.
  struct Case {
    const char* name;
    const char* key;
    float stored;
    float (PomeloGame::*get)() const;
    void (PomeloGame::*set)(float);
    platform::Ref<platform::Button> MatchOption_UICtrl::*button;
    ToggleInfo MatchOption_UICtrl::*toggle;
  } cases[] = {
      {"sound effects", "sfxVolume", 0.4f, &PomeloGame::SFXVolume, &PomeloGame::SetSFXVolume, &MatchOption_UICtrl::m_sfxBtn,
       &MatchOption_UICtrl::m_toggleSFX},
      {"music", "musicVolume", 0.7f, &PomeloGame::MusicVolume, &PomeloGame::SetMusicVolume, &MatchOption_UICtrl::m_musicBtn,
       &MatchOption_UICtrl::m_toggleMusic},
      {"silent music", "musicVolume", 0.0f, &PomeloGame::MusicVolume, &PomeloGame::SetMusicVolume, &MatchOption_UICtrl::m_musicBtn,
       &MatchOption_UICtrl::m_toggleMusic},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh stage, and its volume is set before the panel wakes. The first check
    // then sees the toggle as the stored volume alone makes it, with no click yet.
    CScreenStage s(modes_kit::RegularStage(20, {modes_kit::GoalOf(3, 1, {0})}));
    (s.game->*c.set)(c.stored);
    ASSERT_TRUE(s.LoadStage());
    MatchOption_UICtrl& panel = Panel(s);
    const ToggleInfo& toggle = panel.*c.toggle;
    EXPECT_EQ(Shown(toggle), c.stored > 0.0f ? 1 : -1) << c.name;

    // From a fraction the first tap silences; from silence it goes to 1.
    const float first = c.stored > 0.0f ? 0.0f : 1.0f;
    // A stored 0.4 goes to 0 and then to 1, so the old fraction does not come back; a stored 0
    // goes to 1 and then to 0.
    const float second = c.stored > 0.0f ? 1.0f : 0.0f;
    for (const float expected : {first, second}) {
      (panel.*c.button)->OnClick().Invoke();
      EXPECT_FLOAT_EQ((s.game->*c.get)(), expected) << c.name;
      EXPECT_EQ(Shown(toggle), expected > 0.0f ? 1 : -1) << c.name;
      platform::SaveQueue::Shared().Drain();  // the file as the queued save leaves it
      std::ifstream in(m_dir / "save");
      // Parsing with exceptions off gives a discarded value for broken text. In a readable file a
      // missing key reads as -1, which equals neither expected volume, and 0 and 1 are exact as
      // floats, so plain equality is enough.
      const nlohmann::json saved = nlohmann::json::parse(in, nullptr, false);
      EXPECT_EQ(saved.value(c.key, -1.0), expected) << c.name << ": the settings file has it once its save is written";
    }
  }
}

TEST_F(OptionPanel, ShownItClosesOnBoardInputAndOnABoosterChoiceAndListensOnlyWhileShown) {
  CScreenStage s(modes_kit::RegularStage(20, {modes_kit::GoalOf(3, 1, {0})}));
  ASSERT_TRUE(s.LoadStage());
  MatchOption_UICtrl& panel = Panel(s);
  auto* input = s.play.stage.logic->GetGameObject().GetComponent<MatchInput>();
  ASSERT_NE(input, nullptr);
  platform::GameObject& o = panel.GetGameObject();

  // The panel has been woken but not shown yet, so this input must not bring it up.
  input->OnUserInput();
  EXPECT_FALSE(o.ActiveSelf()) << "a hidden panel stays hidden";

  panel.Show();
  ASSERT_TRUE(o.ActiveSelf());
  input->OnUserInput();
  EXPECT_FALSE(o.ActiveSelf()) << "a board touch closes it";

  panel.Show();
  input->SetMode(static_cast<int>(PointKind::BOOSTER_SWAP));
  EXPECT_FALSE(o.ActiveSelf()) << "choosing a booster closes it";
  // The booster mode is taken back so that the last part starts from ordinary board input.
  input->SetMode(static_cast<int>(PointKind::NONE));

  // Shown again after closing, it listens again: once, not twice.
  panel.Show();
  panel.m_closeBtn->OnClick().Invoke();
  EXPECT_FALSE(o.ActiveSelf()) << "the close button hides it";
  panel.Show();
  EXPECT_TRUE(o.ActiveSelf());
  // This input follows a close by the button and a new Show, so it proves that the panel can still
  // be closed from the board after that round.
  input->OnUserInput();
  EXPECT_FALSE(o.ActiveSelf());
}

}  // namespace
