// The tutorial manager: which steps are pending and playable for a player's
// progress, the stacks built once per login, and a step's play, close and
// abort through the real scene system.
#include "story/tutorial/tutorial_mgr.h"

#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "framework/app/scene/opal_scene_sys.h"
#include "framework/app/ui/opal_screen_system.h"
#include "game/shell/title_scene_loader.h"
#include "game/shell/tutorial_scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/attribution.h"
#include "tests/game/shell/shell_fixture.h"
#include "ui/common/common_ui_types.h"

namespace {

using ID = TutorialID;
using Kind = TutorialKind;

// The shipped content plus a few step scenes of the test's own.
class StepScenes {
 public:
  // Builds a private copy of the content in which the test's bare scenes replace or join the
  // shipped steps and one step is missing. All catalogue edits are made in memory and written
  // once, after the last of them.
  StepScenes() : m_folder("content") {
    std::filesystem::copy(ShippedContent(), m_folder.Path(), std::filesystem::copy_options::recursive);
    nlohmann::json catalog = nlohmann::json::parse(ReadText(m_folder.Path() / "catalog.json"));
    // These scenes hold one object without components, so nothing in them can end the step. It
    // stays open until a test closes it, aborts it or loads over it.
    for (const char* name : {"Tutorial_2-1", "Tutorial_7-1", "Tutorial_1-2", "Tutorial_11-2", "Tutorial_30-1"}) {
      const std::string file = std::string("scenes/tutorial_test/") + name + ".json";
      // The name is spliced between two raw strings: Tutorial_2-1 gives an object called
      // Step_Tutorial_2-1 with an empty component list.
      WriteText(m_folder.Path() / file,
                std::string(R"({"objects": [{"name": "Step_)") + name + R"(", "components": []}]})");
      nlohmann::json entry;
      // Built from the loader's own folder constant, so the entry stays at the address the loader
      // asks for if that folder changes.
      entry["address"] = std::string(CTutorialSceneLoader::kSceneFolder) + name;
      entry["type"] = "Scene";
      entry["file"] = file;
      entry["labels"] = nlohmann::json::array({"remote"});
      // A shipped step of the same name gives way to the test's own.
      auto& entries = catalog["entries"];
      for (auto it = entries.begin(); it != entries.end();) {
        it = (*it)["address"] == entry["address"] ? entries.erase(it) : it + 1;
      }
      entries.push_back(entry);
    }
    // Grass's step left out, as content that lacks a step's scene.
    auto& entries = catalog["entries"];
    // Only the catalogue entry is removed, which is enough because scenes are found by address.
    // The test of a step that does not load depends on this gap.
    for (auto it = entries.begin(); it != entries.end();) {
      it = (*it)["address"] == std::string(CTutorialSceneLoader::kSceneFolder) + "Tutorial_15-1" ? entries.erase(it)
                                                                                                : it + 1;
    }
    WriteText(m_folder.Path() / "catalog.json", catalog.dump(2));
    // The shipped first step, emptied: these tests are about the manager,
    // not the step's cut scene.
    WriteText(m_folder.Path() / "scenes/tutorial/tutorial_1_1.json", R"({"objects": [{"name": "Step", "components": []}]})");
  }
  const std::filesystem::path& Path() const { return m_folder.Path(); }

 private:
  TempFolder m_folder;
};

// Puts all three notices in one list with a prefix each, so the tests can check their order as
// well as their number.
class Steps : public ITutorialEventListener {
 public:
  void OnPrePlay(ID id) override { calls.push_back("pre " + Name(id)); }
  void OnPlay(ID id) override { calls.push_back("play " + Name(id)); }
  void OnClose(ID id) override { calls.push_back("close " + Name(id)); }
  static std::string Name(ID id) { return std::string(platform::EnumToString(id)); }
  std::vector<std::string> calls;
};

class Tutorial : public ShellTest {
 protected:
  Tutorial() : ShellTest(s_content->Path()) {}
  static void SetUpTestSuite() { s_content = new StepScenes(); }
  static void TearDownTestSuite() {
    delete s_content;
    s_content = nullptr;
  }

  void SetUp() override {
    RegisterCommonUiTypes();
    // The sent events are kept in static storage, so they are emptied before and after each test;
    // otherwise one test's completion would count in the next.
    platform::Attribution::Reset();
    platform::GameObject& o = world().CreateInactiveObject("Framework");
    world().AddComponent<OpalFramework>(o);
    world().AddComponent<OpalScreenSystem>(o);
    game = &world().AddComponent<PomeloGame>(o);
    mgr = &world().AddComponent<TutorialMgr>(o);
    o.SetActive(true);
    m_runtime.Step(2);
    // The user id is also the name of the save file, which SavedPending reads back from the data
    // folder.
    game->SetupSaveGame("u1");
    mgr->AddListener(&steps);
  }
  void TearDown() override {
    // The manager was given a bare pointer to `steps`, so it must let go of it before the
    // fixture's members are destroyed.
    mgr->RemoveListener(&steps);
    platform::Attribution::Reset();
  }

  // Both numbers count from zero stages: Progress(6, 6) means six stages cleared and stage 7
  // selected. The two are set apart because clearing a stage and selecting one are separate facts
  // to the manager.
  void Progress(int cleared, int selected) {
    PomeloGame::MyUserInfo().MatchStage = cleared;
    PomeloGame::MyUserInfo().CurrentMatchStage = selected;
  }
  // Changes the flag in memory only. SavedPending will not see it until something writes the save.
  void SetPending(ID id, bool pending) { (*game->SaveData()->AvilableTutorial)[static_cast<std::size_t>(id)] = pending; }
  // Parses the file on disk and not the live save data, so a check through it proves that the flag
  // was really written.
  bool SavedPending(ID id) {
    const nlohmann::json saved = nlohmann::json::parse(ReadText(DataDir() / "u1"));
    return saved["AvilableTutorial"][static_cast<std::size_t>(id)].get<bool>();
  }
  // Waits for the manager's close as well as for scene loads. The result is worked out again after
  // the two extra frames, so a load that starts during them gives false. Tests that expect a
  // follow-up step call this twice: once for the old scene to go and once for the next to open.
  bool StepUntilIdle(int maxFrames = 300) {
    for (int i = 0; i < maxFrames && (OpalSceneSYS::IsLoading() || mgr->IsClosing()); ++i) m_runtime.Step(1);
    m_runtime.Step(2);
    return !OpalSceneSYS::IsLoading() && !mgr->IsClosing();
  }
  static bool SceneLoaded(const std::string& name) {
    const platform::SceneInfo* scene = platform::SceneManager::Current()->FindByName(name);
    return scene != nullptr && scene->isLoaded;
  }
  static int Locks() { return OpalScreenSystemCore::FW()->InputLockCount(); }

  PomeloGame* game = nullptr;
  TutorialMgr* mgr = nullptr;
  Steps steps;
  static inline StepScenes* s_content = nullptr;
};

std::vector<ID> Ids(std::initializer_list<int> ids) {
  std::vector<ID> out;
  for (int id : ids) out.push_back(static_cast<ID>(id));
  return out;
}

TEST_F(Tutorial, PendingStacksAndStatesFollowTheProgressAndTheFlags) {
  struct Case {
    const char* what;
    int cleared, selected;
    std::vector<ID> done;  // flags cleared before the stacks are built
    Kind kind;
    // The last entry is the next to play. For a new player's front yard, {26, 22, 17, 0} plays 0
    // first, and 26 waits until the others are gone.
    std::vector<ID> stack;  // bottom first
    // PLAYING here means that the step could play now, not that its scene is open: no step is
    // started in this test. CLEAR stands for a step done or passed, NONE for one whose turn has
    // not come.
    std::vector<std::pair<ID, TutorialState>> states;
  };
  const Case cases[] = {
      {"a new player", 0, 0, {}, Kind::SorvelFrontYard, Ids({26, 22, 17, 0}),
       {{ID::OPEN_TOWN_MATCH_READY, TutorialState::PLAYING}, {ID::UNLOCK_INDOOR, TutorialState::NONE},
        {ID::MATCH_SWAP, TutorialState::PLAYING}}},
      {"a new player's stage steps", 0, 0, {}, Kind::START_MATCH,
       Ids({52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 35, 34, 33, 32, 31, 30, 29, 25, 24, 21,
            20, 19, 16, 15, 14, 13, 12, 10, 9, 7, 6, 4, 3, 2}),
       {}},
      {"forty stages cleared", 40, 40, {}, Kind::SorvelFrontYard, Ids({26}),
       {{ID::UNLOCK_SCHOOL, TutorialState::CLEAR}, {ID::MATCH_EXTENSION_CHAIN, TutorialState::CLEAR},
        {ID::MATCH_SHIP, TutorialState::NONE}}},
      {"the interior before the front yard's step", 20, 20, {}, Kind::Sorvel, Ids({36, 18}),
       {{ID::UNLOCK_INDOOR, TutorialState::PLAYING}, {ID::INDOOR_FURNITURE, TutorialState::NONE}}},
      {"the interior once the front yard's step is done", 20, 20, {ID::UNLOCK_INDOOR}, Kind::Sorvel, Ids({36, 18}),
       {{ID::UNLOCK_INDOOR, TutorialState::CLEAR}, {ID::INDOOR_FURNITURE, TutorialState::PLAYING}}},
      {"the market opens while its step could play", 65, 65, {}, Kind::SorvelFrontYard, Ids({26}),
       {{ID::UNLOCK_MARKET, TutorialState::PLAYING}, {ID::TOUCH_FM_NPC, TutorialState::PLAYING},
        {ID::PLAY_FM, TutorialState::NONE}}},
  };
  for (const Case& c : cases) {
    // Needed between the cases, because stacks that are already built are not built again and each
    // case would see those of the first.
    mgr->Clear();
    // Building the stacks also clears the flags of passed steps, so without fresh flags the
    // forty-stage case would leave its skipped steps to the cases after it.
    game->SaveData()->AvilableTutorial = SaveGameData::AllTutorialsToShow();
    for (ID id : c.done) SetPending(id, false);
    Progress(c.cleared, c.selected);
    // The flags and the progress have to be in place before this call, since the stacks are made
    // from both at this moment.
    mgr->InitAvailableList();
    EXPECT_EQ(mgr->PendingOf(c.kind), c.stack) << c.what;
    for (const auto& [id, state] : c.states) EXPECT_EQ(TutorialMgr::GetState(id), state) << c.what << ": " << Steps::Name(id);
  }
}

TEST_F(Tutorial, ALoginPastTheEarlyStagesSkipsTheirStepsAndSavesTheFlags) {
  Progress(40, 40);
  mgr->InitAvailableList();
  // The steps of the stages after the fortieth, among them the guides of
  // the glass boxes, the basket and the wormhole past the first forty steps.
  const std::set<int> later = {21, 25, 26, 27, 28, 29, 31, 36, 49, 50, 51, 52};
  // Goes through every id, so a step wrongly kept fails just as one wrongly skipped does. The
  // flags come from the file, which shows that building the stacks also saves.
  for (int i = 0; i < static_cast<int>(ID::COUNT); ++i) EXPECT_EQ(SavedPending(static_cast<ID>(i)), later.contains(i)) << i;
  // Built once per login: a second call changes nothing.
  Progress(0, 0);
  // The progress now says new player, yet the front yard still holds just 26, the stack made at
  // forty stages.
  mgr->InitAvailableList();
  EXPECT_EQ(mgr->PendingOf(Kind::SorvelFrontYard), Ids({26}));
}

TEST_F(Tutorial, BoostersAndStartDistrictsAskTheirSteps) {
  // No stacks are built in this test: the states and the start district are worked out from the
  // progress and the flags alone.
  Progress(6, 6);  // stage 7 selected
  EXPECT_EQ(TutorialMgr::GetState(PointKind::BOOSTER_AIRPLANE), TutorialState::PLAYING);
  EXPECT_EQ(TutorialMgr::GetState(PointKind::BOOSTER_BOMB_MISSILE), TutorialState::CLEAR);
  EXPECT_EQ(TutorialMgr::GetState(PointKind::BOOSTER_SWAP), TutorialState::NONE);
  EXPECT_EQ(TutorialMgr::GetState(PointKind::GOLD), TutorialState::CLEAR) << "a kind without a step";

  std::optional<TutorialMgr::CStartTownDistrictInfo> info;
  Progress(20, 20);
  // The number asked for is the selected stage counted from one, so twenty cleared stages go with
  // 21.
  ASSERT_TRUE(TutorialMgr::TryGetStartTownDistrictInfo(21, info));
  EXPECT_EQ(info->Tutorial, ID::UNLOCK_INDOOR);
  EXPECT_EQ(info->District, TownDistrictID::SorvelFrontYard);
  EXPECT_FLOAT_EQ(info->SpawnPos[1], 0.9796556f);
  EXPECT_FALSE(TutorialMgr::TryGetStartTownDistrictInfo(22, info));
  // The call before this one had filled `info`, so an empty value shows that a failed lookup also
  // resets its output.
  EXPECT_FALSE(info.has_value());
  SetPending(ID::UNLOCK_INDOOR, false);
  EXPECT_FALSE(TutorialMgr::TryGetStartTownDistrictInfo(21, info)) << "its step is done";
  // The flag is set again so that the last refusal can only come from the changed progress.
  SetPending(ID::UNLOCK_INDOOR, true);
  Progress(21, 21);
  EXPECT_FALSE(TutorialMgr::TryGetStartTownDistrictInfo(21, info)) << "its stage is cleared";
}

TEST_F(Tutorial, AStepPlaysOverTheSceneAndItsCloseMarksItDone) {
  mgr->InitAvailableList();
  const int locksBefore = Locks();
  ASSERT_TRUE(mgr->Play(TownDistrictID::SorvelFrontYard));
  // The first notice is given inside Play, before any frame has run. The "play" notice follows
  // only when the scene is up, and the input stays locked in between.
  EXPECT_EQ(steps.calls, std::vector<std::string>{"pre OPEN_TOWN_MATCH_READY"});
  EXPECT_GT(Locks(), locksBefore);
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_TRUE(SceneLoaded("Tutorial_1-1"));
  EXPECT_EQ(steps.calls.back(), "play OPEN_TOWN_MATCH_READY");
  EXPECT_EQ(Locks(), locksBefore);
  EXPECT_TRUE(TutorialMgr::IsPlaying(ID::OPEN_TOWN_MATCH_READY));
  EXPECT_FALSE(mgr->Play(Kind::START_MATCH)) << "one step at a time";
  // The flag is read from the file while the step is open: a player who quits in the middle would
  // get the step again.
  EXPECT_TRUE(SavedPending(ID::OPEN_TOWN_MATCH_READY)) << "a repeated step stays pending until it closes";

  // With a step open this only reserves the kind. It starts after the current step has closed and
  // its scene has gone.
  mgr->ConinuePlay(Kind::TOWN_MATCH_READY);
  mgr->Close();
  // Close tells the listeners, saves the flag and reports the completion at once; only the
  // unloading of the scene needs the frames stepped below.
  EXPECT_EQ(steps.calls.back(), "close OPEN_TOWN_MATCH_READY");
  EXPECT_FALSE(SavedPending(ID::OPEN_TOWN_MATCH_READY));
  ASSERT_EQ(platform::Attribution::Sent().size(), 1u);
  EXPECT_EQ(platform::Attribution::Sent()[0].name, "af_tutorial_completion");
  EXPECT_EQ(platform::Attribution::Sent()[0].parameters.at("af_content_id"), "OPEN_TOWN_MATCH_READY");
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_FALSE(SceneLoaded("Tutorial_1-1"));
  // The reserved kind plays once the first step has gone.
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_EQ(mgr->CurrentID(), ID::PLAY_MATCH);
  EXPECT_TRUE(SceneLoaded("Tutorial_1-2"));
  // Only 0, the step just closed, has left the top of {26, 22, 17, 0}.
  EXPECT_EQ(mgr->PendingOf(Kind::SorvelFrontYard), Ids({26, 22, 17}));
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}

TEST_F(Tutorial, AStageStartDropsAPassedStepAndPlaysTheSelectedStagesStep) {
  mgr->InitAvailableList();
  // The order matters: the stacks were built at zero progress, so the swap step is stacked
  // although its stage now counts as cleared. Building them after this line would have skipped it
  // already and left Play nothing to drop.
  Progress(2, 2);  // stage 3 selected; step 2's stage is cleared, yet it is still stacked
  ASSERT_TRUE(mgr->Play(Kind::START_MATCH));
  EXPECT_FALSE(SavedPending(ID::MATCH_SWAP));
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_EQ(mgr->CurrentID(), ID::MATCH_MAKE_MISSILE);
  EXPECT_EQ(mgr->CurrentSceneName(), "Tutorial_7-1");
  EXPECT_TRUE(SavedPending(ID::MATCH_MAKE_BOMB));
  const std::vector<ID> stack = mgr->PendingOf(Kind::START_MATCH);
  // The step being played stays on top of its stack; it is taken off when it closes, not when it
  // starts.
  EXPECT_EQ(stack.back(), ID::MATCH_MAKE_MISSILE);
  // The passed step must leave the stack as well as lose its flag, or it would stand in the way at
  // the next start.
  EXPECT_EQ(std::count(stack.begin(), stack.end(), ID::MATCH_SWAP), 0);
}

TEST_F(Tutorial, AnAbortedStepStaysPendingAndDropsItsReservation) {
  mgr->InitAvailableList();
  ASSERT_TRUE(mgr->Play(Kind::START_MATCH));
  ASSERT_TRUE(StepUntilIdle());
  // Reserved on purpose before the abort, so that the test can show the reservation goes with the
  // step.
  mgr->ConinuePlay(Kind::TOWN_MATCH_READY);
  mgr->Abort();
  ASSERT_TRUE(StepUntilIdle());
  // The second wait gives a reservation that wrongly survived the time to open its scene, which
  // the checks below would then notice.
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_EQ(mgr->CurrentID(), ID::INVALID);
  EXPECT_FALSE(SceneLoaded("Tutorial_2-1"));
  EXPECT_TRUE(SavedPending(ID::MATCH_SWAP));
  // Still on top, so the same step comes first when the stage is started again.
  EXPECT_EQ(mgr->PendingOf(Kind::START_MATCH).back(), ID::MATCH_SWAP);
  EXPECT_EQ(steps.calls, (std::vector<std::string>{"pre MATCH_SWAP", "play MATCH_SWAP"})) << "no close is told";
  EXPECT_TRUE(platform::Attribution::Sent().empty());
  // Played again the next time its stage starts.
  EXPECT_TRUE(mgr->Play(Kind::START_MATCH));
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_EQ(mgr->CurrentID(), ID::MATCH_SWAP);
}

TEST_F(Tutorial, AStepWhoseSceneDoesNotLoadEndsAndTellsItsWaiters) {
  Progress(11, 11);  // stage 12: its step's scene is not in this content
  mgr->InitAvailableList();
  const int locksBefore = Locks();
  // True although the scene is missing: Play only starts the load, and the failure shows some
  // frames later.
  ASSERT_TRUE(mgr->Play(Kind::START_MATCH));
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_EQ(mgr->CurrentID(), ID::INVALID);
  EXPECT_EQ(Locks(), locksBefore);
  // Listeners are told of a close even though nothing was shown, so that whatever waits for the
  // step can go on. An abort differs in this: it tells no close.
  EXPECT_EQ(steps.calls.back(), "close MATCH_TILE_GRASS");
  EXPECT_TRUE(log.Contains("the step scene Tutorial_15-1 did not load"));
  // The step was never seen, so it is not marked as done.
  EXPECT_TRUE(SavedPending(ID::MATCH_TILE_GRASS));
  EXPECT_TRUE(mgr->Play(Kind::START_MATCH)) << "the manager is free for the next step";
}

// Stage 7's start holds the airplane's first use and the rock's guide: the
// second plays once the first has closed, and nothing after the second;
// an abort drops the second with the first.
TEST_F(Tutorial, TwoStepsOfOneStagesStartPlayInTurn) {
  Progress(6, 6);
  mgr->InitAvailableList();
  ASSERT_TRUE(mgr->Play(Kind::START_MATCH));
  ASSERT_TRUE(StepUntilIdle());
  ASSERT_EQ(mgr->CurrentID(), ID::MATCH_BOOSTER_AIRPLANE);
  mgr->Close();
  ASSERT_TRUE(StepUntilIdle());
  // No kind was reserved here. The second step follows by itself because it belongs to the same
  // stage's start, and the second wait covers its load.
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_EQ(mgr->CurrentID(), ID::MATCH_PROP_STONE);
  EXPECT_TRUE(SceneLoaded("Tutorial_30-1"));
  mgr->Close();
  ASSERT_TRUE(StepUntilIdle());
  // Waits once more than the close needs, so that a third step, if one were queued, would have
  // appeared before the check.
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_EQ(mgr->CurrentID(), ID::INVALID);
  EXPECT_EQ(steps.calls, (std::vector<std::string>{"pre MATCH_BOOSTER_AIRPLANE", "play MATCH_BOOSTER_AIRPLANE",
                                                   "close MATCH_BOOSTER_AIRPLANE", "pre MATCH_PROP_STONE",
                                                   "play MATCH_PROP_STONE", "close MATCH_PROP_STONE"}));
  EXPECT_FALSE(SavedPending(ID::MATCH_PROP_STONE));

  // The next login, the stage started again: given up during the first.
  mgr->Clear();
  // The run above marked both steps as done, so they must be made pending again before the stacks
  // are rebuilt.
  game->SaveData()->AvilableTutorial = SaveGameData::AllTutorialsToShow();
  mgr->InitAvailableList();
  ASSERT_TRUE(mgr->Play(Kind::START_MATCH));
  ASSERT_TRUE(StepUntilIdle());
  ASSERT_EQ(mgr->CurrentID(), ID::MATCH_BOOSTER_AIRPLANE);
  mgr->Abort();
  ASSERT_TRUE(StepUntilIdle());
  // The rock's step would open during this second wait if the abort had left it queued.
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_EQ(mgr->CurrentID(), ID::INVALID) << "a stage given up plays no more of its steps";
}

TEST_F(Tutorial, AStepWhoseSceneAnotherLoadReplacesEndsAndStaysPending) {
  // The ready popup's step: its cut-out's click starts the stage, whose
  // single load may take the step's scene before its cut scene closes.
  mgr->InitAvailableList();
  ASSERT_TRUE(mgr->Play(Kind::TOWN_MATCH_READY));
  ASSERT_TRUE(StepUntilIdle());
  ASSERT_EQ(mgr->CurrentID(), ID::PLAY_MATCH);
  // Taken with the step already open, so the check at the end shows that its sudden end leaves no
  // extra lock behind.
  const int locksBefore = Locks();
  // Goes straight to the scene manager, past the tutorial manager, as another part of the game
  // would. A single load unloads the scenes already open, the step's among them.
  platform::SceneManager::Current()->LoadAsync(std::string(CTutorialSceneLoader::kSceneFolder) + "Tutorial_7-1",
                                               platform::LoadSceneMode::Single);
  for (int i = 0; i < 10 && SceneLoaded("Tutorial_1-2"); ++i) m_runtime.Step(1);
  ASSERT_FALSE(SceneLoaded("Tutorial_1-2"));
  // Checked with no further frame after the scene was seen gone, so the manager must already have
  // let go of the step by then.
  EXPECT_EQ(mgr->CurrentID(), ID::INVALID);
  EXPECT_EQ(steps.calls.back(), "close PLAY_MATCH") << "whoever paused around the step goes on";
  EXPECT_TRUE(log.Contains("the step scene Tutorial_1-2 went before its cut scene closed"));
  EXPECT_TRUE(SavedPending(ID::PLAY_MATCH));
  EXPECT_TRUE(platform::Attribution::Sent().empty()) << "not reported as completed";
  EXPECT_EQ(Locks(), locksBefore);
  EXPECT_TRUE(mgr->Play(Kind::TOWN_MATCH_READY)) << "the next opening of the popup plays it again";
}

TEST_F(Tutorial, KindsOutOfRangeAndEmptyStacksPlayNothing) {
  EXPECT_FALSE(mgr->Play(Kind::START_MATCH)) << "no stacks before the login built them";
  mgr->InitAvailableList();
  // COUNT is one past the last kind and must be refused before it is used to pick a stack.
  EXPECT_FALSE(mgr->Play(Kind::COUNT));
  EXPECT_FALSE(mgr->Play(Kind::TOWN_CLOSE_CHAPER));
  EXPECT_FALSE(mgr->Play(Kind::Market)) << "stage 66 is not selected";
  // With no step open, neither call may start a close. IsClosing would otherwise stay true and
  // hold up the next step.
  mgr->Close();
  mgr->Abort();
  EXPECT_FALSE(mgr->IsClosing());
}

TEST_F(Tutorial, TheReservedEventRunsOnceInOrder) {
  mgr->InitAvailableList();
  std::vector<std::string> order;
  mgr->AddOnEvent([&] { order.push_back("first"); });
  // Queues the play between the two recorded events, so its place in the order can be seen from
  // both sides.
  mgr->PushReserveEvent(Kind::SorvelFrontYard);
  // CurrentID is read when the event runs, not when it is added. It gives "after play" only if the
  // reserved play has already set the current step, which happens before its scene has loaded.
  mgr->AddOnEvent([&] { order.push_back(mgr->CurrentID() == ID::INVALID ? "no step" : "after play"); });
  mgr->InvokeEvent();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "after play"}));
  // The first call used up the queue, so this one runs nothing and the list keeps its two entries.
  mgr->InvokeEvent();
  EXPECT_EQ(order.size(), 2u);
}

TEST_F(Tutorial, LeavingForTheTitleForgetsThePendingStacks) {
  mgr->InitAvailableList();
  ASSERT_TRUE(mgr->HasAvailableList());
  // Going to the title ends the login, and the built-once guard has to fall with it; otherwise the
  // next player would get this one's stacks.
  CTitleSceneLoader::__Load();
  EXPECT_FALSE(mgr->HasAvailableList());
}

}  // namespace

// Every step of a stage's start and of the ready popup is shipped: a
// tutorial cut scene whose lines have English words, so the player's road
// never logs a step that did not load.
TEST(ShippedTutorialSteps, EveryStepOfAStagesStartOrReadyPopupHasItsCutScene) {
  // Reads the shipped folder itself and not the test's copy, where steps are emptied, replaced and
  // left out.
  const std::filesystem::path content = ShippedContent();
  const nlohmann::json catalog = nlohmann::json::parse(ReadText(content / "catalog.json"));
  std::set<std::string> english;
  const nlohmann::json texts = nlohmann::json::parse(ReadText(content / "localization/game_english.json"));
  for (const auto& row : texts["list"]) english.insert(row["key"].get<std::string>());
  for (int id = 0; id < static_cast<int>(ID::COUNT); ++id) {
    const TutorialMgr::CTutorialData& step = TutorialMgr::TableData(static_cast<ID>(id));
    // Steps of other kinds are passed over without a check, so a missing scene among them does not
    // fail here.
    if (step.Kind != Kind::START_MATCH && step.Kind != Kind::TOWN_MATCH_READY) continue;
    const std::string name = step.SceneName;
    SCOPED_TRACE(name);
    const std::string address = std::string(CTutorialSceneLoader::kSceneFolder) + name;
    const auto entry = std::find_if(catalog["entries"].begin(), catalog["entries"].end(),
                                    [&](const nlohmann::json& e) { return e["address"] == address; });
    // An assertion and not an expectation, because the lines below dereference the entry. It ends
    // the whole test, so the steps after the first missing one are not looked at.
    ASSERT_NE(entry, catalog["entries"].end()) << "not in the catalogue";
    EXPECT_EQ((*entry)["type"], "Scene");
    const std::string scene = ReadText(content / (*entry)["file"].get<std::string>());
    const nlohmann::json doc = nlohmann::json::parse(scene);
    const auto mgr = std::find_if(doc["objects"].begin(), doc["objects"].end(),
                                  [](const nlohmann::json& o) { return o["name"] == "TutorialCutSceneMgr"; });
    ASSERT_NE(mgr, doc["objects"].end());
    // Searches the raw text of the scene, so the match depends on the spacing that the shipped
    // files use around the colon.
    EXPECT_NE(scene.find(R"("m_selectionLogic": 3)"), std::string::npos) << "the tutorial's own logic closes the step";
    // Looks for the marker in the text instead of walking the JSON, so a line is found however
    // deep it is nested. Starting again at `at` + 1 moves past the current match.
    for (std::size_t at = scene.find(R"("SpeechText": ")"); at != std::string::npos;
         at = scene.find(R"("SpeechText": ")", at + 1)) {
      // The marker is 15 characters long and ends with the value's opening quote. A match at 100
      // puts the key's first character at 115, and the key runs up to the next quote.
      const std::size_t from = at + std::string(R"("SpeechText": ")").size();
      const std::string key = scene.substr(from, scene.find('"', from) - from);
      EXPECT_TRUE(english.contains(key)) << key;
    }
  }
}
