// The favour mission's interface scene over Stage_0001, drawn offscreen:
// the HUD binds to the favour-mission view and shows the goal time, the
// options button answers the mouse, and a run that reaches its score ends
// on the result popup with the score, closed by a click.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "framework/foundation/localization/localization_types.h"
#include "match/screens/views/stage_exit.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "tests/match/screens/favor_kit.h"

namespace {

using favor_kit::CFavorStage;
using result_kit::ScriptedServer;

constexpr const char* kFavorScene = "Assets/Contents/Remote/Puzzle/Match/Normal/Scenes/FM_UIScene";

struct CDrawnFavor {
  explicit CDrawnFavor(int seconds) {
    platform::Screen::Reset();
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 720, 1280, false}, &error);
    if (backend == nullptr) {
      why = error;
      return;
    }
    s = std::make_unique<CFavorStage>(seconds, 0);
    RegisterLocalizationTypes();
    s->play.stage.runtime.OnInput().Add([this] { backend->PollEvents(); });
    if (!s->Open() || !s->play.stage.runtime.Scenes().LoadNow(kFavorScene, platform::LoadSceneMode::Additive)) {
      why = "the stage did not load under its interface scene";
    }
  }
  ~CDrawnFavor() {
    s.reset();
    backend.reset();
    platform::Screen::Reset();
  }

  void Click(const platform::GameObject& o) {
    const platform::UiRect r = o.GetComponent<platform::RectTransform>()->WorldRect();
    const glm::vec2 c = r.min + r.size * 0.5f;
    for (Uint32 type : {static_cast<Uint32>(SDL_MOUSEBUTTONDOWN), static_cast<Uint32>(SDL_MOUSEBUTTONUP)}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(c.x);
      e.button.y = 1280 - static_cast<int>(c.y);
      SDL_PushEvent(&e);
      s->Step(1);
    }
  }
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
  ScriptedServer::favorClearAnswers = {{PomeloREQError::NONE, std::vector<PointInfo>{}, true}};
  ASSERT_GT(d.s->StepUntilClockRuns(), 0);
  MatchTimeScoreView_FM_Main* view = d.s->Main();
  ASSERT_NE(view, nullptr);
  const platform::Ref<MatchTimeScore_ResultUI_FM> result(view->ResultUI());
  ASSERT_NE(result.Get(), nullptr);
  const auto closable = [&result] {
    return result->GetGameObject().ActiveSelf() && result->m_closeUI.CloseBtn->GetGameObject().ActiveSelf();
  };
  for (int i = 0; i < 900 && !closable(); ++i) d.s->Step(1);
  ASSERT_TRUE(result->GetGameObject().ActiveSelf()) << "the time ran out with the score reached";
  EXPECT_EQ(ScriptedServer::Count("ClearMatchTimeScore_FM"), 1);
  EXPECT_TRUE(result->m_topScoreObj->ActiveSelf());
  EXPECT_TRUE(d.Save("result_favor.png")) << d.why;
  const int before = StageExit::__townLoads;
  d.Click(result->m_closeUI.CloseBtn->GetGameObject());
  d.s->Step(30);
  EXPECT_GT(StageExit::__townLoads, before) << "the close leads to the town";
}

}  // namespace
