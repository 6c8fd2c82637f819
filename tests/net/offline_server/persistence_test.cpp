// The database survives a kill at any moment of the stage operations: a
// child process starts, clears and fails stages without end and is killed
// at a random moment many times; each time the file on disk is a whole
// database, the one before a write or the one after it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "tests/net/offline_server/offline_fixture.h"

namespace {

class Persistence : public OfflineServerTest {};

}  // namespace

TEST_F(Persistence, AKillDuringTheStageOperationsLeavesAWholeDatabase) {
  BootAndConfigure();
  CreateAccount();
  const Json created = FileJson();
  std::mt19937 pick(5);
  std::uniform_int_distribution<int> waitMicros(1000, 300000);
  int stagesSeen = 0;
  for (int round = 0; round < 25; ++round) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      // The child: stage after stage, each operation saving the database;
      // it leaves only by the kill (or with _exit, never through the runner).
      CMatchPlayData play;
      play.RemainLimit = 3;
      for (int n = 0; n < 100000; ++n) {
        DB().userInfo.Point(PointKind::HEART) = 5;
        Run(server->StartMatch({}, 0, false, {}));
        if (n % 3 == 2) {
          Run(server->FailMatch(false, "5/1/2024 10:00:00 AM", 5, 0, {}));
        } else {
          Run(server->ClearMatchRegular(DB().userInfo.MatchStage, 0, "5/1/2024 10:00:00 AM", 5, play, {}));
        }
      }
      ::_exit(0);
    }
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(waitMicros(pick)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    Json file;
    ASSERT_NO_THROW(file = FileJson()) << "round " << round << ": the file is cut";
    EXPECT_EQ(file["ver_user"], 66) << round;
    EXPECT_EQ(file["userInfo"]["Nickname"], "Mina") << round;
    EXPECT_EQ(file["userInfo"]["Items"], created["userInfo"]["Items"]) << round;
    EXPECT_EQ(file["favorMissionRankings"], created["favorMissionRankings"]) << round;
    stagesSeen = std::max(stagesSeen, file["userInfo"]["MatchStage"].get<int>());
    // A new launch reads it without calling it broken.
    log.Clear();
    Relaunch();
    EXPECT_FALSE(log.Contains("could not be read")) << round;
    EXPECT_EQ(DB().userInfo.Nickname, "Mina") << round;
  }
  // The children got far enough to change the stage reached.
  EXPECT_GT(stagesSeen, 0);
}

// The same for the purchase, pass, craft, mail and witch families: a child
// buys, takes and crafts without end; each kill leaves a whole database
// whose balances add up (what was paid went somewhere), and it reopens.
TEST_F(Persistence, AKillDuringThePurchaseOperationsLeavesAWholeDatabase) {
  tables["season"] = Json{{"m_seasonPassRewardTable",
                           Json::array({Json{{"m_uid", 7}, {"m_score", 1000000}, {"m_basicPoint", {{"Kind", 0}, {"Count", 1}}}}})}};
  BootAndConfigure();
  CreateAccount();
  client->shop.emplace();
  client->shop->GoldShopGoodsTbl = {PersistentGoldShopGoods{.UID = 10, .Price = 1, .RewardGold = 100}};
  client->shop->RubyShopGoodsTbl = {PersistentRubyShopGoods{.UID = 20, .Price = 10, .RewardRuby = 1}};
  client->shop->BoosterShopGoodsTbl = {
      PersistentBoosterShopGoods{.UID = 30, .Kind = PointKind::BOOSTER_SWAP, .Price = 100, .RewardCount = 1}};
  client->craftSlots.emplace();
  (*client->craftSlots)[5] = PersistentCraftSlot{5, CraftType::Point, 0, 50, {}};
  client->craftRewards.emplace();
  (*client->craftRewards)[50] = PersistentCraftSlotReward{50, {}, {}, {{PointKind::CLAY_1, 1}}};
  DB().userSeasonPassInfo.m_uid = 7;
  DB().userSeasonPassInfo.m_endStamp = clock->now + std::chrono::days(30);
  DB().userInfo.RubyPoint = 100000;
  DB().userInfo.FreeRubyPoint = 0;
  DB().userInfo.Point(PointKind::GOLD) = 0;
  client->shared.PurchaseScorePriceSeasonPass = 0;
  server->DummyDB()->Save();
  const std::int64_t swapsAtStart = DB().userInfo.Point(PointKind::BOOSTER_SWAP);
  std::mt19937 pick(9);
  std::uniform_int_distribution<int> waitMicros(1000, 200000);
  int purchasesSeen = 0;
  for (int round = 0; round < 25; ++round) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      for (int n = 0; n < 100000; ++n) {
        Run(server->PurchaseGold(10, {}));  // 1 ruby: 100 gold
        Run(server->PurchaseBooster(30, {}));  // 100 gold: 1 swap
        Run(server->PurchaseRuby(20, {}, {}));  // 1 ruby
        Run(server->PurchaseSeasonPassScore({}));
        Run(server->StartCraft(5, {}));
        Run(server->CraftReward(5, {}));
        Run(server->GetWitchWorldInfo({}));
      }
      ::_exit(0);
    }
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(waitMicros(pick)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    Json file;
    ASSERT_NO_THROW(file = FileJson()) << "round " << round << ": the file is cut";
    EXPECT_EQ(file["ver_user"], 66) << round;
    EXPECT_EQ(file["userInfo"]["Nickname"], "Mina") << round;
    // Each gold purchase turns a ruby into 100 gold, each booster 100 gold
    // into a swap: gold plus 100 per swap bought is 100 per ruby spent.
    const Json& user = file["userInfo"];
    const std::int64_t rubiesSpent = 100000 - user["RubyPoint"].get<std::int64_t>();
    const std::int64_t rubyBought = user["AccCashback"].get<std::int64_t>() / 10;
    const std::int64_t goldBought = rubiesSpent + rubyBought;
    const std::int64_t swapsBought = user["Points"][5].get<std::int64_t>() - swapsAtStart;
    EXPECT_EQ(user["Points"][0].get<std::int64_t>() + 100 * swapsBought, 100 * goldBought) << round;
    purchasesSeen = std::max<int>(purchasesSeen, static_cast<int>(goldBought));
    log.Clear();
    Relaunch();
    EXPECT_FALSE(log.Contains("could not be read")) << round;
  }
  EXPECT_GT(purchasesSeen, 0);
}
