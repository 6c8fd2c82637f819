// The district's population: the cast placed at set-up, characters that
// walk to their gate and vanish after their clip, the top-up through a
// gate three seconds later, the stage gates on the cast, and the timed
// actions' ends against their clips' lengths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/town/npc/npc_fixture.h"

using npc_test::DistrictTest;

namespace {

// Kinds 1..7.
constexpr std::uint32_t kCastOfSeven = 0xFEu;

// Both gates are matched at once by folding the signs: x must lie within 0.8 of +8 or -8, and z
// within 0.8 of 0. A character at x = -7.5, z = 0.3 passes, since |7.5 - 8| = 0.5; one at x = 7 is
// 1.0 off and fails.
bool AtGate(const TownNpc& npc) {
  const glm::vec3 p = npc.GetGameObject().WorldPosition();
  return std::abs(std::abs(p.x) - 8.0f) < 0.8f && std::abs(p.z) < 0.8f;
}

}  // namespace

// Mask 0xFE casts seven kinds and the district holds five, so 7 - 5 = 2 stay in the bag for later
// top-ups.
TEST_F(DistrictTest, ACastOfSevenPlacesFiveWhoWalkTowardsAGate) {
  MakeDistrict(kCastOfSeven);
  EXPECT_EQ(centre->GateCount(), 2);
  EXPECT_EQ(centre->SpawnCount(), 4);
  ASSERT_EQ(Npcs().size(), 5u);
  EXPECT_EQ(tour->Population(), 5);
  EXPECT_EQ(tour->RemainCount(), 2);
  EXPECT_TRUE(tour->IsTouring());
  for (TownNpc* npc : Npcs()) {
    EXPECT_TRUE(npc->Trip()->IsGoing());
    EXPECT_TRUE(npc->DistrictGoal() == 0 || npc->DistrictGoal() == 1) << npc->DistrictGoal();
    // Stations 0 and 1 are the gates, which is why goals are limited to them and starting places
    // begin at 2.
    EXPECT_GE(npc->Trip()->PreviousStation(), 2u) << "placed at a route station";
    EXPECT_TRUE(npc->TouchCollider()->IsEnabled());
  }
}

TEST_F(DistrictTest, AVanishedCharacterGoesAfterItsClipAndAnotherEntersThreeSecondsLater) {
  // The characters' walks draw from the looks' stream: from this seed no
  // other character reaches its gate while the one that left is replaced.
  platform::Random::Seed(15);
  MakeDistrict(kCastOfSeven);
  TownNpc* leaving = Npcs().front();
  // The kind is copied and a Ref taken before the character vanishes, because the later checks run
  // when the object behind the raw pointer is gone.
  const NPCKind kind = leaving->Kind();
  const platform::Ref<TownNpc> ref(leaving);
  leaving->Vanish();
  EXPECT_FALSE(leaving->TouchCollider()->IsEnabled());
  // The two waits straddle the departure due at 1.2 + 0.3 = 1.5 s: still there at 1.45, gone at
  // 1.55.
  Seconds(1.45);  // the 1.2 s clip and 0.3 s after it
  EXPECT_FALSE(Left(ref));
  Seconds(0.1);
  EXPECT_TRUE(Left(ref));
  EXPECT_EQ(manager->FindNpc(kind), nullptr);
  // The one who left goes back into the bag, so present and remaining still add up to seven: 4 +
  // 3.
  EXPECT_EQ(tour->Population(), 4);
  EXPECT_EQ(tour->RemainCount(), 3);
  ASSERT_TRUE(tour->IsToppingUp());
  // The three seconds count from the departure at about 1.5 s, so the top-up falls at about 4.5 s.
  // These waits look at 4.45 s, with four present, and at 4.6 s, with five.
  Seconds(2.9);
  EXPECT_EQ(Npcs().size(), 4u);
  Seconds(0.15);
  ASSERT_EQ(Npcs().size(), 5u);
  EXPECT_EQ(tour->Population(), 5);
  EXPECT_EQ(tour->RemainCount(), 2);
  EXPECT_FALSE(tour->IsToppingUp()) << "the district is full again";
  std::vector<TownNpc*> arriving;
  // The newcomer is recognised by its running arrival action. This relies on the other four being
  // between actions at this moment.
  for (TownNpc* npc : Npcs()) {
    if (npc->IsDoingAction()) arriving.push_back(npc);
  }
  ASSERT_EQ(arriving.size(), 1u);
  EXPECT_TRUE(AtGate(*arriving[0])) << "enters through a gate";
  EXPECT_TRUE(arriving[0]->Trip()->IsStanding()) << "stands while its arrival plays";
  // The "Spawn" clip is 3.5 s, longer than the 3 s asked: it plays 3.8 s.
  const platform::Ref<TownNpc> newcomer(arriving[0]);
  // 3.7 s and then 3.85 s fall on either side of the 3.8 s action, which is the 3.5 s clip plus
  // 0.3 s. The Ref is tested first because a character may leave during the wait.
  Seconds(3.7);
  ASSERT_NE(newcomer.Get(), nullptr);
  EXPECT_TRUE(newcomer->IsDoingAction());
  Seconds(0.15);
  EXPECT_FALSE(newcomer->IsDoingAction());
  EXPECT_TRUE(newcomer->Trip()->IsGoing() && !newcomer->Trip()->IsStanding());
}

TEST_F(DistrictTest, CharactersReachingTheirGateVanishAndTheDistrictNeverHoldsMoreThanFive) {
  MakeDistrict(kCastOfSeven);
  std::size_t most = 0;
  int vanished = 0;
  std::vector<platform::Ref<TownNpc>> before;
  // One frame is stepped at a time, 60 * 90 = 5400 in all, so that even a single frame with a
  // sixth character would fail the test.
  for (int frame = 0; frame < 60 * 90; ++frame) {
    Frames(1);
    const std::vector<TownNpc*> now = Npcs();
    most = std::max(most, now.size());
    ASSERT_LE(tour->Population(), 5);
    // A character listed last frame and not now has left.
    for (const auto& r : before) {
      // Both conditions are needed: the character must have left and also be absent from the
      // present list.
      if (Left(r) && std::find(now.begin(), now.end(), r.Get()) == now.end()) ++vanished;
    }
    // The snapshot is replaced each frame, so a departure is counted once, in the frame where it
    // is first missed. It holds Refs because a listed character may be destroyed by the next step.
    before.assign(now.begin(), now.end());
  }
  // An exact match proves two things: the limit was reached at least once and was not exceeded in
  // any frame.
  EXPECT_EQ(most, 5u);
  EXPECT_GE(vanished, 3) << "characters walk to their gates and leave";
  EXPECT_EQ(tour->Population() + tour->RemainCount(), 7) << "every cast member is present or in the bag";
}

TEST_F(DistrictTest, NoCastOrNoStartPlacementPlacesNobody) {
  // Passing false skips the start placement, which also leaves touring off until it is switched on
  // by hand.
  MakeDistrict(kCastOfSeven, false);
  EXPECT_TRUE(Npcs().empty());
  EXPECT_FALSE(tour->IsTouring());
  centre->NPCPopulationControlON();
  EXPECT_TRUE(tour->IsTouring());
  // 3.1 s covers a single three-second interval, so exactly one character enters instead of the
  // district filling up at once.
  Seconds(3.1);
  EXPECT_EQ(Npcs().size(), 1u) << "touring switched on tops up";
  centre->NPCPopulationControlOFF();
  // Six seconds would have covered two more top-ups; the count staying at one shows that switching
  // off stops them.
  Seconds(6.0);
  EXPECT_EQ(Npcs().size(), 1u);
}

// Bit k of a mask removes kind k, so 0x0E removes kinds 1 to 3 and 0x30 removes 4 and 5. The cases
// come in pairs around each change, the last stage with the old mask and the first with the new:
// at Sorvel 917 gives 0x30 and 918 gives 0x10. From stage 918 the masks of Sorvel and School share
// no bit, and Market removes nobody even at 5000.
TEST(NpcStageGate, NarrowsEachDistrictsCastByTheStageReached) {
  struct Case {
    TownDistrictID district;
    std::int32_t stage;
    std::uint32_t removed;
  };
  const Case cases[] = {
      {TownDistrictID::SorvelFrontYard, 20, 0},          {TownDistrictID::SorvelFrontYard, 21, 0x0000000E},
      {TownDistrictID::SorvelFrontYard, 30, 0x0000000E}, {TownDistrictID::SorvelFrontYard, 31, 0x0F18DD3E},
      {TownDistrictID::SorvelFrontYard, 65, 0x0F18DD3E}, {TownDistrictID::SorvelFrontYard, 66, 0x0FF8DFFE},
      {TownDistrictID::Sorvel, 917, 0x30},               {TownDistrictID::Sorvel, 918, 0x10},
      {TownDistrictID::Sorvel, 1240, 0x10},              {TownDistrictID::Sorvel, 1241, 0},
      {TownDistrictID::School, 917, 0},                  {TownDistrictID::School, 918, 0x20},
      {TownDistrictID::School, 1240, 0x20},              {TownDistrictID::School, 1241, 0x30},
      {TownDistrictID::Market, 5000, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NPCTourControl::StageGateMask(c.district, c.stage), c.removed)
        << static_cast<int>(c.district) << " at " << c.stage;
  }
}

TEST_F(DistrictTest, TheStageGateAndTheFavourCharacterLeaveTheCastAtSetUp) {
  // Both settings must be made before the district is built, because the cast is narrowed during
  // set-up. The gate at stage 21 turns 0xFE into 0xF0, and the favour then takes out bit 7,
  // leaving 0x70. Three is under the limit of five, so the result does not hang on a random draw.
  PomeloGame::MyUserInfo().MatchStage = 21;
  PomeloGame::MyFavorMissionInfo().m_kind = NPCKind::WELNA;
  MakeDistrict(kCastOfSeven);
  // 1..3 by the gate, 7 by the favour: 4, 5 and 6 remain, all placed.
  std::vector<int> kinds;
  for (TownNpc* n : Npcs()) kinds.push_back(static_cast<int>(n->Kind()));
  // Sorted so that the comparison does not depend on the order of placement.
  std::sort(kinds.begin(), kinds.end());
  EXPECT_EQ(kinds, (std::vector<int>{4, 5, 6}));
}

namespace {

// Sets up one travelling character in a district with an empty cast, so nobody else can enter or
// disturb the timings. Balloons are made visible first, and the travel is started because actions
// are refused to a character that is not travelling.
struct TimedActionTest : DistrictTest {
  TownNpc* npc = nullptr;
  void SetUp() override {
    DistrictTest::SetUp();
    MakeDistrict(0);
    npc = centre->PlaceTourist(NPCKind::TIRSA, CDistrictInfo(TownDistrictID::SorvelFrontYard, 2), CDistrictInfo(TownDistrictID::SorvelFrontYard, 1));
    ASSERT_NE(npc, nullptr);
    balloons->SetLayer(BalloonLayerFlagLayout::Default_Mask);
    balloons->ShowBalloon();
    Frames(1);
    npc->GoTravel(true);
    Frames(1);
  }
  // Both parts are needed, since a paused movement can still count as going.
  bool Walking() const { return npc->Movement()->IsGoing() && !npc->Movement()->IsPausing(); }
};

}  // namespace

TEST_F(TimedActionTest, AnEmotionShowsItsBalloonAtOneSecondResumesAndClosesByItsClip) {
  struct Case {
    float asked;
    double resume;  // walking again
    double closed;  // balloon gone, action over
  };
  // "Hi" is 2.5 s: asked for 3 s it keeps 3 s; asked for 2 s it becomes 2.8 s.
  const Case cases[] = {{3.0f, 3.0, 4.0}, {2.0f, 2.8, 3.8}};
  for (const Case& c : cases) {
    ASSERT_TRUE(npc->DoEmotion(NPCEmotionType::HI, c.asked)) << c.asked;
    EXPECT_FALSE(npc->DoEmotion(NPCEmotionType::HAPPY, 3.0f)) << "one action at a time";
    // Each wait stops 0.05 s before or after an expected event. For the 2 s case the checks fall
    // at 0.95 and 1.05 (balloon opens), 2.75 and 2.85 (walks again), then 3.75 and 3.9 (balloon
    // closes). The action must be over by the end, as the next case starts at once on the same
    // character.
    Seconds(0.95);
    EXPECT_EQ(npc->Balloon()->EmotionBalloon(), nullptr);
    EXPECT_FALSE(Walking());
    Seconds(0.1);
    ASSERT_NE(npc->Balloon()->EmotionBalloon(), nullptr);
    EXPECT_EQ(npc->Balloon()->EmotionBalloon()->Emotion(), NPCEmotionType::HI);
    Seconds(c.resume - 1.1);
    EXPECT_FALSE(Walking()) << c.asked;
    Seconds(0.1);
    EXPECT_TRUE(Walking()) << c.asked;
    EXPECT_NE(npc->Balloon()->EmotionBalloon(), nullptr) << "walks on under its balloon";
    Seconds(c.closed - c.resume - 0.1);
    EXPECT_TRUE(npc->IsDoingAction());
    Seconds(0.15);
    EXPECT_EQ(npc->Balloon()->EmotionBalloon(), nullptr) << c.asked;
    EXPECT_FALSE(npc->IsDoingAction());
  }
}

TEST_F(TimedActionTest, ActionsAreRefusedWithoutTimeWhileWaitingOrNotTravelling) {
  npc->DoAction("Act01_Begin", 0.0f, 1.0f);
  EXPECT_FALSE(npc->IsDoingAction());
  npc->WaitingFor();
  EXPECT_FALSE(npc->DoEmotion(NPCEmotionType::HI, 3.0f));
  npc->StandingFor(2.0f);
  EXPECT_FALSE(npc->IsDoingAction());
  npc->StopWaiting();
  // Walking again straight after the release shows that none of the refused actions left a pause
  // behind.
  EXPECT_TRUE(Walking());
  npc->StopTravel();
  EXPECT_FALSE(npc->DoEmotion(NPCEmotionType::HI, 3.0f));
}

TEST_F(TimedActionTest, WaitingDuringAnActionEndsItAndLeavesTheTripStanding) {
  ASSERT_TRUE(npc->DoEmotion(NPCEmotionType::HI, 3.0f));
  // 1.2 s is past the balloon's opening at 1 s and well before the walk would resume at 3 s, so
  // the wait interrupts the action midway.
  Seconds(1.2);
  ASSERT_NE(npc->Balloon()->EmotionBalloon(), nullptr);
  npc->WaitingFor();
  EXPECT_FALSE(npc->IsDoingAction());
  EXPECT_EQ(npc->Balloon()->EmotionBalloon(), nullptr);
  EXPECT_TRUE(npc->Trip()->IsStanding());
  EXPECT_FALSE(Walking());
  // By now 6.2 s have passed, beyond both the resume at 3 s and the close at 4 s, so a timer left
  // over from the ended action would have set the character walking.
  Seconds(5.0);
  EXPECT_FALSE(Walking()) << "held until released";
  npc->StopWaiting();
  EXPECT_TRUE(Walking());
}
