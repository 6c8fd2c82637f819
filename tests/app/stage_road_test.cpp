// The stage road end to end, headless, over the shipped content and a fresh
// data folder: an account is made through the title, then the first three
// regular stages are started on the offline server, loaded through the
// match loader, played by taking the hint search's move each turn, reported
// and left for the town; after a restart the progress is in the database
// and on the client.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "app/startup_component.h"
#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "framework/app/ui/opal_screen_system.h"
#include "game/boot/boot_scene_loaders.h"
#include "game/boot/create_user_logic.h"
#include "game/boot/title_logic.h"
#include "game/boot/town_logic.h"
#include "game/shell/magic_sphere_manager.h"
#include "game/shell/match_loader/match_scene_loader.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "game/shell/table_reader.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/runtime/runtime.h"
#include "platform/services/attribution.h"
#include "platform/services/game_service.h"
#include "platform/services/game_service_launch.h"
#include "platform/storage/storage.h"
#include "tests/match/modes/modes_kit.h"
#include "tests/support/log_recorder.h"

namespace {

template <class TTable>
TTable ReadShipped(const std::string& file) {
  std::ifstream in(std::string(POMELO_SOURCE_DIR) + "/content/tables/remote/" + file);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  std::optional<TTable> table = ParseTable<TTable>(text.str(), &error);
  EXPECT_TRUE(table) << file << ": " << error;
  return table.value_or(TTable{});
}

class StageRoad : public ::testing::Test {
 protected:
  StageRoad() {
    m_dir = std::filesystem::temp_directory_path() / ("pomelo_stage_road_" + std::to_string(::getpid()));
    std::filesystem::remove_all(m_dir);
    platform::Storage::SetDataDir(m_dir);
    platform::Attribution::Reset();
    platform::GameServiceManager::Reset();
    platform::GameServiceLaunch::Reset();
  }
  ~StageRoad() override {
    Stop();
    platform::GameServiceLaunch::Reset();
    platform::Storage::ClearDataDirOverride();
    std::filesystem::remove_all(m_dir);
  }

  void Start() {
    Stop();
    runtime.emplace(platform::RuntimeOptions{.contentDir = std::string(POMELO_SOURCE_DIR) + "/content", .seed = 11});
    RegisterGameTypes();
    RegisterGameServices();
    RegisterFrameworkStartupHooks();
    ASSERT_TRUE(runtime->Boot());
  }
  void Stop() {
    runtime.reset();
    CPomeloProtocolWithDummy::SetDummyDB(nullptr);
    MatchGame::__Reset();
    CMatchSceneLoader::__Reset();
    pomelo_stage::ResetStageStatics();
  }

  template <class T>
  T* Find() {
    T* found = nullptr;
    runtime->GetWorld().ForEachRoot([&](platform::GameObject& root) {
      for (T* c : root.GetComponentsInChildren<T>(false)) found = c;
    });
    return found;
  }
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames && !done(); ++i) runtime->Step();
    return done();
  }
  bool Loaded(const char* name) {
    const platform::SceneInfo* scene = runtime->Scenes().FindByName(name);
    return scene != nullptr && scene->isLoaded && !OpalSceneSYS::IsLoading();
  }
  bool TownFinished() {
    TownLogic* town = Find<TownLogic>();
    return town != nullptr && town->Finished() && !OpalSceneSYS::IsLoading();
  }
  void ToTown(const char* nickname) {
    ASSERT_TRUE(StepUntil([&] {
      TitleLogic* title = Find<TitleLogic>();
      return Loaded("Title") && title != nullptr && title->m_touchBtn->IsInteractable();
    }));
    Find<TitleLogic>()->m_touchBtn->OnClick().Invoke();
    if (nickname != nullptr) {
      ASSERT_TRUE(StepUntil([&] { return Loaded("CreateUser") && Find<CreateUserLogic>() != nullptr; }));
      CreateUserLogic* create = Find<CreateUserLogic>();
      create->m_input->SetText(nickname);
      create->m_createBtn->OnClick().Invoke();
    }
    ASSERT_TRUE(StepUntil([&] { return TownFinished(); }));
  }

  // Runs a protocol routine on the application agent to its end.
  bool Call(platform::Routine routine) {
    const platform::RoutineHandle handle = CPomeloRPCHelper::CallFor(std::move(routine));
    return StepUntil([&] { return handle.IsDone(); }, 600);
  }

  // The regular stage of row `index`: the shipped stage scene with the
  // turns and goals of that row (only the first stage has a scene of its
  // own yet).
  CMatchStageDataPtr StageOf(int index) {
    static const MatchStageTable stages = ReadShipped<MatchStageTable>("stage_table.json");
    static const MatchRegularDataTable regular = ReadShipped<MatchRegularDataTable>("regular_data_table.json");
    CPersistentMatchStageData row = stages.m_stageData.at(static_cast<std::size_t>(index));
    row.m_sceneName = "Stage_0001";
    return std::make_shared<CMatchRegularStageData>(row, regular.m_data.at(static_cast<std::size_t>(row.m_modeDataIndex)));
  }

  // From the town: start, load, play to the decision; true when cleared.
  bool PlayStage(int index, std::string* why) {
    bool started = false;
    if (!Call(PomeloRPC::REQ()->StartMatch({}, index, false, [&](bool ok, std::uint32_t) { started = ok; })) ||
        !started) {
      *why = "the start was refused";
      return false;
    }
    MatchGame::SetViewType(MatchViewType::BASIC);
    CMatchSceneLoader::__LoadForDefault(StageOf(index), MatchAssistant::POMELO, false);
    modes_kit::CRecordingViews* views = nullptr;
    // The views go on the stage's logic object before its mode starts.
    const bool playing = StepUntil([&] {
      if (views == nullptr && PomeloLogic::Inst() != nullptr) {
        views = &runtime->GetWorld().AddComponent<modes_kit::CRecordingViews>(PomeloLogic::Inst()->GetGameObject());
      }
      return views != nullptr && !OpalSceneSYS::IsLoading() && __LOGIC_::IsPlaying() && __MODE_::IsStarted();
    });
    if (!playing) {
      *why = "the stage never played";
      return false;
    }
    const auto decided = [&] { return views->successes + views->fails > 0; };
    for (int action = 0; action < 600 && !decided(); ++action) {
      const CHintInfoPtr hint = __MODE_::IsPendingResultDecision() || __LOGIC_::LockUserInput.IsON()
                                    ? nullptr
                                    : PomeloDB::Ext()->GetHint();
      MatchBlock* first = nullptr;
      MatchBlock* second = nullptr;
      if (hint) {
        CGrid* a = PomeloLogic::Inst()->Board()->Item(hint->m_point);
        CGrid* b = PomeloLogic::Inst()->Board()->Item(MatchPointHelper::Navigate(hint->m_point, hint->m_direction));
        first = a != nullptr ? a->Block<MatchBlock>() : nullptr;
        second = b != nullptr ? b->Block<MatchBlock>() : nullptr;
      }
      if (first == nullptr || second == nullptr) {
        runtime->Step(10);
        continue;
      }
      dynamic_cast<MatchModeBase*>(__LOGIC_::Mode())->SwapTo(first, second);
      auto settled = std::make_shared<bool>(false);
      __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv4, [settled] { *settled = true; });
      if (!StepUntil([&] { return *settled; })) {
        *why = "the board did not settle";
        return false;
      }
    }
    if (!StepUntil(decided, 4000)) {
      *why = "no decision";
      return false;
    }
    return views->successes > 0;
  }

  // What the stage's result screen sends, then the way back to the town.
  bool Report(int index, bool cleared) {
    static const PersistentBasicMatchTable basic = ReadShipped<PersistentBasicMatchTable>("basic_match_table.json");
    const timed::TimePoint sphereStamp = MagicSphereManager::FW() ? MagicSphereManager::FW()->Stamp() : timed::MinDate();
    const std::string stamp = CPomeloHelper::ToUTCStr(std::chrono::floor<std::chrono::seconds>(sphereStamp));
    const std::uint32_t spheres = PomeloGame::MyPoints().Get(PointKind::MAGIC_SPHERE);
    bool answered = false;
    if (cleared) {
      const int difficulty = static_cast<int>(basic.m_table.at(static_cast<std::size_t>(index)).m_difficulty);
      const CMatchPlayData play = CRunningMatchPlay::Record ? *CRunningMatchPlay::Record : CMatchPlayData{};
      EXPECT_TRUE(Call(PomeloRPC::REQ()->ClearMatchRegular(index, difficulty, stamp, spheres, play,
                                                           [&](PomeloREQError e, int, int) {
                                                             answered = e == PomeloREQError::NONE;
                                                           })));
    } else {
      EXPECT_TRUE(Call(PomeloRPC::REQ()->FailMatch(false, stamp, spheres, 0, [&](bool ok) { answered = ok; })));
    }
    CTownSceneLoader::__Load();
    EXPECT_TRUE(StepUntil([&] { return TownFinished(); }));
    return answered;
  }

  LogRecorder log;
  std::filesystem::path m_dir;
  std::optional<platform::Runtime> runtime;
};

}  // namespace

TEST_F(StageRoad, ThreeStagesClearedFromAFreshFolderAreFoundAfterARestart) {
  Start();
  ASSERT_NO_FATAL_FAILURE(ToTown("Mina"));
  ASSERT_EQ(PomeloGame::MyUserInfo().MatchStage, 0);
  const std::uint32_t goldBefore = PomeloGame::MyPoints().Get(PointKind::GOLD);

  int clears = 0;
  int fails = 0;
  for (int index = 0; index < 3; ++index) {
    bool cleared = false;
    for (int attempt = 0; attempt < 4 && !cleared; ++attempt) {
      std::string why;
      cleared = PlayStage(index, &why);
      ASSERT_TRUE(why.empty()) << "stage " << index << ": " << why;
      ASSERT_TRUE(Report(index, cleared)) << "stage " << index;
      fails += cleared ? 0 : 1;
    }
    ASSERT_TRUE(cleared) << "stage " << index << " was never cleared";
    ++clears;
  }
  ASSERT_EQ(clears, 3);
  // Three stages of three: the last one stays the stage reached.
  EXPECT_EQ(PomeloGame::MyUserInfo().MatchStage, 2);
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::STORY), 3u);
  const std::uint32_t gold = PomeloGame::MyPoints().Get(PointKind::GOLD);
  EXPECT_GT(gold, goldBefore + 3u * 10u);
  // A cleared stage costs no heart; a failed one keeps the heart it took.
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::HEART), 5u - static_cast<std::uint32_t>(fails)) << fails << " fails";

  Start();
  ASSERT_NO_FATAL_FAILURE(ToTown(nullptr));
  EXPECT_EQ(PomeloGame::MyUserInfo().MatchStage, 2);
  EXPECT_EQ(PomeloGame::MyUserInfo().Nickname, "Mina");
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::GOLD), gold);
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::STORY), 3u);

  std::ifstream in(m_dir / "DummyDB");
  const nlohmann::json db = nlohmann::json::parse(in);
  EXPECT_EQ(db["userInfo"]["MatchStage"], 2);
  EXPECT_EQ(db["userInfo"]["RecvRewardMatchStage"], 2);
  EXPECT_EQ(db["userInfo"]["Points"][0], gold);
  EXPECT_EQ(db["userInfo"]["Points"][2], 3);
  EXPECT_EQ(OpalScreenSystemCore::FW()->InputLockCount(), 0);
}
