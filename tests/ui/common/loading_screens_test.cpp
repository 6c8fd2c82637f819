// Loading screens fade on the frame clock and report to their loader; the
// off-screen cover runs one fade at a time; guides are shown once; the
// progress bar's label follows its text.
#include "ui/common/loading_screens.h"

#include <gtest/gtest.h>

#include "game/shell/ui_contract.h"
#include "tests/game/shell/shell_fixture.h"

namespace {

// Fades are advanced by stepping the runtime, and the reports they raise are counted. Screen
// builds a loading screen around one image and connects the shared Listener, whose counters show
// when a cover or uncover has really finished. The expected values rest on 60 frames a second, so
// frame counts translate directly into fade times. The cover, guide and progress bar tests build
// their own objects and need no listener.
class Listener : public IOpalLoadingUIListener {
 public:
  void OnShownLoadingUI() override { ++shown; }
  void OnHiddenLoadingUI() override { ++hidden; }
  int shown = 0;
  int hidden = 0;
};

class SmallWidgets : public ShellTest {
 protected:
  template <class T>
  T& Screen(float seconds) {
    platform::GameObject& o = world().CreateInactiveObject("Loading");
    auto& screen = world().AddComponent<T>(o);
    image = &world().AddComponent<platform::Image>(world().CreateObject("Fade", &o));
    // The image starts opaque with distinct colour values, so a test can see setup clear the alpha
    // and the fade leave the colour alone.
    image->SetColor({0.2f, 0.3f, 0.4f, 1.0f});
    screen.FadeImg = image;
    screen.FadingSec = seconds;
    screen.SetListener(listener);
    screen.DoInitialize();
    // Setup comes last, once the image, the time and the listener are in place.
    screen.DoSetup();
    return screen;
  }
  void Frames(int n) { m_runtime.Step(n); }

  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
  platform::Image* image = nullptr;
};

TEST_F(SmallWidgets, FadeScreenCoversAndUncoversInItsTime) {
  auto& screen = Screen<PomeloFadeLoadingUICtrl>(0.5f);
  EXPECT_FLOAT_EQ(image->Color().a, 0.0f);
  screen.Show();
  Frames(15);
  // 15 frames are 0.25 of the 0.5 seconds, so half the alpha. One frame is worth about 0.033, more
  // than the tolerance, so a fade that is a frame off fails.
  EXPECT_NEAR(image->Color().a, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(image->Color().r, 0.2f);
  EXPECT_EQ(listener->shown, 0);
  // This makes 31 frames, one more than the 30 the fade takes.
  Frames(16);
  EXPECT_EQ(listener->shown, 1);
  screen.Hide();
  Frames(31);
  EXPECT_EQ(listener->hidden, 1);
  EXPECT_FALSE(screen.GetGameObject().ActiveSelf());
}

TEST_F(SmallWidgets, CutSceneScreenCoversInASecondAndHidesInOneStep) {
  auto& screen = Screen<PomeloCutSceneLoadingUICtrl>(1.0f);
  screen.Show();
  // 55 frames are about 0.92 seconds, still short of the full second, and the next seven bring the
  // total to 62.
  Frames(55);
  EXPECT_EQ(listener->shown, 0);
  Frames(7);
  EXPECT_EQ(listener->shown, 1);
  screen.Hide();
  // No frame is stepped after Hide, so the report must come from inside the call.
  EXPECT_EQ(listener->hidden, 1);
}

TEST_F(SmallWidgets, ANewCoverFadeReplacesTheRunningOneWithoutItsEnd) {
  platform::GameObject& o = world().CreateInactiveObject("OffScreen");
  auto& cover = world().AddComponent<PomeloOffScreen_UICtrl>(o);
  auto& img = world().AddComponent<platform::Image>(world().CreateObject("Img", &o));
  cover.FadingImg = &img;
  int firstEnded = 0;
  int secondEnded = 0;
  cover.FadeIN([&] { ++firstEnded; });
  Frames(10);
  const platform::RoutineHandle second = cover.FadeOUT([&] { ++secondEnded; });
  Frames(1);
  EXPECT_GT(img.Color().a, 0.9f);  // fading out starts from opaque
  Frames(40);
  // A replaced fade never calls its end callback, so a caller cannot count on it to continue.
  EXPECT_EQ(firstEnded, 0);
  EXPECT_EQ(secondEnded, 1);
  EXPECT_TRUE(second.IsDone());
  // The end of a fade out also switches the cover's object off, and Show has to switch it on
  // again.
  EXPECT_FALSE(o.ActiveSelf());
  cover.Show();
  EXPECT_TRUE(o.ActiveSelf());
  EXPECT_FLOAT_EQ(img.Color().a, 1.0f);
  cover.Hide();
  EXPECT_FLOAT_EQ(img.Color().a, 0.0f);
}

TEST_F(SmallWidgets, GuideAddressesAndTheOnceRuleWithoutASave) {
  // The address is a fixed prefix followed by the type's name, so renaming either one breaks the
  // lookup of the template.
  EXPECT_EQ(PomeloInformationUI::TemplateAddress(PomeloInformationType::Mission),
            "Assets/Contents/Remote/UI/Information/PF_Info_Mission");
  EXPECT_EQ(PomeloInformationUI::TemplateAddress(PomeloInformationType::FurnitureSelect),
            "Assets/Contents/Remote/UI/Information/PF_Info_FurnitureSelect");
  EXPECT_TRUE(PomeloInformationUI::IsOnce(PomeloInformationType::Craft));
}

TEST_F(SmallWidgets, ProgressLabelFollowsItsText) {
  platform::GameObject& o = world().CreateObject("Progress");
  auto& bar = world().AddComponent<ProgressUI_Ctrl>(o);
  auto& fill = world().AddComponent<platform::Image>(world().CreateObject("Fill", &o));
  auto& label = world().AddComponent<platform::Text>(world().CreateObject("Label", &o));
  bar.m_progessImg = &fill;
  bar.m_text = &label;
  bar.SetProgress(0.25f, "");
  EXPECT_FLOAT_EQ(fill.FillAmount(), 0.25f);
  // An empty text hides the label's object, and the next non-empty text has to bring it back.
  EXPECT_FALSE(label.GetGameObject().ActiveSelf());
  bar.SetProgress(0.5f, "downloading");
  EXPECT_TRUE(label.GetGameObject().ActiveSelf());
  // The label is optional: without one the bar must still fill.
  bar.m_text = {};
  bar.SetProgress(1.0f, "done");
  EXPECT_FLOAT_EQ(fill.FillAmount(), 1.0f);
}

}  // namespace
