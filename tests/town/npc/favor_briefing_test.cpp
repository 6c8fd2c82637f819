// The favour-mission hub and the briefing state: which characters carry
// the favour mark, the HUD's "something new" state turned on by favour
// characters and witches coming and going (and kept off while paused), the
// ready popup opened through the hub, the weekly play stamp, and the day
// change that takes the old mission's ranking badges off.
#include <gtest/gtest.h>

#include <vector>

#include "game/shell/pomelo_helper.h"
#include "tests/town/npc/npc_fixture.h"
#include "town/npc/favor_mission_mgr.h"
#include "town/npc/town_npc_hooks.h"
#include "town/npc/town_tip.h"
#include "town/npc/town_briefing_manager.h"

namespace {

// Both hubs sit on the district manager's object, and three listeners write down what the briefing
// tells, so a test can compare the exact events.
struct FavorBriefingTest : npc_test::DistrictTest {
  FavorMissionMgr* favor = nullptr;
  TownBriefingManager* briefing = nullptr;
  // Each list keeps the arguments in call order, so {true} means one call with true and an empty
  // list means no call at all.
  std::vector<bool> states, favourTravels, witchTravels;

  void SetUp() override {
    DistrictTest::SetUp();
    briefing = &world().AddComponent<TownBriefingManager>(manager->GetGameObject());
    favor = &world().AddComponent<FavorMissionMgr>(manager->GetGameObject());
    // This frame runs before the listeners are added, so whatever the components raise while
    // starting stays out of the lists.
    Frames(1);
    briefing->AddChangeState(onState);
    briefing->AddChangeTravelingFavor(onFavour);
    briefing->AddChangeTravelingWitch(onWitch);
  }
  // The world outlives the fixture's lists: characters still leave it.
  void TearDown() override {
    // The listeners write into this fixture's lists and have to be off before those go. The check
    // keeps the pointer from being used when the manager is already gone.
    if (TownBriefingManager::IsExist()) {
      briefing->RemoveChangeState(onState);
      briefing->RemoveChangeTravelingFavor(onFavour);
      briefing->RemoveChangeTravelingWitch(onWitch);
    }
    DistrictTest::TearDown();
  }
  // The delegates are members because the same object is handed to the Add call in SetUp and to
  // the Remove call in TearDown.
  VoidDelegate<bool> onState = [this](bool on) { states.push_back(on); };
  VoidDelegate<bool> onFavour = [this](bool on) { favourTravels.push_back(on); };
  VoidDelegate<bool> onWitch = [this](bool on) { witchTravels.push_back(on); };
  void Clear() {
    states.clear();
    favourTravels.clear();
    witchTravels.clear();
  }
};

}  // namespace

TEST_F(FavorBriefingTest, EnteringWithFavourCharactersTravellingTurnsTheMarkOn) {
  // Both cases run on one fixture, so the empty one has to come first: the second leaves two
  // characters registered.
  for (const int travelling : {0, 2}) {
    SCOPED_TRACE(travelling);
    if (travelling > 0) {
      favor->RegisterTraverlingNPC(NPCKind::TIRSA);
      favor->RegisterTraverlingNPC(NPCKind::DORVO);
    }
    // Registering already turns the state on and tells the listeners. Resetting and clearing here
    // leaves only what InitBriefing does by itself.
    briefing->ResetState();
    Clear();
    briefing->InitBriefing();
    EXPECT_EQ(briefing->IsNewState(), travelling > 0);
    EXPECT_EQ(states, travelling > 0 ? std::vector<bool>{true} : std::vector<bool>{});
  }
}

TEST_F(FavorBriefingTest, OnlyTheLastFavourCharacterLeavingIsAChange) {
  favor->RegisterTraverlingNPC(NPCKind::TIRSA);
  EXPECT_EQ(favourTravels, (std::vector<bool>{true}));
  EXPECT_EQ(states, (std::vector<bool>{true}));
  // A repeated registration is not counted up: Tirsa twice and Belva once make two characters, and
  // a single unregister below is enough to let Tirsa go.
  favor->RegisterTraverlingNPC(NPCKind::TIRSA);
  favor->RegisterTraverlingNPC(NPCKind::BELVA);
  EXPECT_EQ(favor->TravelingNPCTotal(), 2) << "characters, not registrations";

  // The state is put back to off, so the checks below show whether a departure turns it on again.
  briefing->ResetState();
  Clear();
  favor->UnregisterTraverlingNPC(NPCKind::TIRSA);
  EXPECT_TRUE(favourTravels.empty());
  EXPECT_TRUE(states.empty());
  EXPECT_FALSE(briefing->IsNewState()) << "one of two leaving changes nothing";
  favor->UnregisterTraverlingNPC(NPCKind::BELVA);
  EXPECT_EQ(favourTravels, (std::vector<bool>{false}));
  // The two events differ on purpose: travelling is told false because nobody is left, while the
  // state is told true because the departure itself is news.
  EXPECT_EQ(states, (std::vector<bool>{true}));
  EXPECT_TRUE(briefing->IsON(TownBriefingManager::BriefStateFlag::NEW_STATE_FAVOR));
}

TEST_F(FavorBriefingTest, WitchesComingAndTheLastGoingTurnTheMarkOn) {
  // The test raises the manager's own event by hand, so no witch has to be placed in the district.
  manager->OnSpawnedWitch()(1);
  EXPECT_EQ(witchTravels, (std::vector<bool>{true}));
  EXPECT_EQ(states, (std::vector<bool>{true}));
  EXPECT_EQ(briefing->Bits(), 1);
  Clear();
  // The argument of the vanish event is the number still travelling: 1 tells nothing, and the 0
  // below counts as the last one leaving.
  manager->OnVanishedWitch()(1);
  EXPECT_TRUE(witchTravels.empty()) << "one still travels";
  manager->OnVanishedWitch()(0);
  EXPECT_EQ(witchTravels, (std::vector<bool>{false}));
  // The mark was never reset after the witch came, yet true is told once more. Listeners must
  // therefore accept a true while the state is already on.
  EXPECT_EQ(states, (std::vector<bool>{true})) << "the mark stays on";
}

TEST_F(FavorBriefingTest, APausedStateStaysOffUntilReset) {
  favor->RegisterTraverlingNPC(NPCKind::TIRSA);
  Clear();
  briefing->PauseState();
  EXPECT_EQ(states, (std::vector<bool>{false}));
  // One bit is left, so pausing replaces the favour character's bit instead of being added to it.
  EXPECT_EQ(briefing->Bits(), 8);
  Clear();
  // Three things that would each turn the state on are tried in a row: a favour character, a witch
  // and the briefing's own start.
  favor->RegisterTraverlingNPC(NPCKind::BELVA);
  manager->OnSpawnedWitch()(1);
  briefing->InitBriefing();
  EXPECT_TRUE(states.empty());
  EXPECT_FALSE(briefing->IsNewState());
  // Tirsa was travelling already, so this event comes with a further character too, not just with
  // the first one.
  EXPECT_EQ(favourTravels, (std::vector<bool>{true})) << "the travelling events are still told";
  EXPECT_EQ(witchTravels, (std::vector<bool>{true}));
  // Only a reset ends the pause. The reset and the next witch together tell a single true.
  briefing->ResetState();
  manager->OnSpawnedWitch()(2);
  EXPECT_EQ(states, (std::vector<bool>{true}));
}

TEST_F(FavorBriefingTest, TheMarkOnACharacterIsCountedUntilItVanishes) {
  CUserFavorMissionInfo& info = PomeloGame::MyFavorMissionInfo();
  // The mark needs all of these: the user's info set up, the character's own kind, a bound mission
  // and the Market unlocked.
  info.m_isInit = true;
  info.m_kind = NPCKind::TIRSA;
  info.m_mission = CPersistentFavorMissionData{};
  town_test::FakeTutorial::states[TownTutorialID::UNLOCK_MARKET] = TownTutorialState::CLEAR;
  MakeDistrict(0);
  TownNpc* npc = centre->PlaceTourist(NPCKind::TIRSA, CDistrictInfo(TownDistrictID::SorvelFrontYard, 2),
                                      CDistrictInfo::__WANDER);
  ASSERT_NE(npc, nullptr);
  Frames(1);
  EXPECT_EQ(favor->TravelingNPCTotal(), 1);
  EXPECT_TRUE(briefing->IsNewState());
  Clear();
  // Changing the user's info tells nobody. The character compares itself with it again in
  // UpdateFMBalloon, and then gives its registration back or takes a new one.
  info.m_kind = NPCKind::BELVA;
  npc->UpdateFMBalloon();
  EXPECT_EQ(favor->TravelingNPCTotal(), 0);
  EXPECT_EQ(favourTravels, (std::vector<bool>{false}));
  info.m_kind = NPCKind::TIRSA;
  npc->UpdateFMBalloon();
  EXPECT_EQ(favor->TravelingNPCTotal(), 1);
  npc->Vanish();
  // The count is looked at after the two seconds, once the vanishing has had time to run to its
  // end.
  Seconds(2.0);
  EXPECT_EQ(favor->TravelingNPCTotal(), 0) << "released with the vanished character";
}

TEST_F(FavorBriefingTest, TheReadyPopupOpensWithTheUsersMissionAndForgetsThePlayWhenItGoes) {
  CUserFavorMissionInfo& info = PomeloGame::MyFavorMissionInfo();
  info.m_kind = NPCKind::KESTI;
  info.m_isClear = true;
  info.m_mission.reset();
  std::vector<NPCKind> opened;
  std::function<void(bool)> gone;
  // Takes the place of the real popup: it notes the kind and keeps onGone, so the test decides
  // when the popup closes and with which answer.
  TownScreenOpeners::__OpenFavorMissionReady = [&](NPCKind kind, CPersistentFavorMissionData mission,
                                                   CMatchStageDataPtr, bool cleared, std::function<void(bool)> onGone) {
    opened.push_back(kind);
    EXPECT_EQ(mission.m_title, "Lost hat");
    EXPECT_TRUE(cleared);
    gone = std::move(onGone);
  };
  int told = 0;
  EXPECT_FALSE(favor->OpenReady([&told](bool) { ++told; })) << "no mission bound: nothing opens";
  EXPECT_TRUE(opened.empty());

  CPersistentFavorMissionData mission;
  mission.m_title = "Lost hat";
  info.m_mission = mission;
  // The callback adds 10 for a started play and 1 for a popup that just went away. The total of 1
  // below thus also proves that the callback of the refused call above never ran.
  ASSERT_TRUE(favor->OpenReady([&told](bool started) { told += started ? 10 : 1; }));
  EXPECT_EQ(opened, (std::vector<NPCKind>{NPCKind::KESTI}));
  ASSERT_TRUE(gone);
  // Closing without starting makes the hub forget both the kind and the mission it held for the
  // popup.
  gone(false);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(favor->CurKind(), static_cast<NPCKind>(28));
  EXPECT_FALSE(favor->CurMission().has_value());
}

TEST_F(FavorBriefingTest, TheIntroductionMayPlayOnceThePlayStampHasPassed) {
  PomeloGame::FW()->SetupSaveGame("favour-player");
  SaveGameData* save = PomeloGame::FW()->SaveData();
  ASSERT_NE(save, nullptr);
  const platform::UtcStamp now = CPomeloHelper::UtcNow();
  struct Row {
    const char* what;
    std::string stamp;
    bool available;
  };
  // The stamp is the earliest moment of the next play, and the moment itself counts as passed. The
  // check reads the clock after "now" was taken, so that row can't fall on the wrong side.
  const Row rows[] = {
      {"a new file's minimum date", "1/1/0001 12:00:00 AM", true},
      {"an hour ago", CPomeloHelper::ToUTCStr(now - std::chrono::hours(1)), true},
      {"now", CPomeloHelper::ToUTCStr(now), true},
      {"in a day", CPomeloHelper::ToUTCStr(now + std::chrono::hours(24)), false},
  };
  for (const Row& r : rows) {
    // Only the save data changes between rows, so the answer has to be read from it on each call.
    save->FavorMisionPlayStamp = r.stamp;
    EXPECT_EQ(FavorMissionMgr::IsAvailablePlay(), r.available) << r.what;
  }
}

TEST_F(FavorBriefingTest, ANewFavourCharacterTakesTheOldMissionsBadgesOff) {
  CMyUserInfo& user = PomeloGame::MyUserInfo();
  // A reference into the loadout slot: the test puts a badge on through it and sees through it
  // when the hub takes the badge off.
  auto& badge = user.Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::BADGE)];
  struct Row {
    const char* what;
    std::uint32_t badge;
    std::uint32_t badgeAfter;
  };
  // Badge 60003 is among the items the day change removes, so the slot goes to 0. Badge 70001 is
  // not, and stays worn.
  const Row rows[] = {{"a ranking badge worn", 60003, 0}, {"another badge worn", 70001, 70001}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    badge = r.badge;
    user.Items.clear();
    // Filled again for each row because the day change removes five of the six; only 70001 is left
    // afterwards.
    for (const std::uint32_t uid : {60001u, 60002u, 60003u, 60004u, 60005u, 70001u}) user.Items[uid] = ItemInfo{};
    PomeloGame::MyFavorMissionInfo().m_kind = NPCKind::QUIBA;
    std::vector<std::pair<NPCKind, NPCKind>> changes;
    // Named so that the same delegate can be removed below. It writes into a list that lives for
    // one pass, so it must be off before the pass ends.
    const VoidDelegate<NPCKind, NPCKind> listener = [&changes](NPCKind from, NPCKind to) {
      changes.emplace_back(from, to);
    };
    favor->AddOnChangedNPC(listener);
    favor->ForceChangedDate();
    // The change runs over several frames. The limit of 30 makes a change that never finishes fail
    // the checks below instead of hanging the test.
    for (int i = 0; i < 30 && favor->IsDateChanging(); ++i) Frames(1);
    favor->RemoveOnChangedNPC(listener);
    EXPECT_EQ(badge, r.badgeAfter);
    EXPECT_EQ(user.Items.size(), 1u);
    EXPECT_TRUE(user.Items.contains(70001));
    EXPECT_EQ(changes, (std::vector<std::pair<NPCKind, NPCKind>>{{static_cast<NPCKind>(28), NPCKind::QUIBA}}));
  }
}

TEST_F(FavorBriefingTest, ADayChangeThatKeepsTheFavourCharacterChangesNothing) {
  MakeTown();
  favor->InitFM();
  CMyUserInfo& user = PomeloGame::MyUserInfo();
  auto& badge = user.Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::BADGE)];
  badge = 60002;
  user.Items[60002] = ItemInfo{};
  // Bound before the day is about to change, so the hub finds the same character before and after
  // it.
  PomeloGame::MyFavorMissionInfo().m_kind = NPCKind::QUIBA;
  int changes = 0;
  favor->AddOnChangedNPC([&changes](NPCKind, NPCKind) { ++changes; });
  int pre = 0;
  Town().AddOnPreChangeDate([&pre] { ++pre; });
  // With the stamp at the present moment the day is already due, and the check started below
  // raises the pre-change event within a few frames.
  user.ChangeDateStamp = CPomeloHelper::UtcNow();
  Town().StartCheckChangeDate();
  Frames(5);
  ASSERT_EQ(pre, 1) << "the hub heard the day about to change";
  // What the town's day-changed event runs.
  favor->ForceChangedDate();
  // Time for the change to run; without these frames the checks would pass before anything could
  // have happened.
  Frames(5);
  EXPECT_EQ(badge, 60002u);
  EXPECT_TRUE(user.Items.contains(60002));
  EXPECT_EQ(changes, 0);
}

TEST_F(FavorBriefingTest, TheTownsHandOverStartsTheTipsTheFavourMarksAndTheBriefing) {
  CUserFavorMissionInfo& info = PomeloGame::MyFavorMissionInfo();
  info.m_isInit = true;
  info.m_kind = NPCKind::KESTI;
  info.m_mission = CPersistentFavorMissionData{};
  MakeTown();
  Town().UIStateON(TownStateFlag::MAIN_UI);
  auto& tips = world().AddComponent<TownTipManager>(Town().GetGameObject());
  MakeDistrict(0);
  TownNpc* npc = centre->PlaceTourist(NPCKind::KESTI, CDistrictInfo(TownDistrictID::SorvelFrontYard, 2),
                                      CDistrictInfo::__WANDER);
  ASSERT_NE(npc, nullptr);
  Frames(1);
  // Info, kind and mission all fit, so the locked Market alone keeps the character from being
  // counted.
  ASSERT_EQ(favor->TravelingNPCTotal(), 0) << "the Market is still locked";
  // Unlocking by itself updates no character; the entry hook called below makes them look again.
  town_test::FakeTutorial::states[TownTutorialID::UNLOCK_MARKET] = TownTutorialState::CLEAR;
  briefing->ResetState();
  Clear();

  InstallTownNpcHooks();
  ASSERT_TRUE(TownActivityHooks::__OnEnterFinished);
  // Called directly, as the town does at the end of its entry, so the test needs no full entry
  // sequence.
  TownActivityHooks::__OnEnterFinished();
  EXPECT_EQ(favor->TravelingNPCTotal(), 1) << "the favour character now wears its mark";
  EXPECT_TRUE(briefing->IsNewState());
  EXPECT_TRUE(tips.IsTimerRunning()) << "the tips wait for the idle seconds";
}
