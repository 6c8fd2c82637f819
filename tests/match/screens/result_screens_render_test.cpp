// The shipped fail popup and result screen over the stage, drawn on SDL's
// offscreen driver and clicked with the mouse: a give-up click reports the
// failure and leaves for the town; the result screen of a won stage shows
// the earned gold and its Town button takes the player to the town.
#include <SDL.h>

#include <gtest/gtest.h>

#include "framework/app/core/opal_registry.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "framework/app/ui/opal_ui_types.h"
#include "framework/foundation/localization/localization_types.h"
#include "match/screens/views/stage_exit.h"
#include "platform/content/object_tree.h"
#include "platform/render/sdl_backend.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "tests/match/screens/result_kit.h"
#include "tests/support/drawn_kit.h"
#include "tests/support/shipped_tree.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

using result_kit::ScriptedServer;

class ResultScreensDrawn : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    RegisterFrameworkTypes();
    RegisterOpalUiTypes();
    RegisterLocalizationTypes();
    s.play.stage.runtime.OnInput().Add([this] { backend->PollEvents(); });
    ASSERT_TRUE(s.Open());
    s.World().AddComponent<platform::EventSystem>(s.World().CreateObject("EventSystem"));
    townLoadsBefore = StageExit::__townLoads;
  }
  void TearDown() override { backend.reset(); }

  // A copy of a shipped template at the top of the stage scene.
  platform::GameObject* SpawnShipped(const std::string& address) {
    platform::Runtime& runtime = s.play.stage.runtime;
    const platform::CatalogEntry* entry = runtime.Catalog().Find(address);
    EXPECT_NE(entry, nullptr) << address;
    if (entry == nullptr) return nullptr;
    constexpr platform::SceneHandle kProbe = 1000;
    s.World().SetSceneActive(kProbe, false);
    const auto loaded = shipped_tree::Load(s.World(), runtime.Catalog(), *entry, kProbe);
    EXPECT_TRUE(loaded.ok) << loaded.error;
    if (!loaded.ok) return nullptr;
    loaded.roots.front()->SetActive(false);
    return OpalAuto::Spawn(loaded.roots.front());
  }

  // The HUD binder last, as the interface scene's auto control runs it: its
  // prepare step wires the screens' buttons.
  void BindHud() {
    auto& hud = s.Element<MatchRegular_MainUI_Basic>("MainUI");
    hud.m_modeLimitText = &s.Element<platform::Text>("Limit", &hud.GetGameObject());
    s.RunAutoSteps({&hud});
  }

  std::size_t Draw(const std::string& name) {
    backend->DrawScene();
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    EXPECT_TRUE(backend->ReadPixels(&pixels, &width, &height));
    shot = ::testing::TempDir() + name + ".png";
    std::string error;
    EXPECT_TRUE(backend->SavePng(shot, &error)) << error;
    std::size_t lit = 0;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) lit += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0;
    return lit;
  }

  static platform::UiRect ScreenRect(const platform::Component& c) {
    const platform::RectTransform* rect = platform::FindRectTransform(c.GetGameObject());
    return rect != nullptr ? rect->WorldRect() : platform::UiRect{};
  }
  static bool OnScreen(const platform::UiRect& r) {
    return r.size.x > 0 && r.size.y > 0 && r.min.x >= 0 && r.min.y >= 0 && r.Max().x <= kWidth &&
           r.Max().y <= kHeight;
  }
  void Click(const platform::Component& c) {
    drawn_kit::PushLeftClick(drawn_kit::Centre(c, kHeight));
    s.Step(3);
  }

  std::unique_ptr<platform::SdlBackend> backend;
  result_kit::CResultStage s{modes_kit::RegularStage(10, {modes_kit::GoalOf(30, 1, {0}), modes_kit::GoalOf(20, 1, {1})})};
  std::string shot;
  int townLoadsBefore = 0;
};

TEST_F(ResultScreensDrawn, TheFailPopupIsDrawnAndGivingUpReportsAndGoesToTheTown) {
  ASSERT_NE(SpawnShipped("Assets/Contents/Remote/Puzzle/Match/Normal/Prefabs/ui/Basic/PF_StageFailUI_Basic"), nullptr);
  BindHud();
  MatchRegular_StageFailUI_Basic* ui = MatchRegularView_Basic_Main::Ext()->FailUI();
  ASSERT_NE(ui, nullptr) << "the shipped popup binds with the main view";
  MatchRegularView_Basic_Fail::Ext()->FailedMatch();
  s.Step(5);
  EXPECT_GT(Draw("stage_fail_screen"), static_cast<std::size_t>(kWidth * kHeight / 4)) << shot;
  EXPECT_EQ(ui->m_goalPiece[0]->m_Text->GetText(), "30");
  EXPECT_FALSE(ui->m_goalPiece[2]->GetGameObject().ActiveSelf());
  EXPECT_EQ(ui->m_modeUI.retryPointText->GetText(), "300");
  EXPECT_EQ(ui->m_modeUI.addLimitText->GetText(), "+5");
  for (platform::Button* b : {ui->m_modeUI.retryBtn.Get(), ui->m_restartBtn.Get(), ui->m_closeBtn.Get()}) {
    EXPECT_TRUE(OnScreen(ScreenRect(*b))) << b->GetGameObject().Name() << " " << shot;
  }
  Click(*ui->m_closeBtn);
  s.Step(20);
  EXPECT_EQ(ScriptedServer::Count("FailMatch"), 1) << "the click reached the close button";
  EXPECT_EQ(StageExit::__townLoads, townLoadsBefore + 1);
}

// With a mystery box the first Give up brings the advice over the popup
// (the player sees the press answered); the second gives up.
TEST_F(ResultScreensDrawn, WithAMysteryBoxTheFirstGiveUpShowsTheAdviceAndTheSecondGivesUp) {
  ASSERT_NE(SpawnShipped("Assets/Contents/Remote/Puzzle/Match/Normal/Prefabs/ui/Basic/PF_StageFailUI_Basic"), nullptr);
  BindHud();
  MatchRegular_StageFailUI_Basic* ui = MatchRegularView_Basic_Main::Ext()->FailUI();
  ASSERT_NE(ui, nullptr);
  PomeloGame::MyUserInfo().MysteryBox = true;
  MatchRegularView_Basic_Fail::Ext()->FailedMatch();
  s.Step(5);
  platform::GameObject* advice = ui->m_adviceUI.panel.Get();
  ASSERT_NE(advice, nullptr);
  EXPECT_FALSE(advice->ActiveInHierarchy());
  Click(*ui->m_closeBtn);
  s.Step(60);
  EXPECT_EQ(ScriptedServer::Count("FailMatch"), 0) << "the first press shows the advice";
  ASSERT_TRUE(advice->ActiveInHierarchy()) << "the first press is answered on the screen";
  EXPECT_TRUE(OnScreen(ScreenRect(*platform::FindRectTransform(*advice))));
  Draw("stage_fail_advice");
  Click(*ui->m_closeBtn);
  s.Step(20);
  EXPECT_EQ(ScriptedServer::Count("FailMatch"), 1) << "the second press gives up";
  EXPECT_EQ(StageExit::__townLoads, townLoadsBefore + 1);
}

TEST_F(ResultScreensDrawn, TheResultScreenShowsTheGoldAndTownGoesToTheTown) {
  ASSERT_NE(SpawnShipped("Assets/Contents/Remote/Puzzle/Match/Normal/Prefabs/ui/Basic/PF_ResultUI_Basic"), nullptr);
  BindHud();
  MatchRegular_ResultUI_Basic* ui = MatchRegularView_Basic_Main::Ext()->ResultUI();
  ASSERT_NE(ui, nullptr);
  for (int i = 0; i < 600 && !__LOGIC_::IsPlaying(); ++i) s.Step(1);
  s.Step(30);
  PomeloGame::MyPoints().SetWithoutDirty(PointKind::GOLD, 1000);
  MatchRegularView_Basic_Success* view = MatchRegularView_Basic_Success::Ext();
  view->SucceedMatch();
  for (int i = 0; i < 3000 && !ui->m_closeUI.m_townBtn->IsInteractable(); ++i) s.Step(1);
  ASSERT_TRUE(ui->m_closeUI.m_townBtn->IsInteractable());
  s.Step(120);
  EXPECT_GT(Draw("stage_result_screen"), static_cast<std::size_t>(kWidth * kHeight / 4)) << shot;
  EXPECT_EQ(ui->m_userGoldUI.Count->GetText(), "1,020") << "10 + 10 turns x 1";
  EXPECT_EQ(ui->m_resultUIs[0].Count->GetText(), "x 20");
  EXPECT_TRUE(OnScreen(ScreenRect(*ui->m_closeUI.m_townBtn))) << shot;
  // A first clear without a cooldown offers the extra reward for an advert.
  EXPECT_TRUE(ui->m_closeUI.m_extraRewardADBtn->GetGameObject().ActiveSelf());
  EXPECT_TRUE(ui->m_closeUI.m_extraRewardADBtn->IsInteractable());
  EXPECT_TRUE(OnScreen(ScreenRect(*ui->m_closeUI.m_extraRewardADBtn))) << shot;
  // While the reward popups load, the busy indicator (the shipped modal
  // configuration's 160 x 160 clock at the middle of the system canvas,
  // whose scaler has this screen's reference size) turns over the screen:
  // the assistant's figure and its padlock stand clear of it.
  ASSERT_NE(ui->m_lockAssistUI.Get(), nullptr);
  ASSERT_NE(ui->m_skeletonRoot.Get(), nullptr);
  const platform::RectTransform* padlock = platform::FindRectTransform(*ui->m_lockAssistUI);
  ASSERT_NE(padlock, nullptr);
  const float scale = padlock->WorldRect().size.x / padlock->SizeDelta().x;
  const float half = 80.0f * scale;
  const platform::UiRect clock{glm::vec2(kWidth / 2.0f - half, kHeight / 2.0f - half), glm::vec2(2.0f * half)};
  const auto overlaps = [](const platform::UiRect& a, const platform::UiRect& b) {
    return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
  };
  EXPECT_FALSE(overlaps(padlock->WorldRect(), clock)) << "the padlock is under the busy indicator " << shot;
  EXPECT_FALSE(overlaps(ui->m_skeletonRoot->WorldRect(), clock)) << "the figure is under the busy indicator " << shot;
  Click(*ui->m_closeUI.m_townBtn);
  s.Step(10);
  EXPECT_EQ(StageExit::__townLoads, townLoadsBefore + 1) << "the click reached the Town button";
}

}  // namespace
