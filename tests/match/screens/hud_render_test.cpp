// The regular stage's interface scene over Stage_0001, drawn offscreen: the
// HUD filled from the running stage and the player's record, and the
// booster bar answering the mouse.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

#include "match/logic/match_game.h"
#include "match/screens/hud/match_magic_spheres.h"
#include "match/screens/hud/match_skill_cut.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/ui/graphic.h"
#include "tests/match/screens/screens_kit.h"
#include "tests/support/drawn_kit.h"
#include "tests/support/log_recorder.h"

using screens_kit::CScreenStage;

namespace {

// Loaded additively in SetUp, once LoadStage has succeeded, so the interface joins the running
// stage instead of replacing it.
constexpr const char* kInterface = "Assets/Contents/Remote/Puzzle/Match/Normal/Scenes/UIScene";

// Owns the backend and the stage; view is only borrowed from the stage. SetUp checks its steps
// with fatal assertions, so when one fails GoogleTest skips the test body but still runs TearDown.
// Test bodies can therefore use view and its MainUI without checking them again.
class HudDrawn : public ::testing::Test {
 protected:
  void SetUp() override {
    // The screen state is static and outlives a fixture, so it is reset here and again in TearDown
    // to keep one test's screen from reaching the next.
    platform::Screen::Reset();
    std::string error;
    // The height 1280 is also the number the tests hand to drawn_kit::Centre when they aim a
    // click, so the two must change together.
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 720, 1280, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    s = std::make_unique<CScreenStage>(modes_kit::RegularStage(
        20, {modes_kit::GoalOf(30, 1, {0}), modes_kit::GoalOf(20, 1, {1}), modes_kit::GoalOf(10, 1, {2})}));
    // Window events are polled inside the runtime's own input step, so a click takes effect only
    // when a frame is stepped. The callback captures this and uses backend, which must therefore
    // outlive the stage.
    s->play.stage.runtime.OnInput().Add([this] { backend->PollEvents(); });
    ASSERT_TRUE(s->Configure());
    CMyUserInfo user;
    // The record holds 5 and the HUD is expected to read "6": the label shows one more than the
    // stored number.
    user.CurrentMatchStage = 5;
    s->game->SetMyUserInfo(user);
    PomeloGame::MyPoints().Set(PointKind::MAGIC_SPHERE, 0);
    PomeloGame::MyPoints().Set(PointKind::BOOSTER_SWAP, 2);
    BeforeStage();
    ASSERT_TRUE(s->LoadStage());
    ASSERT_TRUE(s->play.stage.runtime.Scenes().LoadNow(kInterface, platform::LoadSceneMode::Additive));
    // Both waits must report a positive result before a test looks at the HUD, so no test starts
    // during the opening or while the board is still moving.
    ASSERT_GT(s->play.stage.StepUntilPlaying(screens_kit::kOpeningFrames), 0);
    ASSERT_GT(s->play.Settle(), 0);
    view = MatchRegularView_Basic_Main::Ext();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->MainUI(), nullptr);
  }
  // Runs after the default points are set and before the stage loads, so a derived fixture can add
  // to those points or change static match settings in time for LoadStage to see them.
  virtual void BeforeStage() {}
  void TearDown() override {
    // The stage goes first because its input callback polls the backend; releasing the backend
    // earlier would leave that callback with a null pointer.
    s.reset();
    backend.reset();
    platform::Screen::Reset();
  }

  // The callback steps one frame whenever the click helper asks for it, which gives the input step
  // a chance to poll the events of the click.
  void Click(drawn_kit::WindowPoint at) {
    drawn_kit::LeftClickOverFrames(at, [this] { s->play.stage.runtime.Step(1); });
  }

  std::unique_ptr<platform::SdlBackend> backend;
  std::unique_ptr<CScreenStage> s;
  MatchRegularView_Basic_Main* view = nullptr;
};

// Reads the labels against the numbers given in SetUp: 20 turns, a first goal of 30 and no
// spheres. It then drives the booster bar through real window clicks rather than by invoking the
// button.
TEST_F(HudDrawn, TheHudShowsTheStageTurnsGoalsAndSpheresAndTheBoosterBarTakesClicks) {
  MatchRegular_MainUI_Basic& ui = *view->MainUI();
  EXPECT_EQ(ui.m_curStageText->GetText(), "6");
  EXPECT_EQ(ui.m_modeLimitText->GetText(), "20");
  // Three goals were configured, so pieces 0 to 2 are on; piece 3 exists in the scene but has no
  // goal to show.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(ui.m_goalPiece[static_cast<std::size_t>(i)]->GetGameObject().ActiveSelf());
  EXPECT_FALSE(ui.m_goalPiece[3]->GetGameObject().ActiveSelf()) << "three goals: the fourth goal is hidden";
  EXPECT_EQ(ui.m_goalPiece[0]->m_Text->GetText(), "30");
  auto* spheres = ui.GetGameObject().FindChild("MagicSpheres")->GetComponent<MatchMagicSpheres_UICtrl>();
  ASSERT_NE(spheres, nullptr);
  EXPECT_EQ(spheres->m_countText->GetText(), "x0");

  backend->DrawScene();
  // The picture is written for a person to look at. The test checks only that saving works and
  // compares no pixels.
  const std::filesystem::path out = std::filesystem::current_path() / "render_actual" / "hud_stage.png";
  std::filesystem::create_directories(out.parent_path());
  std::string error;
  EXPECT_TRUE(backend->SavePng(out.string(), &error)) << error;

  MatchBoosterActive_UICtrl& bar = *ui.m_boosterPanel.Get();
  // The point is worked out once and used for both clicks, so selecting the slot must not move it.
  const drawn_kit::WindowPoint slot = drawn_kit::Centre(bar.BoosterPiece[0]->GetGameObject(), 1280);
  Click(slot);
  EXPECT_EQ(bar.SelectedIndex(), 0) << "a click on the stocked swap slot selects it";
  Click(slot);
  EXPECT_EQ(bar.SelectedIndex(), -1) << "a second click deselects it";
}

// A stage with its assistant: the main view borrows the assistant's cut-in
// figure from the shipped content, and each kind of skill has its player in
// the shipped interface scene.
class HudDrawnWithAssistant : public HudDrawn {
 protected:
  // The kind is a static of MatchGame and has to be in place before LoadStage, hence this hook
  // rather than the test body.
  void BeforeStage() override { MatchGame::m_npcKind = static_cast<int>(NPCKind::POMELO); }
};

TEST_F(HudDrawnWithAssistant, ASkillsCutInShowsTheAssistantsFigureInItsBandThenBothGo) {
  MatchRegular_MainUI_Basic& ui = *view->MainUI();
  // Checks the scene's wiring before anything plays: a cut-in without its director or skeleton
  // root would otherwise fail later and less clearly. They must also start hidden, since the test
  // reads an active object as a playing cut-in.
  for (MatchSkillCutCtrl* cut : {ui.m_skillCut_Airplane.Get(), ui.m_skillCut_Missile.Get(), ui.m_skillCut_Bomb.Get(),
                                 ui.m_skillCut_MirrorBall.Get(), ui.m_skillCut_Mix.Get(), ui.m_skillCut_Assist.Get()}) {
    ASSERT_NE(cut, nullptr) << "every kind of skill has its cut-in";
    EXPECT_NE(cut->m_director.Get(), nullptr);
    EXPECT_NE(cut->m_skeletonRoot.Get(), nullptr);
    EXPECT_FALSE(cut->GetGameObject().ActiveSelf());
  }
  MatchSkillCutCtrl& bomb = *ui.m_skillCut_Bomb;
  view->ShowSkillCut_Bomb();
  // The request shows its result after a frame, so one step separates the call from the checks.
  s->play.stage.runtime.Step(1);
  ASSERT_TRUE(bomb.GetGameObject().ActiveSelf()) << "the assistant's cut-in figure was loaded";
  ASSERT_EQ(bomb.m_skeletonRoot->GetGameObject().ChildCount(), 1u);
  // The figure sits under the root of the cut-in that is playing. The reference is used again
  // after the cut-in ends, which relies on the figure being hidden then and not destroyed.
  platform::GameObject& figure = *bomb.m_skeletonRoot->GetGameObject().Child(0);
  EXPECT_TRUE(figure.ActiveSelf());
  view->ShowSkillCut_Airplane();
  s->play.stage.runtime.Step(1);
  EXPECT_FALSE(ui.m_skillCut_Airplane->GetGameObject().ActiveSelf()) << "one cut-in at a time";

  backend->DrawScene();
  const std::filesystem::path out = std::filesystem::current_path() / "render_actual" / "hud_skill_cut.png";
  std::filesystem::create_directories(out.parent_path());
  std::string error;
  EXPECT_TRUE(backend->SavePng(out.string(), &error)) << error;

  // Enough frames for the bomb's timeline to run out. The playing flag, the cut-in object and the
  // borrowed figure must all be released, or the next request would be refused.
  s->play.stage.runtime.Step(90);
  EXPECT_FALSE(MatchSkillCutCtrl::IsPlaying());
  EXPECT_FALSE(bomb.GetGameObject().ActiveSelf());
  EXPECT_FALSE(figure.ActiveSelf());
}

// Every booster in stock: the description panel over the bar names the
// selected booster and says what it does, each from its own row.
class HudDrawnWithBoosters : public HudDrawn {
 protected:
  // With the two swaps from SetUp, this leaves the three slots stocked, so a click selects a slot
  // instead of leading to the shop.
  void BeforeStage() override {
    PomeloGame::MyPoints().Set(PointKind::BOOSTER_ONE_HIT, 1);
    PomeloGame::MyPoints().Set(PointKind::BOOSTER_S_SPHERE_HIT, 1);
  }
};

TEST_F(HudDrawnWithBoosters, EachSelectedBoosterShowsItsOwnNameAndDescription) {
  MatchBoosterActive_UICtrl& bar = *view->MainUI()->m_boosterPanel.Get();
  ASSERT_NE(bar.DescName.Get(), nullptr);
  ASSERT_NE(bar.DescText.Get(), nullptr);
  const struct {
    const char* name;
    const char* desc;
  } kShown[] = {{"ID_BOOSTER_SWAP_NAME", "ID_BOOSTER_SWAP_DESC"},
                {"ID_BOOSTER_ONE_HIT_NAME", "ID_BOOSTER_ONE_HIT_DESC"},
                {"ID_BOOSTER_S_SPHERE_HIT_NAME", "ID_BOOSTER_S_SPHERE_HIT_DESC"}};
  // The stage runs without the language tables here, so each line shows the
  // key of the booster table's row; the game shows its words.
  for (int i = 2; i >= 0; --i) {
    Click(drawn_kit::Centre(bar.BoosterPiece[static_cast<std::size_t>(i)]->GetGameObject(), 1280));
    ASSERT_EQ(bar.SelectedIndex(), i);
    EXPECT_TRUE(bar.DescPanel->ActiveInHierarchy());
    EXPECT_EQ(bar.DescName->GetText(), kShown[i].name) << "slot " << i;
    EXPECT_EQ(bar.DescText->GetText(), kShown[i].desc) << "slot " << i;
    // One picture of the panel is enough; the texts are checked for the three slots.
    if (i == 1) {
      backend->DrawScene();
      const std::filesystem::path out = std::filesystem::current_path() / "render_actual" / "hud_booster_desc.png";
      std::filesystem::create_directories(out.parent_path());
      std::string error;
      EXPECT_TRUE(backend->SavePng(out.string(), &error)) << error;
    }
  }
}

// A player tells the boosters apart by their icons: each slot shows its own
// booster's picture, stocked or not, never one shared picture.
TEST_F(HudDrawnWithBoosters, EachSlotShowsItsOwnBoostersIcon) {
  MatchBoosterActive_UICtrl& bar = *view->MainUI()->m_boosterPanel.Get();
  // Sprites are compared by address, so two slots sharing one sprite leave fewer than three
  // entries in the set.
  std::set<const platform::Sprite*> shown;
  for (std::size_t i = 0; i < 3; ++i) {
    const MatchBoosterActivePiece_UICtrl& piece = *bar.BoosterPiece[i];
    std::vector<const platform::Sprite*> visible;
    // A slot has separate images for its stocked and its empty look. Both lists are searched, and
    // only images active in the hierarchy count, because an active image under a hidden panel is
    // not seen.
    for (const auto* images : {&piece.ActivationItemImg, &piece.DeactivateItemImg}) {
      for (const platform::Ref<platform::GameObject>& image : *images) {
        if (image.Get() == nullptr || !image->ActiveInHierarchy()) continue;
        const auto* drawn = image->GetComponent<platform::Image>();
        ASSERT_NE(drawn, nullptr) << "slot " << i;
        visible.push_back(drawn->GetSprite());
      }
    }
    // None visible would be a blank slot and two would be overlapping icons; both fail here,
    // before visible[0] is read.
    ASSERT_EQ(visible.size(), 1u) << "slot " << i << " shows one icon";
    ASSERT_NE(visible[0], nullptr) << "slot " << i << " draws a picture";
    shown.insert(visible[0]);
  }
  EXPECT_EQ(shown.size(), 3u) << "the three slots show three different pictures";
}

}  // namespace
