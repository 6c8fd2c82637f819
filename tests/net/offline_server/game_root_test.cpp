// The offline server played into the game itself: the game root on the
// shipped content, reached through the game's own client
// (`COfflineGameClient`), over a data folder that outlives each launch.
#include <algorithm>
#include <cstdlib>
#include <vector>
#include <memory>

#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_framework.h"
#include "framework/app/core/opal_registry.h"
#include "framework/foundation/localization/localization_system.h"
#include "game/shell/heart_mgr.h"
#include "game/shell/magic_sphere_manager.h"
#include "game/shell/passive_item_manager.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/user_activity_trigger.h"
#include "net/offline_server/offline_game_client.h"
#include "tests/net/offline_server/offline_fixture.h"

namespace {

std::string ShippedContentDir() {
  if (const char* dir = std::getenv("POMELO_CONTENT_DIR")) return dir;
  return std::string(POMELO_SOURCE_DIR) + "/content";
}

class OfflineGameRoot : public ::testing::Test {
 protected:
  OfflineGameRoot() {
    platform::Storage::SetDataDir(folder.Root() / "data");
    // 2024-05-01 is a Wednesday.
    clock->now = At(2024, 5, 1, 10, 0, 0);
  }
  ~OfflineGameRoot() override {
    Stop();
    platform::Storage::ClearDataDirOverride();
  }

  // One launch of the game: a new runtime on the shipped content, the game
  // root set up and configured (its tables loaded), and the offline server
  // over the game's client configured on the same data folder.
  void Launch() {
    Stop();
    runtime = std::make_unique<platform::Runtime>(platform::RuntimeOptions{.contentDir = ShippedContentDir()});
    RegisterFrameworkTypes();
    RegisterShellTypes();
    OpalApp::__runtimeInitialize();
    OpalAppHelper::__runtimeInitialize();
    platform::World& world = runtime->GetWorld();
    platform::GameObject& framework = world.CreateInactiveObject("Framework");
    world.AddComponent<OpalFramework>(framework);
    game = &world.AddComponent<PomeloGame>(framework);
    world.AddComponent<HeartMgr>(framework);
    world.AddComponent<MagicSphereManager>(framework);
    world.AddComponent<PassiveItemManager>(framework);
    framework.SetActive(true);
    runtime->Step(2);
    const IOpalAsyncPtr pass = OpalFrameworkCore::FW()->ApplyConfigurationAsync();
    for (int i = 0; i < 120 && !pass->IsDone(); ++i) runtime->Step(1);
    ASSERT_TRUE(pass->IsDone());
    runtime->Step(5);  // the table loads land
    ASSERT_NE(PomeloGame::SharedData(), nullptr);
    ASSERT_TRUE(PomeloGame::ItemTBL().has_value());
    host = &world.AddComponent<OfflineHost>(world.CreateObject("host"));
    server = std::make_unique<CPomeloProtocolWithDummy>(std::make_shared<COfflineGameClient>(), clock, random);
    server->Configuration();
  }

  // Everything of the launch goes, as when the process ends.
  void Stop() {
    server.reset();
    CPomeloProtocolWithDummy::SetDummyDB(nullptr);
    game = nullptr;
    host = nullptr;
    runtime.reset();
    CPomeloUserActivityTrigger::__ResetInstance();
    CPomeloRedDot::__Reset();
    PomeloGame::OnChangedRuby = nullptr;
    LocalizationSystemCore::SavedLanguage = platform::SystemLanguage::Unknown;
  }

  bool Run(platform::Routine routine, int maxFrames = 60) {
    return RunOffline(*runtime, *host, std::move(routine), maxFrames) >= 0;
  }

  std::string LogText() const {
    std::string text;
    for (const std::string& line : log.Lines()) text += "\n" + line;
    return text;
  }

  LogRecorder log;
  ContentFolder folder{"offline-game-root"};
  std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>();
  std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
  std::unique_ptr<platform::Runtime> runtime;
  PomeloGame* game = nullptr;
  OfflineHost* host = nullptr;
  std::unique_ptr<CPomeloProtocolWithDummy> server;
};

}  // namespace

TEST_F(OfflineGameRoot, AnAccountMadeInOneLaunchLogsInAfterARestartAndTheGameRootHoldsIt) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  PomeloREQError has = PomeloREQError::Unknown;
  ASSERT_TRUE(Run(server->HasAccount([&](PomeloREQError e) { has = e; })));
  EXPECT_EQ(has, PomeloREQError::USER_DATA_EMPTY);
  PomeloREQError created = PomeloREQError::Unknown;
  ASSERT_TRUE(Run(server->CreateUser("Mina", [&](PomeloREQError e) { created = e; })));
  ASSERT_EQ(created, PomeloREQError::NONE) << LogText();
  EXPECT_EQ(PomeloGame::MyUserInfo().Nickname, "Mina");
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::GOLD), 3000u);

  // A new process: nothing of the first launch is left but the data folder.
  ASSERT_NO_FATAL_FAILURE(Launch());
  EXPECT_EQ(PomeloGame::MyUserInfo().Nickname, "");
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::GOLD), 0u);
  ASSERT_TRUE(Run(server->HasAccount([&](PomeloREQError e) { has = e; })));
  EXPECT_EQ(has, PomeloREQError::NONE);
  bool loggedIn = false;
  ASSERT_TRUE(Run(server->Login([&](bool ok) { loggedIn = ok; })));
  ASSERT_TRUE(loggedIn) << LogText();

  const CMyUserInfo& me = PomeloGame::MyUserInfo();
  EXPECT_EQ(me.Nickname, "Mina");
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::GOLD), 3000u);
  // Hearts are full on a new account: the shipped maximum of 5. The game's
  // timed managers run on the offline server's clock.
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::HEART), 5u);
  EXPECT_TRUE(HeartMgr::FW()->IsInitialized());
  EXPECT_EQ(HeartMgr::FW()->chargeTimeForUI(), "MAX");
  EXPECT_TRUE(MagicSphereManager::FW()->IsInitialized());
  EXPECT_TRUE(PassiveItemManager::FW()->IsInitialized());
  EXPECT_EQ(me.MatchStage, 0);
  // The account's items reach the game root as the database holds them,
  // the shipped assistants among them.
  std::vector<std::uint32_t> held;
  for (const auto& [uid, item] : me.Items) held.push_back(uid);
  std::vector<std::uint32_t> stored = server->DB().userInfo.Items;
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(held, stored);
  for (const std::uint32_t assistant : {201u, 202u, 203u}) {
    EXPECT_TRUE(me.Items.contains(assistant)) << assistant;
    EXPECT_TRUE(PomeloGame::ItemTBL()->contains(assistant)) << assistant;
  }
  EXPECT_FALSE(log.Contains("could not be read"));
  EXPECT_FALSE(log.Contains("the database is of version"));
  // The framework object here carries no screens, so only the offline
  // server's and the records' own lines are judged.
  EXPECT_EQ(log.Count("CPomeloProtocolWithDummy"), 0) << LogText();
  EXPECT_EQ(log.Count("Reject"), 0) << LogText();
}
