// The favour missions' cut scenes over the town: a character's weekly
// introduction (its texts, the play stamp moved on, the scene loaded and
// unloaded, then the ranking reward of an earlier mission), the reward
// scene after a cleared stage, and every way a play is refused, which must
// leave the town as it was and never run the refused end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/scene/opal_scene_sys.h"
#include "framework/app/ui/opal_screen_system.h"
#include "game/boot/town_logic.h"
#include "match/logic/match_game.h"
#include "platform/scene/scene_manager.h"
#include "tests/town/world/town_fixture.h"
#include "town/npc/favor_mission_mgr.h"
#include "town/npc/town_npc_hooks.h"
#include "town/npc/town_npc_types.h"
#include "ui/common/multi_reward.h"

namespace {

// Answers the ranking-reward check with the scripted band (none: no reward).
class FavorServer : public town_test::TownServer {
 public:
  // Static because BootFramework creates the server itself and the tests have no instance to set.
  // It outlives a test, so SetUp empties it.
  static inline std::optional<FMRankType> band;
  // Notes the call for RankingChecks and answers one frame later, so callers have to cope with a
  // late reply. An empty band answers false, with ETC only filling the argument.
  platform::Routine CheckFMRankingReward(VoidDelegate<bool, FMRankType> cb) override {
    calls.push_back({"CheckFMRankingReward", ""});
    co_yield platform::WaitNextFrame{};
    if (cb) cb(band.has_value(), band.value_or(FMRankType::ETC));
  }
};

// The reward scene's name is derived from the introduction's: "FM_KESTI_01" gives
// "FM_KESTI_01_Reward", the same pattern addContent uses for its addresses.
CPersistentFavorMissionData Mission(const std::string& scene) {
  CPersistentFavorMissionData m;
  m.m_cutScene = scene;
  m.m_rewardScene = scene + "_Reward";
  m.m_title = "#ID_FM_TITLE";
  return m;
}

// Runs a real hub in a town on top of scenes and texts the fixture writes itself, so each test can
// choose which part of a play is there and which is missing.
struct FavorPlayTest : town_test::TownTest {
  FavorMissionMgr* favor = nullptr;
  int locksBefore = 0;

  void SetUp() override {
    TownTest::SetUp();
    // The content has to be in the catalog before the framework boots and the hub looks for scenes
    // and texts.
    addContent();
    FavorServer::band.reset();
    RegisterTownNpcTypes();
    BootFramework<FavorServer>();
    PomeloGame::FW()->SetupSaveGame("favour-player");
    // The minimum date has long passed, so the weekly introduction is due at the start of each
    // test.
    PomeloGame::FW()->SaveData()->FavorMisionPlayStamp = "1/1/0001 12:00:00 AM";
    MakeTown();
    Town().UIStateON(TownStateFlag::MAIN_UI);
    favor = &world().AddComponent<FavorMissionMgr>(Town().GetGameObject());
    Frames(2);
    // Measured after the town has settled. Later checks compare with this number, so locks the
    // town itself holds don't matter.
    locksBefore = Locks();
    Bind(NPCKind::KESTI, "FM_KESTI_01");
  }
  void TearDown() override {
    // This flag is static and would otherwise carry a cleared stage into the next test.
    MatchGame::IsClear = false;
    TownTest::TearDown();
  }

  // Kesti's and Tavrin's missions have texts and both scenes; Belva's has
  // its scenes but no texts.
  void addContent() {
    const std::filesystem::path root = m_content.Content();
    nlohmann::json catalog = nlohmann::json::parse(std::ifstream(root / "catalog.json"));
    int n = 0;
    std::filesystem::create_directories(root / "favor_play_test");
    // The test's own scenes and texts stand in for shipped ones at the same address.
    const auto add = [&](const std::string& address, const char* type, const std::string& text) {
      // A running number names the files, so addresses with slashes never have to become file
      // names.
      const std::string file = "favor_play_test/" + std::to_string(n++) + ".json";
      std::ofstream(root / file) << text;
      nlohmann::json& entries = catalog["entries"];
      // An entry with the same address is removed first, which keeps the address unique. Erasing
      // returns the next position, so the loop steps on only when it keeps an entry.
      for (auto it = entries.begin(); it != entries.end();) it = (*it)["address"] == address ? entries.erase(it) : it + 1;
      catalog["entries"].push_back({{"address", address}, {"type", type}, {"file", file}, {"labels", {"remote"}}});
    };
    const std::string cut = "Assets/Contents/Remote/Town/CutScene/";
    for (const std::string kind : {"KESTI", "TAVRIN", "BELVA"}) {
      const std::string name = "FM_" + kind + "_01";
      add(cut + "FavorMission/" + kind + "/Scenes/" + name, "Scene", R"({"objects": [{"name": "Intro"}]})");
      add(cut + "FavorMission/" + kind + "/Scenes/" + name + "_Reward", "Scene", R"({"objects": [{"name": "Reward"}]})");
    }
    // Belva is left out here, which gives the refusal test a character with scenes but no texts.
    for (const std::string kind : {"KESTI", "TAVRIN"}) {
      add(cut + "Localization/FavorMission/" + kind + "/English.asset", "Table",
          R"({"Language": "English", "list": [{"key": "ID_FM_1", "localize": "Could you find my hat?"}]})");
    }
    // The changed catalog is written back before the reload, because Load reads it from the folder
    // and not from this object.
    std::ofstream(root / "catalog.json") << catalog.dump(1);
    std::string error;
    ASSERT_TRUE(m_runtime.Catalog().Load(root, &error)) << error;
  }

  // Replaces the user's whole favour mission, also while a play is running; the test of the
  // cut-off introduction relies on that.
  static void Bind(NPCKind kind, const std::string& scene) {
    CUserFavorMissionInfo& info = PomeloGame::MyFavorMissionInfo();
    info.m_isInit = true;
    info.m_kind = kind;
    info.m_mission = Mission(scene);
  }
  static int Locks() { return OpalScreenSystemCore::FW()->InputLockCount(); }
  // A scene that is known but has not finished loading counts as not loaded.
  static bool SceneLoaded(const std::string& name) {
    const platform::SceneInfo* scene = platform::SceneManager::Current()->FindByName(name);
    return scene != nullptr && scene->isLoaded;
  }
  bool CutScene() { return (Town().StateFlags() & TownStateFlag::CUTSCENE) != 0; }
  std::string Stamp() { return PomeloGame::FW()->SaveData()->FavorMisionPlayStamp; }
  // Waits for both signs: the input is locked while the texts load, before any scene does, so
  // looking at the scene system alone could stop too early. If things never settle, it gives up
  // after 300 frames and the test's own checks fail.
  void StepUntilIdle() {
    for (int i = 0; i < 300 && (OpalSceneSYS::IsLoading() || Locks() != locksBefore); ++i) Frames(1);
    Frames(3);
  }
  // Counts over all recorded calls, so a test that plays more than once compares with an earlier
  // count.
  static int RankingChecks() {
    int n = 0;
    for (const auto& c : RecordingServer::calls) n += c.op == "CheckFMRankingReward" ? 1 : 0;
    return n;
  }
  std::vector<PomeloMultiReward_UICtrl*> RewardPopups() {
    std::vector<PomeloMultiReward_UICtrl*> out;
    world().ForEachRoot([&](platform::GameObject& root) {
      for (auto* c : root.GetComponentsInChildren<PomeloMultiReward_UICtrl>(false)) out.push_back(c);
    });
    return out;
  }
  // What the cut scene's logic does when its timeline ends, then the fade.
  void EndCutScene() {
    // Close only begins the end: the hub still counts as playing until the fade is over. The extra
    // frames let the unloading and the end callback follow.
    favor->Close();
    for (int i = 0; i < 200 && favor->IsPlaying(); ++i) Frames(1);
    Frames(5);
  }
};

}  // namespace

TEST_F(FavorPlayTest, TheIntroductionPlaysOverTheTownMovesTheStampAndEndsWithTheRankingReward) {
  // The band has to be set before the scene closes, since the server is asked only then.
  FavorServer::band = FMRankType::SECOND;
  int ended = 0;
  favor->Play(NPCKind::KESTI, [&ended] { ++ended; });
  // No frame has run since Play, so the lock and the cut scene flag are taken within the call
  // itself and nothing can slip in between.
  EXPECT_GT(Locks(), locksBefore) << "the input is held while the texts load";
  EXPECT_TRUE(CutScene());
  StepUntilIdle();
  ASSERT_TRUE(SceneLoaded("FM_KESTI_01"));
  EXPECT_FALSE(SceneLoaded("FM_KESTI_01_Reward"));
  // The input comes back once the scene is up, while the cut scene flag stays until the play is
  // closed.
  EXPECT_EQ(Locks(), locksBefore);
  EXPECT_TRUE(CutScene());
  ASSERT_NE(favor->Datas(), nullptr);
  EXPECT_EQ(favor->Datas()->at("ID_FM_1"), "Could you find my hat?");
  // The stamp moves while the introduction is still showing, so the play counts as used before its
  // end.
  EXPECT_FALSE(FavorMissionMgr::IsAvailablePlay()) << "the stamp moved to the coming Thursday: " << Stamp();
  EXPECT_EQ(RankingChecks(), 0);

  int again = 0;
  favor->Play(NPCKind::KESTI, [&again] { ++again; });
  Frames(5);
  EXPECT_TRUE(favor->IsPlaying()) << "a second play leaves the running one alone";
  EXPECT_TRUE(CutScene());

  EndCutScene();
  EXPECT_FALSE(SceneLoaded("FM_KESTI_01"));
  EXPECT_FALSE(CutScene());
  EXPECT_EQ(favor->Datas(), nullptr);
  EXPECT_EQ(favor->CurKind(), static_cast<NPCKind>(28));
  EXPECT_EQ(RankingChecks(), 1);
  std::vector<PomeloMultiReward_UICtrl*> popups;
  // The list is assigned inside the condition, so the loop stops on the first frame with a popup
  // and keeps it for the checks below.
  for (int i = 0; i < 300 && (popups = RewardPopups()).empty(); ++i) Frames(1);
  ASSERT_EQ(popups.size(), 1u) << "the second band's reward";
  Frames(30);
  const MultiRewardEntries& shown = popups[0]->Datas();
  ASSERT_EQ(shown.size(), 3u);
  // The cast gives null for another kind of reward, so the assertion below checks both the type
  // and the place in the list before the count is read.
  const auto* ruby = dynamic_cast<const CMultiRewardFreeRubyData*>(shown[0].get());
  ASSERT_NE(ruby, nullptr);
  EXPECT_EQ(ruby->Count, 200u);
  const auto* gold = dynamic_cast<const CMultiRewardPointData*>(shown[1].get());
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->Info.Count, 20000);
  EXPECT_EQ(ended, 0) << "the end waits for the reward popup";

  // Clicks on each frame that has a popup, so the test need not know when it begins to accept
  // touches or how long it takes to go.
  for (int i = 0; i < 600 && ended == 0; ++i) {
    if (!RewardPopups().empty()) RewardPopups()[0]->m_touchBtn->OnClick().Invoke();
    Frames(1);
  }
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(again, 0) << "the refused play's end never runs";
  // Ten more frames after several clicks show that the end ran once and does not run again.
  Frames(10);
  EXPECT_EQ(ended, 1);
}

TEST_F(FavorPlayTest, WithoutARankingRewardTheIntroductionEndsAtOnce) {
  int ended = 0;
  favor->Play(NPCKind::KESTI, [&ended] { ++ended; });
  StepUntilIdle();
  EndCutScene();
  for (int i = 0; i < 30 && ended == 0; ++i) Frames(1);
  EXPECT_EQ(ended, 1);
  // The server is asked even when there is no reward; its "no" is what lets the end run without a
  // popup.
  EXPECT_EQ(RankingChecks(), 1);
  EXPECT_TRUE(RewardPopups().empty());
}

TEST_F(FavorPlayTest, ARefusedPlayLeavesTheTownAsItWasAndDropsItsEnd) {
  struct Case {
    const char* what;
    NPCKind asked;
    bool bound;
    NPCKind boundKind;
    const char* scene;
  };
  // Each case lacks one thing. Kesti without a mission has the right kind; Tavrin has texts and
  // scenes but isn't the bound character; Belva is bound and has scenes, but no texts.
  const Case cases[] = {
      {"no mission bound", NPCKind::KESTI, false, NPCKind::KESTI, "FM_KESTI_01"},
      {"another character's mission", NPCKind::TAVRIN, true, NPCKind::KESTI, "FM_KESTI_01"},
      {"no texts for the character", NPCKind::BELVA, true, NPCKind::BELVA, "FM_BELVA_01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bind(c.boundKind, c.scene);
    // Bind always sets a mission, so the unbound case has to take it off again.
    if (!c.bound) PomeloGame::MyFavorMissionInfo().m_mission.reset();
    int ended = 0;
    favor->Play(c.asked, [&ended] { ++ended; });
    // A refusal may come only after the texts were looked for, so the checks wait until the lock
    // has been given back.
    StepUntilIdle();
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(favor->IsPlaying());
    EXPECT_FALSE(CutScene());
    EXPECT_EQ(Locks(), locksBefore);
    EXPECT_FALSE(SceneLoaded(c.scene));
    // A refused play must not use up the week: the introduction can still be played later.
    EXPECT_TRUE(FavorMissionMgr::IsAvailablePlay()) << "the stamp stays: " << Stamp();
    favor->Close();
    Frames(5);
    EXPECT_FALSE(CutScene()) << "a close without a play is ignored";
  }
}

// Texts but no scene at the mission's name: nothing will ever close the
// play, so it ends once the scene job is over; a reward still runs its end.
TEST_F(FavorPlayTest, APlayWhoseSceneNeverLoadsEndsAndFreesTheTown) {
  for (const bool reward : {false, true}) {
    SCOPED_TRACE(reward ? "reward" : "introduction");
    // The loop makes several plays in one test, and the ones at its end do ask for the ranking, so
    // each pass compares with its own starting count.
    const int checks = RankingChecks();
    int ended = 0;
    if (reward) {
      // PlayReward takes its mission from the record the stage left in TownGame, while Play below
      // takes it from the user's info. No scene was added under "FM_KESTI_09", but Kesti's texts
      // are there, so both get as far as the scene job.
      TownGame::FavorMissionKind = NPCKind::KESTI;
      TownGame::FavorMissionData = Mission("FM_KESTI_09");
      TownGame::FavorMissionCleared = false;
      favor->PlayReward([&ended] { ++ended; });
    } else {
      Bind(NPCKind::KESTI, "FM_KESTI_09");
      favor->Play(NPCKind::KESTI, [&ended] { ++ended; });
    }
    StepUntilIdle();
    EXPECT_FALSE(favor->IsPlaying());
    EXPECT_FALSE(CutScene());
    EXPECT_EQ(Locks(), locksBefore);
    EXPECT_EQ(favor->Datas(), nullptr);
    EXPECT_EQ(favor->CurKind(), static_cast<NPCKind>(28));
    EXPECT_EQ(ended, reward ? 1 : 0) << "only the reward's end runs";
    EXPECT_EQ(RankingChecks(), checks);
    // The next play goes ahead.
    Bind(NPCKind::KESTI, "FM_KESTI_01");
    // The first pass's good play moved the stamp on, so it is set back and each pass starts its
    // next play from the same state.
    PomeloGame::FW()->SaveData()->FavorMisionPlayStamp = "1/1/0001 12:00:00 AM";
    // A play without an end callback is allowed and closes like any other.
    favor->Play(NPCKind::KESTI, nullptr);
    StepUntilIdle();
    EXPECT_TRUE(SceneLoaded("FM_KESTI_01"));
    EndCutScene();
  }
}

TEST_F(FavorPlayTest, TheRewardSceneTakesTheStagesRecordAndLeavesTheStampAndTheRankingAlone) {
  TownGame::FavorMissionKind = NPCKind::KESTI;
  TownGame::FavorMissionData = Mission("FM_KESTI_01");
  TownGame::FavorMissionCleared = false;
  const std::string stamp = Stamp();
  int finished = 0;
  favor->PlayReward([&finished] { ++finished; });
  // The record is taken within the call, before a frame runs, so a second look at it finds no
  // reward left to play.
  EXPECT_EQ(TownGame::FavorMissionKind, static_cast<NPCKind>(28));
  EXPECT_FALSE(TownGame::FavorMissionData.has_value());
  EXPECT_TRUE(TownGame::FavorMissionCleared);
  StepUntilIdle();
  ASSERT_TRUE(SceneLoaded("FM_KESTI_01_Reward"));
  EXPECT_FALSE(SceneLoaded("FM_KESTI_01"));
  EXPECT_EQ(favor->CurPlayType(), FavorMissionMgr::PlayType::REWARD);
  // The reward scene is no weekly introduction: the stamp has to read exactly as it did before the
  // play.
  EXPECT_EQ(Stamp(), stamp);
  EXPECT_EQ(finished, 0);

  EndCutScene();
  EXPECT_FALSE(SceneLoaded("FM_KESTI_01_Reward"));
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(CutScene());
  // Checked after the close, because that is where an introduction would ask for its ranking
  // reward.
  EXPECT_EQ(RankingChecks(), 0);
  EXPECT_TRUE(RewardPopups().empty());
}

TEST_F(FavorPlayTest, AnIntroductionCutOffByANewFavourCharacterHandsItsEndToTheNewOne) {
  int ended = 0;
  favor->Play(NPCKind::KESTI, [&ended] { ++ended; });
  StepUntilIdle();
  ASSERT_TRUE(SceneLoaded("FM_KESTI_01"));
  // Rebinding does not stop the running scene; the hub notices the new character when the old
  // introduction closes.
  Bind(NPCKind::TAVRIN, "FM_TAVRIN_01");
  EndCutScene();
  // The close starts the new introduction, with its own texts and scene to load, so a second wait
  // is needed.
  StepUntilIdle();
  EXPECT_FALSE(SceneLoaded("FM_KESTI_01"));
  ASSERT_TRUE(SceneLoaded("FM_TAVRIN_01")) << "the new character's introduction";
  EXPECT_EQ(favor->CurKind(), NPCKind::TAVRIN);
  // Neither the ranking nor the caller's end belongs to the introduction that was cut off; both
  // wait for the new one.
  EXPECT_EQ(RankingChecks(), 0);
  EXPECT_EQ(ended, 0);
  EndCutScene();
  for (int i = 0; i < 30 && ended == 0; ++i) Frames(1);
  // The callback given with Kesti's play runs once, after Tavrin's scene has closed.
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(RankingChecks(), 1);
}

TEST_F(FavorPlayTest, TheTownsEntryPlaysTheRewardOfAClearedMissionOnce) {
  InstallTownNpcHooks();
  // The hook exists only after the install call above, so the order of the two matters.
  const CEnterTownSequence::Hook* hook = CEnterTownSequence::HookOf(CEnterTownSequence::Step::FavorReward);
  ASSERT_NE(hook, nullptr);
  struct Case {
    const char* what;
    NPCKind kind;
    bool clearedBefore;
    bool stageCleared;
    bool plays;
  };
  // Each later row differs from the first in a single field, so each shows one condition that is
  // enough to stop the reward.
  const Case cases[] = {
      {"a first clear", NPCKind::KESTI, false, true, true},
      {"a lost stage", NPCKind::KESTI, false, false, false},
      {"cleared before", NPCKind::KESTI, true, true, false},
      {"no favour stage", static_cast<NPCKind>(28), false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The record is set again for every row, and when() only answers a question: nothing is played
    // in this loop.
    TownGame::FavorMissionKind = c.kind;
    TownGame::FavorMissionData = Mission("FM_KESTI_01");
    TownGame::FavorMissionCleared = c.clearedBefore;
    MatchGame::IsClear = c.stageCleared;
    EXPECT_EQ(hook->when(), c.plays);
  }
  // The last row left a kind that doesn't play. The mission data is not set again, as the record
  // still holds what that row put there.
  TownGame::FavorMissionKind = NPCKind::KESTI;
  TownGame::FavorMissionCleared = false;
  MatchGame::IsClear = true;
  int closed = 0;
  hook->open([&closed] { ++closed; });
  StepUntilIdle();
  EXPECT_TRUE(SceneLoaded("FM_KESTI_01_Reward"));
  // The stage still counts as cleared here; the answer is false because opening has used up the
  // record.
  EXPECT_FALSE(hook->when()) << "the clear is paid once";
  EndCutScene();
  EXPECT_EQ(closed, 1);
  // The hooks are not tied to this fixture, so they are taken off before another test enters a
  // town.
  CEnterTownSequence::ClearHooks();
}
