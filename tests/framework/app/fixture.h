#pragma once
// A runtime after the framework's two start-up hooks, as the game has it
// before its first scene loads; objects made here live in the initial scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_registry.h"
#include "platform/object/world.h"
#include "platform/runtime/runtime.h"
#include "tests/support/log_recorder.h"

inline std::vector<std::string>& Steps() {
  static std::vector<std::string> steps;
  return steps;
}
using Lines = std::vector<std::string>;

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Steps().clear();
    RegisterFrameworkTypes();
    OpalApp::__runtimeInitialize();
    OpalAppHelper::__runtimeInitialize();
    log.Clear();
  }

  LogRecorder log;
  platform::Runtime runtime;
  platform::World& world = runtime.GetWorld();
};
