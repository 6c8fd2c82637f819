// The offline server over the content the game ships: the tables it loads
// by address and the game constants, missions and shop the client hands it
// come from content/, so a table that is missing or that its reader refuses
// ends the first account creation or day change here.
#include <optional>

#include "game/shell/event_tables.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/shop_table.h"
#include "game/shell/table_reader.h"
#include "tests/net/offline_server/offline_fixture.h"

namespace {

class ShippedContent : public ::testing::Test {
 protected:
  ShippedContent() {
    platform::Storage::SetDataDir(folder.Root() / "data");
    // 2024-05-01 is a Wednesday.
    clock->now = At(2024, 5, 1, 10, 0, 0);
  }
  ~ShippedContent() override {
    Stop();
    platform::Storage::ClearDataDirOverride();
  }

  // One launch: a runtime on the shipped content, a fresh client holding
  // the shipped preloaded tables, and the server configured.
  void Launch() {
    Stop();
    runtime = std::make_unique<platform::Runtime>(
        platform::RuntimeOptions{.contentDir = std::string(POMELO_SOURCE_DIR) + "/content"});
    host = &runtime->GetWorld().AddComponent<OfflineHost>(runtime->GetWorld().CreateObject("host"));
    runtime->Step(1);
    client = std::make_shared<FakeOfflineClient>();
    LoadPreloadedTables(*client);
    server = std::make_unique<CPomeloProtocolWithDummy>(client, clock, random);
    server->Configuration();
  }

  void Stop() {
    server.reset();
    CPomeloProtocolWithDummy::SetDummyDB(nullptr);
    runtime.reset();
  }

  template <class T>
  std::optional<T> ReadShipped(const char* address) {
    const platform::CatalogEntry* entry = runtime->Catalog().Find(address);
    EXPECT_NE(entry, nullptr) << address;
    if (entry == nullptr) return std::nullopt;
    const std::optional<std::string> text = platform::Storage::ReadAll(runtime->Catalog().PathOf(*entry));
    EXPECT_TRUE(text.has_value()) << address;
    std::string error;
    std::optional<T> table = text ? ParseTable<T>(*text, &error) : std::nullopt;
    EXPECT_TRUE(table.has_value()) << address << ": " << error;
    return table;
  }

  // What the game root would hold once its preloaded tables are in.
  void LoadPreloadedTables(FakeOfflineClient& to) {
    if (auto shared = ReadShipped<PomeloSharedData>(PomeloGame::kSharedData)) to.shared = *shared;
    if (auto shop = ReadShipped<PersistentShopData>(PomeloGame::kShopTable)) to.shop = std::move(shop);
    if (auto missions = ReadShipped<PersistentMissionData>(PomeloGame::kMissionTable)) {
      to.missionDaily = missions->DailysToDic();
      to.missionWeek = missions->WeeksToDic();
      to.missionEventDaily = missions->EventDailysToDic();
      to.missionAchievement = missions->AchievementsToDic();
      to.missionRewards = missions->RewardsToDic();
    }
  }

  int Run(platform::Routine routine, int maxFrames = 50) { return RunOffline(*runtime, *host, std::move(routine), maxFrames); }

  PomeloREQError HasAccount() {
    PomeloREQError result = PomeloREQError::Unknown;
    EXPECT_GE(Run(server->HasAccount([&](PomeloREQError e) { result = e; })), 1);
    return result;
  }

  // Every line logged so far, for failure messages.
  std::string LogText() const {
    std::string text;
    for (const std::string& line : log.Lines()) text += "\n" + line;
    return text;
  }

  LogRecorder log;
  ContentFolder folder{"offline-shipped"};
  std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>();
  std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
  std::unique_ptr<platform::Runtime> runtime;
  OfflineHost* host = nullptr;
  std::shared_ptr<FakeOfflineClient> client;
  std::unique_ptr<CPomeloProtocolWithDummy> server;
};

TEST_F(ShippedContent, ATouchedTownWitchPaysTheRowOfTheShippedTable) {
  Launch();
  PomeloREQError created = PomeloREQError::Unknown;
  ASSERT_GE(Run(server->CreateUser("Mina", [&](PomeloREQError e) { created = e; })), 1);
  ASSERT_EQ(created, PomeloREQError::NONE) << LogText();
  server->DB().userInfo.RemainWitchCount = 1;
  const std::uint32_t gold = server->DB().userInfo.Point(PointKind::GOLD);
  PomeloREQError touched = PomeloREQError::Unknown;
  ASSERT_GE(Run(server->TouchTownWitch(2, [&](PomeloREQError e) { touched = e; })), 1);
  EXPECT_EQ(touched, PomeloREQError::NONE) << LogText();
  EXPECT_EQ(server->DB().userInfo.Point(PointKind::GOLD), gold + 200) << "the second row pays 200 gold";
  EXPECT_EQ(server->DB().userInfo.RemainWitchCount, 0);
  EXPECT_EQ(log.ErrorCount(), 0) << LogText();
}

}  // namespace

TEST_F(ShippedContent, ANewPlayerIsCreatedLogsInAfterARestartAndTakesTheNextDayChange) {
  Launch();
  EXPECT_EQ(HasAccount(), PomeloREQError::USER_DATA_EMPTY);

  PomeloREQError created = PomeloREQError::Unknown;
  ASSERT_GE(Run(server->CreateUser("Mina", [&](PomeloREQError e) { created = e; })), 1);
  ASSERT_EQ(created, PomeloREQError::NONE) << LogText();
  // The shipped rotation's first row (the random source answers its low end).
  EXPECT_EQ(server->DB().userFavorMission.m_kind, NPCKind::TAVRIN);
  EXPECT_EQ(server->DB().userFavorMission.m_stageUID, 7001u);
  const std::string nickname = client->user.Nickname;
  const std::uint32_t gold = client->points[PointKind::GOLD];
  const std::uint32_t hearts = client->points[PointKind::HEART];
  EXPECT_EQ(nickname, "Mina");
  EXPECT_EQ(gold, 3000u);
  EXPECT_EQ(hearts, 5u);  // the shipped MAX_HEART
  EXPECT_EQ(client->daily.size(), 3u);  // the shipped daily missions

  Launch();
  EXPECT_EQ(HasAccount(), PomeloREQError::NONE);
  bool loggedIn = false;
  ASSERT_GE(Run(server->Login([&](bool ok) { loggedIn = ok; })), 1);
  ASSERT_TRUE(loggedIn);
  EXPECT_EQ(client->user.Nickname, nickname);
  EXPECT_EQ(client->points[PointKind::GOLD], gold);
  EXPECT_EQ(client->points[PointKind::HEART], hearts);

  // Thursday: the day change also resets the weekly missions.
  clock->now = At(2024, 5, 2, 0, 5, 0);
  PomeloREQError changed = PomeloREQError::Unknown;
  ASSERT_GE(Run(server->CheckChangeDate([&](PomeloREQError e) { changed = e; })), 1);
  EXPECT_EQ(changed, PomeloREQError::NONE) << LogText();
  EXPECT_EQ(client->user.ChangeDateStamp, ToUtcStamp(At(2024, 5, 3)));
  EXPECT_TRUE(client->user.AttendanceBasic.m_checkable);
  EXPECT_EQ(client->points[PointKind::FAVOR_MISSION], client->shared.MAX_POINT_FM);
  EXPECT_EQ(client->resetWeek, 1);

  // Every shipped table the server loaded was found and read.
  EXPECT_EQ(log.ErrorCount(), 0) << LogText();
}

TEST_F(ShippedContent, ADayChangeThatPicksAFreshMissionDrawsFromTheShippedRotation) {
  Launch();
  PomeloREQError created = PomeloREQError::Unknown;
  ASSERT_GE(Run(server->CreateUser("Mina", [&](PomeloREQError e) { created = e; })), 1);
  ASSERT_EQ(created, PomeloREQError::NONE) << LogText();

  // A Thursday that does not follow the last day change picks again.
  clock->now = At(2024, 5, 9, 8, 0, 0);
  random->queue = {1};
  PomeloREQError changed = PomeloREQError::Unknown;
  ASSERT_GE(Run(server->CheckChangeDate([&](PomeloREQError e) { changed = e; })), 1);
  ASSERT_EQ(changed, PomeloREQError::NONE) << LogText();
  EXPECT_EQ(server->DB().userFavorMission.m_kind, NPCKind::WELNA);
  EXPECT_EQ(server->DB().userFavorMission.m_stageUID, 7002u);
  ASSERT_TRUE(client->favorMission);
  EXPECT_EQ(client->favorMission->m_kind, NPCKind::WELNA);
  EXPECT_EQ(log.ErrorCount(), 0) << LogText();
}

namespace {

// Every season of the shipped calendar and the first pass of each clothes
// group are sold by the shipped shop and have rewards to pay; the season
// running in 2027 is bought through its own goods.
TEST_F(ShippedContent, EveryPassOfTheShippedCalendarIsSoldAndTheRunningSeasonIsBought) {
  Launch();
  const std::optional<PersistentSeasonPassTable> passes =
      ReadShipped<PersistentSeasonPassTable>(offline_tables::kSeasonPassTable);
  ASSERT_TRUE(passes.has_value());
  ASSERT_TRUE(client->shop.has_value());
  const PersistentShopData& shop = *client->shop;
  for (const CPersistenSeasonPassData& season : passes->m_seasonPassTable) {
    const PersistentSeasonPassShopGoods* goods = shop.GetGoodsBySeasonPassUID(season.m_uid);
    ASSERT_NE(goods, nullptr) << "season " << season.m_uid << " is not sold";
    EXPECT_EQ(goods->GoodsKind, PomeloGoodsKind::SeasonPass) << season.m_uid;
    EXPECT_FALSE(passes->GetSeasonPassRewardDatas(season.m_uid).empty()) << season.m_uid;
  }
  for (const CPersistenClothesPassSchedule& window : passes->m_clothesPassScheduleTable) {
    const std::vector<CPersistenClothesPassData> group = passes->GetClothesPassDatas(window.m_groupID);
    ASSERT_FALSE(group.empty()) << "group " << window.m_groupID;
    const PersistentSeasonPassShopGoods* goods = shop.GetGoodsBySeasonPassUID(group.front().m_uid);
    ASSERT_NE(goods, nullptr) << "clothes pass " << group.front().m_uid << " is not sold";
    EXPECT_EQ(goods->GoodsKind, PomeloGoodsKind::ClothesPass);
    EXPECT_FALSE(passes->GetClothesPassRewardDatas(group.front().m_uid).empty());
  }

  clock->now = At(2027, 3, 10, 12);
  PomeloREQError created = PomeloREQError::Unknown;
  ASSERT_GE(Run(server->CreateUser("Mina", [&](PomeloREQError e) { created = e; })), 1);
  ASSERT_EQ(created, PomeloREQError::NONE) << LogText();
  bool changed = false;
  ASSERT_GE(Run(server->_procChangedDate([&](bool ok) { changed = ok; })), 1);
  ASSERT_TRUE(changed) << LogText();
  const std::uint32_t running = server->DB().userSeasonPassInfo.m_uid;
  ASSERT_GT(running, 1u) << "a later season than the first runs in 2027";
  const PersistentSeasonPassShopGoods* goods = shop.GetGoodsBySeasonPassUID(running);
  ASSERT_NE(goods, nullptr);
  PomeloREQError bought = PomeloREQError::Unknown;
  ASSERT_GE(Run(server->PurchaseSeasonPass(goods->UID, {}, [&](std::string, PomeloREQError e) { bought = e; })), 1);
  EXPECT_EQ(bought, PomeloREQError::NONE) << LogText();
  EXPECT_TRUE(server->DB().userSeasonPassInfo.m_isPaidPass);
  EXPECT_EQ(log.ErrorCount(), 0) << LogText();
}

}  // namespace
