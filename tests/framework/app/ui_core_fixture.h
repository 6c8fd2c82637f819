#pragma once
// The framework object of the first scene with the screen and back-key
// systems on it, set up, on a fresh screen and input.
#include "framework/app/core/opal_framework.h"
#include "framework/app/ui/opal_screen_system.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/ui/event_system.h"
#include "tests/framework/app/fixture.h"

class UiCoreTest : public FrameworkTest {
 protected:
  UiCoreTest() { ResetDevice(); }
  ~UiCoreTest() override { ResetDevice(); }

  static void ResetDevice() {
    platform::Screen::Reset();
    platform::Input::Reset();
    platform::UiEvents::Reset();
  }

  // Builds the framework object inactive, lets `extra` add components, then
  // activates it as a scene load would and runs the set-up pass.
  template <class Extra>
  platform::GameObject& BootFramework(Extra extra, int frames = 2) {
    platform::GameObject& o = world.CreateInactiveObject("Framework");
    world.AddComponent<OpalFramework>(o);
    world.AddComponent<OpalScreenSystem>(o);
    world.AddComponent<OpalESCSystem>(o);
    extra(o);
    world.SetActive(o, true);
    runtime.Step(frames);
    return o;
  }
  platform::GameObject& BootFramework() {
    return BootFramework([](platform::GameObject&) {});
  }

  static OpalScreenSystemCore& Screen() { return *OpalStaticFWComponent<OpalScreenSystemCore>::FW(); }
  static OpalESCSystemCore& Esc() {
    return static_cast<OpalESCSystemCore&>(*OpalIStaticFWComponent<OpalESCSystemCore, IOpalESCSystem>::FW());
  }

  void PressBack() {
    platform::Input::PressBackKey();
    runtime.Step();
  }
};
