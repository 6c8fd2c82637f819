// The tutorial steps over the town: a tap through the cut-out clicks the
// town's button beneath (never the step scene's own), only while the
// timeline holds; a press held for half a second on a furniture slot opens
// the indoor screen and an early release opens nothing; the town's box
// walk resumes the timeline after its delay; a favour step whose character
// is missing ends instead of waiting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "story/tutorial/town_steps.h"
#include "story/tutorial/town_tutorial_services.h"
#include "tests/game/shell/shell_fixture.h"
#include "tests/support/log_recorder.h"

namespace {

// The town as the steps see it, recording what they ask.
class FakeTown final : public ITownTutorialServices {
 public:
  // Keeps a pointer to the fixture's list, which has to outlive this object; TearDown removes the
  // service first.
  explicit FakeTown(std::vector<std::string>* calls) : m_calls(calls) {}
  void ChangeToDistrict(TownDistrictID district, std::int32_t warp) override {
    m_calls->push_back("district " + std::to_string(static_cast<int>(district)) + " warp " + std::to_string(warp));
  }
  std::optional<glm::vec3> WarpSpawnPosition(std::int32_t) const override { return std::nullopt; }
  // Camera moves call done at once, so a step that waits for one continues within the same call.
  void FullShot(const glm::vec3&, float, Done done) override { done(); }
  void Moving(const glm::vec3&, float, Done done) override {
    m_calls->push_back("move");
    done();
  }
  void WarpTo(const glm::vec3&) override { m_calls->push_back("warp to"); }
  void FollowZoomIn(const platform::GameObject&) override {}
  // Takes x and z as screen coordinates and drops the height.
  std::optional<glm::vec2> WorldToScreen(const glm::vec3& w) const override { return glm::vec2(w.x, w.z); }
  // The kind becomes x and the height is 0, so any height seen later was added by the step.
  std::optional<glm::vec3> FurnitureSlotPosition(std::int32_t kind) const override {
    return glm::vec3(static_cast<float>(kind), 0.0f, 0.0f);
  }
  void PlayHoldRing(const glm::vec3& at, float holdTime) override {
    // std::to_string writes six decimals, so a hold of half a second is recorded as 0.500000.
    m_calls->push_back("ring at " + std::to_string(static_cast<int>(at.y)) + " for " + std::to_string(holdTime));
  }
  void StopHoldRing() override { m_calls->push_back("ring off"); }
  void OpenIndoorUI(std::int32_t kind) override { m_calls->push_back("indoor " + std::to_string(kind)); }
  // No character is ever present, which is the case the favour step is tested with.
  std::optional<Npc> FavorNpc() const override { return std::nullopt; }
  void HoldFavorNpc() override {}
  bool TouchFavorNpc(Done) override { return false; }

 private:
  std::vector<std::string>* m_calls;
};

// Each test adds its step component to the inactive overlay, sets its fields and then activates
// it, so the step starts fully wired. PlayToHold then brings the timeline to its first hold, and
// the test taps and reads calls, the ordered list written by the fake town and by the buttons.
class TownSteps : public ShellTest {
 protected:
  void SetUp() override {
    platform::Screen::Reset();
    platform::UiEvents::Reset();
    platform::Input::Reset();
    RegisterStoryTypes();
    ITownTutorialServices::Set(std::make_unique<FakeTown>(&calls));
    buildTimeline();
    buildTownButton();
    buildStepScene();
  }
  void TearDown() override {
    ITownTutorialServices::Set(nullptr);
    platform::UiEvents::Reset();
    platform::Screen::Reset();
  }

  // A 6-second timeline holding at 1 s and at 3 s.
  void buildTimeline() {
    platform::GameObject& root = world().CreateInactiveObject("TutorialCutSceneMgr");
    pauser = &world().AddComponent<TimelinePauser>(root);
    // 3 selects the tutorial logic.
    world().AddComponent<CutSceneMgr>(root).m_selectionLogic = 3;
    root.SetActive(true);
    platform::GameObject& timeline = world().CreateInactiveObject("Timeline");
    director = &world().AddComponent<platform::PlayableDirector>(timeline);
    director->m_duration = 6.0;
    ctrl = &world().AddComponent<CutSceneCtrl>(timeline);
    ctrl->m_closeCutScene = false;
    auto& pauses = world().AddComponent<PauseTrack>(world().CreateObject("Pause Track", &timeline));
    // The holds fall just before 1 s and 3 s. A resume from the first leaves the timeline running,
    // so the tests can tell a resume from an end.
    pauses.m_clips = {{1.0, 1.0}, {3.0, 1.0}};
    pauses.m_binding = pauser;
    timeline.SetActive(true);
  }

  platform::RectTransform& Element(platform::GameObject& parent, const char* name, glm::vec2 min, glm::vec2 max,
                                   bool active = true) {
    platform::GameObject& o = active ? world().CreateObject(name, &parent) : world().CreateInactiveObject(name, &parent);
    auto& rt = world().AddComponent<platform::RectTransform>(o);
    rt.SetAnchorMin(min);
    rt.SetAnchorMax(max);
    rt.SetSizeDelta({0, 0});
    return rt;
  }
  // A higher order lies on top: the step scene at 60 covers the town at 10.
  platform::GameObject& Canvas(const char* name, int order) {
    platform::GameObject& o = world().CreateObject(name);
    world().AddComponent<platform::RectTransform>(o);
    world().AddComponent<platform::Canvas>(o).SetSortingOrder(order);
    world().AddComponent<platform::GraphicRaycaster>(o);
    return o;
  }

  // The town's ready button in the middle of the screen.
  void buildTownButton() {
    platform::GameObject& hud = Canvas("TownHud", 10);
    platform::RectTransform& rt = Element(hud, "ReadyButton", {0.4f, 0.4f}, {0.6f, 0.6f});
    world().AddComponent<platform::Image>(rt.GetGameObject());
    auto& button = world().AddComponent<platform::Button>(rt.GetGameObject());
    // The text depends on whether the pauser is held at the moment of the click, so a plain "town
    // click" proves that the timeline was resumed first.
    button.OnClick().AddListener([this] { calls.push_back(pauser->IsPaused() ? "town click while held" : "town click"); });
  }

  // The step scene: its own button over the town's, then the overlay with
  // the cut-out over both.
  void buildStepScene() {
    stepCanvas = &Canvas("TutorialCutSceneCanvas", 60);
    // Lies over the middle of the town's button on a higher canvas, so a tap at the centre would
    // reach it first if steps did not pass over their own scene.
    platform::RectTransform& own = Element(*stepCanvas, "OwnButton", {0.45f, 0.45f}, {0.55f, 0.55f});
    world().AddComponent<platform::Image>(own.GetGameObject());
    world().AddComponent<platform::Button>(own.GetGameObject()).OnClick().AddListener([this] {
      calls.push_back("own click");
    });
    // Starts inactive because the step components are added to it later, by each test.
    platform::RectTransform& dim = Element(*stepCanvas, "Dim", {0, 0}, {1, 1}, false);
    world().AddComponent<platform::Image>(dim.GetGameObject()).SetRaycastTarget(true);
    overlay = &dim.GetGameObject();
    cutOut = &Element(*stepCanvas, "CutOut", {0.4f, 0.4f}, {0.6f, 0.6f});
  }

  glm::vec2 Centre() const { return {platform::Screen::Width() * 0.5f, platform::Screen::Height() * 0.5f}; }
  glm::vec2 Corner() const { return {5.0f, 5.0f}; }

  // Press and release come at the same point with no frame between them, so this cannot count as a
  // hold.
  void Tap(glm::vec2 at) {
    platform::UiEvents::PointerDown(0, at);
    platform::UiEvents::PointerUp(0, at);
  }
  // Starts the scene only if it is not already playing, and does nothing more if it is already
  // held. 400 frames are about 6.7 s, longer than the whole timeline. A failed assertion leaves
  // this helper but not the test that called it.
  void PlayToHold() {
    if (!director->IsPlaying()) ctrl->PlayCutScene();
    for (int i = 0; i < 400 && !pauser->IsPaused(); ++i) m_runtime.Step(1);
    ASSERT_TRUE(pauser->IsPaused());
  }
  void Seconds(double s) {
    // Adding 0.5 rounds to the nearest frame, since a product such as 0.3 x 60 may come out just
    // under 18 and would be cut to 17.
    for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) m_runtime.Step(1);
  }

  LogRecorder log;
  std::vector<std::string> calls;
  TimelinePauser* pauser = nullptr;
  platform::PlayableDirector* director = nullptr;
  CutSceneCtrl* ctrl = nullptr;
  platform::GameObject* stepCanvas = nullptr;
  platform::GameObject* overlay = nullptr;
  platform::RectTransform* cutOut = nullptr;
};

TEST_F(TownSteps, ATapThroughTheCutOutResumesTheTimelineThenClicksTheTownsButtonNotTheSteps) {
  auto& click = world().AddComponent<Tutorial_Click>(*overlay);
  click.m_pauser = pauser;
  click.m_unmask = cutOut;
  overlay->SetActive(true);
  ctrl->PlayCutScene();
  m_runtime.Step(2);
  Tap(Centre());
  EXPECT_TRUE(calls.empty()) << "while the timeline plays a tap does nothing";
  PlayToHold();
  Tap(Corner());
  EXPECT_TRUE(calls.empty()) << "a tap outside the cut-out does nothing";
  EXPECT_TRUE(pauser->IsPaused());
  Tap(Centre());
  // The exact list also rules out "own click" and a click made while still held.
  EXPECT_EQ(calls, (std::vector<std::string>{"town click"})) << "resumed first, the step's own button skipped";
  EXPECT_FALSE(pauser->IsPaused());
}

TEST_F(TownSteps, AClickStepWithNoTownButtonBeneathLeavesTheTimelineHeld) {
  // The cut-out moves to the corner, where there is no button. The tap at (5, 5) now falls inside
  // it, so the lack of a target is what leaves the timeline held.
  cutOut->SetAnchorMin({0.0f, 0.0f});
  cutOut->SetAnchorMax({0.2f, 0.2f});
  auto& click = world().AddComponent<Tutorial_Click>(*overlay);
  click.m_pauser = pauser;
  click.m_unmask = cutOut;
  overlay->SetActive(true);
  PlayToHold();
  Tap(Corner());
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(pauser->IsPaused());
}

TEST_F(TownSteps, TheChangeOfDistrictGoesToItsWarpOnATapAtTheHold) {
  auto& change = world().AddComponent<Tutorial_ChangeToDistrcit>(*overlay);
  change.m_pauser = pauser;
  change.m_unmask = cutOut;
  change.m_districtID = TownDistrictID::Market;
  change.m_toWarpID = 3;
  overlay->SetActive(true);
  PlayToHold();
  Tap(Centre());
  // The tap on the cut-out only changes the district; the town's button beneath it is not clicked.
  EXPECT_EQ(calls, (std::vector<std::string>{"district 2 warp 3"}));
  EXPECT_FALSE(pauser->IsPaused());
}

TEST_F(TownSteps, AHoldOfHalfASecondOpensTheIndoorScreenAndAnEarlyReleaseNothing) {
  auto& hold = world().AddComponent<Tutorial_HoldingFurniture>(*overlay);
  hold.m_pauser = pauser;
  hold.m_unmask = cutOut;
  hold.m_rectHold = cutOut;
  hold.m_furniture = Tut_FurnitureType::DISPLAY_STAND;
  overlay->SetActive(true);
  m_runtime.Step(1);
  // The fake slot has height 0, so the whole 2 was added by the step.
  EXPECT_FLOAT_EQ(hold.m_furniturePos.y, 2.0f) << "the ring stands 2 units above the slot";
  PlayToHold();

  platform::UiEvents::PointerDown(0, Centre());
  Seconds(0.3);
  platform::UiEvents::PointerUp(0, Centre());
  // Together with the 0.3 s before the release this passes half a second, which shows that the
  // release cancelled the hold and did not merely delay it.
  Seconds(0.5);
  // A press first clears any ring, then shows a new one; the last entry comes from the release.
  EXPECT_EQ(calls, (std::vector<std::string>{"ring off", "ring at 2 for 0.500000", "ring off"}));
  EXPECT_TRUE(pauser->IsPaused()) << "an early release opens nothing";

  calls.clear();
  platform::UiEvents::PointerDown(0, Centre());
  Seconds(0.6);
  // The screen opens when the half second is up, while the finger is still down; 0.6 s is 36
  // frames against the 30 needed.
  EXPECT_EQ(calls, (std::vector<std::string>{"ring off", "ring at 2 for 0.500000", "ring off", "indoor 51"}));
  EXPECT_FALSE(pauser->IsPaused());
  // Ends the press that is still down.
  platform::UiEvents::PointerUp(0, Centre());
}

TEST_F(TownSteps, TheTownBoxWalkResumesTheTimelineItsDelayAfterTheFirstHold) {
  auto& boxes = world().AddComponent<Tutorial_FollowTownBox>(*overlay);
  boxes.m_ctrl = ctrl;
  boxes.m_pauser = pauser;
  boxes.m_unmask = cutOut;
  boxes.m_boxDelay = 1.0f;
  overlay->SetActive(true);
  // The warp happens on activation, before the timeline is played.
  EXPECT_EQ(calls, (std::vector<std::string>{"warp to"}));
  PlayToHold();
  Seconds(0.9);
  EXPECT_TRUE(pauser->IsPaused());
  // 0.9 + 0.2 = 1.1 s, just past the delay of 1 s that counts from the hold.
  Seconds(0.2);
  EXPECT_FALSE(pauser->IsPaused()) << "one box: the delay, then the timeline goes on";
  EXPECT_EQ(calls, (std::vector<std::string>{"warp to"})) << "the camera does not move again";
}

TEST_F(TownSteps, AFavourStepWithoutItsCharacterEndsInsteadOfWaiting) {
  platform::RectTransform& rt = Element(*stepCanvas, "NpcButton", {0.4f, 0.4f}, {0.6f, 0.6f}, false);
  world().AddComponent<platform::Image>(rt.GetGameObject());
  auto& button = world().AddComponent<platform::Button>(rt.GetGameObject());
  // This step sits on its own button instead of the overlay, so that object is the one created
  // inactive and activated once wired.
  auto& touch = world().AddComponent<Tutorial_TouchFavorMisisonNPC>(rt.GetGameObject());
  touch.m_ctrl = ctrl;
  touch.m_pauser = pauser;
  touch.m_button = &button;
  rt.GetGameObject().SetActive(true);
  PlayToHold();
  // Invoked directly, so the result does not depend on what lies over the button.
  button.OnClick().Invoke();
  EXPECT_TRUE(log.Contains("the favour mission's character is not in this district"));
  EXPECT_FALSE(pauser->IsPaused());
}

}  // namespace
