// The popup stack: one transition at a time, the covered popup hidden and
// shown again, the last-closed event, and the throw-away openers.
#include "ui/common/popup_stack.h"

#include <gmock/gmock.h>

#include "platform/object/component_registry.h"
#include "tests/framework/app/scene_fixture.h"

namespace {

using ::testing::ElementsAre;

// Records every call as "<object>.<step>@<frame>"; its opening and closing
// last `animFrames` frames.
class RecordingPopup : public PomeloPopupUIOpalComponent {
 public:
  // At 0 the wait loops in OpenImpl and CloseImpl are skipped, so both steps finish on the frame
  // they start.
  int animFrames = 0;
  // Handed back by IsLastClosed. Setting it to false keeps the manager from raising the
  // last-closed event for this popup.
  bool lastClosed = true;
  std::function<void()> onPreOpen;
  std::function<void()> onPostOpen;

  platform::Routine OpenImpl() override {
    Note("OpenImpl");
    for (int i = 0; i < animFrames; ++i) co_yield platform::WaitNextFrame{};
    Note("Opened");
  }
  platform::Routine CloseImpl() override {
    Note("CloseImpl");
    for (int i = 0; i < animFrames; ++i) co_yield platform::WaitNextFrame{};
  }
  // Records the step and leaves the object in place, so a closed popup can still be found by name
  // and its active state checked.
  void DestroyImpl() override { Note("DestroyImpl"); }
  void DestroyDirect() override {
    Note("DestroyDirect");
    // Unlike DestroyImpl, the base version runs after the note, so the object really goes and
    // Alive turns false.
    PomeloPopupUIOpalComponent::DestroyDirect();
  }
  platform::Routine PreOpenImpl() override {
    Note("PreOpenImpl");
    // The scene places the popups inactive, so the opening has to activate the object itself; its
    // set-up then runs on the following frame.
    GetGameObject().SetActive(true);
    // The hook runs after the activation but still inside the preparing step, which lets a test
    // call CloseUI in the middle of an opening.
    if (onPreOpen) onPreOpen();
    co_return;
  }
  void PostOpenImpl() override {
    Note("PostOpenImpl");
    if (onPostOpen) onPostOpen();
  }
  void PostCloseImpl() override {
    Note("PostCloseImpl");
    PomeloPopupUIOpalComponent::PostCloseImpl();
  }
  bool IsLastClosed() override { return lastClosed; }
  void SetWakeup() override {
    Note("SetWakeup");
    PomeloPopupUIOpalComponent::SetWakeup();
  }

 protected:
  void setup() override { Note("setup"); }

 private:
  void Note(const std::string& step) {
    // An entry reads like "A.OpenImpl@12". Steps() is shared by all popups of a test, so the order
    // between two popups shows as well.
    Steps().push_back(GetGameObject().Name() + "." + step + "@" + std::to_string(platform::Time::FrameCount()));
  }
};

class PopupStack : public SceneFixture {
 protected:
  void SetUp() override {
    platform::ComponentRegistry::Register<PomeloPopupUIManager>("PomeloPopupUIManager");
    platform::ComponentRegistry::Register<RecordingPopup>("RecordingPopup");
    // The type names must match those registered above. "Town" has the manager and four inactive
    // popups; "Bare" below has a popup and no manager.
    AddScene("Town", R"([{"name": "Ui", "components": [{"type": "PomeloPopupUIManager"}]},
        {"name": "A", "active": false, "components": [{"type": "RecordingPopup"}]},
        {"name": "B", "active": false, "components": [{"type": "RecordingPopup"}]},
        {"name": "C", "active": false, "components": [{"type": "RecordingPopup"}]},
        {"name": "D", "active": false, "components": [{"type": "RecordingPopup"}]}])");
    AddScene("Bare", R"([{"name": "A", "active": false, "components": [{"type": "RecordingPopup"}]}])");
    Boot();
  }

  // One frame is stepped after the load, and what was noted until then is dropped, so a test's
  // list starts with its own first call.
  void Open(const std::string& scene) {
    m_scene = LoadNow(scene, platform::LoadSceneMode::Single);
    Step();
    Steps().clear();
  }

  // Throws on an unknown name, so a typing mistake ends the test with a message instead of a null
  // dereference.
  RecordingPopup& Popup(const std::string& name) {
    platform::GameObject* root = World().FindRootObject(m_scene, name);
    if (root == nullptr) throw std::runtime_error("no popup " + name);
    return *root->GetComponent<RecordingPopup>();
  }
  // An object that can't be found and one already marked destroyed both count as gone.
  bool Alive(const std::string& name) {
    platform::GameObject* root = World().FindRootObject(m_scene, name);
    return root != nullptr && !root->IsDestroyed();
  }
  platform::SceneHandle m_scene = platform::kInvalidScene;
  // Needs a scene with a manager loaded first; the test on "Bare" therefore stays away from it.
  PomeloPopupUIManager& Mgr() { return *PomeloPopupUIManager::Inst(); }
  // Steps taken since the last call.
  std::vector<std::string> Taken() {
    std::vector<std::string> out = Steps();
    Steps().clear();
    return out;
  }
  // Builds the same text as Note: At("A.setup", 12) gives "A.setup@12".
  std::string At(const std::string& step, std::int64_t frame) { return step + "@" + std::to_string(frame); }
};

TEST_F(PopupStack, FirstOpeningActivatesWaitsOneExtraFrameThenOpens) {
  Open("Town");
  const std::int64_t f = Frame();
  Popup("A").OpenUI();
  // Checked before any frame is stepped: the guard goes up inside the OpenUI call itself.
  EXPECT_TRUE(Mgr().IsTransiting());
  Step(3);
  // The popup's own set-up runs on the first frame after activation, before
  // its opening.
  // The opening waits for the end of the next frame stepped.
  EXPECT_THAT(Taken(), ElementsAre(At("A.PreOpenImpl", f + 1), At("A.setup", f + 2), At("A.SetWakeup", f + 2),
                                   At("A.OpenImpl", f + 2), At("A.Opened", f + 2), At("A.PostOpenImpl", f + 2)));
  EXPECT_FALSE(Mgr().IsTransiting());
  EXPECT_TRUE(Popup("A").GetGameObject().ActiveSelf());
}

TEST_F(PopupStack, CoveredPopupIsHiddenAndReopenedWithoutTheExtraFrame) {
  Open("Town");
  Popup("A").OpenUI();
  Step(3);
  // Throws away the steps of A's own opening, so the next list holds just what B's opening caused.
  Taken();
  Popup("B").OpenUI();
  Step(3);
  // Checks that these steps are present, without their order or frames; the exact sequence is
  // checked for the way back below.
  EXPECT_THAT(Taken(), ::testing::IsSupersetOf({::testing::StartsWith("A.CloseImpl"),
                                                ::testing::StartsWith("A.PostCloseImpl"),
                                                ::testing::StartsWith("B.PreOpenImpl"),
                                                ::testing::StartsWith("B.OpenImpl")}));
  EXPECT_FALSE(Popup("A").GetGameObject().ActiveSelf());
  // A is hidden but keeps its place, so the count is A plus B.
  EXPECT_EQ(Mgr().Count(), 2u);

  const std::int64_t f = Frame();
  Popup("B").CloseUI();
  Step(2);
  // B's steps carry f, the frame of the CloseUI call, and A reopens one frame later. A has no
  // setup or SetWakeup entry this time, because it was opened before.
  EXPECT_THAT(Taken(), ElementsAre(At("B.CloseImpl", f), At("B.PostCloseImpl", f), At("B.DestroyImpl", f),
                                   At("A.PreOpenImpl", f + 1), At("A.OpenImpl", f + 1), At("A.Opened", f + 1),
                                   At("A.PostOpenImpl", f + 1)));
  EXPECT_EQ(Mgr().Top(), &Popup("A"));
}

TEST_F(PopupStack, UnlinkedPopupLeavesTheStackWhenCovered) {
  Open("Town");
  int lastClosed = 0;
  Mgr().AddOnLastClosed([&] { ++lastClosed; });
  Popup("A").Unlink = true;
  Popup("A").OpenUI();
  Step(3);
  Popup("B").OpenUI();
  Step(3);
  EXPECT_THAT(Taken(), ::testing::Contains(::testing::StartsWith("A.DestroyImpl")));
  // With Unlink set, A is removed when B covers it, so the count is 1 where an ordinary pair gives
  // 2.
  EXPECT_EQ(Mgr().Count(), 1u);
  Popup("B").CloseUI();
  Step(2);
  EXPECT_EQ(Mgr().Count(), 0u);
  // Raised once, for B. A's removal while covered did not count as a last close.
  EXPECT_EQ(lastClosed, 1);
}

TEST_F(PopupStack, LastClosedEventFollowsTheClosedPopupsAnswer) {
  Open("Town");
  int lastClosed = 0;
  Mgr().AddOnLastClosed([&] { ++lastClosed; });
  Popup("A").lastClosed = false;
  Popup("A").OpenUI();
  Step(3);
  Popup("A").CloseUI();
  Step(2);
  // The stack is empty, yet A answered false in IsLastClosed, so the event stays silent.
  EXPECT_EQ(lastClosed, 0);
  EXPECT_FALSE(Popup("A").GetGameObject().ActiveSelf());

  // The guard is down when the event is raised, so a listener may open at once.
  Mgr().AddOnLastClosed([&] { Popup("C").OpenUI(); });
  Popup("B").OpenUI();
  Step(3);
  Popup("B").CloseUI();
  Step(3);
  // The counting listener is still registered beside the one that opens C. It ran for B's close,
  // and C's opening adds nothing to it.
  EXPECT_EQ(lastClosed, 1);
  EXPECT_EQ(Mgr().Top(), &Popup("C"));
}

TEST_F(PopupStack, RequestsDuringATransitionAreDroppedAndLogged) {
  Open("Town");
  // Three animation frames keep A's transition running well past the request for B.
  Popup("A").animFrames = 3;
  Popup("A").OpenUI();
  Popup("B").OpenUI();
  Step(6);
  // Six frames are enough for A to finish, and B still isn't there: a rejected request is dropped
  // and not queued.
  EXPECT_EQ(Mgr().Count(), 1u);
  EXPECT_TRUE(log.Contains("PomeloPopupUIManager.Opener(): Reject, a transition is running!"));

  // From PostOpenImpl the guard is already down.
  Popup("B").onPostOpen = [&] { Popup("C").OpenUI(); };
  Popup("B").OpenUI();
  Step(6);
  EXPECT_EQ(Mgr().Top(), &Popup("C"));
  // A from before, then B, then C opened from B's PostOpenImpl.
  EXPECT_EQ(Mgr().Count(), 3u);
}

TEST_F(PopupStack, ACloseDuringTheFirstOpeningFrameIsDropped) {
  Open("Town");
  Popup("A").OpenUI();
  Step();  // the extra first-opening frame runs the popup's set-up
  Popup("A").CloseUI();
  Step(3);
  EXPECT_EQ(Mgr().Top(), &Popup("A"));
}

TEST_F(PopupStack, ASelfCloseWhilePreparingClosesOnceOpen) {
  Open("Town");
  int lastClosed = 0;
  Mgr().AddOnLastClosed([&] { ++lastClosed; });
  // Compare the test above: a close requested from inside PreOpenImpl is kept and carried out once
  // the popup is open, where one from outside during the extra frame is lost.
  Popup("A").onPreOpen = [&] { Popup("A").CloseUI(); };
  Popup("A").OpenUI();
  Step(4);
  EXPECT_EQ(Mgr().Count(), 0u);
  EXPECT_EQ(lastClosed, 1);
  EXPECT_FALSE(Popup("A").GetGameObject().ActiveSelf());
  EXPECT_THAT(Taken(), ::testing::Contains(::testing::StartsWith("A.DestroyImpl")));
}

TEST_F(PopupStack, CloseFromACoveredPopupClosesTheTop) {
  Open("Town");
  Popup("A").OpenUI();
  Step(3);
  Popup("B").OpenUI();
  Step(3);
  // A is covered and hidden here. The request acts on the top of the stack, so B closes and A
  // comes back.
  Popup("A").CloseUI();
  Step(2);
  EXPECT_EQ(Mgr().Top(), &Popup("A"));
  EXPECT_EQ(Mgr().Count(), 1u);
}

TEST_F(PopupStack, RootOpenTellsEveryCoveredPopupItLeft) {
  Open("Town");
  for (const char* name : {"A", "B", "C"}) {
    Popup(name).OpenUI();
    // Each opening must be over before the next request, or the guard would reject it.
    Step(3);
  }
  Taken();
  Popup("D").RootOpenUI();
  Step(3);
  const std::vector<std::string> taken = Taken();
  EXPECT_THAT(taken, ::testing::Contains(::testing::StartsWith("C.CloseImpl")));
  for (const char* name : {"A.DestroyImpl", "B.DestroyImpl", "C.DestroyImpl"}) {
    EXPECT_THAT(taken, ::testing::Contains(::testing::StartsWith(name)));
  }
  // Only the visible top, C, plays its closing. A was already hidden and gets DestroyImpl alone.
  EXPECT_THAT(taken, ::testing::Not(::testing::Contains(::testing::StartsWith("A.CloseImpl"))));
  EXPECT_EQ(Mgr().Count(), 1u);
  EXPECT_EQ(Mgr().Top(), &Popup("D"));
}

TEST_F(PopupStack, RootOpenDestroyAllDestroysOnePerFrameScenePopupsToo) {
  Open("Town");
  // The order matters: B ends on top, A under it and D at the bottom.
  for (const char* name : {"D", "A", "B"}) {
    Popup(name).OpenUI();
    Step(3);
  }
  Taken();
  RecordingPopup& c = Popup("C");
  c.RootOpenUIDestroyAll();
  Step(5);
  const std::vector<std::string> taken = Taken();
  // Gives the frame of the first entry for a step, or -1 if there is none: "A.DestroyDirect@41"
  // gives 41. Including the "@" in the search keeps a shorter step name from matching a longer
  // one.
  auto frameOf = [&](const std::string& step) {
    for (const std::string& s : taken) {
      if (s.rfind(step + "@", 0) == 0) return std::stoll(s.substr(step.size() + 1));
    }
    return -1LL;
  };
  EXPECT_GE(frameOf("B.CloseImpl"), 0);
  EXPECT_GE(frameOf("B.DestroyImpl"), 0);
  // The covered popups go from the upper to the lower, one frame apart. If both entries were
  // missing this would compare -1 with 0 and still fail.
  EXPECT_EQ(frameOf("D.DestroyDirect"), frameOf("A.DestroyDirect") + 1);
  // B was the top, so it took the ordinary closing with DestroyImpl instead.
  EXPECT_EQ(frameOf("B.DestroyDirect"), -1);
  EXPECT_EQ(Mgr().Top(), &c);
  EXPECT_FALSE(Alive("A"));
  EXPECT_FALSE(Alive("D")) << "placed in the scene, and destroyed all the same";
}

TEST_F(PopupStack, WithoutAManagerNothingIsOpened) {
  Open("Bare");
  Popup("A").OpenUI();
  Step(3);
  // The missing manager is reported in the log, and the popup stays inactive instead of opening
  // without a stack.
  EXPECT_TRUE(log.Contains("[Opal] PomeloPopupUIManager.Inst: instance is NULL."));
  EXPECT_FALSE(Popup("A").GetGameObject().ActiveSelf());
}

}  // namespace
