#pragma once
// The stage road over the shipped content, headless: boot to the town
// (making the account on a fresh data folder), then per stage the start on
// the offline server, the match loader, play by the hint search's move each
// turn, the report and the way back to the town. Shared by the end-to-end
// test and the benchmark; knows nothing of the test framework: a failure
// is a text.
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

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
#include "match/screens/views/regular_fail_view.h"
#include "match/screens/views/witch_success_view.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/core/random.h"
#include "platform/object/hierarchy_changes.h"
#include "platform/runtime/runtime.h"
#include "platform/services/attribution.h"
#include "platform/services/game_service.h"
#include "platform/services/game_service_launch.h"
#include "platform/storage/save_queue.h"
#include "platform/storage/storage.h"
#include "progression/daily/attendance_calendar.h"
#include "shop/clothes_pass.h"
#include "shop/exchange_event.h"
#include "story/cutscene/cut_scene_mgr.h"
#include "story/tutorial/board_steps.h"
#include "story/tutorial/tutorial_mgr.h"
#include "ui/common/popup_stack.h"
#include "tests/match/logic/pomelo_stage_kit.h"
#include "match/screens/views/match_regular_views.h"
#include "tests/match/modes/modes_kit.h"
#include "tests/support/answer_wait.h"
#include "ui/common/multi_reward.h"
#include "ui/common/account_panels.h"
#include "ui/common/cashback_popup.h"
#include "shop/cash_package_ui.h"

namespace stage_road {

using test_support::kAnswerFrames;

// A fresh data folder for one test, named after `name`, with the platform's
// services as a new install has them; all of it goes when the test ends.
class CFreshFolder {
 public:
  explicit CFreshFolder(const std::string& name)
      : m_dir(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(m_dir);
    platform::Storage::SetDataDir(m_dir);
    platform::Attribution::Reset();
    platform::GameServiceManager::Reset();
    platform::GameServiceLaunch::Reset();
  }
  ~CFreshFolder() {
    platform::GameServiceLaunch::Reset();
    platform::Storage::ClearDataDirOverride();
    std::filesystem::remove_all(m_dir);
  }
  CFreshFolder(const CFreshFolder&) = delete;
  CFreshFolder& operator=(const CFreshFolder&) = delete;
  const std::filesystem::path& Dir() const { return m_dir; }

 private:
  std::filesystem::path m_dir;
};

// The seed each regular stage of the road is played from, by its row: the
// stage's boards follow the seed and the swaps only, and from these the
// hint player wins every stage of the first ten at its first try, on any
// machine and under any load.
// A test that plays a stage from another seed sets it here.
inline std::optional<std::uint64_t> WinningSeedOverride;
inline std::uint64_t WinningSeed(int index) {
  if (WinningSeedOverride) return *WinningSeedOverride;
  static constexpr std::array<std::uint64_t, 10> kSeeds = {13, 14, 15, 13, 13, 13, 13, 13, 15, 14};
  return index >= 0 && index < static_cast<int>(kSeeds.size()) ? kSeeds[static_cast<std::size_t>(index)] : 13;
}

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
    // The seed fixes what the way to a stage draws; each stage starts again
    // from the seed it is played from (`WinningSeed`).
    runtime.emplace(platform::RuntimeOptions{.contentDir = std::string(POMELO_SOURCE_DIR) + "/content", .seed = 13});
    // The clock starts at a fixed instant, and a later launch where the last
    // one stopped: what reads the time (charges, passive items, the spheres)
    // never follows when the test began.
    runtime->Clock().SetUtcNow(m_utcAtStop.value_or(kRoadStart));
    RegisterGameTypes();
    RegisterGameServices();
    RegisterFrameworkStartupHooks();
    return runtime->Boot();
  }
  // Everything of the launch goes, as when the process ends.
  void Stop() {
    if (runtime) m_utcAtStop = runtime->Clock().UtcNow();
    runtime.reset();
    CPomeloProtocolWithDummy::SetDummyDB(nullptr);
    TownGame::__Reset();
    MatchGame::__Reset();
    CMatchSceneLoader::__Reset();
    pomelo_stage::ResetStageStatics();
  }

  // Every T of the active hierarchy, in the hierarchy's order (roots in
  // scene order, then depth first), each root's found before its first is
  // visited and each still active when it is (a press on one may close
  // another). The road looks every frame, and a walk of the whole world
  // costs more than the frames of a result screen themselves: what a walk
  // found is kept, root by root, while the hierarchy keeps its shape
  // (`platform::HierarchyChanges`), and only a change makes it walk again
  // (from the root a press changed it in, as the walk went on before).
  // Whether a component's class is a T is worked out once per class.
  template <class T, class F>
  void ForEach(F&& visit) {
    CKind<T>& kind = Kind<T>();
    if (checkLooks) CheckLook(kind);
    if (kind.at != platform::HierarchyChanges::count) Collect(kind);
    const std::uint64_t shape = kind.at;
    std::size_t begin = 0;
    for (std::size_t root = 0; root < kind.rootEnds.size(); ++root) {
      if (platform::HierarchyChanges::count != shape) {
        // A press changed the hierarchy: the rest is found as it stands now.
        WalkFrom(root, kind, visit);
        return;
      }
      for (std::size_t i = begin; i < kind.rootEnds[root]; ++i) {
        T* c = kind.found[i];
        if (c->GetGameObject().ActiveInHierarchy()) visit(*c);
      }
      begin = kind.rootEnds[root];
    }
  }
  // With `checkLooks`, every look also walks the world and counts the looks
  // whose kept finding differed from the walk's (none, or the road would
  // press what a player cannot see).
  bool checkLooks = false;
  int staleLooks = 0;
  // The walks of the world the looks made (kept findings made again, and
  // the rest of a look after a press).
  std::int64_t walks = 0;
  // The last of them, or none.
  template <class T>
  T* Find() {
    T* found = nullptr;
    ForEach<T>([&](T& c) { found = &c; });
    return found;
  }
  // Where a stage's road spends its time, phase by phase: the wall time,
  // the frames and the time inside them, and the time the road itself
  // spends looking at the screens between frames (what is left of the
  // wall time is the waits for saves on their way to the disk).
  enum class Phase : std::uint8_t { Server, MatchLoader, Play, Result, TownLoader, Count };
  struct CPhaseClock {
    std::array<double, static_cast<std::size_t>(Phase::Count)> wallMs{};
    std::array<double, static_cast<std::size_t>(Phase::Count)> frameMs{};
    std::array<double, static_cast<std::size_t>(Phase::Count)> lookMs{};
    std::array<std::int64_t, static_cast<std::size_t>(Phase::Count)> frames{};
    // Saves handed to the disk's writer in the phase (each a file written
    // and flushed): what a phase waits for on the disk grows with them.
    std::array<std::int64_t, static_cast<std::size_t>(Phase::Count)> saves{};
  };
  CPhaseClock clock;
  void Enter(Phase phase) {
    const auto now = std::chrono::steady_clock::now();
    const platform::SaveQueue::Ticket ticket = platform::SaveQueue::Shared().LastTicket();
    if (m_phase != Phase::Count) {
      clock.wallMs[Index(m_phase)] += Ms(now - m_phaseStart);
      clock.saves[Index(m_phase)] += static_cast<std::int64_t>(ticket - m_phaseTicket);
    }
    m_phase = phase;
    m_phaseStart = now;
    m_phaseTicket = ticket;
  }
  void Leave() { Enter(Phase::Count); }
  // The road's own look at the screen between frames, timed as such.
  class CLook {
   public:
    explicit CLook(CStageRoad& road) : m_road(road), m_start(std::chrono::steady_clock::now()) {}
    ~CLook() { End(); }
    void End() {
      if (m_done || m_road.m_phase == Phase::Count) return;
      m_done = true;
      m_road.clock.lookMs[Index(m_road.m_phase)] += Ms(std::chrono::steady_clock::now() - m_start);
    }

   private:
    CStageRoad& m_road;
    std::chrono::steady_clock::time_point m_start;
    bool m_done = false;
  };
  // One frame (or n), counted in the current phase.
  void Step(int n = 1) {
    const auto start = std::chrono::steady_clock::now();
    runtime->Step(n);
    if (m_phase == Phase::Count) return;
    clock.frameMs[Index(m_phase)] += Ms(std::chrono::steady_clock::now() - start);
    clock.frames[Index(m_phase)] += n;
  }
  // Frames stepped while a save is on its way to the disk do not count
  // toward `maxFrames` (test_support::StepUntilAnswered).
  bool StepUntil(const std::function<bool()>& done, int maxFrames = kAnswerFrames) {
    if (m_phase == Phase::Count) return test_support::StepUntilAnswered(*runtime, done, maxFrames);
    return test_support::StepUntilAnswered([this] { Step(); },
                                           [&] {
                                             const auto start = std::chrono::steady_clock::now();
                                             const bool holds = done();
                                             clock.lookMs[Index(m_phase)] +=
                                                 Ms(std::chrono::steady_clock::now() - start);
                                             return holds;
                                           },
                                           maxFrames);
  }
  // Steps until what an answer brings shows: `done` holds.
  bool WaitForAnswer(const std::function<bool()>& done) { return StepUntil(done, kAnswerFrames); }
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
  // A tutorial step's scene with its timeline held after its line: the
  // player's next tap goes through the step's cut-out.
  bool StepHeld(const char* scene) {
    TimelinePauser* pauser = CutSceneMgr::IsExist() ? CutSceneMgr::Inst()->Pauser() : nullptr;
    return Loaded(scene) && pauser != nullptr && pauser->IsPaused();
  }
  // The town entry shows the promoted packages that are due (after a
  // failed stage, the novice package); the road closes each, as a player
  // not buying would.
  void ClosePackagePopups() {
    ForEach<CCashPackagePopup>([](CCashPackagePopup& popup) {
      if (popup.m_closeBtn && popup.m_closeBtn->IsInteractable()) popup.m_closeBtn->OnClick().Invoke();
    });
  }
  // The town entry after the stage that opens the attendance shows its
  // calendars (the basic one, then the event's); the road closes each as a
  // player would, and counts the basic one.
  int attendanceClosed = 0;
  template <class TCalendar>
  int CloseCalendars() {
    int closed = 0;
    ForEach<TCalendar>([&](TCalendar& calendar) {
      if (!calendar.m_closing && calendar.m_closeBtn && calendar.m_closeBtn->IsInteractable()) {
        calendar.m_closeBtn->OnClick().Invoke();
        ++closed;
      }
    });
    return closed;
  }
  // The calendars, and the cashback panel the same day's entry opens once.
  void CloseAttendance() {
    attendanceClosed += CloseCalendars<TownAttendanceBasic_UICtrl>();
    CloseCalendars<TownAttendanceEvent_UICtrl>();
    ForEach<PomeloCashback_UICtrl>([](PomeloCashback_UICtrl& panel) {
      if (panel.m_closeBtn && panel.m_closeBtn->IsInteractable()) panel.m_closeBtn->OnClick().Invoke();
    });
  }
  // A scene the road leaves to the test instead of skipping its cut
  // scene; the way into the town stops once it is up.
  const char* keptScene = nullptr;
  bool KeptSceneUp() { return keptScene != nullptr && Loaded(keptScene); }
  // The exchange event's announcement, due once a day from stage 9; the
  // road closes it as a player would, and counts it.
  int exchangeClosed = 0;
  void CloseExchangeAnnouncement() {
    ForEach<PomeloExchangeEventPopup_UICtrl>([&](PomeloExchangeEventPopup_UICtrl& popup) {
      if (popup.m_closeBtn && popup.m_closeBtn->IsInteractable()) {
        popup.m_closeBtn->OnClick().Invoke();
        ++exchangeClosed;
      }
    });
  }
  // The season pass's event popup, due once a day from stage 9 when the
  // day changes in the town; closed as a player would. Counts the closes.
  int ClosePassEventPopups() {
    int closed = 0;
    ForEach<PomeloPassEventPopup_UICtrl>([&](PomeloPassEventPopup_UICtrl& popup) {
      if (popup.m_closeBtn && popup.m_closeBtn->IsInteractable() && popup.GetGameObject().ActiveInHierarchy()) {
        popup.m_closeBtn->OnClick().Invoke();
        ++closed;
      }
    });
    return closed;
  }
  // A popup is closed once it is open: the stack refuses a close while a
  // popup comes in or goes, and a player taps the button he sees at rest.
  static bool PopupsAtRest() {
    return !PomeloPopupUIManager::IsExist() || !PomeloPopupUIManager::Inst()->IsTransiting();
  }
  bool TownFinished() {
    if (KeptSceneUp()) return false;
    SkipCutScene();
    if (PopupsAtRest()) {
      ClosePackagePopups();
      CloseAttendance();
      CloseExchangeAnnouncement();
      ClosePassEventPopups();
    }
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
    return StepUntil([&] { return TownFinished() || KeptSceneUp(); }) ? std::string() : "the town never finished";
  }

  // Runs a protocol routine on the application agent to its end (its
  // offline answer waits for its save: `kAnswerFrames`).
  bool Call(platform::Routine routine) {
    const platform::RoutineHandle handle = CPomeloRPCHelper::CallFor(std::move(routine));
    return WaitForAnswer([&] { return handle.IsDone(); });
  }

  // The regular stage of row `index`: its own shipped stage scene with the
  // turns and goals of that row.
  // `turns` above 0 stands for the row's turns (a stage meant to be lost).
  static CMatchStageDataPtr StageOf(int index, int turns = 0) {
    static const MatchStageTable stages = ReadShipped<MatchStageTable>("stage_table.json");
    static const MatchRegularDataTable regular = ReadShipped<MatchRegularDataTable>("regular_data_table.json");
    const CPersistentMatchStageData& row = stages.m_stageData.at(static_cast<std::size_t>(index));
    CPersistentMatchRegularData data = regular.m_data.at(static_cast<std::size_t>(row.m_modeDataIndex));
    if (turns > 0) data.m_turnCount = turns;
    return std::make_shared<CMatchRegularStageData>(row, data);
  }

  // With no heart shown the player waits for one, as the HUD's charge time
  // tells: the clock runs on a heart's charge at a time (the offline server
  // counts the hearts from its charge stamp) until a heart shows. False
  // when none ever does.
  bool WaitForAHeart() {
    const PomeloSharedData* shared = PomeloGame::SharedData();
    const std::chrono::seconds charge(shared != nullptr ? shared->CHARGE_RATE : PomeloSharedData{}.CHARGE_RATE);
    for (int wait = 0; wait < 6 && PomeloGame::MyPoints().Get(PointKind::HEART) == 0; ++wait) {
      runtime->Clock().SetUtcNow(runtime->Clock().UtcNow() + charge);
      StepUntil([] { return PomeloGame::MyPoints().Get(PointKind::HEART) > 0; }, 600);
    }
    return PomeloGame::MyPoints().Get(PointKind::HEART) > 0;
  }

  // From the town: start, load, play to the decision; true when cleared.
  bool PlayStage(int index, std::string* why, int turns = 0) {
    return StartStage(index, why, turns) && PlayLoadedStage(why);
  }
  // From the town: the stage started on the offline server, its loading
  // begun.
  bool StartStage(int index, std::string* why, int turns = 0) {
    // What the ready popup sets before the start: the stage played, with its
    // record rebuilt (the result screen reads its difficulty and reward).
    Enter(Phase::Server);
    platform::Random::Seed(WinningSeed(index));
    PomeloGame::MyUserInfo().CurrentMatchStage = index;
    if (!Call(PomeloGame::FW()->Co_UpdateUserStageData())) {
      *why = "the stage data was not rebuilt";
      return false;
    }
    bool started = false;
    if (!Call(PomeloRPC::REQ()->StartMatch({}, index, false, [&](bool ok, std::uint32_t) { started = ok; }))) {
      *why = "the start was never answered";
      return false;
    }
    if (!started) {
      *why = "the start was refused with " +
             std::to_string(PomeloGame::MyPoints().Get(PointKind::HEART)) + " hearts shown";
      return false;
    }
    MatchGame::SetViewType(MatchViewType::BASIC);
    Enter(Phase::MatchLoader);
    CMatchSceneLoader::__LoadForDefault(StageOf(index, turns), MatchAssistant::POMELO, false);
    return true;
  }

  // The board as it stands: a hash of every cell's block type in the
  // board's window (0 with no board).
  static std::uint64_t BoardHash() {
    const IMatchBoard* board = PomeloLogic::Inst() != nullptr ? PomeloLogic::Inst()->Board() : nullptr;
    if (board == nullptr) return 0;
    std::uint64_t hash = 1469598103934665603ULL;
    const CPoint lo = board->MinTurnON();
    const CPoint hi = board->MaxTurnON();
    for (int row = lo.m_row; row <= hi.m_row; ++row) {
      for (int col = lo.m_col; col <= hi.m_col; ++col) {
        CGrid* cell = board->Item(row, col);
        const MatchBlock* block = cell != nullptr ? cell->Block<MatchBlock>() : nullptr;
        hash = (hash ^ static_cast<std::uint64_t>(block != nullptr ? block->UnitType() + 1 : 0)) * 1099511628211ULL;
      }
    }
    return hash;
  }
  // Per stage played: its first and last boards' hashes, the moves made
  // and the result ("<first> <last> <moves> won|lost"), so runs of a road
  // can be held side by side.
  std::vector<std::string> boards;

  // A stage being loaded: wait for it to play, then play it to the
  // decision; true when cleared. The stage's own views decide and report:
  // the success view's sequence begins, or the fail view is told.
  int noHint = 0;
  int scriptedSwaps = 0;
  bool PlayLoadedStage(std::string* why) {
    if (m_phase != Phase::MatchLoader) Enter(Phase::MatchLoader);
    if (!WaitUntilPlaying(why)) return false;
    Enter(Phase::Play);
    const std::uint64_t firstBoard = BoardHash();
    const int turnsBefore = turns;
    const auto decided = [&] { return Won() || Lost(); };
    for (int action = 0; action < 600 && !decided(); ++action) {
      ++turns;
      CLook look(*this);
      // A step that explains a piece stands over the board until its line
      // is tapped away: the player reads it, taps, and plays after.
      if (StepOverTheBoard()) {
        TimelinePauser* pauser = CutSceneMgr::IsExist() ? CutSceneMgr::Inst()->Pauser() : nullptr;
        if (pauser != nullptr && pauser->IsPaused()) pauser->DoNextButton();
        look.End();
        Step(5);
        continue;
      }
      // A tutorial step over the stage lets through only its scripted swap,
      // once its line has been shown: the player makes that one first.
      TutorialRayFilter_MatchSwapH* scripted = Find<TutorialRayFilter_MatchSwapH>();
      const bool scriptedNow = scripted != nullptr && scripted->IsArmed();
      if (scriptedNow && (!scripted->m_pauser || !scripted->m_pauser->IsPaused())) {
        look.End();
        Step(5);
        continue;
      }
      const CHintInfoPtr hint = scriptedNow || __MODE_::IsPendingResultDecision() || __LOGIC_::LockUserInput.IsON()
                                    ? nullptr
                                    : PomeloDB::Ext()->GetHint();
      MatchBlock* first = nullptr;
      MatchBlock* second = nullptr;
      if (scriptedNow) {
        const IMatchBoard* board = PomeloLogic::Inst()->Board();
        CGrid* a = board->Item(scripted->m_points[0]);
        CGrid* b = board->Item(scripted->m_points[1]);
        first = a != nullptr ? a->Block<MatchBlock>() : nullptr;
        second = b != nullptr ? b->Block<MatchBlock>() : nullptr;
        ++scriptedSwaps;
      } else if (hint) {
        const IMatchBoard* board = PomeloLogic::Inst()->Board();
        CGrid* a = board->Item(hint->m_point);
        first = a != nullptr ? a->Block<MatchBlock>() : nullptr;
        // A skill hint names only the special block (it points NORTH, maybe
        // off the board): a swap with any neighbour that can move fires it.
        std::vector<CardinalDirection> ways{hint->m_direction};
        if (hint->m_order == HintOrder::SKILL) {
          ways = {CardinalDirection::NORTH, CardinalDirection::EAST, CardinalDirection::SOUTH, CardinalDirection::WEST};
        }
        for (const CardinalDirection way : ways) {
          CGrid* b = board->Item(MatchPointHelper::Navigate(hint->m_point, way));
          second = b != nullptr ? b->Block<MatchBlock>() : nullptr;
          if (second != nullptr && second->IsAvailableSwap()) break;
          second = nullptr;
        }
      }
      if (first == nullptr || second == nullptr) {
        ++noHint;
        look.End();
        Step(10);
        continue;
      }
      look.End();
      dynamic_cast<MatchModeBase*>(__LOGIC_::Mode())->SwapTo(first, second);
      auto settled = std::make_shared<bool>(false);
      __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv4, [settled] { *settled = true; });
      if (!StepUntil([&] { return *settled; })) {
        *why = "the board did not settle";
        return false;
      }
    }
    if (!StepUntil(decided, 4000)) {
      *why = "no decision: nohint " + std::to_string(noHint) + " turns " + std::to_string(turns) + " lock " + std::to_string(__LOGIC_::LockUserInput.IsON()) +
             " pending " + std::to_string(__MODE_::IsPendingResultDecision()) + " success " +
             std::to_string(SuccessView() != nullptr) + " fail " + std::to_string(FailView() != nullptr) + " remain " + std::to_string(__LOGIC_::Mode() ? __LOGIC_::Mode()->RemainTurn() : -1) +
             " sdestroyed " + std::to_string(SuccessView() && SuccessView()->IsDestroyed()) + " step " +
             std::to_string(static_cast<int>(SuccessView() ? SuccessView()->CurrentStep() : MatchRegularView_Basic_Success::Step::Idle));
      return false;
    }
    boards.push_back(std::to_string(firstBoard) + " " + std::to_string(BoardHash()) + " " +
                     std::to_string(turns - turnsBefore) + (Won() ? " won" : " lost"));
    return Won();
  }

  // A stage being loaded, until its play has started.
  bool WaitUntilPlaying(std::string* why) {
    const bool playing = StepUntil([&] {
      return PomeloLogic::Inst() != nullptr && !OpalSceneSYS::IsLoading() && __LOGIC_::IsPlaying() &&
             __MODE_::IsStarted();
    });
    if (!playing) *why = "the stage never played";
    return playing;
  }

  // A step of the stage's start other than a scripted swap is current,
  // coming in or showing its line.
  bool StepOverTheBoard() {
    if (!TutorialMgr::__IsExist() || TutorialMgr::FW()->CurrentID() == TutorialID::INVALID) return false;
    // Only the steps the stage's start plays stand over its board.
    if (TutorialMgr::FW()->IsClosing() || TutorialMgr::FW()->CurrentKind() != TutorialKind::START_MATCH) return false;
    const TutorialRayFilter_MatchSwapH* scripted = Find<TutorialRayFilter_MatchSwapH>();
    if (scripted != nullptr && scripted->IsArmed()) return false;
    // A step that waits on the board (not on a tap) lets the player play.
    const bool showing = CutSceneMgr::IsExist() && CutSceneMgr::Inst()->Director() != nullptr &&
                         CutSceneMgr::Inst()->Director()->IsPlaying();
    return showing || OpalSceneSYS::IsLoading();
  }

  static MatchRegularView_Basic_Success* SuccessView() {
    return MatchRegularView_Basic_Success::IsExist() ? MatchRegularView_Basic_Success::Ext() : nullptr;
  }
  static MatchRegularView_Basic_Fail* FailView() {
    return MatchRegularView_Basic_Fail::IsExist() ? MatchRegularView_Basic_Fail::Ext() : nullptr;
  }
  static MatchRegularView_Witch_Success* WitchSuccessView() {
    return MatchRegularView_Witch_Success::IsExist() ? MatchRegularView_Witch_Success::Ext() : nullptr;
  }
  static MatchRegularView_Witch_Fail* WitchFailView() {
    return MatchRegularView_Witch_Fail::IsExist() ? MatchRegularView_Witch_Fail::Ext() : nullptr;
  }
  // A regular or a witch-world stage, whichever views it plays with.
  static bool Won() {
    return (SuccessView() != nullptr && SuccessView()->CurrentStep() != MatchRegularView_Basic_Success::Step::Idle) ||
           (WitchSuccessView() != nullptr &&
            WitchSuccessView()->CurrentStep() != MatchRegularView_Witch_Success::Step::Idle);
  }
  static bool Lost() {
    return (FailView() != nullptr && FailView()->Fails() > 0) ||
           (WitchFailView() != nullptr && WitchFailView()->Fails() > 0);
  }

  // The last active T on a root object of the world. The game spawns its
  // popups at the top of the scene (`OpalAuto::Spawn`), over everything
  // else, so this is where a player's eye finds one: the look reads the
  // roots instead of walking the stage under them, whose hierarchy changes
  // nearly every frame while its board quits and its bricks go back to
  // their pools (a walk of it each frame then). What the roots held is
  // kept while the hierarchy keeps its shape. With `checkLooks` it is held
  // to what a walk of the whole world finds.
  template <class T>
  T* FindOnRoots() {
    CKind<T>& kind = Kind<T>();
    if (kind.onRootsAt != platform::HierarchyChanges::count) {
      kind.onRoots = FindOnRootsNow<T>(kind.isT);
      kind.onRootsAt = platform::HierarchyChanges::count;
    }
    if (checkLooks && kind.onRoots != Find<T>()) ++staleLooks;
    return kind.onRoots;
  }
  template <class T>
  T* FindOnRootsNow(std::unordered_map<const std::type_info*, bool>& isT) {
    T* found = nullptr;
    runtime->GetWorld().ForEachRoot([&](platform::GameObject& root) {
      if (root.IsDestroyed() || !root.ActiveInHierarchy()) return;
      for (platform::Component* c : root.Components()) {
        if (c->IsDestroyed()) continue;
        const auto [kind, added] = isT.try_emplace(&typeid(*c), false);
        if (added) kind->second = dynamic_cast<T*>(c) != nullptr;
        if (kind->second) found = dynamic_cast<T*>(c);
      }
    });
    return found;
  }

  // A reward popup the result screen opened is closed with its touch.
  void CloseRewardPopups() {
    if (auto* popup = FindOnRoots<PomeloMultiReward_UICtrl>();
        popup != nullptr && popup->GetGameObject().ActiveInHierarchy() && popup->m_touchBtn) {
      popup->m_touchBtn->OnClick().Invoke();
    }
  }

  // The stage's result screen, left as the player leaves it: Town on the
  // won stage's result (after its reward popups), give up on the fail
  // screen (past its advice, once). False when the screen never offered
  // its button or the town did not come back.
  bool Report(int, bool cleared) { return LeaveResult(cleared) && BackToTown(); }
  // The result screen to its button's press (a profile tells the two
  // halves of a report apart by these two).
  bool LeaveResult(bool cleared) {
    Enter(Phase::Result);
    if (cleared) {
      const bool offered = StepUntil([&] {
        CloseRewardPopups();
        SkipCutScene();
        MatchRegularView_Basic_Main* main = MatchRegularView_Basic_Main::IsExist() ? MatchRegularView_Basic_Main::Ext() : nullptr;
        MatchRegular_ResultUI_Basic* ui = main != nullptr ? main->ResultUI() : nullptr;
        return ui != nullptr && ui->m_closeUI.m_townBtn && ui->m_closeUI.m_townBtn->IsInteractable();
      }, kAnswerFrames);  // the button waits for the clear's answer
      if (!offered || !SuccessView()->RecvClearMatch()) return false;
      MatchRegularView_Basic_Main::Ext()->ResultUI()->m_closeUI.m_townBtn->OnClick().Invoke();
      Enter(Phase::TownLoader);
    } else {
      for (int press = 0; press < 3 && FailView() != nullptr; ++press) {
        const bool offered = StepUntil([&] {
          MatchRegularView_Basic_Main* main = MatchRegularView_Basic_Main::IsExist() ? MatchRegularView_Basic_Main::Ext() : nullptr;
          MatchRegular_StageFailUI_Basic* ui = main != nullptr ? main->FailUI() : nullptr;
          return FailView() == nullptr ||
                 (ui != nullptr && ui->m_closeBtn && ui->m_closeBtn->IsInteractable() && !FailView()->IsBusy());
        }, kAnswerFrames);  // busy while the fail's answer is on its way
        if (!offered) return false;
        if (FailView() == nullptr) break;
        MatchRegularView_Basic_Main::Ext()->FailUI()->m_closeBtn->OnClick().Invoke();
        Step(5);
        if (OpalSceneSYS::IsLoading()) break;
      }
      Enter(Phase::TownLoader);
    }
    return true;
  }
  // The town loader's job and the town's entry, to the town at rest.
  bool BackToTown() {
    if (m_phase != Phase::TownLoader) Enter(Phase::TownLoader);
    const bool back = StepUntil([&] { return TownFinished(); });
    Leave();
    return back;
  }

  std::optional<platform::Runtime> runtime;
  int turns = 0;  // moves made, all stages

 private:
  static std::size_t Index(Phase phase) { return static_cast<std::size_t>(phase); }
  static double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
  }
  // What the last walk found of one T: the components, where each root's
  // end among them, and the change count it was made at.
  struct CKindBase {
    virtual ~CKindBase() = default;
    std::unordered_map<const std::type_info*, bool> isT;  // per class met
    std::vector<std::size_t> rootEnds;
    std::uint64_t at = 0;
  };
  template <class T>
  struct CKind : CKindBase {
    std::vector<T*> found;
    // `FindOnRoots`' finding and the change count it was made at.
    T* onRoots = nullptr;
    std::uint64_t onRootsAt = 0;
  };
  template <class T>
  CKind<T>& Kind() {
    std::unique_ptr<CKindBase>& kind = m_kinds[std::type_index(typeid(T))];
    if (!kind) kind = std::make_unique<CKind<T>>();
    return static_cast<CKind<T>&>(*kind);
  }
  template <class T>
  void Collect(CKind<T>& kind) {
    ++walks;
    kind.found.clear();
    kind.rootEnds.clear();
    runtime->GetWorld().ForEachRoot([&](platform::GameObject& root) {
      CollectUnder(root, kind.isT, kind.found);
      kind.rootEnds.push_back(kind.found.size());
    });
    kind.at = platform::HierarchyChanges::count;
  }
  // The walk from the `from`th root on: each root's found, then visited.
  template <class T, class F>
  void WalkFrom(std::size_t from, CKind<T>& kind, F& visit) {
    ++walks;
    std::size_t root = 0;
    std::vector<T*> found;
    runtime->GetWorld().ForEachRoot([&](platform::GameObject& r) {
      if (root++ < from) return;
      found.clear();
      CollectUnder(r, kind.isT, found);
      for (T* c : found) {
        if (c->GetGameObject().ActiveInHierarchy()) visit(*c);
      }
    });
    kind.at = 0;  // found again at the next look
  }
  template <class T>
  void CheckLook(CKind<T>& kind) {
    if (kind.at != platform::HierarchyChanges::count) return;
    const std::vector<T*> kept = kind.found;
    const std::vector<std::size_t> ends = kind.rootEnds;
    Collect(kind);
    if (kept != kind.found || ends != kind.rootEnds) ++staleLooks;
  }
  template <class T>
  static void CollectUnder(const platform::GameObject& object, std::unordered_map<const std::type_info*, bool>& isT,
                           std::vector<T*>& out) {
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) return;
    for (platform::Component* c : object.Components()) {
      if (c->IsDestroyed()) continue;
      const auto [kind, added] = isT.try_emplace(&typeid(*c), false);
      if (added) kind->second = dynamic_cast<T*>(c) != nullptr;
      if (kind->second) out.push_back(dynamic_cast<T*>(c));
    }
    for (const platform::GameObject* child : object.Children()) CollectUnder(*child, isT, out);
  }
  // 2026-03-02 10:00 UTC, a Monday morning.
  static constexpr platform::FrameClock::UtcTime kRoadStart{std::chrono::sys_days{std::chrono::year{2026} / 3 / 2} +
                                                            std::chrono::hours(10)};
  std::optional<platform::FrameClock::UtcTime> m_utcAtStop;
  std::unordered_map<std::type_index, std::unique_ptr<CKindBase>> m_kinds;
  Phase m_phase = Phase::Count;
  std::chrono::steady_clock::time_point m_phaseStart;
  platform::SaveQueue::Ticket m_phaseTicket = 0;
};

}  // namespace stage_road
