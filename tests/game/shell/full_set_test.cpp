// Full sets: a set completes with its last piece and adds its abilities;
// the configuration pass reads the shipped table.
#include "game/shell/full_set_manager.h"

#include <gtest/gtest.h>

#include "tests/game/shell/shell_fixture.h"

namespace {

// Adds items one by one to the full set manager and reads back the completed sets and the sum of
// their abilities. The fixture boots the game root with the manager and then builds a small table
// of two sets. A configuration pass replaces that table with the shipped one, so just one test
// runs it.
class FullSets : public ShellTest {
 protected:
  void SetUp() override {
    platform::GameObject& o = world().CreateInactiveObject("Framework");
    world().AddComponent<OpalFramework>(o);
    world().AddComponent<PomeloGame>(o);
    sets = &world().AddComponent<FullSetManager>(o);
    o.SetActive(true);
    m_runtime.Step(2);
    PersistentFullSetTable table;
    // Set 7 needs three pieces and set 8 one. Both give FM_Time, so a test can see the values
    // being added.
    table.m_datas = {
        {7, {11, 12, 13}, {{PomeloAbility::FM_Time, 5.0f}, {PomeloAbility::FM_AddBomb, 1.0f}}},
        {8, {21}, {{PomeloAbility::FM_Time, 3.0f}}},
    };
    sets->Build(table);
  }
  FullSetManager* sets = nullptr;
};

TEST_F(FullSets, ASetAddsItsAbilitiesOnlyWithItsLastPiece) {
  sets->AddItem(11);
  sets->AddItem(12);
  // Two of three pieces give nothing, not a share of the abilities.
  EXPECT_TRUE(sets->TotalAbilities().empty());
  EXPECT_TRUE(sets->HasItem(12));
  EXPECT_FALSE(sets->HasItem(13));
  sets->AddItem(13);
  EXPECT_EQ(sets->TotalAbilities(),
            (std::map<PomeloAbility, float>{{PomeloAbility::FM_Time, 5.0f}, {PomeloAbility::FM_AddBomb, 1.0f}}));
  sets->AddItem(21);
  // The same ability of two sets adds up: 5 from set 7 and 3 from set 8 make 8.
  EXPECT_FLOAT_EQ(sets->TotalAbilities().at(PomeloAbility::FM_Time), 8.0f);
  EXPECT_EQ(sets->AllSetIDs(), (std::vector<std::uint32_t>{7, 8}));
  sets->AddItem(999);  // in no set
  EXPECT_EQ(sets->AllSetIDs().size(), 2u);
  EXPECT_EQ(sets->GetInfoByItemUID(999), nullptr);
  // Any piece of a set leads to the same record that the set's own ID finds.
  EXPECT_EQ(sets->GetInfoByItemUID(12), sets->GetInfo(7));
}

TEST_F(FullSets, ClearAndInitItemsRebuildFromTheUsersItems) {
  sets->AddItem(21);
  // Forgets the items and the completed sets but keeps the table, as InitItems completes both sets
  // below without another Build.
  sets->Clear();
  EXPECT_TRUE(sets->AllSetIDs().empty());
  EXPECT_FALSE(sets->HasItem(21));
  auto& items = PomeloGame::MyUserInfo().Items;
  // InitItems takes the items from the user's data, so they have to be there before it is called.
  for (std::uint32_t uid : {11u, 12u, 13u, 21u}) items[uid] = ItemInfo(uid);
  sets->InitItems();
  EXPECT_EQ(sets->AllSetIDs(), (std::vector<std::uint32_t>{7, 8}));
  EXPECT_FLOAT_EQ(sets->TotalAbilities().at(PomeloAbility::FM_Time), 8.0f);
}

TEST_F(FullSets, TheConfigurationPassReadsTheShippedTable) {
  ASSERT_TRUE(Configure());
  ASSERT_NE(sets->GetInfo(1), nullptr);
  EXPECT_EQ(sets->GetInfo(1)->m_persistentData.m_items, (std::vector<std::uint32_t>{1001, 1101, 1201}));
  EXPECT_EQ(sets->GetInfo(7), nullptr);  // the test's rows gave way to the table's
}

}  // namespace
