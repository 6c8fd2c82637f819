// Cut scenes: a timeline held at its pause points until the next action,
// skipped to its end and reported to its owner; the speech box typing its
// lines in step with the timeline; the overlay's cut-out letting touches
// through only while the timeline waits.
#include <gtest/gtest.h>

#include "platform/input/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "story/cutscene/cut_scene_mgr.h"
#include "story/cutscene/cut_scene_text.h"
#include "story/tutorial/tutorial_mgr.h"
#include "tests/game/shell/shell_fixture.h"

namespace {

// A hold sits this far before a pause clip and a resume this far after it. A clip from 2 s to 3 s
// holds at 1.99999 and resumes at 3.00001, so neither time lies inside the clip.
constexpr double kGap = 0.00001;

// Build wires the manager, pauser, director and tracks together, Play starts the director through
// its controller, and StepUntil runs frames up to a time or a hold. Build has to come first, since
// the pointers below are null until then. Tests read the outcome from the director's time, from
// the label, and from closes, which counts the ends reported to the NPCSpeech owner.
class CutScene : public ShellTest {
 protected:
  void SetUp() override {
    // Screen, UI events and owners are static state shared by the whole test program, so they are
    // reset both before and after each test.
    platform::Screen::Reset();
    platform::UiEvents::Reset();
    CutSceneOwners::__Reset();
    // The first callback counts reported ends. The second hands out the address of texts, so a
    // test may fill the table before or after this call.
    CutSceneOwners::Set(
        CutSceneLogicKind::NPCSpeech, [this] { ++closes; }, [this] { return &texts; });
  }
  void TearDown() override {
    // The registered callbacks capture this fixture, so they have to go before it is destroyed.
    CutSceneOwners::__Reset();
    platform::Screen::Reset();
    platform::UiEvents::Reset();
  }

  // A cut-scene scene: the manager with its pauser, a speech box, and a
  // director of `duration` seconds with a pause track and a text track.
  void Build(double duration, std::vector<PauseClipData> pauses, std::vector<CutSceneTextClip> lines = {},
             CutSceneLogicKind logic = CutSceneLogicKind::NPCSpeech) {
    // Each object is created inactive, given its components and fields, and only then activated,
    // so that nothing starts up with a binding or a duration still unset.
    platform::GameObject& root = world().CreateInactiveObject("CutSceneMgr");
    pauser = &world().AddComponent<TimelinePauser>(root);
    mgr = &world().AddComponent<CutSceneMgr>(root);
    // The field holds the plain number of the logic, the same number that MakeLogic takes.
    mgr->m_selectionLogic = static_cast<std::int32_t>(logic);
    root.SetActive(true);

    platform::GameObject& speech = world().CreateInactiveObject("Speech");
    label = &world().AddComponent<platform::TextMeshLabel>(speech);
    box = &world().AddComponent<CutSceneText_UICtrl>(speech);
    box->NpcSpeech = label;
    box->UseLocalization = true;
    speech.SetActive(true);

    platform::GameObject& timeline = world().CreateInactiveObject("Timeline");
    director = &world().AddComponent<platform::PlayableDirector>(timeline);
    director->m_duration = duration;
    ctrl = &world().AddComponent<CutSceneCtrl>(timeline);
    // Tracks live on child objects of the director's object. Each names its target through
    // m_binding: the pauser for pause clips, the speech box for text clips.
    auto& pauseTrack = world().AddComponent<PauseTrack>(world().CreateObject("Pause Track", &timeline));
    pauseTrack.m_clips = std::move(pauses);
    pauseTrack.m_binding = pauser;
    auto& textTrack = world().AddComponent<CutSceneTextTrack>(world().CreateObject("Text", &timeline));
    textTrack.m_clips = std::move(lines);
    textTrack.m_binding = box;
    timeline.SetActive(true);
    // One frame lets the activated components start before a test plays the scene.
    m_runtime.Step(1);
  }
  void Play() { ctrl->PlayCutScene(); }
  // Returns early when a hold begins or the director stops, so a caller may pass a time beyond the
  // next hold in order to reach it. At 60 frames a second the 2000-frame limit is about 33 s,
  // which keeps a stuck timeline from hanging the test.
  void StepUntil(double time) {
    for (int i = 0; i < 2000 && director->IsPlaying() && director->Time() < time && !pauser->IsPaused(); ++i) {
      m_runtime.Step(1);
    }
  }

  // Filled in by Build with objects that belong to the world; the fixture does not delete them.
  TimelinePauser* pauser = nullptr;
  CutSceneMgr* mgr = nullptr;
  CutSceneCtrl* ctrl = nullptr;
  platform::PlayableDirector* director = nullptr;
  platform::TextMeshLabel* label = nullptr;
  CutSceneText_UICtrl* box = nullptr;
  CutSceneTexts texts;
  int closes = 0;
};

TEST_F(CutScene, PausePointsHoldUntilTheNextActionThenTheLastActionEndsIt) {
  Build(8.0, {{2.0, 1.0}, {5.0, 3.0}});
  Play();
  // The hold just before 2 s ends this call, well short of the 3 s asked for.
  StepUntil(3.0);
  ASSERT_TRUE(pauser->IsPaused());
  EXPECT_DOUBLE_EQ(director->Time(), 2.0 - kGap);
  // Half a second of frames must not move the held time at all, hence the exact comparison that
  // follows.
  m_runtime.Step(30);
  EXPECT_DOUBLE_EQ(director->Time(), 2.0 - kGap) << "held while the player reads";
  EXPECT_TRUE(director->IsPlaying()) << "a held pause still counts as playing";

  pauser->DoNextButton();
  // The resume jumps over the rest of the clip: 2.0 + 1.0 + 0.00001.
  EXPECT_DOUBLE_EQ(director->Time(), 3.0 + kGap);
  EXPECT_FALSE(pauser->IsPaused());
  StepUntil(4.0);
  // One frame is about 0.0167 s, so stepping may overshoot 4.0 by up to that much; 0.02 allows for
  // it.
  EXPECT_NEAR(director->Time(), 4.0, 0.02);
  pauser->DoNextButton();  // while playing: jump to the next hold
  EXPECT_TRUE(pauser->IsPaused());
  EXPECT_DOUBLE_EQ(director->Time(), 5.0 - kGap);
  pauser->DoNextButton();
  // The resume point is 5.0 + 1.0 and not 5.0 + 3.0, so the length given to a pause clip does not
  // decide alone how far a resume jumps.
  EXPECT_DOUBLE_EQ(director->Time(), 6.0 + kGap) << "the 3-second pause clip lasts one second";
  EXPECT_EQ(closes, 0);
  pauser->DoNextButton();  // no pause left: skip to the end
  EXPECT_FALSE(director->IsPlaying());
  EXPECT_EQ(closes, 1);
  // Once the end has been reported the manager no longer refers to the director.
  EXPECT_EQ(mgr->Director(), nullptr);
}

// The clip runs from 5 s to 6 s on a timeline of 6 s. Resuming would land at 6.00001, beyond the
// duration, so the action ends the scene and reports it once.
TEST_F(CutScene, APauseAtTheEndEndsTheSceneInsteadOfResuming) {
  Build(6.0, {{5.0, 1.0}});
  Play();
  StepUntil(6.0);
  ASSERT_TRUE(pauser->IsPaused());
  pauser->DoNextButton();
  EXPECT_FALSE(director->IsPlaying());
  EXPECT_EQ(closes, 1);
}

TEST_F(CutScene, ABlockClipStopsTheJumpButNotTheResume) {
  // Blocks cover 0 to 1.5 s and 4 to 5 s; pauses start at 1 s, inside the first block, and at 6 s,
  // after the second. That gives a blocked jump, a hold under a block, and a free jump in one run.
  Build(8.0, {{0.0, 1.5, PauseClipKind::Block}, {1.0, 1.0}, {4.0, 1.0, PauseClipKind::Block}, {6.0, 1.0}});
  Play();
  m_runtime.Step(30);  // 0.5 s, inside the block
  pauser->DoNextButton();
  EXPECT_FALSE(pauser->IsPaused());
  // The refused action leaves the time where it was, at 30 frames or 0.5 s, instead of moving on
  // to the hold before 1 s.
  EXPECT_NEAR(director->Time(), 0.5, 0.02);
  StepUntil(2.0);
  ASSERT_TRUE(pauser->IsPaused()) << "the pause inside the block still holds";
  pauser->DoNextButton();
  EXPECT_DOUBLE_EQ(director->Time(), 2.0 + kGap) << "a resume works under a block";
  StepUntil(4.5);
  pauser->DoNextButton();
  EXPECT_FALSE(pauser->IsPaused()) << "blocked again";
  // 5.5 s is past the block that ended at 5 s and still before the pause at 6 s.
  StepUntil(5.5);
  pauser->DoNextButton();
  EXPECT_TRUE(pauser->IsPaused()) << "after the block the next action jumps";
}

TEST_F(CutScene, TheBackKeyAndTheSkipEndOnlyAPlayingScene) {
  Build(4.0, {});
  // Nothing has been played yet, so neither call may report an end to the owner.
  mgr->Skip();
  mgr->OnEscape();
  EXPECT_EQ(closes, 0);
  Play();
  m_runtime.Step(5);
  mgr->OnEscape();
  EXPECT_FALSE(director->IsPlaying());
  EXPECT_DOUBLE_EQ(director->Time(), 0.0) << "stopped once it reached its end";
  EXPECT_EQ(closes, 1);
}

TEST_F(CutScene, ATriggerThatDoesNotCloseLeavesTheEndToItsStopEvent) {
  Build(1.0, {});
  // With this off, reaching the end raises OnStopEvent but does not report to the owner, so closes
  // stays at 0.
  ctrl->m_closeCutScene = false;
  int stops = 0;
  ctrl->OnStopEvent.AddListener([&] { ++stops; });
  Play();
  // 70 frames are about 1.17 s, enough to run past the 1 s duration.
  m_runtime.Step(70);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(closes, 0);
}

TEST_F(CutScene, ASecondCutSceneStopsTheFirst) {
  Build(4.0, {});
  Play();
  platform::GameObject& other = world().CreateInactiveObject("Other");
  auto& second = world().AddComponent<platform::PlayableDirector>(other);
  second.m_duration = 2.0;
  auto& secondCtrl = world().AddComponent<CutSceneCtrl>(other);
  other.SetActive(true);
  // The second controller needs a frame to start before it can be asked to play.
  m_runtime.Step(1);
  secondCtrl.PlayCutScene();
  EXPECT_FALSE(director->IsPlaying());
  EXPECT_EQ(closes, 0) << "the replaced scene is not reported as ended";
  // The manager tracks one director at a time: starting the second scene stops the first and takes
  // its place.
  EXPECT_EQ(mgr->Director(), &second);
}

TEST_F(CutScene, EachRowOfTheTableMakesItsLogic) {
  EXPECT_NE(dynamic_cast<CutSceneLogic_Episode*>(CutSceneMgr::MakeLogic(0).get()), nullptr);
  EXPECT_NE(dynamic_cast<CutSceneLogic_NPCSpeech*>(CutSceneMgr::MakeLogic(1).get()), nullptr);
  EXPECT_NE(dynamic_cast<CutSceneLogic_CreateUser*>(CutSceneMgr::MakeLogic(2).get()), nullptr);
  EXPECT_NE(dynamic_cast<CutSceneLogic_Tutorial*>(CutSceneMgr::MakeLogic(3).get()), nullptr);
  EXPECT_NE(dynamic_cast<CutSceneLogic_FavorMission*>(CutSceneMgr::MakeLogic(4).get()), nullptr);
  EXPECT_NE(dynamic_cast<CutSceneLogic_TownEventScene*>(CutSceneMgr::MakeLogic(5).get()), nullptr);
  EXPECT_NE(dynamic_cast<CutSceneLogic_TownWitchWorld*>(CutSceneMgr::MakeLogic(6).get()), nullptr);
  // The logic is chosen by a plain number, so values just outside the table, 7 and -1, have to
  // give null rather than some logic.
  EXPECT_EQ(CutSceneMgr::MakeLogic(7), nullptr);
  EXPECT_EQ(CutSceneMgr::MakeLogic(-1), nullptr);
}

TEST_F(CutScene, VisibleLengthLeavesOutOnlyTheMarkupTags) {
  // A recognised tag counts as nothing, while an unknown tag, an unclosed one or a lone angle
  // bracket counts in full. The first case is 3 + 5 = 8; the one with u is 3 + 5 + 4 = 12. Length
  // is in characters and not bytes, so six bytes of Hangul count as 2.
  const struct {
    const char* text;
    int visible;
  } cases[] = {
      {"ab <b>cdefg</b>", 8},
      {"<color=#ff0000>hi</color>", 2},
      {"<size=40>big</size> <i>x</i>", 5},
      {"<u>under</u>", 12},  // not markup: counted as text
      {"a<", 2},
      {"<b", 2},
      {"1 < 2 > 0", 9},
      {"", 0},
      {"\xED\x95\x9C\xEA\xB8\x80", 2},  // two Hangul syllables
  };
  for (const auto& c : cases) EXPECT_EQ(VisibleLength(c.text), c.visible) << c.text;
  // This count includes the tags: 3 + 3 + 5 + 4 = 15 for the text whose visible length is 8.
  EXPECT_EQ(CharacterCount("ab <b>cdefg</b>"), 15);
}

TEST_F(CutScene, ALineTypesOneCharacterPerDelayAndFitsItsClip) {
  // The first line needs well under its 2 s at 0.05 s a character. The second needs 30 x 0.05 =
  // 1.5 s but has only 1 s, so its delay has to shrink.
  Build(3.0, {}, {{0.0, 2.0, "ab <b>cdefg</b>", 0.05f, false}, {2.0, 1.0, std::string(30, 'x'), 0.05f, false}});
  Play();
  EXPECT_EQ(label->GetText(), "ab <b>cdefg</b>");
  // The whole text is set on the label at once; typing only raises the number of characters shown.
  EXPECT_EQ(label->MaxVisibleCharacters(), 0);
  m_runtime.Step(7);  // 0.117 s
  // 0.117 / 0.05 is 2.3, so two characters are out.
  EXPECT_EQ(label->MaxVisibleCharacters(), 2);
  m_runtime.Step(60);  // 1.1 s: long since typed
  // The count stops at the visible length, 8, and not at the 15 characters that include the tags.
  EXPECT_EQ(label->MaxVisibleCharacters(), 8);
  StepUntil(2.05);
  // 30 x 0.032 = 0.96 s, which fits the 1 s clip.
  EXPECT_FLOAT_EQ(box->TypingDelay(), 0.032f) << "30 characters at 0.05 s do not fit a 1 s clip";
}

TEST_F(CutScene, AJumpOverAppendedLinesHandsEachInOrder) {
  // L1 and L2 are looked up here. The third clip's text has no entry and is shown as it stands.
  texts = {{"L1", "one."}, {"L2", " two."}};
  Build(8.0, {{6.0, 1.0}},
        {{1.0, 1.0, "L1", 0.05f, false}, {2.5, 1.0, "L2", 0.05f, true}, {4.0, 1.0, " three.", 0.05f, true}});
  Play();
  pauser->DoNextButton();  // from before the first line straight to the hold at 6 s
  EXPECT_EQ(label->GetText(), "one. two. three.");
  EXPECT_EQ(label->MaxVisibleCharacters(), VisibleLength("one. two. three.")) << "every line shows complete";
  // 9 is the length of the first two lines, 4 + 5, which is where the third line begins.
  EXPECT_EQ(box->PreVisibleIndex(), 9) << "an appended line keeps what was shown before it";
}

TEST_F(CutScene, TheNicknameAndLineBreaksAreFilledIn) {
  Boot();
  // The nickname contains a real tag on purpose, to show that player text cannot switch on bold.
  PomeloGame::MyUserInfo().Nickname = "Mi<b>na";
  Build(2.0, {}, {{0.0, 2.0, "Hi <username>!<br>Welcome", 0.0f, false}});
  Play();
  // A zero-width space after the angle bracket breaks the tag without a visible change, while the
  // line break tag written in the script becomes a newline.
  EXPECT_EQ(label->GetText(), "Hi Mi<\u200Bb>na!\nWelcome") << "the nickname is never read as markup";
  EXPECT_EQ(label->MaxVisibleCharacters(), VisibleLength(label->GetText())) << "a delay of 0 shows the whole line";
  // The user info outlives this test, so the nickname is cleared for those that follow.
  PomeloGame::MyUserInfo().Nickname.clear();
}

TEST_F(CutScene, TheCutOutLetsTouchesThroughOnlyWhileTheTimelineWaits) {
  Build(8.0, {{2.0, 1.0}});
  platform::GameObject& canvasObject = world().CreateObject("Canvas");
  world().AddComponent<platform::RectTransform>(canvasObject);
  world().AddComponent<platform::Canvas>(canvasObject).SetSortingOrder(0);
  world().AddComponent<platform::GraphicRaycaster>(canvasObject);
  // Anchors are fractions of the parent, and a zero size delta makes the element fill exactly that
  // region. From 0.4 to 0.6 is the middle fifth in each direction.
  auto element = [&](const char* name, glm::vec2 min, glm::vec2 max) -> platform::RectTransform& {
    platform::GameObject& o = world().CreateObject(name, &canvasObject);
    auto& rt = world().AddComponent<platform::RectTransform>(o);
    rt.SetAnchorMin(min);
    rt.SetAnchorMax(max);
    rt.SetSizeDelta({0, 0});
    return rt;
  };
  platform::RectTransform& button = element("Button", {0.4f, 0.4f}, {0.6f, 0.6f});
  world().AddComponent<platform::Image>(button.GetGameObject());
  // Created after the button under the same canvas, so it lies on top and takes the touch unless
  // its filter lets it pass.
  platform::RectTransform& overlay = element("Overlay", {0, 0}, {1, 1});
  world().AddComponent<platform::Image>(overlay.GetGameObject());
  auto& filter = world().AddComponent<CutSceneRaycastFilter>(overlay.GetGameObject());
  filter.m_pauser = pauser;
  // The cut-out has no Image; it only marks an area and cannot be hit itself.
  filter.m_unmask = &element("CutOut", {0.4f, 0.4f}, {0.6f, 0.6f});
  m_runtime.Step(1);

  const glm::vec2 centre{platform::Screen::Width() * 0.5f, platform::Screen::Height() * 0.5f};
  const glm::vec2 corner{5.0f, 5.0f};
  // Gives the name of the object the raycast finds at a point, or "none" when there is no graphic.
  auto hit = [](glm::vec2 p) {
    platform::Graphic* g = platform::UiEvents::Raycast(p);
    return g != nullptr ? g->GetGameObject().Name() : std::string("none");
  };
  Play();
  EXPECT_EQ(hit(centre), "Overlay") << "while it plays nothing beneath can be touched";
  StepUntil(3.0);
  ASSERT_TRUE(pauser->IsPaused());
  EXPECT_EQ(hit(centre), "Button") << "the cut-out lets the waiting touch through";
  EXPECT_EQ(hit(corner), "Overlay");
}

TEST_F(CutScene, TheTutorialLogicClosesTheTutorialStep) {
  platform::GameObject& o = world().CreateInactiveObject("Framework");
  world().AddComponent<OpalFramework>(o);
  auto& tutorial = world().AddComponent<TutorialMgr>(o);
  o.SetActive(true);
  m_runtime.Step(1);
  // Build selects the Tutorial logic, while the fixture registered its owner for NPCSpeech only,
  // so closes has to stay at 0.
  Build(1.0, {}, {}, CutSceneLogicKind::Tutorial);
  Play();
  m_runtime.Step(70);
  EXPECT_FALSE(director->IsPlaying());
  EXPECT_EQ(tutorial.CurrentID(), TutorialID::INVALID) << "no step was current: closing does nothing";
  EXPECT_EQ(closes, 0);
  // A key without a text comes back unchanged.
  EXPECT_EQ(CutSceneMgr::ToLocalize("ID_NO_SUCH_KEY"), "ID_NO_SUCH_KEY");
}

}  // namespace

// The tutorial message box: the framework's box from its own layout, built
// once that layout has loaded.
#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/modal/modal_types.h"
#include "framework/app/ui/opal_screen_system.h"
#include "story/tutorial/tutorial_msg_box.h"

namespace {

// The modal and story types are registered before the framework objects exist, then a test builds
// a box under parent and fetches it with Box. Building is not immediate, since the layout has to
// load, so tests wait for the box instead of expecting it straight after Build.
class TutorialBox : public ShellTest {
 protected:
  void SetUp() override {
    RegisterModalTypes();
    RegisterStoryTypes();
    platform::GameObject& o = world().CreateInactiveObject("Framework");
    world().AddComponent<OpalFramework>(o);
    world().AddComponent<OpalScreenSystem>(o);
    o.SetActive(true);
    m_runtime.Step(2);
    parent = &world().CreateObject("Parent");
    world().AddComponent<platform::RectTransform>(*parent);
  }
  // Looks once a frame for up to 60 frames and returns the first box under the parent, or null if
  // none appears. Callers assert on the result before using it.
  TutorialMsgBox* Box() {
    for (int i = 0; i < 60; ++i) {
      for (TutorialMsgBox* box : parent->GetComponentsInChildren<TutorialMsgBox>()) return box;
      m_runtime.Step(1);
    }
    return nullptr;
  }
  // Lists the button count of each group that is showing, so a result of {2} means that one group
  // is visible and it has two buttons.
  static std::vector<std::size_t> ActiveGroups(const TutorialMsgBox& box) {
    std::vector<std::size_t> sizes;
    for (const MsgBox::ButtonInfo& group : box.ButtonGroups()) {
      if (group.Root && group.Root->ActiveSelf()) sizes.push_back(group.Buttons.size());
    }
    return sizes;
  }
  platform::GameObject* parent = nullptr;
};

TEST_F(TutorialBox, TheGroupMatchingTheActionsIsShownAndBoundInOrder) {
  std::vector<std::string> pressed;
  TutorialMsgBox::Builder(parent)
      .SetTitle("Title")
      .SetActions({[&] { pressed.push_back("first"); }, [&] { pressed.push_back("second"); }})
      .Build();
  TutorialMsgBox* box = Box();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ActiveGroups(*box), std::vector<std::size_t>{2});
  EXPECT_EQ(box->Wrapper()->Parent(), parent) << "the box stands over its own blocker under the parent";
  // The weak reference reads as null once the object is destroyed, where a raw pointer would
  // dangle.
  const platform::Ref<platform::GameObject> blocker(box->Wrapper());
  // The second button of the two-button group is pressed, so a binding in the wrong order would
  // record "first".
  box->ButtonGroups()[1].Buttons[1]->OnClick().Invoke();
  EXPECT_TRUE(pressed.empty()) << "the action waits for the close animation";
  m_runtime.Step(30);
  EXPECT_EQ(pressed, std::vector<std::string>{"second"});
  EXPECT_EQ(blocker.Get(), nullptr) << "the blocker goes with the box";
}

TEST_F(TutorialBox, OneActionIsAConfirmButtonAndThreeUseTheThreeButtonGroup) {
  TutorialMsgBox::Builder(parent).SetActions({[] {}}).Build();
  TutorialMsgBox* one = Box();
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(ActiveGroups(*one), std::vector<std::size_t>{1});
  // Box returns the first box it finds, so the old one has to be gone, a frame later, before the
  // next is built.
  world().Destroy(*one->Wrapper());
  m_runtime.Step(1);
  TutorialMsgBox::Builder(parent).SetActions({[] {}, [] {}, [] {}}).Build();
  TutorialMsgBox* three = Box();
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(ActiveGroups(*three), std::vector<std::size_t>{3});
}

}  // namespace

#include "framework/app/spawn/opal_auto_core.h"
#include "framework/foundation/localization/localized_text.h"

namespace {

TEST_F(CutScene, TheNamePlateFollowsItsClipsAndShowsTheNicknameAsItStands) {
  Boot();
  // This nickname looks like a text key, so the test would see a different text if the plate tried
  // to look it up.
  PomeloGame::MyUserInfo().Nickname = "#ID_CONFIRM";
  Build(6.0, {});
  platform::GameObject& plate = world().CreateObject("Plate");
  auto& text = world().AddComponent<platform::Text>(plate);
  auto* name = OpalAutoExtension::AutoAddComponent<LocalizedText>(&plate);
  ASSERT_NE(name, nullptr);
  // The track is added after Build but before Play, under the director's own object like the other
  // tracks.
  auto& track = world().AddComponent<LocalizedTextTrack>(world().CreateObject("Names", &director->GetGameObject()));
  track.m_clips = {{1.0, 1.0, "Pomelo"}, {3.0, 1.0, "ID_Player_Name"}};
  track.m_binding = name;
  Play();
  EXPECT_EQ(text.GetText(), "") << "before the first clip: the plate's own key";
  StepUntil(1.5);
  EXPECT_EQ(text.GetText(), "Pomelo");
  // 2.5 s lies in the gap between the clips, which end at 2 s and start at 3 s.
  StepUntil(2.5);
  EXPECT_EQ(text.GetText(), "Pomelo") << "kept past the clip's end";
  StepUntil(3.5);
  EXPECT_EQ(text.GetText(), "#ID_CONFIRM") << "a nickname is never read as a key";
  director->SetTime(0.5);
  // No frame is stepped here; Evaluate applies the tracks at the time just set.
  director->Evaluate();
  EXPECT_EQ(text.GetText(), "") << "back before the first clip";
  PomeloGame::MyUserInfo().Nickname.clear();
}

// The narrator's lines have no speaker: their clip carries no key, and
// the plate the name is written on goes while they show.
TEST_F(CutScene, TheNamePlateHidesForALineWithoutASpeaker) {
  Boot();
  Build(6.0, {});
  platform::GameObject& plate = world().CreateObject("NamePlate");
  // The text sits on a child of the plate. The plate is the object that is hidden, so the checks
  // look at the parent's active state and not the label's.
  platform::GameObject& label = world().CreateObject("Name", &plate);
  auto& text = world().AddComponent<platform::Text>(label);
  auto* name = OpalAutoExtension::AutoAddComponent<LocalizedText>(&label);
  ASSERT_NE(name, nullptr);
  auto& track = world().AddComponent<LocalizedTextTrack>(world().CreateObject("Names", &director->GetGameObject()));
  track.m_clips = {{1.0, 1.0, "Pomelo"}, {3.0, 1.0, ""}, {5.0, 1.0, "Tirsa"}};
  track.m_binding = name;
  Play();
  StepUntil(1.5);
  EXPECT_TRUE(plate.ActiveSelf());
  EXPECT_EQ(text.GetText(), "Pomelo");
  StepUntil(3.5);
  EXPECT_FALSE(plate.ActiveSelf()) << "the narrator's line";
  StepUntil(5.5);
  EXPECT_TRUE(plate.ActiveSelf());
  EXPECT_EQ(text.GetText(), "Tirsa");
}

}  // namespace
