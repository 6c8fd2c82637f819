#pragma once
// A framework runtime with one canvas and a vertical scroll view whose
// viewport is 400 x 500 (screen 100..500 x 100..600), recording pieces,
// and a frame stepper at the fixed 1/60 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_registry.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask.h"
#include "tests/support/log_recorder.h"
#include "ui/lists/opal_scroll_view.h"

// What the pieces did, in order: "show r3@-330", "enter r5@-440+110", ...
inline std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}

inline std::string Num(float v) {
  const long r = std::lround(v);
  return std::to_string(r);
}

class ListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Heard().clear();
    platform::Screen::Reset();
    platform::Input::Reset();
    platform::UiEvents::Reset();
    RegisterFrameworkTypes();
    OpalApp::__runtimeInitialize();
    OpalAppHelper::__runtimeInitialize();
    log.Clear();
  }
  void TearDown() override {
    platform::Input::Reset();
    platform::UiEvents::Reset();
  }

  // The scroll view on its own object with the viewport as its child.
  OpalVerticalScrollView& MakeView(float height = 500.0f, float width = 400.0f) {
    platform::GameObject& canvasObject = world.CreateObject("Canvas");
    world.AddComponent<platform::RectTransform>(canvasObject);
    world.AddComponent<platform::Canvas>(canvasObject);
    world.AddComponent<platform::GraphicRaycaster>(canvasObject);
    world.AddComponent<platform::EventSystem>(canvasObject);
    platform::GameObject& viewObject = world.CreateObject("ScrollView", &canvasObject);
    auto& viewRect = world.AddComponent<platform::RectTransform>(viewObject);
    place(viewRect, {100, 100}, {width, height});
    world.AddComponent<platform::Image>(viewObject);  // takes the pointer
    platform::GameObject& viewportObject = world.CreateObject("Viewport", &viewObject);
    auto& viewport = world.AddComponent<platform::RectTransform>(viewportObject);
    viewport.SetAnchorMin({0, 0});
    viewport.SetAnchorMax({1, 1});
    viewport.SetSizeDelta({0, 0});
    viewport.SetPivot({0, 1});
    world.AddComponent<platform::RectMask>(viewportObject);
    auto& view = world.AddComponent<OpalVerticalScrollView>(viewObject);
    view.SetViewportRect(&viewport);
    return view;
  }

  // An inactive template object carrying the piece.
  template <class TPiece>
  TPiece& MakeTemplate(const char* name = "RowTemplate") {
    platform::GameObject& o = world.CreateInactiveObject(name);
    auto& rt = world.AddComponent<platform::RectTransform>(o);
    rt.SetAnchorMin({0, 1});
    rt.SetAnchorMax({1, 1});
    rt.SetPivot({0, 1});
    rt.SetSizeDelta({0, 100});
    return world.AddComponent<TPiece>(o);
  }

  // An inactive object for a list, activated once it is set up.
  platform::GameObject& ListObject(const char* name = "List") { return world.CreateInactiveObject(name); }

  void Frames(int n = 1) { runtime.Step(n); }

  static void place(platform::RectTransform& rt, glm::vec2 lowerLeft, glm::vec2 size) {
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition(lowerLeft);
    rt.SetSizeDelta(size);
  }

  LogRecorder log;
  platform::Runtime runtime;
  platform::World& world = runtime.GetWorld();
};
