// The witch-world and weekly challenge interface scenes over Stage_0001,
// drawn offscreen: each binds its own view's HUD, the weekly one shows the
// week's score levels and moves its slider, and the options button answers
// the mouse.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "match/screens/hud/match_option_panel.h"
#include "match/screens/hud/weekly_level_slider.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "tests/match/screens/screens_kit.h"
#include "tests/support/drawn_kit.h"
#include "tests/support/log_recorder.h"

using screens_kit::CScreenStage;

namespace {

// A constructor cannot return a failure, so an unfinished setup leaves its reason in `why` and
// returns early. Each test therefore asserts that `why` is empty before it uses `s`, which is
// still null when the backend could not be created.
struct CDrawn {
  CDrawn(MatchViewType view, const char* address) {
    platform::Screen::Reset();
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 720, 1280, false}, &error);
    if (backend == nullptr) {
      why = error;
      return;
    }
    // These values feed the checks in ExpectHud: the limit of 20 is read back as text, and two
    // goals mean that piece 1 is shown while piece 2 stays hidden.
    const std::vector<CPersistentMatchRegularGoal> goals{modes_kit::GoalOf(30, 1, {0}), modes_kit::GoalOf(20, 1, {1})};
    s = std::make_unique<CScreenStage>(view == MatchViewType::WEEKLY_CHALLENGE ? modes_kit::WeeklyStage(20, goals)
                                                                              : modes_kit::RegularStage(20, goals),
                                       view);
    // The callback keeps `this` and uses `backend` whenever the stage takes input, so the backend
    // has to outlive the stage. CDrawn itself cannot be moved away under it: the unique_ptr
    // members rule out copying and the declared destructor suppresses the move.
    s->play.stage.runtime.OnInput().Add([this] { backend->PollEvents(); });
    if (!s->Configure()) {
      why = "the game root was not configured";
      return;
    }
    CMyUserInfo user;
    user.CurrentMatchStage = 5;
    s->game->SetMyUserInfo(user);
    PomeloGame::MyWeeklyChallengeInfo().scoreLevels = "100:200:300:400";
    // The conditions run from left to right and stop at the first failure: stage, interface scene,
    // opening, settling. The additive load keeps the stage's scene in place beside the interface,
    // and a count of zero or less from either wait is a failure.
    if (!s->LoadStage() || !s->play.stage.runtime.Scenes().LoadNow(address, platform::LoadSceneMode::Additive) ||
        s->play.stage.StepUntilPlaying(screens_kit::kOpeningFrames) <= 0 || s->play.Settle() <= 0) {
      why = "the stage did not play under its interface scene";
    }
  }
  // The stage goes first because its input callback still points to the backend. The explicit
  // resets also put both ahead of the screen's own reset, which members destroyed after this body
  // would miss.
  ~CDrawn() {
    s.reset();
    backend.reset();
    platform::Screen::Reset();
  }

  // The 1280 is the window height given to the backend and must change with it. The lambda lets
  // the click helper advance the game one frame at a time.
  void Click(const platform::GameObject& o) {
    drawn_kit::LeftClickOverFrames(drawn_kit::Centre(o, 1280), [this] { s->play.stage.runtime.Step(1); });
  }
  bool Save(const char* name) {
    backend->DrawScene();
    const std::filesystem::path out = std::filesystem::current_path() / "render_actual" / name;
    std::filesystem::create_directories(out.parent_path());
    return backend->SavePng(out.string(), &why);
  }

  std::string why;
  std::unique_ptr<platform::SdlBackend> backend;
  std::unique_ptr<CScreenStage> s;
};

// What both families show alike: turns, two goals of four, and the
// options panel opened with a click (the stage label is the family's own).
template <class TMainUI>
void ExpectHud(CDrawn& d, TMainUI& ui, const char* family) {
  EXPECT_EQ(ui.m_modeLimitText->GetText(), "20") << family;
  // An ASSERT in this helper ends only the helper, not the calling test. It stands here to guard
  // the indexes used below.
  ASSERT_EQ(ui.m_goalPiece.size(), 4u) << family;
  EXPECT_TRUE(ui.m_goalPiece[1]->GetGameObject().ActiveSelf()) << family;
  EXPECT_FALSE(ui.m_goalPiece[2]->GetGameObject().ActiveSelf()) << family << ": two goals, two pieces";
  ASSERT_NE(ui.m_optionPanel.Get(), nullptr) << family;
  EXPECT_FALSE(ui.m_optionPanel->GetGameObject().ActiveSelf()) << family;
  d.Click(ui.m_optionBtn->GetGameObject());
  EXPECT_TRUE(ui.m_optionPanel->GetGameObject().ActiveSelf()) << family << ": the options button opens the panel";
}

TEST(InterfaceScenes, TheWitchSceneBindsTheWitchHud) {
  CDrawn d(MatchViewType::WITCH, "Assets/Contents/Remote/Puzzle/Match/Normal/Scenes/Witch_UIScene");
  ASSERT_EQ(d.why, "");
  MatchRegularView_Witch_Main* view = MatchRegularView_Witch_Main::Ext();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->MainUI(), nullptr) << "the witch HUD registered with the witch view";
  // The picture is taken before ExpectHud, which leaves the options panel open for the second one.
  EXPECT_TRUE(d.Save("hud_witch.png")) << d.why;
  ExpectHud(d, *view->MainUI(), "witch");
  EXPECT_TRUE(d.Save("hud_witch_options.png")) << d.why;
}

TEST(InterfaceScenes, TheWeeklySceneShowsTheWeeksLevelsAndItsSliderFollowsTheScore) {
  CDrawn d(MatchViewType::WEEKLY_CHALLENGE, "Assets/Contents/Remote/Puzzle/Match/Normal/Scenes/WeeklyChallenge_UIScene");
  ASSERT_EQ(d.why, "");
  MatchRegularView_WeeklyChallenge_Main* view = MatchRegularView_WeeklyChallenge_Main::Ext();
  ASSERT_NE(view, nullptr);
  MatchRegular_MainUI_WeeklyChallenge* ui = view->MainUI();
  ASSERT_NE(ui, nullptr) << "the weekly HUD registered with the weekly view";
  ASSERT_EQ(ui->m_scoreLevelValueText.size(), 4u);
  EXPECT_EQ(ui->m_scoreLevelValueText[0]->GetText(), "100");
  EXPECT_EQ(ui->m_scoreLevelValueText[3]->GetText(), "400");
  EXPECT_EQ(ui->m_scoreText->GetText(), "0");
  WeeklyChallengeMatchLevelSliderView* slider = ui->sliderController->view.Get();
  ASSERT_NE(slider, nullptr);
  EXPECT_FLOAT_EQ(slider->scoreSlider->FillAmount(), 0.0f);
  // With a top level of 400, a score of 200 fills 200 / 400 = 0.5. It is also the second of four
  // levels, so evenly spaced marks would give the same 0.5.
  view->UpdateScore("200");
  EXPECT_EQ(ui->m_scoreText->GetText(), "200");
  EXPECT_FLOAT_EQ(slider->scoreSlider->FillAmount(), 0.5f);
  EXPECT_TRUE(d.Save("hud_weekly.png")) << d.why;
  ExpectHud(d, *ui, "weekly");
}

}  // namespace
