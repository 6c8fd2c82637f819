// Cut scenes drawn offscreen over the shipped content: a new account sees
// the opening with its speech box typing over the creation scene, taps it
// through to the town, and then the first tutorial step's cut scene over
// the town, whose last tap ends the step.
#include <gtest/gtest.h>

#include "game/shell/episode_manager.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/startup_component.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/app/ui/opal_screen_system.h"
#include "game/boot/create_user_logic.h"
#include "game/boot/title_logic.h"
#include "game/boot/town_logic.h"
#include "game/shell/pomelo_game.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/runtime/runtime.h"
#include "platform/services/game_service_launch.h"
#include "platform/storage/storage.h"
#include "platform/ui/event_system.h"
#include "story/cutscene/cut_scene_mgr.h"
#include "story/cutscene/cut_scene_text.h"
#include "story/tutorial/tutorial_mgr.h"
#include "tests/app/drawn_boot_fixture.h"
#include "ui/common/account_panels.h"
#include "tests/support/answer_wait.h"

namespace {

class CutSceneDrawn : public DrawnBoot {
 protected:
  CutSceneDrawn() : DrawnBoot("pomelo_cut_scene_render") {}

  template <class T>
  T* Find() {
    T* found = nullptr;
    runtime->GetWorld().ForEachRoot([&](platform::GameObject& root) {
      for (T* c : root.GetComponentsInChildren<T>(false)) found = c;
    });
    return found;
  }
  bool StepUntil(const std::function<bool()>& done, int maxFrames = test_support::kAnswerFrames) {
    return test_support::StepUntilAnswered(*runtime, done, maxFrames);
  }
  static bool Held() {
    return CutSceneMgr::IsExist() && CutSceneMgr::Inst()->Pauser() != nullptr && CutSceneMgr::Inst()->Pauser()->IsPaused();
  }
  // A mouse press and release at a point of the screen.
  void Press(glm::vec2 at) {
    platform::Input::SetTouches({{0, platform::TouchPhase::Began, at}});
    runtime->Step();
    platform::Input::SetTouches({{0, platform::TouchPhase::Ended, at}});
    runtime->Step();
    platform::Input::SetTouches({});
  }
  void Shoot(const std::string& name) {
    backend->DrawScene();
    ASSERT_TRUE(backend->ReadPixels(&pixels, &width, &height));
    shot = ::testing::TempDir() + name;
    std::string error;
    ASSERT_TRUE(backend->SavePng(shot, &error)) << error;
  }
  static MsgBox* OpenBox() {
    platform::GameObject* layer = ModalSystem::__IsExist() ? ModalSystem::FW()->MsgRoot() : nullptr;
    if (layer == nullptr) return nullptr;
    for (platform::GameObject* wrapper : layer->Children()) {
      platform::GameObject* inner = wrapper->Child(0);
      if (MsgBox* box = inner != nullptr ? inner->GetComponent<MsgBox>() : nullptr) return box;
    }
    return nullptr;
  }
  // Pixels of the speech's ink (dark brown) inside the speech box, whose
  // top row (counted from the top) is `top`.
  int InkPixels(int top = 960) const {
    int ink = 0;
    for (int y = top; y < top + 230; ++y) {
      for (int x = 60; x < 660; ++x) {
        const std::uint8_t* p = Pixel(x, y);
        ink += p[0] < 140 && p[1] < 110 && p[2] < 80 ? 1 : 0;
      }
    }
    return ink;
  }
  // The cream panel of the speech box: along the bottom of the screen, or
  // with its lower edge `bottomRow` rows from the top.
  void ExpectSpeechBox(int bottomRow = 1220) {
    const std::uint8_t* panel = Pixel(60, bottomRow);
    EXPECT_NEAR(panel[0], 252, 4) << shot;
    EXPECT_NEAR(panel[1], 245, 4) << shot;
    EXPECT_NEAR(panel[2], 224, 4) << shot;
  }

  std::string shot;
};

// Screen points count from the bottom left: the speech box along the bottom;
// a step passed by a tap on the town's ready button keeps its box at the
// top, clear of the button.
const glm::vec2 kSpeechBox{360.0f, 130.0f};
const glm::vec2 kStepSpeechBox{360.0f, 940.0f};
const glm::vec2 kTownReadyButton{360.0f, 170.0f};

TEST_F(CutSceneDrawn, TheOpeningThenTheFirstTutorialStepPlayWithTheirSpeechBox) {
  ASSERT_TRUE(StepUntil([&] {
    TitleLogic* title = Find<TitleLogic>();
    return Loaded("Title") && title != nullptr && title->m_touchBtn->IsInteractable();
  }));
  Find<TitleLogic>()->m_touchBtn->OnClick().Invoke();
  ASSERT_TRUE(StepUntil([&] { return Find<PomeloAuth_UICtrl>() != nullptr; })) << "the sign-in panel did not open";
  Find<PomeloAuth_UICtrl>()->m_guestBtn->GetComponent<platform::Button>()->OnClick().Invoke();
  ASSERT_TRUE(StepUntil([&] { return Loaded("CreateUser") && Find<CreateUserLogic>() != nullptr; }));
  CreateUserLogic* create = Find<CreateUserLogic>();
  create->m_input->SetText("Mina");
  create->m_createBtn->OnClick().Invoke();

  // The opening: its first line typed out part way, then whole at the hold.
  ASSERT_TRUE(StepUntil([&] { return CutSceneMgr::IsExist() && CutSceneMgr::Inst()->Director() != nullptr; }));
  runtime->Step(20);
  Shoot("opening_typing.png");
  ExpectSpeechBox();
  const int typing = InkPixels();
  EXPECT_GT(typing, 0) << shot;
  ASSERT_TRUE(StepUntil(Held));
  Shoot("opening_held.png");
  EXPECT_GT(InkPixels(), typing) << "the line has typed on: " << shot;
  auto* speech = Find<CutSceneText_UICtrl>();
  ASSERT_NE(speech, nullptr);
  EXPECT_EQ(speech->CurrentText(), "Welcome to the town, Mina!");

  // The back key during the opening asks whether to quit the game; the
  // opening holds where it was.
  EXPECT_EQ(OpenBox(), nullptr);
  CutSceneMgr::Inst()->OnEscape();
  runtime->Step(2);
  MsgBox* quit = OpenBox();
  ASSERT_NE(quit, nullptr) << "no quit box";
  EXPECT_TRUE(Held());
  const platform::Ref<platform::GameObject> quitWrapper(quit->Wrapper());
  quit->ButtonGroups()[1].Buttons[1]->OnClick().Invoke();  // stay
  StepUntil([&] { return quitWrapper.Get() == nullptr; }, 120);
  EXPECT_EQ(quitWrapper.Get(), nullptr);
  {
    platform::Graphic* g = platform::UiEvents::Raycast(kSpeechBox);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetGameObject().Name(), "SpeechBox");
  }
  // Three taps on the speech box: two lines on, then the end, then the town.
  for (int line = 0; line < 3; ++line) {
    Press(kSpeechBox);
    if (line < 2) {
      ASSERT_TRUE(StepUntil(Held)) << line;
    }
  }
  // The entry into the town ends with the front yard's first tutorial step.
  TutorialMgr* tutorial = TutorialMgr::FW();
  ASSERT_NE(tutorial, nullptr);
  // The story's first chapter plays before it; the player skips it.
  ASSERT_TRUE(StepUntil([&] {
    if (EpisodeManager::FW()->CurrentChapter() != nullptr && !OpalSceneSYS::IsLoading() && CutSceneMgr::IsExist() &&
        CutSceneMgr::Inst()->Director() != nullptr && CutSceneMgr::Inst()->Director()->IsPlaying()) {
      CutSceneMgr::Inst()->Skip();
    }
    return Loaded("Tutorial_1-1") && Held();
  }));
  EXPECT_EQ(tutorial->CurrentID(), TutorialID::OPEN_TOWN_MATCH_READY);
  EXPECT_TRUE(Loaded("SorvelFrontYard")) << "the step plays over the town";
  EXPECT_FALSE(Find<TownLogic>()->Finished()) << "the entry waits for the step";
  Shoot("tutorial_1_1.png");
  ExpectSpeechBox(470);
  EXPECT_GT(InkPixels(200), 0) << shot;
  EXPECT_EQ(Find<CutSceneText_UICtrl>()->CurrentText(), "Hello, Mina!\nLet's play your first stage.");

  // Outside a stage the tutorial's back key asks whether to quit the game.
  CutSceneMgr::Inst()->OnEscape();
  runtime->Step(2);
  MsgBox* quitTown = OpenBox();
  ASSERT_NE(quitTown, nullptr) << "no quit box over the step";
  const platform::Ref<platform::GameObject> townWrapper(quitTown->Wrapper());
  quitTown->ButtonGroups()[1].Buttons[1]->OnClick().Invoke();
  StepUntil([&] { return townWrapper.Get() == nullptr; }, 120);

  Press(kStepSpeechBox);
  ASSERT_TRUE(StepUntil(Held));
  // The second line asks for the ready button: a tap through the cut-out
  // presses the town's button beneath, and the step plays on to its end.
  bool readyPressed = false;
  platform::Button* ready = nullptr;
  for (platform::Graphic* hit : platform::UiEvents::RaycastAll(kTownReadyButton)) {
    if (hit->GetGameObject().Name() == "MatchReadyBtn") ready = hit->GetGameObject().GetComponent<platform::Button>();
  }
  ASSERT_NE(ready, nullptr) << "the town's ready button lies under the cut-out";
  ready->OnClick().AddListener([&readyPressed] { readyPressed = true; });
  EXPECT_EQ(platform::UiEvents::Raycast(kTownReadyButton)->GetGameObject().Name(), "Dim")
      << "the button itself is covered: only the step reaches it";
  Press(kTownReadyButton);
  EXPECT_TRUE(readyPressed);
  ASSERT_TRUE(StepUntil([&] { return !Loaded("Tutorial_1-1") && tutorial->CurrentID() == TutorialID::INVALID; }));
  ASSERT_TRUE(StepUntil([&] { return Find<TownLogic>()->Finished() && !OpalSceneSYS::IsLoading(); }));
  EXPECT_FALSE((*PomeloGame::FW()->SaveData()->AvilableTutorial)[0]) << "the step is done";
  EXPECT_EQ(OpalScreenSystemCore::FW()->InputLockCount(), 0);
  // The town's character group is empty until its characters ship.
  EXPECT_EQ(log.ErrorCount(), 0) << log.Lines().back();
}

}  // namespace
