// The dress-up of the shipped town, opened from the HUD with the mouse on a
// fresh data folder: while the inventory scene is up its own camera and
// light stand in for the town's, and its close button gives them back with
// the menu.
#include "collections/inventory/town_inventory_avatar.h"
#include "ui/common/loading_screens.h"
#include "tests/app/drawn_town_fixture.h"
#include "town/world/inventory_manager.h"
#include "town/world/town_camera.h"
#include "town/world/town_light.h"

namespace {

class InventoryRoad : public drawn_town::DrawnTown {
 protected:
  template <class T>
  T* Shown() {
    T* found = road.Find<T>();
    return found != nullptr && found->GetGameObject().ActiveInHierarchy() ? found : nullptr;
  }
};

TEST_F(InventoryRoad, TheHudOpensTheDressUpOverTheTownsCameraAndLightAndItsCloseGivesThemBack) {
  TownCamera* camera = road.Find<TownCamera>();
  TownLight* light = road.Find<TownLight>();
  ASSERT_NE(camera, nullptr) << "the shipped town has no camera of its own";
  ASSERT_NE(light, nullptr) << "the shipped town has no light";
  ASSERT_TRUE(camera->GetGameObject().ActiveInHierarchy());
  ASSERT_TRUE(light->GetGameObject().ActiveInHierarchy());

  Click(*Menu().InventoryBtn);
  TownInventoryAvatar_UICtrl* dressUp = nullptr;
  ASSERT_TRUE(road.StepUntil([&] { return (dressUp = Shown<TownInventoryAvatar_UICtrl>()) != nullptr; }, 900))
      << "the inventory button opened no dress-up";
  // The first visit shows the dress-up's guide over it.
  PomeloInformation_UICtrl* guide = nullptr;
  ASSERT_TRUE(road.StepUntil([&] { return (guide = Shown<PomeloInformation_UICtrl>()) != nullptr; }, 300))
      << "the first visit showed no guide";
  road.runtime->Step(30);
  Draw("inventory_road_guide");
  Click(*guide->m_closeBtn);
  ASSERT_TRUE(road.StepUntil([&] { return Shown<PomeloInformation_UICtrl>() == nullptr; }, 300)) << "the guide stayed";
  road.runtime->Step(30);
  Draw("inventory_road_open");
  EXPECT_FALSE(camera->GetGameObject().ActiveInHierarchy()) << "the town's camera still looks while the scene is up";
  EXPECT_FALSE(light->GetGameObject().ActiveInHierarchy()) << "the town's light still shines while the scene is up";

  ASSERT_NE(dressUp->CloseBtn.Get(), nullptr);
  Click(*dressUp->CloseBtn);
  ASSERT_TRUE(road.StepUntil([&] { return road.Find<InventoryManager>() == nullptr && HudReady(); }, 900))
      << "the dress-up never closed back to the town's menu: inventory " << (road.Find<InventoryManager>() != nullptr)
      << ", dress-up shown " << (Shown<TownInventoryAvatar_UICtrl>() != nullptr) << ", hud " << HudReady();
  EXPECT_TRUE(camera->GetGameObject().ActiveInHierarchy());
  EXPECT_TRUE(light->GetGameObject().ActiveInHierarchy());
  Draw("inventory_road_closed");
}

}  // namespace
