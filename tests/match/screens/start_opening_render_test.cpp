// The regular stage's opening in its shipped interface scene, drawn
// offscreen: the mission intro over the board, the booster balloon with the
// bought booster's icon, the airplane booster's cut scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "match/logic/match_game.h"
#include "match_engine/flow/block/match_skill.h"
#include "match_engine/flow/stage/engine_state.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "tests/match/screens/screens_kit.h"

using screens_kit::CScreenStage;

namespace {

constexpr const char* kInterface = "Assets/Contents/Remote/Puzzle/Match/Normal/Scenes/UIScene";

// Holds an offscreen drawing backend of 720 by 1280 and a regular stage with the shipped interface
// scene loaded on top. The test steps the stage to a wanted moment and saves a picture of it.
class OpeningDrawn : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Screen::Reset();
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 720, 1280, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    s = std::make_unique<CScreenStage>(modes_kit::RegularStage(20, {modes_kit::GoalOf(30, 1, {0})}));
    // The bought boosters are global state, set before the stage is configured and cleared again
    // in TearDown so that they do not leak into other tests.
    MatchGame::SetBoosterPassive(0x18);
    ASSERT_TRUE(s->Configure());
    CMyUserInfo user;
    user.CurrentMatchStage = 5;
    // Without the mystery box the intro skips that timeline, and the first wait of the test would
    // run out.
    user.MysteryBox = true;
    s->game->SetMyUserInfo(user);
    ASSERT_TRUE(s->LoadStage());
    // The additive load keeps the stage scene in place. The view is looked up only afterwards,
    // because it comes with this scene.
    ASSERT_TRUE(s->play.stage.runtime.Scenes().LoadNow(kInterface, platform::LoadSceneMode::Additive));
    view = MatchRegularView_Basic_Main::Ext();
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    // The stage goes before the backend that draws it, the reverse of the order in which SetUp
    // made them.
    s.reset();
    backend.reset();
    platform::Screen::Reset();
    MatchGame::SetBoosterPassive(0);
  }

  // The condition is tested before every step and once more at the end, so one that already holds
  // costs no frames, and running out of frames returns false.
  bool StepUntil(const std::function<bool()>& done, int frames = screens_kit::kOpeningFrames) {
    for (int i = 0; i < frames && !done(); ++i) s->play.stage.runtime.Step(1);
    return done();
  }
  // Draws the scene as it stands and writes it to render_actual under the working directory,
  // making the folder when needed. The check is that the file could be written; the picture is not
  // compared with another one here.
  void Save(const char* name) {
    backend->DrawScene();
    const std::filesystem::path out = std::filesystem::current_path() / "render_actual" / name;
    std::filesystem::create_directories(out.parent_path());
    std::string error;
    EXPECT_TRUE(backend->SavePng(out.string(), &error)) << error;
  }
  int MirrorBalls() const {
    int n = 0;
    for (int row = 0; row < 9; ++row) {
      for (int col = 0; col < 9; ++col) {
        // Cells without a skill block give null here and count as nothing.
        const MatchSkill* skill = s->play.stage.board->Item(row, col)->Block<MatchSkill>();
        n += skill != nullptr && skill->UnitType() == static_cast<int>(MatchSkillType::MIRROR_BALL) ? 1 : 0;
      }
    }
    return n;
  }

  std::unique_ptr<platform::SdlBackend> backend;
  std::unique_ptr<CScreenStage> s;
  MatchRegularView_Basic_Main* view = nullptr;
};

TEST_F(OpeningDrawn, TheIntroThenTheBalloonWithTheBoostersIconThenTheAirplaneCutSceneAreDrawnInTurn) {
  MatchRegular_MissionUI_Basic* intro = view->MissionUI();
  MatchRegular_MainUI_Basic* hud = view->MainUI();
  ASSERT_NE(intro, nullptr);
  ASSERT_NE(hud, nullptr);
  // The mystery box timeline follows the start timeline, so by now the latter must have played
  // exactly once.
  ASSERT_TRUE(StepUntil([&] { return intro->m_mysteryBoxPD->IsPlaying(); }));
  EXPECT_TRUE(intro->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(intro->m_startPD->PlayCount(), 1);
  Save("opening_intro.png");

  MatchBoosterBalloon_UICtrl& balloon = *hud->m_boosterBalloonUI;
  ASSERT_TRUE(StepUntil([&] { return balloon.GetGameObject().ActiveInHierarchy(); }));
  EXPECT_FALSE(intro->GetGameObject().ActiveInHierarchy()) << "the intro has gone";
  EXPECT_EQ(MirrorBalls(), 1) << "the mirror ball is placed as its balloon shows";
  ASSERT_NE(balloon.m_img->GetSprite(), nullptr) << "the balloon shows the booster's icon from the point atlas";
  // Ten more frames let the balloon's animation move on from its first frame before the picture is
  // taken.
  s->play.stage.runtime.Step(10);
  Save("opening_balloon.png");

  // Waiting for the panel itself catches the frame in which the cut scene takes over, when the
  // balloon must already be hidden.
  platform::GameObject& cut = *hud->m_cutsceneBoosterAirplane.m_panel;
  ASSERT_TRUE(StepUntil([&] { return cut.ActiveInHierarchy(); }));
  EXPECT_FALSE(balloon.GetGameObject().ActiveInHierarchy()) << "the cut scene follows its balloon";
  s->play.stage.runtime.Step(10);
  Save("opening_airplane.png");

  CMatchRegularStartViewCore* start = s->play.stage.logic->GetGameObject().GetComponent<CMatchRegularStartViewCore>();
  // Finished marks the end of the whole opening. By then the cut scene is hidden, the airplane
  // booster is switched on in the mode and the mode has started.
  ASSERT_TRUE(StepUntil([&] { return start->Finished(); }));
  EXPECT_FALSE(cut.ActiveInHierarchy());
  EXPECT_TRUE(view->Mode()->PassiveBoosterAirplane());
  EXPECT_TRUE(__MODE_::IsStarted());
}

}  // namespace
