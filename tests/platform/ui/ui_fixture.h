/*
 * Base fixture for the UI tests: the static screen, input and pointer state is reset on both sides
 * of each test, so one test's clicks or focus can't reach the next. A test builds a canvas first,
 * then elements under the canvas's object, then hangs components on those elements; everything
 * lands in the world of the fixture's own runtime.
 */
#pragma once
// A runtime with a fresh screen, input and pointer state, and helpers that
// build canvases and elements the way the framework does.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "tests/support/log_recorder.h"

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    platform::Screen::Reset();
    platform::Input::Reset();
    platform::UiEvents::Reset();
  }
  // Runs before the members are destroyed, so these resets happen while the runtime and its
  // objects still exist.
  ~UiTest() override {
    platform::Screen::Reset();
    platform::Input::Reset();
    platform::UiEvents::Reset();
  }

  platform::Canvas& MakeCanvas(const char* name, int sortingOrder, bool raycaster = true) {
    platform::GameObject& o = world.CreateObject(name);
    world.AddComponent<platform::RectTransform>(o);
    auto& canvas = world.AddComponent<platform::Canvas>(o);
    canvas.SetSortingOrder(sortingOrder);
    if (raycaster) world.AddComponent<platform::GraphicRaycaster>(o);
    return canvas;
  }

  // A child stretched over its parent, or with the given anchors.
  platform::RectTransform& MakeElement(const char* name, platform::GameObject& parent,
                                       glm::vec2 anchorMin = {0, 0}, glm::vec2 anchorMax = {1, 1}) {
    platform::GameObject& o = world.CreateObject(name, &parent);
    auto& rt = world.AddComponent<platform::RectTransform>(o);
    rt.SetAnchorMin(anchorMin);
    rt.SetAnchorMax(anchorMax);
    // Zero makes a stretched element exactly its parent's size; with equal anchors it leaves no
    // area until the test sets a size.
    rt.SetSizeDelta({0, 0});
    return rt;
  }

  template <class T>
  T& Add(platform::RectTransform& rt) {
    return world.AddComponent<T>(rt.GetGameObject());
  }

  LogRecorder log;
  // Must stay above `world`, which is bound from it; `log`, declared first, outlives both.
  platform::Runtime runtime;
  platform::World& world = runtime.GetWorld();
};
