// A tap on a town character through the town's touch routing: a story
// character is walked to and says its line, the Market's favour character
// opens the favour-mission ready popup, and a witch is caught for a reward
// the server may refuse.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "framework/app/resources/opal_res.h"
#include "game/shell/table_reader.h"
#include "tests/town/npc/npc_fixture.h"
#include "town/npc/npc_table.h"

using npc_test::DistrictTest;
using npc_test::WitchServer;

namespace {

// Meets characters by tapping them without a real touch: Tap stores a component, the installed ray
// caster reports it as the hit, and the town's own routing does the rest. The tests then run
// frames while the player walks over and follow the meeting through the waiting state, the
// balloons, the touch lock and the touched object. WitchTest adds the reward table and a placed
// witch. The last two tests stand apart from this fixture: one counts the witches about, the other
// checks the arithmetic of the reward pick.
struct MeetingTest : DistrictTest {
  platform::Ref<platform::Component> tapped;
  void SetUp() override {
    DistrictTest::SetUp();
    MakeTown();
    TownGame::PrepareEntry(1);
    Town().EnterTown();
    Town().GetPlayer()->GetGameObject().SetWorldPosition({0.0f, 0.0f, 0.0f});
    TownNpcMeeting::Install();
    // The caster ignores the screen point and answers with this fixture's tapped component, so a
    // tap hits exactly what the test chose, or nothing while tapped is empty.
    TownManager::SetTouchRayCaster([this](const glm::vec2&) -> std::optional<TownManager::TouchHit> {
      if (!tapped) return std::nullopt;
      return TownManager::TouchHit{tapped, tapped->GetGameObject().WorldPosition()};
    });
    balloons->SetLayer(BalloonLayerFlagLayout::Default_Mask);
    balloons->ShowBalloon();
  }
  void Tap(platform::Component* c) {
    tapped = platform::Ref<platform::Component>(c);
    Town().OnTapped({100.0f, 100.0f});
  }
  float PlayerDistance(const TownNpc& npc) {
    return glm::distance(Town().GetPlayer()->GetGameObject().WorldPosition(), npc.GetGameObject().WorldPosition());
  }
};

}  // namespace

TEST_F(MeetingTest, ATappedCharacterWaitsForThePlayerSaysItsLineAndIsReleased) {
  lines[{2, true}] = {"Lovely weather."};
  MakeDistrict(0);
  TownNpc* npc = centre->PlaceTourist(NPCKind::TIRSA, CDistrictInfo(TownDistrictID::SorvelFrontYard, 3),
                                      CDistrictInfo::__WANDER);
  Frames(1);
  // Sent travelling first, so that the last check can show the trip going on after the meeting.
  npc->GoTravel(true);
  Frames(1);
  Tap(npc);
  EXPECT_TRUE(npc->IsWaiting());
  EXPECT_EQ(Town().OldTouchedObject(), npc);
  Seconds(0.5);
  // Turning the forward axis (0, 0, 1) by the character's rotation gives its facing. The camera
  // stands at negative z, and a unit vector with z below -0.5 points within 60 degrees of that
  // direction.
  const glm::vec3 facing = npc->GetGameObject().GetTransform().localRotation * glm::vec3(0, 0, 1);
  EXPECT_LT(facing.z, -0.5f) << "turned to the camera at (0, 20, -20)";
  Tap(npc);
  EXPECT_EQ(Town().OldTouchedObject(), npc) << "a second tap changes nothing";
  for (int i = 0; i < 600 && npc->Balloon()->ActionBalloon() == nullptr; ++i) Frames(1);
  ASSERT_NE(npc->Balloon()->ActionBalloon(), nullptr);
  // The player stops about 1.5 m away, with 0.2 m of tolerance; the lower bound shows that it does
  // not walk into the character.
  EXPECT_LE(PlayerDistance(*npc), 1.5f + 0.2f);
  EXPECT_GT(PlayerDistance(*npc), 0.8f);
  EXPECT_EQ(npc->Balloon()->ActionBalloon()->Text(), "Lovely weather.");
  // The two waits close in on a meeting of three seconds: still held after 2.9 s, released by 3.1
  // s.
  Seconds(2.9);
  EXPECT_TRUE(npc->IsWaiting());
  Seconds(0.2);
  EXPECT_FALSE(npc->IsWaiting());
  EXPECT_EQ(Town().OldTouchedObject(), nullptr);
  EXPECT_TRUE(npc->Movement()->IsGoing()) << "travels on";
}

TEST_F(MeetingTest, TappingAnotherCharacterFreesTheFirst) {
  MakeDistrict(0);
  TownNpc* first = centre->PlaceTourist(NPCKind::TIRSA, CDistrictInfo(TownDistrictID::SorvelFrontYard, 3),
                                        CDistrictInfo::__WANDER);
  TownNpc* second = centre->PlaceTourist(NPCKind::BELVA, CDistrictInfo(TownDistrictID::SorvelFrontYard, 4),
                                         CDistrictInfo::__WANDER);
  Frames(1);
  first->GoTravel(true);
  second->GoTravel(true);
  Tap(first);
  Frames(2);
  // The town keeps one touched object at a time, so taking the second character must first release
  // the one still waiting for the player.
  Tap(second);
  EXPECT_FALSE(first->IsWaiting());
  EXPECT_TRUE(second->IsWaiting());
  EXPECT_EQ(Town().OldTouchedObject(), second);
}

TEST_F(MeetingTest, TheMarketsFavourCharacterWaitsAtItsSpotAndOpensTheFavourReadyPopup) {
  // The Market's unlocking tutorial counts as done, so that it does not stand between the tap and
  // the popup.
  town_test::FakeTutorial::states[TownTutorialID::UNLOCK_MARKET] = TownTutorialState::CLEAR;
  CUserFavorMissionInfo& info = PomeloGame::MyFavorMissionInfo();
  info.m_kind = NPCKind::WELNA;
  info.m_isInit = true;
  info.m_mission = CPersistentFavorMissionData{};
  TownGame::District = TownDistrictID::Market;
  std::vector<NPCKind> opened;
  std::function<void(bool)> answer;
  // The popup is replaced by a recorder that keeps its answer callback, so the test decides when
  // the popup closes and can look at the town while it is open.
  TownScreenOpeners::__OpenFavorMissionReady = [&](NPCKind kind, CPersistentFavorMissionData, CMatchStageDataPtr, bool,
                                                   std::function<void(bool)> done) {
    opened.push_back(kind);
    answer = std::move(done);
  };
  // Gives the characters something to say, so that the silence checked after 40 seconds is not for
  // want of a text.
  lines[{7, false}] = {"unused"};
  // The mask has bit 2 alone, which brings Tirsa. Welna is not in it and comes from the favour
  // info set above.
  MakeDistrict(1u << 2, true, true);
  TownNpc* favour = manager->FindNpc(NPCKind::WELNA);
  ASSERT_NE(favour, nullptr);
  EXPECT_EQ(manager->FindNpc(NPCKind::TIRSA) != nullptr, true) << "the cast walks beside it";
  Frames(1);
  EXPECT_TRUE(favour->Balloon()->HasFavorMark());
  Seconds(40.0);
  EXPECT_EQ(favour->Balloon()->AutoBalloon(), nullptr) << "the mark, never lines";
  EXPECT_EQ(favour->Trip()->CurrentStation(), 8u);
  EXPECT_LT(glm::distance(favour->GetGameObject().WorldPosition(), glm::vec3(0.0f, 0.0f, -8.0f)), 0.9f);
  Tap(favour);
  for (int i = 0; i < 900 && opened.empty(); ++i) Frames(1);
  ASSERT_EQ(opened, (std::vector<NPCKind>{NPCKind::WELNA}));
  // The touches stay locked from the opening until the callback is answered, so a popup that did
  // not answer would leave the town locked.
  EXPECT_TRUE(Town().TouchInput()->IsLocked());
  answer(false);
  EXPECT_FALSE(Town().TouchInput()->IsLocked()) << "a cancelled popup gives the town back";
  EXPECT_FALSE(favour->IsWaiting());
}

// A character the shipped NPC table gives a cut scene: met, it faces the
// player, and a second later its speech is asked for with the town's
// touches held; the speech's end, shown or not, releases it and gives the
// town back.
TEST_F(MeetingTest, ACharacterWithACutSceneSpeaksASecondAfterTheMeetingAndItsEndGivesTheTownBack) {
  std::ifstream in(std::string(POMELO_SOURCE_DIR) + "/content/tables/remote/npc_info_data.json");
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  const std::optional<PersistentNpcData> shipped = ParseTable<PersistentNpcData>(text.str(), &error);
  ASSERT_TRUE(shipped.has_value()) << error;
  // Has to precede PlaceTourist, since the character is asked for its cut scene straight after it
  // is placed.
  manager->SetNpcInfoData(*shipped);
  MakeDistrict(0);
  struct Case {
    NPCKind kind;
    std::uint32_t station;
    bool shown;
  };
  // Each round takes another kind and station, so the second character does not meet the first
  // one's leftovers. The two values of shown must lead to the same release.
  for (const Case c : {Case{NPCKind::ZIBBER, 3, true}, Case{NPCKind::TOLLAN, 4, false}}) {
    SCOPED_TRACE(c.shown ? "the speech showed" : "the speech could not show");
    std::vector<NPCKind> asked;
    VoidDelegate<bool> end;
    TownNpc::SetCutScenePlayer([&](NPCKind kind, VoidDelegate<bool> onEnd) {
      asked.push_back(kind);
      end = std::move(onEnd);
    });
    TownNpc* npc = centre->PlaceTourist(c.kind, CDistrictInfo(TownDistrictID::SorvelFrontYard, c.station),
                                        CDistrictInfo::__WANDER);
    ASSERT_NE(npc, nullptr);
    EXPECT_TRUE(npc->HasCutScene()) << "the row gives it its cut scene";
    Frames(1);
    Tap(npc);
    // The touch lock is the sign that the player has arrived: it comes with the meeting, before
    // the speech is asked for.
    for (int i = 0; i < 900 && !Town().TouchInput()->IsLocked(); ++i) Frames(1);
    ASSERT_TRUE(Town().TouchInput()->IsLocked()) << "the player never met the character";
    EXPECT_LE(PlayerDistance(*npc), 1.5f + 0.2f);
    // Nothing is asked after 0.9 s and exactly one speech after 1.1 s, which brackets the
    // one-second delay from both sides.
    Seconds(0.9);
    EXPECT_TRUE(asked.empty()) << "the camera's shot comes first";
    EXPECT_EQ(npc->Balloon()->ActionBalloon(), nullptr) << "no action line instead of the speech";
    Seconds(0.2);
    ASSERT_EQ(asked, (std::vector<NPCKind>{c.kind}));
    EXPECT_EQ(Town().OldTouchedObject(), npc) << "held while it speaks";
    EXPECT_TRUE(Town().TouchInput()->IsLocked());
    end(c.shown);
    EXPECT_FALSE(Town().TouchInput()->IsLocked());
    EXPECT_EQ(Town().OldTouchedObject(), nullptr);
    EXPECT_FALSE(npc->IsWaiting());
    // The hook refers to asked and end, which go out of scope with this round, so it is taken out
    // before they do.
    TownNpc::__ResetHooks();
  }
}

namespace {

// The witch reward rows are the shipped table's, held as the town loader
// holds it from the town's entry on.
struct WitchTest : MeetingTest {
  // A copy parsed straight from the file, against which the rows held by the game and the amounts
  // paid are compared.
  std::vector<CTownWitchReward> shipped;
  void SetUp() override {
    MeetingTest::SetUp();
    std::ifstream in(std::string(POMELO_SOURCE_DIR) + "/content/tables/remote/town_mini_game_witch.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const std::optional<CTownWitchRewardTable> table = ParseTable<CTownWitchRewardTable>(text.str(), &error);
    ASSERT_TRUE(table.has_value()) << error;
    shipped = table->m_data;
    // Starts an asynchronous load that the frames below carry forward. The table must be held
    // before a witch is tapped, because the catch picks its reward from it.
    OpalRes::GMgr().SingleAssetAsyncT<platform::TextAsset>(TownNpcMeeting::kWitchRewardTable);
    for (int i = 0; i < 120 && !OpalRes::GMgr().IsDone(); ++i) Frames(1);
    ASSERT_TRUE(OpalRes::GMgr().IsDone());
    // Both masks have bit 16 alone, so the witch the district places can be looked up as Grell.
    // They are set before MakeDistrict, which does the placing.
    manager->m_witchKinds = 1u << 16;
    witchCast = 1u << 16;
    MakeDistrict(0);
    witch = manager->FindWitch(NPCKind::GRELL);
  }
  TownNpc* witch = nullptr;
};

}  // namespace

TEST_F(WitchTest, ACaughtWitchVanishesAndPaysWhatTheServerAllows) {
  ASSERT_GE(shipped.size(), 2u);
  const std::vector<CTownWitchReward> rows = TownNpcMeeting::WitchRewards();
  ASSERT_EQ(rows.size(), shipped.size()) << "the catch picks from the held table";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].m_weight, shipped[i].m_weight);
    EXPECT_EQ(rows[i].m_reward.Kind, shipped[i].m_reward.Kind);
    EXPECT_EQ(rows[i].m_reward.Count, shipped[i].m_reward.Count);
  }
  struct Case {
    const char* what;
    PomeloREQError answer;
    int countAfter;
    bool paid;
  };
  // The remaining count starts at 1 and is already 0 while the server is asked. An accepted catch
  // leaves it at 0; a refusal puts it back to 1 and pays nothing.
  const Case cases[] = {
      {"the server takes the catch", PomeloREQError::NONE, 0, true},
      {"the server refuses it", PomeloREQError::Unknown, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (witch == nullptr) {
      // The first case's witch is gone: one more comes to stand in.
      witch = centre->PlaceTourist(NPCKind::GRELL);
    }
    ASSERT_NE(witch, nullptr);
    ASSERT_TRUE(witch->IsWitch());
    PomeloGame::MyUserInfo().RemainWitchCount = 1;
    // Starts with no dirty points, so a bit set at the end could come just from this catch.
    PomeloGame::MyPoints().ClearDirty();
    // Keyed by point kind, so several rows that pay the same kind share one starting amount.
    std::map<PointKind, std::uint32_t> before;
    for (const CTownWitchReward& row : shipped) before[row.m_reward.Kind] = PomeloGame::MyPoints().Get(row.m_reward.Kind);
    WitchServer::witchAnswer = c.answer;
    WitchServer::calls.clear();
    // The witch leaves the world during the catch; the Ref lets Left ask about it afterwards.
    const platform::Ref<TownNpc> ref(witch);
    Tap(witch);
    EXPECT_TRUE(witch->IsVanishing());
    // The catch holds one lock on the main action from the tap on, and the count must be back at 0
    // whichever way the server answers.
    EXPECT_EQ(Town().MainActionLockCount(), 1);
    Seconds(2.0);
    ASSERT_EQ(WitchServer::calls.size(), 1u);
    EXPECT_EQ(WitchServer::calls[0].op, "TouchTownWitch");
    // The picked row's number, counted from 1: a row of the table.
    const int picked = std::stoi(WitchServer::calls[0].arg);
    ASSERT_GE(picked, 1);
    ASSERT_LE(static_cast<std::size_t>(picked), shipped.size());
    // The server counts rows from 1 and the vector from 0, so an argument of 1 means shipped[0].
    const PointInfo& reward = shipped[static_cast<std::size_t>(picked - 1)].m_reward;
    EXPECT_EQ(WitchServer::countWhileAsking, 0);
    EXPECT_EQ(PomeloGame::MyUserInfo().RemainWitchCount, c.countAfter);
    for (const auto& [kind, had] : before) {
      // Just the picked row's kind may grow, and just when the catch was accepted; the other kinds
      // are compared too, so a payment to the wrong kind shows.
      const std::uint32_t added = c.paid && kind == reward.Kind ? reward.Count : 0u;
      EXPECT_EQ(PomeloGame::MyPoints().Get(kind), had + added) << "point kind " << static_cast<int>(kind);
    }
    EXPECT_EQ(PomeloGame::MyPoints().DirtyBits(), 0u) << "the server stored the reward: not marked for sending";
    EXPECT_EQ(TownNpcMeeting::LastWitchSucceeded(), c.answer == PomeloREQError::NONE);
    EXPECT_EQ(Town().MainActionLockCount(), 0);
    EXPECT_TRUE(Left(ref)) << "gone in any case";
    // A refusal is told to the player in a message box; an accepted catch opens none.
    EXPECT_EQ(BoxTexts().empty(), c.answer == PomeloREQError::NONE);
    // The object is gone by now; the null pointer makes the next round place another witch.
    witch = nullptr;
  }
}

TEST_F(WitchTest, AWitchIsNotCaughtWhenNoneIsLeftToday) {
  ASSERT_NE(witch, nullptr);
  PomeloGame::MyUserInfo().RemainWitchCount = 0;
  WitchServer::calls.clear();
  Tap(witch);
  // As long as the wait of a successful catch, so a late request would have been seen.
  Seconds(2.0);
  EXPECT_FALSE(witch->IsVanishing());
  EXPECT_TRUE(WitchServer::calls.empty());
  EXPECT_EQ(PomeloGame::MyUserInfo().RemainWitchCount, 0);
}

TEST_F(DistrictTest, WitchesArePlacedThreeToFiveAndToppedUpWhileSomeAreLeftToday) {
  manager->m_witchKinds = 0x1F0000u;  // kinds 16..20
  witchCast = 0x1F0000u;
  PomeloGame::MyUserInfo().RemainWitchCount = 0;
  MakeDistrict(0);
  // The number is drawn, so the later checks are relative to it. With 3 placed, the total runs 3,
  // 2, 1 and back to 2.
  const int placed = manager->WitchTotal();
  EXPECT_GE(placed, 3);
  EXPECT_LE(placed, 5);
  EXPECT_EQ(witches->Population(), placed);
  // With as few as three of the five kinds about, some lookups return null and are passed over.
  for (TownNpc* w : {manager->FindWitch(NPCKind::GRELL), manager->FindWitch(NPCKind::ZIBBER),
                     manager->FindWitch(NPCKind::ZELVANE), manager->FindWitch(NPCKind::TOLLAN),
                     manager->FindWitch(NPCKind::FRIDDA)}) {
    if (w != nullptr) {
      EXPECT_FALSE(w->Trip()->IsGoing()) << "witches stand where they were put";
    }
  }
  // None left today: after one goes, nobody comes.
  TownNpc* gone = nullptr;
  for (int k = 16; k <= 20 && gone == nullptr; ++k) gone = manager->FindWitch(static_cast<NPCKind>(k));
  ASSERT_NE(gone, nullptr);
  gone->Vanish();
  // A full minute gives the top-up ample time to act, so the unchanged total shows that the empty
  // daily count holds it back.
  Seconds(60.0);
  EXPECT_EQ(manager->WitchTotal(), placed - 1);
  // With catches left, the top-up brings one back within a few passes.
  PomeloGame::MyUserInfo().RemainWitchCount = 3;
  (gone = nullptr);
  for (int k = 16; k <= 20 && gone == nullptr; ++k) gone = manager->FindWitch(static_cast<NPCKind>(k));
  ASSERT_NE(gone, nullptr);
  gone->Vanish();
  Seconds(2.0);
  EXPECT_EQ(manager->WitchTotal(), placed - 2);
  // The top-up has no fixed moment, so the loop ends with the first newcomer, or after 7200 frames
  // without one.
  for (int i = 0; i < 60 * 120 && manager->WitchTotal() < placed - 1; ++i) Frames(1);
  EXPECT_EQ(manager->WitchTotal(), placed - 1);
}

// A row's share is the stretch of the running weight total that it adds, with the upper end
// belonging to the row.
TEST(WitchRewardPick, TakesTheRowWhoseShareHoldsTheDraw) {
  const std::vector<CTownWitchReward> three = {{30, {}}, {50, {}}, {20, {}}};
  const std::vector<CTownWitchReward> two = {{10, {}}, {10, {}}};
  struct Case {
    const std::vector<CTownWitchReward>* rows;
    int r;
    int row;
  };
  // Weights 30, 50 and 20 give running totals 30, 80 and 100, and the first total not below the
  // draw wins: 30 takes row 0, 31 takes row 1, 81 takes row 2. Weights 10 and 10 end at 20, so a
  // draw of 21 or more lies past the last share and falls back to row 0.
  const Case cases[] = {{&three, 0, 0},  {&three, 30, 0}, {&three, 31, 1}, {&three, 80, 1},
                        {&three, 81, 2}, {&three, 100, 2}, {&two, 20, 1},  {&two, 21, 0}, {&two, 100, 0}};
  for (const Case& c : cases) EXPECT_EQ(TownNpcMeeting::RandPickFor(*c.rows, c.r), c.row) << c.r;
}
