// The device: back key frames, touch list, screen and language.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/input/system_language.h"
#include "platform/runtime/runtime.h"

using platform::Input;

// Runs the device tests on state that is static and so shared by the whole process, which is why
// it is reset on both sides of each test. The runtime is a member, so it is built before the
// constructor's resets and destroyed after the destructor's. Tests feed input through static
// setters, advance frames with runtime.Step and sample what a frame sees in a post-step listener.
// Such listeners capture locals of the test body by reference, so no step may run once that body
// has ended.
class Device : public ::testing::Test {
 protected:
  Device() {
    Input::Reset();
    platform::Screen::Reset();
  }
  ~Device() override {
    Input::Reset();
    platform::Screen::Reset();
    platform::Device::ResetSystemLanguage();
  }
  platform::Runtime runtime;
};

TEST_F(Device, BackKeyIsDownInExactlyOneFrame) {
  std::vector<bool> seen;
  // Takes one sample per frame, after the step. The steps below make 1 + 2 + 1 + 1 = 5 frames,
  // which gives the five entries compared at the end.
  runtime.OnPostStep().Add([&] { seen.push_back(Input::GetBackKeyDown()); });
  runtime.Step();
  Input::PressBackKey();  // between frames: lands in the next one
  // The press is only pending here: no frame has begun since, so the key does not read as down
  // yet.
  EXPECT_FALSE(Input::GetBackKeyDown());
  runtime.Step(2);
  // Pressed while the frame samples its input: that very frame.
  const auto id = runtime.OnInput().Add([] { Input::PressBackKey(); });
  runtime.Step();
  // Were the listener left in place, it would press the key again in the last frame and the fifth
  // sample would be true.
  runtime.OnInput().Remove(id);
  runtime.Step();
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, false}));
}

TEST_F(Device, WheelTurnsAddUpIntoOneFrame) {
  std::vector<glm::vec2> seen;
  runtime.OnPostStep().Add([&] { seen.push_back(Input::MouseScrollDelta()); });
  Input::SetMousePosition({40, 60});
  Input::AddMouseScroll({0, 1});  // between frames: both land in the next one
  // The two turns add up per axis: 0 + 0.5 across and 1 + 2 along, so the next frame reads {0.5,
  // 3} and the one after it {0, 0}.
  Input::AddMouseScroll({0.5f, 2});
  runtime.Step(2);
  const auto id = runtime.OnInput().Add([] { Input::AddMouseScroll({0, -3}); });
  runtime.Step();
  runtime.OnInput().Remove(id);
  runtime.Step();
  EXPECT_EQ(seen, (std::vector<glm::vec2>{{0.5f, 3}, {0, 0}, {0, -3}, {0, 0}}));
  // Unlike the scroll, the position is not used up by a frame: it still stands after four of them.
  EXPECT_EQ(Input::MousePosition(), glm::vec2(40, 60));
}

TEST_F(Device, TouchListHoldsUntilReplaced) {
  EXPECT_EQ(Input::TouchCount(), 0);
  Input::SetTouches({{3, platform::TouchPhase::Began, {1, 2}}, {4, platform::TouchPhase::Moved, {5, 6}}});
  runtime.Step();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 4);
  EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(5, 6));
  EXPECT_EQ(Input::GetTouch(2).fingerId, 0);  // outside the list
}

TEST_F(Device, SafeAreaIsTheWholeScreenUntilSet) {
  using platform::Screen;
  // The size after a reset is 1920 by 1080, and the safe area follows it until one is set.
  EXPECT_EQ(Screen::SafeArea(), (platform::ScreenRect{0, 0, 1920, 1080}));
  Screen::SetSize(1080, 2340);
  EXPECT_EQ(Screen::SafeArea(), (platform::ScreenRect{0, 0, 1080, 2340}));
  Screen::SetSafeArea({0, 100, 1080, 2140});
  // Once set, the area is neither scaled nor replaced by a later change of size.
  Screen::SetSize(1170, 2532);
  EXPECT_EQ(Screen::SafeArea(), (platform::ScreenRect{0, 100, 1080, 2140}));
  EXPECT_EQ(Screen::Orientation(), platform::ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(Screen::Dpi(), 0.0f);
}

TEST_F(Device, LanguagesOfLocalesAndNames) {
  using platform::SystemLanguage;
  struct Case {
    const char* locale;
    SystemLanguage language;
  };
  // The country part matters where one language has two entries, as zh_TW and zh_CN show; an
  // encoding after the dot does not, and a bare "ko" is enough.
  const Case cases[] = {{"ja_JP.UTF-8", SystemLanguage::Japanese}, {"en_US", SystemLanguage::English},
                        {"pt_BR.UTF-8", SystemLanguage::Portuguese}, {"zh_TW", SystemLanguage::ChineseTraditional},
                        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified}, {"ko", SystemLanguage::Korean},
                        {"C", SystemLanguage::Unknown}, {"xx_YY", SystemLanguage::Unknown}};
  for (const Case& c : cases) EXPECT_EQ(platform::Device::LanguageOfLocale(c.locale), c.language) << c.locale;
  EXPECT_EQ(platform::LanguageName(SystemLanguage::Japanese), "Japanese");
  EXPECT_EQ(platform::LanguageName(SystemLanguage::Unknown), "Unknown");
  EXPECT_EQ(platform::LanguageName(static_cast<SystemLanguage>(99)), "Unknown");
  // Stays set for the process until the fixture's destructor resets it.
  platform::Device::SetSystemLanguage(SystemLanguage::Korean);
  EXPECT_EQ(platform::Device::GetSystemLanguage(), SystemLanguage::Korean);
}
