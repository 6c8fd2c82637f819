#pragma once
// The stage road over the shipped content, headless: boot to the town
// (making the account on a fresh data folder), then per stage the start on
// the offline server, the match loader, play by the hint search's move each
// turn, the report and the way back to the town. Shared by the end-to-end
// test and the benchmark; knows nothing of the test framework: a failure
// is a text.
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "app/startup_component.h"
#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "game/boot/boot_scene_loaders.h"
#include "game/boot/create_user_logic.h"
#include "game/boot/title_logic.h"
#include "game/boot/town_logic.h"
#include "game/shell/magic_sphere_manager.h"
#include "game/shell/match_loader/match_scene_loader.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "game/shell/table_reader.h"
#include "game/shell/town_game.h"
#include "match/screens/views/match_regular_views.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/runtime/runtime.h"
#include "story/cutscene/cut_scene_mgr.h"
#include "tests/match/logic/pomelo_stage_kit.h"
#include "ui/common/account_panels.h"

namespace stage_road {

template <class TTable>
TTable ReadShipped(const std::string& file) {
  std::ifstream in(std::string(POMELO_SOURCE_DIR) + "/content/tables/remote/" + file);
  std::stringstream text;
  text << in.rdbuf();
  return ParseTable<TTable>(text.str(), nullptr).value_or(TTable{});
}

class CStageRoad {
 public:
  // A new launch of the game on the data folder set before.
  bool Start() {
    Stop();
    runtime.emplace(platform::RuntimeOptions{.contentDir = std::string(POMELO_SOURCE_DIR) + "/content", .seed = 11});
    RegisterGameTypes();
    RegisterGameServices();
    RegisterFrameworkStartupHooks();
    return runtime->Boot();
  }
  // Everything of the launch goes, as when the process ends.
  void Stop() {
    runtime.reset();
    CPomeloProtocolWithDummy::SetDummyDB(nullptr);
    TownGame::__Reset();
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
  // A new account's opening and the town's first tutorial step are cut
  // scenes; the road skips each as soon as it plays.
  static void SkipCutScene() {
    if (!OpalSceneSYS::IsLoading() && CutSceneMgr::IsExist() && CutSceneMgr::Inst()->Director() != nullptr &&
        CutSceneMgr::Inst()->Director()->IsPlaying()) {
      CutSceneMgr::Inst()->Skip();
    }
  }
  bool TownFinished() {
    SkipCutScene();
    TownLogic* town = Find<TownLogic>();
    return town != nullptr && town->Finished() && !OpalSceneSYS::IsLoading();
  }
  // Through the title into the town; a new account is made with
  // `nickname` when one is given.
  std::string ToTown(const char* nickname) {
    if (!StepUntil([&] {
          TitleLogic* title = Find<TitleLogic>();
          return Loaded("Title") && title != nullptr && title->m_touchBtn->IsInteractable();
        })) {
      return "the title never took a touch";
    }
    Find<TitleLogic>()->m_touchBtn->OnClick().Invoke();
    // No provider is remembered locally: the sign-in panel asks, and the
    // player goes on as a guest.
    if (!StepUntil([&] {
          PomeloAuth_UICtrl* panel = Find<PomeloAuth_UICtrl>();
          return (panel != nullptr && panel->GetGameObject().ActiveInHierarchy()) || TownFinished() ||
                 Loaded("CreateUser");
        })) {
      return "the sign-in panel never showed";
    }
    if (PomeloAuth_UICtrl* panel = Find<PomeloAuth_UICtrl>(); panel != nullptr && panel->GetGameObject().ActiveInHierarchy()) {
      panel->m_guestBtn->GetComponent<platform::Button>()->OnClick().Invoke();
    }
    if (nickname != nullptr) {
      if (!StepUntil([&] { return Loaded("CreateUser") && Find<CreateUserLogic>() != nullptr; })) {
        return "the account creation never showed";
      }
      CreateUserLogic* create = Find<CreateUserLogic>();
      create->m_input->SetText(nickname);
      create->m_createBtn->OnClick().Invoke();
    }
    return StepUntil([&] { return TownFinished(); }) ? std::string() : "the town never finished";
  }

  // Runs a protocol routine on the application agent to its end.
  bool Call(platform::Routine routine) {
    const platform::RoutineHandle handle = CPomeloRPCHelper::CallFor(std::move(routine));
    return StepUntil([&] { return handle.IsDone(); }, 600);
  }

  // The regular stage of row `index`: the shipped stage scene with the
  // turns and goals of that row (only the first stage has a scene of its
  // own yet).
  static CMatchStageDataPtr StageOf(int index) {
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
    return PlayLoadedStage(why);
  }

  // A stage being loaded: wait for it to play, then play it to the
  // decision; true when cleared. The stage's own views hear the mode's
  // decision.
  bool PlayLoadedStage(std::string* why) {
    const bool playing = StepUntil([&] {
      return PomeloLogic::Inst() != nullptr && !OpalSceneSYS::IsLoading() && __LOGIC_::IsPlaying() &&
             __MODE_::IsStarted();
    });
    if (!playing) {
      *why = "the stage never played";
      return false;
    }
    const auto successes = [] {
      const auto* view = MatchRegularView_Basic_Success::Ext();
      return view != nullptr ? view->Successes() : 0;
    };
    const auto fails = [] {
      const auto* view = MatchRegularView_Basic_Fail::Ext();
      return view != nullptr ? view->Fails() : 0;
    };
    const auto decided = [&] { return successes() + fails() > 0; };
    for (int action = 0; action < 600 && !decided(); ++action) {
      ++turns;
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
    return successes() > 0;
  }

  // What the stage's result screen sends, then the match loader's way back
  // to the town.
  // False when the server refused it or the town did not come back.
  bool Report(int index, bool cleared) {
    static const PersistentBasicMatchTable basic = ReadShipped<PersistentBasicMatchTable>("basic_match_table.json");
    const timed::TimePoint sphereStamp =
        MagicSphereManager::__IsExist() ? MagicSphereManager::FW()->Stamp() : timed::MinDate();
    const std::string stamp = CPomeloHelper::ToUTCStr(std::chrono::floor<std::chrono::seconds>(sphereStamp));
    const std::uint32_t spheres = PomeloGame::MyPoints().Get(PointKind::MAGIC_SPHERE);
    bool answered = false;
    if (cleared) {
      const int difficulty = static_cast<int>(basic.m_table.at(static_cast<std::size_t>(index)).m_difficulty);
      const CMatchPlayData play = CRunningMatchPlay::Record ? *CRunningMatchPlay::Record : CMatchPlayData{};
      if (!Call(PomeloRPC::REQ()->ClearMatchRegular(index, difficulty, stamp, spheres, play,
                                                    [&](PomeloREQError e, int, int) {
                                                      answered = e == PomeloREQError::NONE;
                                                    }))) {
        return false;
      }
    } else if (!Call(PomeloRPC::REQ()->FailMatch(false, stamp, spheres, 0, [&](bool ok) { answered = ok; }))) {
      return false;
    }
    CMatchSceneLoader::__BackToTown();
    return StepUntil([&] { return TownFinished(); }) && answered;
  }

  std::optional<platform::Runtime> runtime;
  int turns = 0;  // moves made, all stages
};

}  // namespace stage_road
