// The ready popup and the stage list drawn on SDL's offscreen driver over a
// finished stage and clicked with the mouse: the popup's stage-list button
// opens the list, a stage clicked there opens that stage's popup as the
// only one.
#include <SDL.h>
#include <gtest/gtest.h>

#include "framework/app/core/opal_registry.h"
#include "framework/foundation/localization/localization_types.h"
#include "match/screens/ready/basic_match_ready_popup.h"
#include "match/screens/ready/result_ready_listeners.h"
#include "match/screens/stage_list/match_list_popup.h"
#include "platform/render/sdl_backend.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "tests/match/screens/result_kit.h"
#include "tests/support/drawn_kit.h"
#include "ui/common/common_ui_types.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// Runs the real drawing and mouse path: SDL events reach the interface through the backend, and
// the results are read back as pixels.
class ReadyScreensDrawn : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    // SDL's event queue is shared by the whole process, so events left over from earlier use are
    // dropped before the first click.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    RegisterFrameworkTypes();
    RegisterLocalizationTypes();
    RegisterCommonUiTypes();
    // Events are polled in the runtime's input step, so a pushed click takes effect only when a
    // frame is stepped. The handler uses the backend directly, which is why no frame may run after
    // TearDown has released it.
    s.play.stage.runtime.OnInput().Add([this] { backend->PollEvents(); });
    ASSERT_TRUE(s.Open());
    s.World().AddComponent<platform::EventSystem>(s.World().CreateObject("EventSystem"));
    PomeloGame::MyUserInfo().MatchStage = 2;
    PomeloGame::MyUserInfo().CurrentMatchStage = 2;
    CPersistentBasicMatchData row;
    PomeloGame::__SetUserBasicMatchInfo(CUserBasicMatchInfo(row, modes_kit::RegularStage(20, {modes_kit::GoalOf(3, 1, {0})})), 3);
  }
  void TearDown() override { backend.reset(); }

  template <class T>
  T* Shown() {
    // Gives the last live match, and null while the popup manager is in transition, so a caller
    // gets a widget only once it has stopped moving.
    T* shown = nullptr;
    s.World().ForEachRoot([&](platform::GameObject& root) {
      for (T* c : root.GetComponentsInChildren<T>(false)) {
        if (!c->IsDestroyed()) shown = c;
      }
    });
    return shown != nullptr && !PomeloPopupUIManager::Inst()->IsTransiting() ? shown : nullptr;
  }
  template <class T>
  T* WaitFor(const T* other = nullptr) {
    // Passing `other` waits for a different instance than the one already known. On a timeout the
    // result is null both when nothing was found and when only `other` was.
    T* got = nullptr;
    for (int i = 0; i < 300 && ((got = Shown<T>()) == nullptr || got == other); ++i) s.Step(1);
    return got == other ? nullptr : got;
  }
  void Click(const platform::Component& c) {
    drawn_kit::PushLeftClick(drawn_kit::Centre(c, kHeight));
    s.Step(3);
  }
  // The colour at the middle of a widget, from the last drawing.
  glm::vec4 PixelAt(const platform::Component& c) {
    // Samples at 15% of the width and half the height of the widget. Interface y grows upwards and
    // image rows run downwards, so y = 0 maps to row 1279. Each pixel takes four bytes, and
    // `width` comes from the last ReadPixels, so Draw has to run first.
    const platform::UiRect r = platform::FindRectTransform(c.GetGameObject())->WorldRect();
    const int x = static_cast<int>(r.min.x + r.size.x * 0.15f);
    const int y = kHeight - 1 - static_cast<int>(r.min.y + r.size.y / 2);
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return glm::vec4(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]) / 255.0f;
  }
  void Draw(const std::string& name) {
    backend->DrawScene();
    ASSERT_TRUE(backend->ReadPixels(&pixels, &width, &height));
    std::string error;
    EXPECT_TRUE(backend->SavePng(::testing::TempDir() + name + ".png", &error)) << error;
  }

  std::unique_ptr<platform::SdlBackend> backend;
  result_kit::CResultStage s{modes_kit::RegularStage(20, {modes_kit::GoalOf(3, 1, {0})})};
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;
};

TEST_F(ReadyScreensDrawn, ThePopupsStageListIsDrawnAndAClickedStageOpensItsPopup) {
  result_ready::OpenReadyPopup(result_ready::ResultListener(BasicMatchReadyOpener::From::BasicSuccess), false);
  BasicMatchReadyPopup_UICtrl* ready = WaitFor<BasicMatchReadyPopup_UICtrl>();
  ASSERT_NE(ready, nullptr);
  Draw("ready_popup");
  // Only the channels of one pixel are compared with each other, so the check tells the button's
  // hue without fixing an exact colour.
  const glm::vec4 play = PixelAt(*ready->PlayBtn);
  EXPECT_GT(play.g, play.r) << "the play button is drawn green";
  const glm::vec4 close = PixelAt(*ready->CloseBtn);
  EXPECT_GT(close.r, close.b) << "the close button red";

  Click(*ready->MatchListBtn);
  MatchListPopup_UICtrl* list = WaitFor<MatchListPopup_UICtrl>();
  ASSERT_NE(list, nullptr) << "the mouse opened the stage list";
  Draw("stage_list");
  MatchBtn_UICtrl& first = *list->StageButtons().at(0).Get();
  MatchBtn_UICtrl& second = *list->StageButtons().at(1).Get();
  const glm::vec4 open = PixelAt(*first.MatchBtn);
  EXPECT_GT(open.b, open.r) << "a playable stage's face is drawn blue";
  EXPECT_EQ(ready->GetGameObject().ActiveInHierarchy(), false) << "the popup waits below the list";

  Click(*second.MatchBtn);
  // The first popup is passed along so that it cannot be mistaken for the one that the click
  // opens.
  BasicMatchReadyPopup_UICtrl* chosen = WaitFor<BasicMatchReadyPopup_UICtrl>(ready);
  ASSERT_NE(chosen, nullptr) << "the clicked stage's popup opened";
  // The second button stands for index 1, which the new popup labels "02".
  EXPECT_EQ(PomeloGame::MyUserInfo().CurrentMatchStage, 1);
  EXPECT_EQ(PomeloPopupUIManager::Inst()->Count(), 1u) << "the list and the first popup are gone";
  Draw("ready_popup_chosen");
  EXPECT_EQ(chosen->m_stageUI->m_stageText->GetText(), "02");
}

}  // namespace
