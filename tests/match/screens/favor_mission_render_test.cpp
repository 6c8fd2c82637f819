// The favour mission's interface scene over Stage_0001, drawn offscreen:
// the HUD binds to the favour-mission view and shows the goal time, the
// options button answers the mouse, and a run that reaches its score ends
// on the result popup with the score, closed by a click.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>

#include "ui/common/common_ui_types.h"
#include "framework/foundation/localization/localization_types.h"
#include "match/logic/match_game.h"
#include "match/screens/views/stage_exit.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "tests/match/screens/favor_kit.h"
#include "tests/support/drawn_kit.h"

namespace {

using favor_kit::CFavorStage;
using result_kit::ScriptedServer;

constexpr const char* kFavorScene = "Assets/Contents/Remote/Puzzle/Match/Normal/Scenes/FM_UIScene";

// The favour stage under its shipped interface scene, with an offscreen window and mouse input.
// The constructor reports failure through `why`, so a test must check that it is empty before
// touching `s`, which stays null when no backend could be made.
struct CDrawnFavor {
  // `npcKind`: the mission's character (28: none).
  explicit CDrawnFavor(int seconds, int npcKind = 28) {
    platform::Screen::Reset();
    std::string error;
    // The height 1280 is repeated in Click and PixelAt, which turn a widget's place into window
    // coordinates; the three must agree.
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 720, 1280, false}, &error);
    if (backend == nullptr) {
      why = error;
      return;
    }
    // A clear score of 0 is reached by any run, so time running out leads to the result popup
    // rather than the fail popup.
    s = std::make_unique<CFavorStage>(seconds, 0);
    if (npcKind != 28) {
      TownGame::FavorMissionKind = static_cast<NPCKind>(npcKind);
      // Both statics are set: the kit's mission kind and the match's own character. This replaces
      // the kit's costume-set hook, which has nothing to do here because no abilities are passed.
      s->beforeStage = [npcKind] { MatchGame::m_npcKind = npcKind; };
    }
    RegisterLocalizationTypes();
    RegisterCommonUiTypes();
    // The handler reaches the backend through `this` in the stage's frames, so the stage must be
    // gone before the backend is.
    s->play.stage.runtime.OnInput().Add([this] { backend->PollEvents(); });
    // The scene is added to the open stage rather than replacing it, and is not tried when the
    // stage failed to open.
    if (!s->Open() || !s->play.stage.runtime.Scenes().LoadNow(kFavorScene, platform::LoadSceneMode::Additive)) {
      why = "the stage did not load under its interface scene";
    }
  }
  ~CDrawnFavor() {
    // The stage goes first because its input handler uses the backend. The character and the
    // screen are static state, put back for the next test.
    s.reset();
    MatchGame::m_npcKind = 28;
    backend.reset();
    platform::Screen::Reset();
  }

  void Click(const platform::GameObject& o) {
    drawn_kit::LeftClickOverFrames(drawn_kit::Centre(o, 1280), [this] { s->Step(1); });
  }
  // The window's pixel (RGB) at a widget's centre, as last drawn.
  std::array<int, 3> PixelAt(const platform::Component& widget) {
    const drawn_kit::WindowPoint p = drawn_kit::Centre(widget, 1280);
    std::vector<std::uint8_t> rgba;
    int w = 0;
    int h = 0;
    // The marker -1 lies far outside the tolerance of the colours compared below, so a failed read
    // or an offscreen widget fails the test instead of reading past the buffer.
    if (!backend->ReadPixels(&rgba, &w, &h) || p.x < 0 || p.y < 0 || p.x >= w || p.y >= h) return {-1, -1, -1};
    // Four bytes a pixel, row by row: in a 720 wide window the point (360, 640) starts at (640 *
    // 720 + 360) * 4 = 1844640.
    const std::size_t at = (static_cast<std::size_t>(p.y) * w + p.x) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2]};
  }
  // Draws before saving, so PixelAt called afterwards reads this same picture. An error text lands
  // in `why`.
  bool Save(const char* name) {
    backend->DrawScene();
    const std::filesystem::path out = std::filesystem::current_path() / "render_actual" / name;
    std::filesystem::create_directories(out.parent_path());
    return backend->SavePng(out.string(), &why);
  }

  std::string why;
  std::unique_ptr<platform::SdlBackend> backend;
  std::unique_ptr<CFavorStage> s;
};

TEST(FavorMissionScene, HudShowsTheGoalTimeAndItsOptionsOpenWithAClick) {
  CDrawnFavor d(90);
  ASSERT_EQ(d.why, "");
  ASSERT_GT(d.s->StepUntilClockRuns(), 0);
  MatchTimeScoreView_FM_Main* view = d.s->Main();
  ASSERT_NE(view, nullptr);
  MatchTimeScore_MainUI_FM* ui = view->MainUI();
  ASSERT_NE(ui, nullptr) << "the scene's HUD registered with the favour-mission view";
  ASSERT_NE(view->MissionUI(), nullptr);
  ASSERT_NE(view->ResultUI(), nullptr);
  ASSERT_NE(view->FailUI(), nullptr);
  EXPECT_EQ(ui->m_remainMinText->GetText(), "01");
  EXPECT_EQ(view->MissionUI()->m_timeText->GetText(), "01:30") << "the banner shows the goal time";
  EXPECT_EQ(ui->m_assistGoalText->GetText(), "40");
  EXPECT_EQ(view->ComboPoolCount(), 4u);
  // These two steps only light the gauge for the saved picture; no check below depends on them.
  view->UpdateFeverCount(1);
  view->UpdateFeverCount(2);
  EXPECT_TRUE(d.Save("hud_favor.png")) << d.why;
  EXPECT_FALSE(ui->m_optionPanel->GetGameObject().ActiveSelf());
  d.Click(ui->m_optionBtn->GetGameObject());
  EXPECT_TRUE(ui->m_optionPanel->GetGameObject().ActiveSelf()) << "the options button opens the panel";
}

TEST(FavorMissionScene, AReachedScoreEndsOnTheResultPopupClosedByAClick) {
  CDrawnFavor d(2);
  ASSERT_EQ(d.why, "");
  // One answer without error or points, whose last value reports a top score; the mark checked
  // below depends on it.
  ScriptedServer::favorClearAnswers = {{PomeloREQError::NONE, std::vector<PointInfo>{}, true}};
  ASSERT_GT(d.s->StepUntilClockRuns(), 0);
  MatchTimeScoreView_FM_Main* view = d.s->Main();
  ASSERT_NE(view, nullptr);
  const platform::Ref<MatchTimeScore_ResultUI_FM> result(view->ResultUI());
  ASSERT_NE(result.Get(), nullptr);
  // The popup can be active before its close button is, so waiting for the popup alone could click
  // too early.
  const auto closable = [&result] {
    return result->GetGameObject().ActiveSelf() && result->m_closeUI.CloseBtn->GetGameObject().ActiveSelf();
  };
  for (int i = 0; i < 900 && !closable(); ++i) d.s->Step(1);
  ASSERT_TRUE(result->GetGameObject().ActiveSelf()) << "the time ran out with the score reached";
  EXPECT_EQ(ScriptedServer::Count("ClearMatchTimeScore_FM"), 1);
  EXPECT_TRUE(result->m_topScoreObj->ActiveSelf());
  EXPECT_TRUE(d.Save("result_favor.png")) << d.why;
  // The counter is static and keeps counting across tests, so only its growth means anything.
  const int before = StageExit::__townLoads;
  d.Click(result->m_closeUI.CloseBtn->GetGameObject());
  d.s->Step(30);
  EXPECT_GT(StageExit::__townLoads, before) << "the close leads to the town";
}

// Tavrin's mission: the stage's hidden figure comes out in the result
// popup's figure frame, drawn with the character's body colour under a
// skin-coloured head.
TEST(FavorMissionScene, TheResultPopupShowsTheMissionsFigureInItsFrame) {
  CDrawnFavor d(2, 6);
  ASSERT_EQ(d.why, "");
  ScriptedServer::favorClearAnswers = {{PomeloREQError::NONE, std::vector<PointInfo>{}, true}};
  ASSERT_GT(d.s->StepUntilClockRuns(), 0);
  MatchTimeScoreView_FM_Main* view = d.s->Main();
  ASSERT_NE(view, nullptr);
  // Taken while the figure is still hidden, so the parent check below proves that this very object
  // moves into the popup, not a copy of it.
  const platform::Ref<platform::GameObject> figure(view->NPCObj());
  ASSERT_NE(figure.Get(), nullptr) << "the stage loaded Tavrin's figure";
  EXPECT_FALSE(figure->ActiveSelf());
  const platform::Ref<MatchTimeScore_ResultUI_FM> result(view->ResultUI());
  ASSERT_NE(result.Get(), nullptr);
  const auto closable = [&result] {
    return result->GetGameObject().ActiveSelf() && result->m_closeUI.CloseBtn->GetGameObject().ActiveSelf();
  };
  for (int i = 0; i < 900 && !closable(); ++i) d.s->Step(1);
  ASSERT_TRUE(result->GetGameObject().ActiveSelf()) << "the time ran out with the score reached";
  ASSERT_NE(result->m_skeletonRoot.Get(), nullptr);
  EXPECT_EQ(figure->Parent(), &result->m_skeletonRoot->GetGameObject())
      << "the figure hangs in the popup's frame";
  EXPECT_TRUE(figure->ActiveInHierarchy());
  ASSERT_NE(result->m_skeletonUI.Get(), nullptr);
  EXPECT_EQ(result->m_skeletonUI->SkeletonView(), view->NPCSkeletonUI());
  // Must come before the pixel checks, since PixelAt reads the last drawn picture and does not
  // draw.
  EXPECT_TRUE(d.Save("result_favor_figure.png")) << d.why;
  ASSERT_GT(figure->ChildCount(), 0u);
  // The body is child 0 and the head child 1 under the skeleton view's object; the template has to
  // keep that order.
  platform::GameObject* body = figure->Child(0)->Child(0);
  platform::GameObject* head = figure->Child(0)->Child(1);
  ASSERT_TRUE(body != nullptr && head != nullptr);
  const std::array<int, 3> bodyPixel = d.PixelAt(*body->GetComponent<platform::Image>());
  const std::array<int, 3> headPixel = d.PixelAt(*head->GetComponent<platform::Image>());
  const std::array<int, 3> bodyColour{115, 161, 112};
  const std::array<int, 3> skinColour{245, 214, 179};
  for (int c = 0; c < 3; ++c) {
    // The tolerance is 6 either way, so a body red of 109 to 121 passes for 115.
    EXPECT_NEAR(bodyPixel[c], bodyColour[c], 6) << "body channel " << c;
    EXPECT_NEAR(headPixel[c], skinColour[c], 6) << "head channel " << c;
  }
}

}  // namespace
