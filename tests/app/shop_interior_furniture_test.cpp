// A new account's shop interior over the shipped content, drawn on SDL's
// offscreen driver: every furniture item the offline server's new-account
// preset owns or equips is known to the shipped tables (an item of its
// place's kind, a furniture row with texts and a model the catalogue can
// load, an icon for the furniture screen), and on entering the interior
// each of the 31 slots holds its equipped model, the two unequipped ones
// stay empty, and nothing is logged as an error.
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "game/shell/pomelo_game.h"
#include "platform/content/catalog.h"
#include "platform/object/world.h"
#include "tests/app/drawn_town_fixture.h"
#include "town/world/town_camera_link.h"
#include "town/world/town_furniture_area.h"
#include "town/world/town_menu.h"

namespace {

using drawn_town::kHeight;
using drawn_town::kWidth;

constexpr std::int32_t kFirstKind = 50;  // FURNITURE_POS_1
constexpr std::int32_t kSlots = static_cast<std::int32_t>(TownIndoorFurnitureAreaMgr::kSlotCount);
constexpr std::uint32_t kFirstUID = 10000;
constexpr const char* kFurnitureIcons = "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_Factory_ItemIcon";

class NewAccountShopInterior : public drawn_town::DrawnTown {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DrawnTown::SetUp());
    ASSERT_TRUE(road.StepUntil([] { return TownManager::Inst()->GetPlayer() != nullptr; }));
  }

  // The preset's furniture: what the account owns in the places' UID range
  // and what it has equipped, each with the kind of the place it belongs to.
  static std::map<std::uint32_t, std::int32_t> PresetFurniture() {
    std::map<std::uint32_t, std::int32_t> kinds;
    const CMyUserInfo& user = PomeloGame::MyUserInfo();
    for (const auto& [uid, info] : user.Items) {
      if (uid >= kFirstUID && uid < kFirstUID + 1000u * kSlots) {
        kinds[uid] = kFirstKind + static_cast<std::int32_t>((uid - kFirstUID) / 1000);
      }
    }
    for (std::size_t i = 0; i < user.Loadout.Furniture.size(); ++i) {
      if (const std::uint32_t uid = user.Loadout.Furniture[i][0]; uid != 0) kinds[uid] = kFirstKind + static_cast<std::int32_t>(i);
    }
    return kinds;
  }

};

TEST_F(NewAccountShopInterior, EveryPresetFurnitureItemIsKnownToTheShippedTables) {
  const std::map<std::uint32_t, std::int32_t> preset = PresetFurniture();
  // 35 owned (boxes and the furniture unpacked from them) and three boxes
  // equipped without being owned.
  ASSERT_EQ(preset.size(), 38u);
  platform::ContentCatalog catalog;
  std::string error;
  ASSERT_TRUE(catalog.Load(std::filesystem::path(POMELO_SOURCE_DIR) / "content", &error)) << error;
  const platform::CatalogEntry* icons = catalog.Find(kFurnitureIcons);
  ASSERT_NE(icons, nullptr);
  const nlohmann::json sprites = nlohmann::json::parse(std::ifstream(catalog.PathOf(*icons)))["sprites"];

  const auto& items = PomeloGame::ItemTBL();
  const auto& furniture = PomeloGame::FurnitureItemTBL();
  ASSERT_TRUE(items && furniture);
  for (const auto& [uid, kind] : preset) {
    SCOPED_TRACE(uid);
    const auto item = items->find(uid);
    ASSERT_NE(item, items->end()) << "no item row";
    EXPECT_EQ(static_cast<std::int32_t>(item->second.Kind), kind) << "the item belongs to another place";
    const auto row = furniture->find(uid);
    ASSERT_NE(row, furniture->end()) << "no furniture row";
    EXPECT_FALSE(row->second.Name.empty());
    EXPECT_FALSE(row->second.Desc.empty());
    const platform::CatalogEntry* model =
        catalog.Find(std::string(TownIndoorFurnitureArea::kFurniturePath) + row->second.Model);
    ASSERT_NE(model, nullptr) << "the catalogue has no model " << row->second.Model;
    EXPECT_EQ(model->type, "Prefab");
    EXPECT_TRUE(sprites.contains("T_GUI_Icon_" + std::to_string(uid))) << "the furniture screen has no icon for it";
  }
}

TEST_F(NewAccountShopInterior, EachSlotHoldsItsEquippedModelAndNothingIsLoggedAsAnError) {
  log.Clear();
  TownManager::Inst()->Tutorial_ChangeToDistrict(TownDistrictID::Sorvel, TownWarpID::Sorvel);
  ASSERT_TRUE(road.StepUntil([&] { return road.Loaded("Sorvel") && HudReady(); }, 3000));
  ASSERT_TRUE(TownIndoorFurnitureAreaMgr::IsExist());
  TownIndoorFurnitureAreaMgr& slots = *TownIndoorFurnitureAreaMgr::Inst();
  ASSERT_TRUE(road.StepUntil([&] { return slots.IsReady(); }));
  const auto& loadout = PomeloGame::MyUserInfo().Loadout.Furniture;
  const auto& furniture = PomeloGame::FurnitureItemTBL();
  ASSERT_TRUE(furniture);
  int shown = 0;
  for (std::int32_t kind = kFirstKind; kind < kFirstKind + kSlots; ++kind) {
    SCOPED_TRACE(kind);
    const std::uint32_t uid = loadout[static_cast<std::size_t>(kind - kFirstKind)][0];
    const TownIndoorFurnitureArea* slot = slots.GetFurnitureArea(kind);
    ASSERT_NE(slot, nullptr);
    const TownIndoorFurniture* item = slot->Furniture();
    if (uid == 0) {
      EXPECT_EQ(item, nullptr) << "an unequipped place shows something";
      continue;
    }
    ASSERT_NE(item, nullptr) << "item " << uid << " is not shown";
    EXPECT_EQ(item->GetGameObject().Name(), furniture->at(uid).Model);
    EXPECT_EQ(item->GetGameObject().Parent(), &slot->GetGameObject());
    ++shown;
  }
  EXPECT_EQ(shown, 29) << "places 17 and 26 are the preset's only empty ones";
  EXPECT_EQ(slots.GetFurnitureArea(kFirstKind)->Furniture()->GetGameObject().Name(), "Furniture_Box_10000");
  EXPECT_EQ(slots.GetFurnitureArea(kFirstKind + 4)->Furniture()->GetGameObject().Name(), "Furniture_Plant_14001");
  EXPECT_EQ(slots.GetFurnitureArea(kFirstKind + 16)->Furniture(), nullptr);
  EXPECT_EQ(slots.GetFurnitureArea(kFirstKind + 25)->Furniture(), nullptr);
  EXPECT_EQ(log.ErrorCount(), 0) << testing::PrintToString(log.Matching("["));

  // The flower stand's leaves and the box before it are drawn at their
  // places, seen with the HUD put away so that no button covers them.
  platform::World::Current()->SetActive(TownMainUI::Ext()->GetGameObject(), false);
  const glm::vec3 stand = slots.GetFurnitureArea(kFirstKind + 4)->GetGameObject().WorldPosition();
  Look(stand + glm::vec3(0.0f, 0.0f, 4.0f));
  road.runtime->Step(3);
  Draw("new_account_shop_interior");
  const struct {
    std::int32_t kind;
    glm::vec3 above;
    glm::vec3 colour;
  } drawn[] = {
      {kFirstKind + 4, {0.0f, 1.1f, 0.0f}, {0.25f, 0.60f, 0.30f}},  // leaves
      {kFirstKind + 3, {0.0f, 0.6f, 0.0f}, {0.78f, 0.66f, 0.44f}},  // crate
  };
  for (const auto& d : drawn) {
    SCOPED_TRACE(d.kind);
    const glm::vec2 at = ScreenOf(slots.GetFurnitureArea(d.kind)->GetGameObject().WorldPosition() + d.above);
    EXPECT_GT(CountHue(platform::UiRect{{at.x - 20, at.y - 20}, {40, 40}}, d.colour, 0.99f), 20) << "nothing drawn at the place";
  }
}

}  // namespace
