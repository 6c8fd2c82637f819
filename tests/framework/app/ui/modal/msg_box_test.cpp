// Message boxes and the modal layers they are shown on.
#include "framework/app/ui/modal/msg_box.h"

#include <vector>

#include "framework/foundation/localization/localized_text.h"
#include "tests/framework/app/ui/modal/modal_fixture.h"

namespace {

std::vector<std::string> Names(const std::vector<platform::GameObject*>& objects) {
  std::vector<std::string> out;
  for (const platform::GameObject* o : objects) out.push_back(o->Name());
  return out;
}

// Climbs from the graphic hit at the point to its root, putting each name in front, which gives a
// path such as "/ModalRoot_System/SysMsgRoot/INGPanel". The path is empty when nothing is hit.
std::string TopHitPath(glm::vec2 at) {
  platform::Graphic* hit = platform::UiEvents::Raycast(at);
  std::string path;
  for (const platform::GameObject* o = hit ? &hit->GetGameObject() : nullptr; o != nullptr; o = o->Parent()) {
    path = "/" + o->Name() + path;
  }
  return path;
}

}  // namespace

TEST_F(ModalTest, LayersExistInDrawOrder) {
  platform::GameObject* contents = World().FindRootObject(platform::kPersistentScene, "ModalRoot_Contents");
  platform::GameObject* system = World().FindRootObject(platform::kPersistentScene, "ModalRoot_System");
  ASSERT_NE(contents, nullptr);
  ASSERT_NE(system, nullptr);
  // Siblings draw in child order, so this list is also the stacking order from bottom to top.
  EXPECT_EQ(Names(contents->Children()), (std::vector<std::string>{"PanelRoot", "OffScreenRoot", "MsgRoot", "IssueRoot"}));
  EXPECT_EQ(contents->GetComponent<platform::Canvas>()->SortingOrder(), 8);
  // 100 against 8 puts everything under the system root above all the ordinary layers.
  EXPECT_EQ(system->GetComponent<platform::Canvas>()->SortingOrder(), 100);
  platform::GameObject* ing = system->FindChild("SysMsgRoot")->FindChild("INGPanel");
  ASSERT_NE(ing, nullptr);
  EXPECT_FALSE(ing->ActiveSelf());
  EXPECT_EQ(ing->ChildCount(), 1u);  // the busy indicator's copy
  EXPECT_NE(Modal().OpalCfg(), nullptr);
  EXPECT_NE(Modal().GameCfg(), nullptr);
  EXPECT_NE(World().FindRootObject(platform::kPersistentScene, "SYS_Canvas"), nullptr);
}

TEST_F(ModalTest, OneActionGivesTheConfirmButtonAndTheBackKeyClicksItAfterTheCloseAnimation) {
  int clicked = 0;
  MsgBox::Builder builder;
  // Texts starting with # are looked up as localization keys, so "#ID_NOTICE" comes out as
  // "Notice".
  builder.SetTitle("#ID_NOTICE").SetMessage("#ID_NETWORK_RETRY").SetActions({[&] { ++clicked; }}).Build();
  MsgBox* box = builder.Box();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Title()->GetText(), "Notice");
  const auto& groups = box->ButtonGroups();
  // One action selects group 0, the group with a single button, and leaves the other group hidden.
  EXPECT_TRUE(groups[0].Root->ActiveSelf());
  EXPECT_FALSE(groups[1].Root->ActiveSelf());
  platform::Button& confirm = *groups[0].Buttons[0];
  EXPECT_EQ(confirm.GetGameObject().FindChild("Label")->GetComponent<platform::Text>()->GetText(), "OK");
  ASSERT_EQ(box->ContentRoot()->GetGameObject().ChildCount(), 1u);
  EXPECT_EQ(box->ContentRoot()->GetGameObject().Child(0)->GetComponent<platform::Text>()->GetText(),
            "The connection failed. Please try again.");
  // Without a close animation the click would arrive at once, and the check for a box that is
  // still closing would mean nothing.
  EXPECT_GT(box->CloseLength(), 0.0f);

  runtime->Step();  // the listener enables on the box's first frame
  PressBack();
  // A Ref turns false when its object is destroyed, where a raw pointer would be left dangling.
  const platform::Ref<platform::GameObject> wrapper(builder.RootObject());
  // The back key has already used one frame, so the box is six frames into closing here. The next
  // 15 frames take it past the end, and the click and the removal of the wrapper come then.
  runtime->Step(5);
  EXPECT_EQ(clicked, 0);  // still closing
  EXPECT_TRUE(wrapper);
  runtime->Step(15);
  EXPECT_EQ(clicked, 1);
  EXPECT_FALSE(wrapper);  // the box went with its wrapper
}

TEST_F(ModalTest, TwoActionsShowTheTwoButtonGroupAndTheBackKeyClicksTheLast) {
  std::vector<int> clicked;
  MsgBox::Builder builder;
  // Two actions select group 1. The message has no leading # and is shown as it stands.
  builder.SetMessage("plain words").SetActions({[&] { clicked.push_back(0); }, [&] { clicked.push_back(1); }}).Build();
  MsgBox* box = builder.Box();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->ButtonGroups()[0].Root->ActiveSelf());
  EXPECT_TRUE(box->ButtonGroups()[1].Root->ActiveSelf());
  runtime->Step();
  const auto caption = [&](int i) {
    return box->ButtonGroups()[1].Buttons[static_cast<std::size_t>(i)]->GetGameObject().FindChild("Label")
        ->GetComponent<platform::Text>()->GetText();
  };
  // The buttons keep their own captions: the first goes on, the last (the
  // back key's) steps back.
  EXPECT_EQ(caption(0), "Yes");
  EXPECT_EQ(caption(1), "No");
  EXPECT_EQ(box->ContentRoot()->GetGameObject().Child(0)->GetComponent<platform::Text>()->GetText(), "plain words");
  PressBack();
  runtime->Step(20);
  // Only the action at index 1 was recorded, the one behind the "No" button.
  EXPECT_EQ(clicked, (std::vector<int>{1}));
}

TEST_F(ModalTest, SystemBoxesDrawAboveTheBusyIndicatorOrdinaryOnesBelow) {
  Modal().showING();
  Modal().showING();
  Modal().hideING();
  EXPECT_FALSE(Modal().IsINGShown());  // not counted
  // Two shows and one hide left the indicator hidden, so it is shown again for the layer checks
  // below.
  Modal().showING();
  MsgBox::Builder ordinary;
  ordinary.SetMessage("below").SetActions({nullptr}).Build();
  runtime->Step(2);
  const glm::vec2 centre(960, 540);
  // rfind with a start position of 0 can match at the very beginning alone, so this asks whether
  // the path starts with the given prefix. The ordinary box is open at the same point but lies
  // below.
  EXPECT_EQ(TopHitPath(centre).rfind("/ModalRoot_System/SysMsgRoot/INGPanel", 0), 0u) << TopHitPath(centre);

  // The system box joins the same root as the indicator, as a later child, and so is hit before
  // it.
  ModalSystem::SystemErrorMsg("#ID_ERROR", [] {});
  runtime->Step(2);
  EXPECT_EQ(TopHitPath(centre).rfind("/ModalRoot_System/SysMsgRoot/MsgBoxObj", 0), 0u) << TopHitPath(centre);
  // Showing an error box does not quit by itself; its button has to be used.
  EXPECT_FALSE(runtime->HasQuit());

  bool retried = false;
  ModalSystem::RetryPostMsgBox("#ID_NETWORK_RETRY", [&] { retried = true; });
  // Child 0 is the indicator's panel, child 1 the wrapper of the error box still open, and child 2
  // the wrapper of this retry box.
  platform::GameObject* retry = Modal().SystemMsgRoot()->Child(2);
  runtime->Step();
  // The box is the first child of its wrapper. It has one action, so its button is in group 0.
  retry->Child(0)->GetComponent<MsgBox>()->ButtonGroups()[0].Buttons[0]->OnClick().Invoke();
  runtime->Step(20);
  EXPECT_TRUE(retried);
  EXPECT_FALSE(runtime->HasQuit());  // the application goes on
}

TEST_F(ModalTest, ErrorBoxQuitsAfterItsButton) {
  bool called = false;
  ModalSystem::SystemErrorMsg("#ID_ERROR_CODE", "E42", [&] { called = true; });
  platform::GameObject* sys = Modal().SystemMsgRoot();
  // The indicator's panel is there from the start, even while hidden, so the error box is the
  // second child.
  ASSERT_EQ(sys->ChildCount(), 2u);
  auto* box = sys->Child(1)->Child(0)->GetComponent<MsgBox>();
  // The code passed as the second argument is put into the localized text.
  EXPECT_EQ(box->ContentRoot()->GetGameObject().Child(0)->GetComponent<platform::Text>()->GetText(),
            "Something went wrong (E42). The game will close.");
  runtime->Step();
  box->ButtonGroups()[0].Buttons[0]->OnClick().Invoke();
  // The frames let the close animation run out; the callback and the quit come after it.
  runtime->Step(20);
  EXPECT_TRUE(called);
  EXPECT_TRUE(runtime->HasQuit());
}

TEST_F(ModalTest, NullCallbackErrorBoxStillQuits) {
  ModalSystem::SystemErrorMsg("#ID_ERROR", nullptr);
  // The box listens for the back key from its first frame on, so that frame has to pass before the
  // key is pressed.
  runtime->Step();
  PressBack();
  runtime->Step(20);
  EXPECT_TRUE(runtime->HasQuit());
}

// Adds a box built by hand, for tests that need one that differs from the shipped template.
class PlainTemplate : public ModalTest {
 protected:
  // A box template without an animator: one group of one button.
  MsgBox& MakePlain() {
    platform::World& w = World();
    // Active itself, under an inactive holder, as a template's root is.
    platform::GameObject& holder = w.CreateInactiveObject("Templates");
    platform::GameObject& root = w.CreateObject("PlainBox", &holder);
    w.AddComponent<platform::RectTransform>(root);
    auto& box = w.AddComponent<MsgBox>(root);
    platform::GameObject& group = w.CreateObject("Group", &root);
    w.AddComponent<platform::RectTransform>(group);
    platform::GameObject& button = w.CreateObject("Button", &group);
    w.AddComponent<platform::RectTransform>(button);
    auto& b = w.AddComponent<platform::Button>(button);
    // The tests find the caption by the name "Label". No text is set here, so the "OK" they read
    // on a copy is supplied when the box is built.
    platform::GameObject& label = w.CreateObject("Label", &button);
    w.AddComponent<platform::Text>(label);
    w.AddComponent<LocalizedText>(label);
    MsgBox::ButtonInfo info;
    info.Root = &group;
    info.Buttons = {&b};
    // The field is private to authoring, so it is written by name; the value must be the full
    // vector type.
    SetAuthored(box, "Buttons", std::vector<MsgBox::ButtonInfo>{info});
    return box;
  }
};

TEST_F(PlainTemplate, CloseLengthIsTakenPerTemplate) {
  int animated = 0;
  int plain = 0;
  MsgBox::Builder first;
  // Built before the plain one on purpose of order: a close length remembered from the first
  // template and reused for the second would make the zero check below fail.
  first.SetActions({[&] { ++animated; }}).Build();  // the shipped template, with its close clip
  MsgBox& origin = MakePlain();
  MsgBox::Builder second;
  second.SetUIPrefab(&origin).SetActions({[&] { ++plain; }}).Build();
  ASSERT_NE(second.Box(), nullptr);
  EXPECT_EQ(second.Box()->CloseLength(), 0.0f);
  EXPECT_GT(first.Box()->CloseLength(), 0.0f);
  // Held as a Ref because the wrapper is destroyed before it is checked.
  const platform::Ref<platform::GameObject> plainWrapper(second.RootObject());
  EXPECT_EQ(second.Box()->ButtonGroups()[0].Buttons[0]->GetGameObject().FindChild("Label")
                ->GetComponent<platform::Text>()->GetText(),
            "OK");

  // With a close length of 0 the action runs inside Invoke, so plain is 1 before any frame is
  // stepped. The animated box is clicked second and still has to wait.
  second.Box()->ButtonGroups()[0].Buttons[0]->OnClick().Invoke();
  first.Box()->ButtonGroups()[0].Buttons[0]->OnClick().Invoke();
  EXPECT_EQ(plain, 1);  // no animation: at once
  EXPECT_EQ(animated, 0);
  runtime->Step(2);  // the box's destroy hook takes the wrapper a frame later
  EXPECT_FALSE(plainWrapper);
  runtime->Step(20);
  EXPECT_EQ(animated, 1);
}

TEST_F(PlainTemplate, RefusalsAreLogged) {
  MsgBox::Builder none;
  // Build refuses the null prefab with a log line and makes no object, so RootObject stays null.
  none.SetUIPrefab(nullptr).SetActions({}).Build();
  EXPECT_TRUE(log.Contains("MessageBoxBuilder - UI Prefab is Empty.."));
  EXPECT_EQ(none.RootObject(), nullptr);

  MsgBox::Builder twice;
  // The second message is refused and the first is kept, so the box shows "one".
  twice.SetMessage("one").SetMessage("two");
  EXPECT_TRUE(log.Contains("MessageBoxBuilder - m_constents already setup.."));
  twice.Build();
  ASSERT_NE(twice.Box(), nullptr);
  EXPECT_EQ(twice.Box()->ContentRoot()->GetGameObject().Child(0)->GetComponent<platform::Text>()->GetText(), "one");
  // Calling Build again on a used builder still answers with a box.
  EXPECT_NE(twice.Build<MsgBox>(), nullptr);
}

namespace {
// Adds nothing of its own; it gives the tests a concrete panel type to attach and look up.
class Popup : public ModalPanel {};
}  // namespace

TEST_F(ModalTest, PanelsLiveBehindTheirOwnBlocker) {
  platform::GameObject& a = World().CreateInactiveObject("A");
  World().AddComponent<platform::RectTransform>(a);
  // Set while the object is inactive, since the flag has to be in place when the panel wakes.
  World().AddComponent<Popup>(a).StartHide = true;
  platform::GameObject& b = World().CreateInactiveObject("B");
  World().AddComponent<platform::RectTransform>(b);
  World().AddComponent<Popup>(b);
  World().SetActive(a, true);
  World().SetActive(b, true);
  platform::GameObject* layer = Modal().PanelRoot();
  // Each panel gets a blocker of its own in the layer, in order of activation: A at 0, B at 1.
  ASSERT_EQ(layer->ChildCount(), 2u);
  Popup* popupA = a.GetComponent<Popup>();
  ASSERT_NE(popupA->Root(), nullptr);
  // The panel's object has been moved under its blocker, so hiding the blocker hides both.
  EXPECT_EQ(a.Parent(), popupA->Root());
  EXPECT_FALSE(popupA->Root()->ActiveSelf());
  popupA->Show();
  EXPECT_TRUE(popupA->Root()->ActiveSelf());
  // Show moves the blocker to the end of the layer, from index 0 to 1, which draws it over B.
  EXPECT_EQ(layer->Child(1), popupA->Root());  // raised above B

  popupA->Close();
  runtime->Step();
  // Closing removes the blocker along with the panel, which leaves the one of B.
  EXPECT_EQ(layer->ChildCount(), 1u);
}
