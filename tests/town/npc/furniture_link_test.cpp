// The furniture slots' hooks answered by the population: a character sits
// at a shipped work table and walks on from the slot's origin when the
// player touches the table; a slot's choice balloon is a furniture balloon
// of the balloon manager that follows the item's balloon point.
#include <gtest/gtest.h>

#include "game/shell/pomelo_game.h"
#include "platform/anim/anim_types.h"
#include "platform/world/tilemap.h"
#include "tests/town/npc/npc_fixture.h"
#include "town/npc/furniture_npc_link.h"
#include "town/world/town_furniture_area.h"
#include "town/world/town_furniture_links.h"

namespace {

// Puts a furniture slot into the district's world and checks what reaches the characters and the
// balloon manager through the installed link. SetUp registers the component types and installs the
// link before Slot builds a slot; the tests then act on that slot and read the outcome from the
// character or the balloon. TearDown resets the links and the user's items before the base
// teardown, since both are reached through static calls and would outlive the test.
struct FurnitureLinkTest : npc_test::DistrictTest {
  void SetUp() override {
    DistrictTest::SetUp();
    platform::RegisterAnimTypes();
    platform::RegisterWorldTypes();
    TownFurnitureNpcLink::Install();
    // The furniture flag joins the default mask, so that the layer in force also covers furniture
    // balloons.
    balloons->SetLayer(BalloonLayerFlagLayout::Default_Mask | BalloonLayerFlag::FURNITURE);
    balloons->ShowBalloon();
  }
  void TearDown() override {
    TownFurnitureLinks::__Reset();
    PomeloGame::MyUserInfo().Items.clear();
    DistrictTest::TearDown();
  }
  TownIndoorFurnitureArea& Slot(std::int32_t kind, std::uint32_t id) {
    platform::GameObject& o = world().CreateObject("Slot");
    auto& slot = world().AddComponent<TownIndoorFurnitureArea>(o);
    slot.m_itemKind = kind;
    // Off the world's zero point, so the later check near x 2 and z 2 cannot be met by a character
    // left at zero.
    slot.m_interactionOrigin = {2.0f, 0.0f, 2.0f};
    slot.SetFurniture(id);
    Frames(4);
    return slot;
  }
};

TEST_F(FurnitureLinkTest, ACharacterSitsAtTheTableAndWalksOnFromTheSlotsOrigin) {
  MakeDistrict(0x1);
  ASSERT_FALSE(Npcs().empty());
  TownNpc& npc = *Npcs().front();
  TownIndoorFurnitureArea& slot = Slot(50, 5001);
  ASSERT_NE(slot.Furniture(), nullptr);

  slot.InteractNpc(npc);
  EXPECT_TRUE(npc.IsInteracting());
  ASSERT_NE(npc.GetGameObject().Parent(), nullptr);
  EXPECT_EQ(npc.GetGameObject().Parent(), slot.Furniture()->InteractionSlot.Get());

  slot.OnTouch();
  EXPECT_FALSE(npc.IsInteracting());
  EXPECT_NE(npc.GetGameObject().Parent(), slot.Furniture()->InteractionSlot.Get()) << "back with its district";
  const glm::vec3 at = npc.GetGameObject().WorldPosition();
  EXPECT_NEAR(at.x, 2.0f, 0.3f);
  EXPECT_NEAR(at.z, 2.0f, 0.3f);
}

TEST_F(FurnitureLinkTest, TheChoiceBalloonIsAFurnitureBalloonOverTheItem) {
  TownIndoorFurnitureArea& slot = Slot(52, 5201);
  PomeloGame::MyUserInfo().Items[5201] = ItemInfo{};
  PomeloGame::MyUserInfo().Items[5202] = ItemInfo{};
  slot.ProcSpawnBalloon();
  auto* balloon = dynamic_cast<TownBalloonFurniture*>(slot.Balloon());
  ASSERT_NE(balloon, nullptr);
  EXPECT_EQ(balloon->Kind(), TownBalloonKind::Furniture);
  EXPECT_EQ(balloon->Follow(), slot.Furniture()->BalloonPos.Get());
  slot.SelectFromUI();
  // The balloon is still read after it was given back: pooling keeps the object alive.
  EXPECT_TRUE(balloon->IsPooled()) << "given back for the select mark";
}

}  // namespace
