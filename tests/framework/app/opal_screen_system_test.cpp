// The screen system's canvas, the counted input lock, the orientation
// watch, and the back key reaching the newest listener.
#include "framework/app/ui/opal_screen_system.h"

#include <string>
#include <vector>

#include "platform/ui/graphic.h"
#include "tests/framework/app/ui_core_fixture.h"

namespace {

// The names of the listeners that got the back key, in order. The list is static and outlives a
// test, so SetUp() clears it.
std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}

// A listener object with its own name, as a screen would carry it.
OpalEventESC& MakeListener(platform::World& world, const std::string& name) {
  platform::GameObject& o = world.CreateObject(name);
  auto& esc = world.AddComponent<OpalEventESC>(o);
  // The name is captured by copy: the parameter is a reference and may be gone when the key is
  // pressed.
  esc.AddEventListener([name] { Heard().push_back(name); });
  return esc;
}

// Sets an authored field as a scene file would.
template <class T>
void SetAuthored(platform::Component& c, std::string_view name, T value) {
  // Finds the field by its authored name. A name that matches nothing changes nothing, and T must
  // be the field's exact type because the cast from the raw pointer is unchecked.
  platform::FieldCollector fields;
  c.VisitFields(fields);
  for (const auto& f : fields.fields) {
    if (f.name == name) *static_cast<T*>(f.field.ptr) = value;
  }
}

// Holds the set-up pass before the screen system until released.
class Holdup : public OpalFWComponent {
 public:
  void Release() { notifyDoneInSetup(); }

 protected:
  FWComponentType FWType() const override { return FWComponentType::PATCH_SYSTEM; }
  // Returning false leaves this set-up step open, so the pass waits here until Release() reports
  // it done.
  bool setup() override { return false; }
};

}  // namespace

class ScreenSystem : public UiCoreTest {
 protected:
  void SetUp() override {
    UiCoreTest::SetUp();
    Heard().clear();
  }
};

TEST_F(ScreenSystem, SystemCanvasAndLockedAreaExistAfterSetUp) {
  BootFramework();
  platform::GameObject* canvas = world.FindRootObject(platform::kPersistentScene, "SYS_Canvas");
  ASSERT_NE(canvas, nullptr);
  // DontSave is compared as a mask: all of its bits must be set, while other flags may be set too.
  EXPECT_EQ(canvas->GetHideFlags() & platform::DontSave, static_cast<std::uint32_t>(platform::DontSave));
  EXPECT_NE(canvas->GetComponent<platform::GraphicRaycaster>(), nullptr);
  auto* c = canvas->GetComponent<platform::Canvas>();
  EXPECT_EQ(c->SortingOrder(), 10);
  EXPECT_EQ(c->GetRenderMode(), platform::RenderMode::ScreenSpaceOverlay);
  auto* scaler = canvas->GetComponent<platform::CanvasScaler>();
  EXPECT_EQ(scaler->UiScaleMode(), platform::ScaleMode::ScaleWithScreenSize);
  EXPECT_EQ(scaler->ReferenceResolution(), glm::vec2(1920, 1080));  // landscape
  // In landscape the scaler matches the height (1); the portrait test below expects the width (0).
  EXPECT_EQ(scaler->MatchWidthOrHeight(), 1.0f);
  EXPECT_EQ(scaler->ReferencePixelsPerUnit(), 160.0f);
  EXPECT_EQ(Screen().RootCanvas(), canvas->GetComponent<platform::RectTransform>());

  platform::GameObject* locked = canvas->FindChild("LockedArea");
  ASSERT_NE(locked, nullptr);
  EXPECT_FALSE(locked->ActiveSelf());
  // Fully transparent, so the area shows nothing when active, yet its image still catches the
  // raycasts, as the lock test checks.
  EXPECT_EQ(locked->GetComponent<platform::Image>()->Color(), glm::vec4(0.0f));
  EXPECT_EQ(locked->GetComponent<platform::RectTransform>()->WorldRect(),
            (platform::UiRect{{0, 0}, {1920, 1080}}));
}

TEST_F(ScreenSystem, PortraitCanvasesMatchTheWidth) {
  // The field is set before the framework is set up, so canvases are built with the portrait
  // values: 1080 by 1920 in place of 1920 by 1080.
  BootFramework([](platform::GameObject& o) { SetAuthored(*o.GetComponent<OpalScreenSystem>(), "m_portrait", true); });
  platform::Canvas* made = Screen().MakeFullScreenCanvas("Mine");
  auto* scaler = made->GetGameObject().GetComponent<platform::CanvasScaler>();
  EXPECT_EQ(scaler->ReferenceResolution(), glm::vec2(1080, 1920));
  EXPECT_EQ(scaler->MatchWidthOrHeight(), 0.0f);
  EXPECT_EQ(made->GetGameObject().GetComponent<platform::GraphicRaycaster>(), nullptr);  // the caller's
}

TEST_F(ScreenSystem, CountedLockHoldsUntilTheLastUnlock) {
  BootFramework();
  platform::GameObject& area = *world.FindRootObject(platform::kPersistentScene, "SYS_Canvas")->FindChild("LockedArea");
  // Something on a lower canvas that the lock must cover.
  platform::GameObject& below = world.CreateObject("Below");
  world.AddComponent<platform::RectTransform>(below);
  world.AddComponent<platform::Canvas>(below);
  world.AddComponent<platform::GraphicRaycaster>(below);
  world.AddComponent<platform::Image>(below);

  // The count goes 1, 2, 1 over these three calls, so the input is still locked and the area still
  // active.
  Screen().LockInputArea();
  Screen().LockInputArea();
  Screen().UnlockInputArea();
  EXPECT_TRUE(Screen().IsInputLocked());
  EXPECT_TRUE(area.ActiveSelf());
  EXPECT_TRUE(Esc().IsLocked());
  // Both images lie under this point. The hit goes to the locked area while it is active and back
  // to Below once the lock is gone.
  EXPECT_EQ(platform::UiEvents::Raycast({10, 10})->GetGameObject().Name(), "LockedArea");

  Screen().UnlockInputArea();
  EXPECT_FALSE(Screen().IsInputLocked());
  EXPECT_FALSE(area.ActiveSelf());
  EXPECT_FALSE(Esc().IsLocked());
  EXPECT_EQ(platform::UiEvents::Raycast({10, 10})->GetGameObject().Name(), "Below");

  Screen().UnlockInputArea();  // surplus: nothing, and no line
  EXPECT_EQ(Screen().InputLockCount(), 0);
  EXPECT_EQ(log.ErrorCount(), 0);
  // Shows that the surplus unlock did not take the count below zero: from -1 this call would only
  // reach 0 and the input would stay open.
  Screen().LockInputArea();
  EXPECT_TRUE(Screen().IsInputLocked());
}

TEST_F(ScreenSystem, BackKeyReachesTheNewestEnabledListenerOnly) {
  BootFramework();
  OpalEventESC& a = MakeListener(world, "A");
  OpalEventESC& b = MakeListener(world, "B");
  PressBack();  // both enable in this frame's first-frame pass, A first
  // With B disabled the key falls to A. Enabling B again puts it back on top, and turning A off
  // and on then lifts A above B, which gives B, A, B, A over the four presses.
  world.SetEnabled(b, false);
  PressBack();
  world.SetEnabled(b, true);
  PressBack();
  world.SetEnabled(a, false);
  world.SetEnabled(a, true);
  PressBack();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"B", "A", "B", "A"}));

  // While the lock holds the key reaches nobody; the lock frees it again.
  Screen().LockInputArea();
  // Swallowed by the input lock. Only the press after the unlock is heard, which adds a single A
  // to the list.
  PressBack();
  Esc().LockESC();
  Screen().UnlockInputArea();  // frees a key locked by LockESC too
  PressBack();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"B", "A", "B", "A", "A"}));

  // A destroyed listener leaves the stack.
  world.Destroy(a.GetGameObject());
  // The destroyed object is gone after this step, so the next press goes to B, the one listener
  // left, as the sixth entry.
  runtime.Step();
  PressBack();
  EXPECT_EQ(Heard().back(), "B");
  EXPECT_EQ(Heard().size(), 6u);
}

TEST_F(ScreenSystem, BackKeyClicksTheButtonEvenWhenNotInteractable) {
  BootFramework();
  platform::GameObject& o = world.CreateObject("Dialog");
  auto& button = world.AddComponent<platform::Button>(o);
  // The back key does not ask whether the button can be clicked by hand: one press gives one click
  // and also runs the event listener.
  button.SetInteractable(false);
  int clicks = 0;
  button.OnClick().AddListener([&] { ++clicks; });
  auto& esc = world.AddComponent<OpalEventESC>(o);
  esc.SetESCBtn(&button);
  esc.AddEventListener([] { Heard().push_back("event"); });
  PressBack();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"event"}));

  // Registering twice is refused.
  CNodeLinker<IOpalEventESC> linker(&esc);
  EXPECT_TRUE(Esc().RegisterListener(&linker));
  EXPECT_FALSE(Esc().RegisterListener(&linker));
  EXPECT_FALSE(Esc().RegisterListener(nullptr));
}

TEST_F(ScreenSystem, OrientationChangesAreReportedOnceAfterTheLateUpdate) {
  std::vector<platform::ScreenOrientation> seen;
  Holdup* holdup = nullptr;
  // Added before set-up begins, so the screen system's own set-up step has not run when the first
  // frames pass.
  BootFramework([&](platform::GameObject& o) { holdup = &world.AddComponent<Holdup>(o); }, 0);
  Screen().AddOnChangedOrientation([&](platform::ScreenOrientation v) { seen.push_back(v); });
  // Until its set-up step the stored value is the auto-rotation one, so the
  // first late update reports the real orientation as a change.
  EXPECT_EQ(Screen().CurrentOrientation(), platform::ScreenOrientation::AutoRotation);
  runtime.Step();
  EXPECT_EQ(seen, (std::vector<platform::ScreenOrientation>{platform::ScreenOrientation::LandscapeLeft}));
  holdup->Release();
  // The set-up step now runs, but the orientation is the one already reported, so the list keeps
  // its single entry.
  runtime.Step(2);
  EXPECT_EQ(seen.size(), 1u);

  platform::Screen::SetOrientation(platform::ScreenOrientation::Portrait);
  // Three frames pass after the change and one report is expected: a value is reported when it
  // differs from the stored one, not on each frame.
  runtime.Step(3);
  EXPECT_EQ(seen, (std::vector<platform::ScreenOrientation>{platform::ScreenOrientation::LandscapeLeft,
                                                            platform::ScreenOrientation::Portrait}));
}

TEST_F(ScreenSystem, CleanupDestroysTheSystemCanvas) {
  BootFramework();
  // The canvas is looked up straight after this call, with no frame in between, so cleanup has to
  // remove it at once.
  OpalFrameworkCore::__Cleanup();
  EXPECT_EQ(world.FindRootObject(platform::kPersistentScene, "SYS_Canvas"), nullptr);
}
