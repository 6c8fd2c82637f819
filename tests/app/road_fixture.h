#pragma once
// The fixture of the tests that play the shipped game on the stage road: a
// fresh data folder of the test's own, the log recorded, the road, and a
// finger for the interface's buttons. Each test names its folder; every
// launch is stopped and the screen and input are as they were when it ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/ui/rect_transform.h"
#include "tests/app/stage_road_kit.h"
#include "tests/support/log_recorder.h"

namespace stage_road {

class CRoadTest : public ::testing::Test {
 protected:
  explicit CRoadTest(const std::string& folderName) : folder(folderName) { road.checkLooks = true; }
  // What the road kept of its looks at the screens was what a walk of the
  // world found, every time: it pressed only what a player sees.
  // The boards each stage met are kept with the test's results (a road run
  // twice, or on a loaded machine, meets the same ones).
  void TearDown() override {
    EXPECT_EQ(road.staleLooks, 0) << "looks kept past a change to the hierarchy";
    std::string boards;
    for (const std::string& stage : road.boards) boards += (boards.empty() ? "" : "; ") + stage;
    if (!boards.empty()) RecordProperty("boards", boards);
  }
  ~CRoadTest() override {
    road.Stop();
    platform::Screen::Reset();
    platform::Input::Reset();
  }

  // A phone held upright: the interfaces' cut-outs and buttons meet only
  // on the screen they are laid out for.
  static void HoldUpright() { platform::Screen::SetSize(720, 1280); }

  // A finger down on the middle of `button` and up on the next frame.
  void Tap(const platform::Button& button) {
    const platform::RectTransform* rect = button.GetGameObject().GetComponent<platform::RectTransform>();
    ASSERT_NE(rect, nullptr);
    const platform::UiRect r = rect->WorldRect();
    Touch(r.min + r.size * 0.5f);
  }
  // A finger down at a screen point (from the bottom left) and up on the
  // next frame.
  void Touch(glm::vec2 at) {
    platform::Input::SetTouches({platform::Touch{0, platform::TouchPhase::Began, at}});
    road.runtime->Step();
    platform::Input::SetTouches({platform::Touch{0, platform::TouchPhase::Ended, at}});
    road.runtime->Step();
    platform::Input::SetTouches({});
    road.runtime->Step();
  }

  // The offline server's database as it stands on the disk.
  nlohmann::json Database() const {
    std::ifstream in(folder.Dir() / "DummyDB");
    return nlohmann::json::parse(in);
  }

  LogRecorder log;
  CFreshFolder folder;
  CStageRoad road;
};

}  // namespace stage_road
