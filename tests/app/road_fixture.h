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

#include "collections/inventory/town_inventory_assistant.h"
#include "collections/inventory/town_inventory_avatar.h"
#include "framework/app/ui/modal/msg_box.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/ui/rect_transform.h"
#include "tests/app/stage_road_kit.h"
#include "tests/net/protocol/game_framework.h"
#include "tests/support/log_recorder.h"
#include "ui/common/loading_screens.h"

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

  // A ready popup's inventory button, pressed: the assistants' skins show
  // (not the player's dress-up), are read past their guide and closed, and
  // the player leaves without wearing the skin the carousel shows.
  void VisitAssistantSkins(const platform::Button& inventoryBtn, const std::string& where) {
    Tap(inventoryBtn);
    TownInventoryAssistant_UICtrl* skins = nullptr;
    ASSERT_TRUE(road.StepUntil([&] {
      skins = road.Find<TownInventoryAssistant_UICtrl>();
      return skins != nullptr && skins->IsReady() && !OpalSceneSYS::IsLoading();
    }, 900)) << "the inventory button showed no assistant skins " << where;
    EXPECT_EQ(road.Find<TownInventoryAvatar_UICtrl>(), nullptr) << "the player's dress-up shows instead";
    road.Step(90);
    if (PomeloInformation_UICtrl* guide = road.Find<PomeloInformation_UICtrl>()) {
      Tap(*guide->m_closeBtn);
      ASSERT_TRUE(road.StepUntil([&] { return road.Find<PomeloInformation_UICtrl>() == nullptr; }, 300));
    }
    skins = road.Find<TownInventoryAssistant_UICtrl>();
    ASSERT_NE(skins, nullptr);
    Tap(*skins->CloseBtn);
    LeaveWithoutWearing();
  }
  // Not wearing the skin the carousel shows, a close asks; the player leaves.
  void LeaveWithoutWearing() {
    road.Step(30);
    for (const game_framework::ShownBox& b : game_framework::OpenBoxList()) {
      if (b.text != "Leave without wearing it?") continue;
      for (const MsgBox::ButtonInfo& group : b.box->ButtonGroups()) {
        if (group.Root && group.Root->ActiveInHierarchy() && !group.Buttons.empty()) {
          Tap(*group.Buttons.front());
          return;
        }
      }
    }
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
