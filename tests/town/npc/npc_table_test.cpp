// The NPC table: its rows' station lists, its map by kind, the shipped
// table's shape, and what the manager makes of a row (the template it
// names, the cut-scene flag, which kinds are witches).
#include <fstream>
#include <sstream>

#include "game/shell/table_reader.h"
#include "platform/content/content_service.h"
#include "tests/town/npc/npc_fixture.h"
#include "town/npc/npc_table.h"

namespace npc_test {
namespace {

std::string ReadShipped(const std::string& rel) {
  std::ifstream in(std::string(POMELO_SOURCE_DIR) + "/content/" + rel);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

PersistentTownNpcInfo Row(NPCKind kind, std::string model, std::string points = {}, bool cutScene = false,
                          bool witch = false) {
  PersistentTownNpcInfo row;
  row.NPCKind = kind;
  row.LocalizingKey = "#ID_NPC";
  row.Model = std::move(model);
  row.StrAreaPoints = std::move(points);
  row.IsCutScene = cutScene;
  row.IsWitch = witch;
  return row;
}

TEST(NpcTable, AreaPointsAreTheDigitRunsOfTheText) {
  const struct {
    const char* text;
    std::vector<std::uint32_t> points;
  } cases[] = {
      {"3, 5,12", {3, 5, 12}},
      {"", {}},
      {"7", {7}},
      {",, 4;;9,", {4, 9}},
      {"x21y", {21}},
      {"0", {0}},
  };
  for (const auto& c : cases) {
    PersistentTownNpcInfo row = Row(NPCKind::BELVA, "Belva.prefab", c.text);
    EXPECT_EQ(row.AreaPoints(), c.points) << '"' << c.text << '"';
    // Parsed once: a later change of the text is not seen.
    row.StrAreaPoints = "99";
    EXPECT_EQ(row.AreaPoints(), c.points) << '"' << c.text << "\" read again";
  }
}

TEST(NpcTable, RowsAreFoundByIndexAndByTheirOwnKind) {
  PersistentNpcData table;
  table.datas = {Row(NPCKind::ORVANA, "Orvana.prefab", "", false, true), Row(NPCKind::POMELO, "Pomelo.prefab", "1, 3")};
  EXPECT_EQ(table.CheckOrder(), "");
  ASSERT_NE(table.Row(NPCKind::POMELO), nullptr);
  EXPECT_EQ(table.Row(NPCKind::POMELO)->Model, "Pomelo.prefab");
  EXPECT_EQ(table.Row(NPCKind::TIRSA), nullptr) << "past the end";
  EXPECT_EQ(table.datas[1].ToString(), "1, #ID_NPC, Pomelo.prefab, 1, 3");

  std::map<NPCKind, PersistentTownNpcInfo> dic = table.NPCToDic();
  ASSERT_EQ(dic.size(), 2u);
  EXPECT_TRUE(dic.at(NPCKind::ORVANA).IsWitch);
  dic.erase(NPCKind::ORVANA);
  EXPECT_EQ(table.NPCToDic().size(), 2u) << "each call builds a new map";

  std::swap(table.datas[0], table.datas[1]);
  EXPECT_EQ(table.CheckOrder(), "row 0 is of kind 1");
}

// Every kind has its row in kind order, naming a catalogued template; the
// witch row names the template that says it is a witch.
TEST(NpcTable, TheShippedTableHasARowPerKindWithItsTemplate) {
  std::string error;
  const std::optional<PersistentNpcData> table = ParseTable<PersistentNpcData>(ReadShipped("tables/remote/npc_info_data.json"), &error);
  ASSERT_TRUE(table.has_value()) << error;
  ASSERT_EQ(table->datas.size(), 28u);
  EXPECT_EQ(table->CheckOrder(), "");
  const std::string catalog = ReadShipped("catalog.json");
  for (const PersistentTownNpcInfo& row : table->datas) {
    const std::string address = std::string(TownNPCManager::_PATH_NPC) + "/" + row.Model;
    EXPECT_NE(catalog.find("\"" + address + "\""), std::string::npos) << row.ToString();
    const std::string name = row.Model.substr(0, row.Model.find('.'));
    const std::string text = ReadShipped("town/npc/" + name + ".json");
    EXPECT_EQ(text.find("\"m_isWitch\": true") != std::string::npos, row.IsWitch) << row.ToString();
  }
  EXPECT_TRUE(table->datas[0].IsWitch);
  EXPECT_EQ(table->datas[1].AreaPoints(), (std::vector<std::uint32_t>{1, 3, 4, 18})) << "Pomelo's shop stations";
}

// The row decides the cut scene and which kinds are witches; the registry
// follows the character's own witch flag.
TEST_F(DistrictTest, TheManagerFlagsACutSceneAndAWitchFromTheTable) {
  PersistentNpcData table;
  for (int k = 0; k < 28; ++k) table.datas.push_back(Row(static_cast<NPCKind>(k), "X.prefab"));
  table.datas[3].IsCutScene = true;
  table.datas[16].IsWitch = true;
  manager->SetNpcInfoData(table);

  EXPECT_TRUE(manager->IsWitch(NPCKind::GRELL));
  EXPECT_FALSE(manager->IsWitch(NPCKind::BELVA));
  TownNpc* belva = manager->AssignNPC(NPCKind::BELVA);
  ASSERT_NE(belva, nullptr);
  EXPECT_TRUE(belva->HasCutScene());
  TownNpc* tirsa = manager->AssignNPC(NPCKind::TIRSA);
  ASSERT_NE(tirsa, nullptr);
  EXPECT_FALSE(tirsa->HasCutScene());

  std::vector<int> spawned;
  manager->OnSpawnedWitch() += VoidDelegate<int>([&spawned](int n) { spawned.push_back(n); });
  TownNpc* grell = manager->AssignNPC(NPCKind::GRELL);
  ASSERT_NE(grell, nullptr);
  EXPECT_TRUE(grell->IsWitch());
  EXPECT_EQ(manager->FindWitch(NPCKind::GRELL), grell);
  EXPECT_EQ(manager->FindNpc(NPCKind::GRELL), nullptr);
  EXPECT_EQ(spawned, std::vector<int>{1});
}

TEST_F(DistrictTest, AnAssistantsAvatarIsOnlyForTheFiveAssistantItemKinds) {
  EXPECT_EQ(TownNPCManager::ToNPCKind(12), NPCKind::BELVA);
  EXPECT_EQ(TownNPCManager::ToNPCKind(0), kNoNPCKind);
  EXPECT_EQ(TownNPCManager::ToNPCKind(50), kNoNPCKind);
  platform::GameObject& parent = world().CreateObject("Parent");
  EXPECT_EQ(manager->SpawnAvatarNPC(0, parent), nullptr);
  // No table row for the kind: nothing.
  manager->SetNpcInfoData({});
  EXPECT_EQ(manager->SpawnAvatarNPC(12, parent), nullptr);
}

}  // namespace
}  // namespace npc_test
