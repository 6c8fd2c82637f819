// The characters' behaviours at the stations they reach: standing on a
// lingering arrival, emotions now and then, the animation variant, the
// favour character's wait in the Market, the hobby spots visited a drawn
// number of times, the shared shop window, and the furniture clip slot.
#include <gtest/gtest.h>

#include <set>

#include "platform/anim/anim_types.h"
#include "platform/content/object_tree.h"
#include "platform/world/tilemap.h"
#include "tests/town/npc/npc_fixture.h"
#include "town/npc/npc_action.h"
#include "town/world/town_world_types.h"

namespace {

// Hands arrivals to the characters' behaviours and checks the answer: standing, an emotion,
// another animation variant, a wait, or a trip sent to a different station. MakeGrid builds the
// district, Walker puts a travelling character into it, and the tests call OnReachedStation with
// the district, the station left, the station reached and whether the arrival is a lingering one.
// Several outcomes are drawn by chance, so those tests repeat arrivals and check limits or sets
// rather than single results. Clip replacement and the shipped character templates are checked at
// the end.
constexpr std::uint32_t kSV01 = 1, kWindow = 18;
constexpr std::uint32_t kMarketSpot = 8;

// A district of 25 stations on a 5 x 5 grid 5 m apart, each linked to its
// neighbours; gates 0 and 1. Reports of stations reached are cut off, so
// only the arrivals a test makes reach the behaviour.
struct NpcActionTest : npc_test::DistrictTest {
  // withActions is set before the base SetUp, so it is in force while the base prepares the town.
  // The window flag is static, and a true left by an earlier test would keep the shop window
  // taken.
  void SetUp() override {
    withActions = true;
    DistrictTest::SetUp();
    SorvelTourControl::__UsingWindow = false;
  }

  // The object stays inactive until the stations, gates and both components are in place, so they
  // start with a finished district instead of an empty one.
  void MakeGrid(TownDistrictID id) {
    platform::World& w = world();
    platform::GameObject& o = w.CreateInactiveObject("Grid");
    agency = &w.AddComponent<TravelAgencyDistrict>(o);
    agency->m_stations.clear();
    // Station i stands in column i % 5 and row i / 5. Station 12 is column 2, row 2, so it lies at
    // (0, 0, 0) and links to 11, 13, 7 and 17.
    for (int i = 0; i < 25; ++i) {
      CTownWayStation s;
      s.m_position = {-10.0f + static_cast<float>(i % 5) * 5.0f, 0.0f, -10.0f + static_cast<float>(i / 5) * 5.0f};
      s.m_radius = 0.5f;
      const int x = i % 5, z = i / 5;
      // The edge tests keep links from wrapping round: station 5 is in column 0 and must not link
      // to 4, which ends the row before.
      if (x > 0) s.m_routeFlags |= 1u << (i - 1);
      if (x < 4) s.m_routeFlags |= 1u << (i + 1);
      if (z > 0) s.m_routeFlags |= 1u << (i - 5);
      if (z < 4) s.m_routeFlags |= 1u << (i + 5);
      agency->m_stations.push_back(s);
    }
    // SV_03 and SV_04 far apart: the walk between them outlasts the
    // emotion routine's first wait.
    agency->m_stations[3].m_position = {-10.0f, 0.0f, -10.0f};
    // The two end up about 28 m apart instead of 5.
    agency->m_stations[4].m_position = {10.0f, 0.0f, 10.0f};
    agency->m_stations[3].m_routeFlags |= 1u << 4;
    agency->m_stations[4].m_routeFlags |= 1u << 3;
    // Works from the flags and positions, so it comes after the last change to them.
    agency->BuildRoutes();
    // Bits 0 and 1 mark the gates; the route range from 2 to 24 leaves them out, so wandering
    // keeps to the other stations.
    agency->m_gates = 0x3;
    agency->m_district = id;
    agency->m_routeFirst = 2;
    agency->m_routeLast = 24;
    centre = &w.AddComponent<TouristInfomationCenter>(o);
    w.SetActive(o, true);
    Frames(1);
  }

  // Returns null after a recorded failure, because a fatal assertion cannot be used in a function
  // that returns a value; callers assert on the result. The default station 12 is the middle of
  // the grid.
  TownNpc* Walker(NPCKind kind, std::uint32_t at = 12) {
    TownNpc* npc = centre->PlaceTourist(kind, CDistrictInfo(agency->m_district, at), CDistrictInfo::__WANDER);
    EXPECT_NE(npc, nullptr);
    if (npc == nullptr) return nullptr;
    npc->SetReachedStationListener(nullptr);
    Frames(1);
    npc->GoTravel(true);
    Frames(1);
    return npc;
  }
  static TownNPCActionBase* ActionOf(TownNpc* npc) { return dynamic_cast<TownNPCActionBase*>(npc->Action()); }
  // Reads the animator's own parameter, where Special() gives the behaviour's idea of the variant;
  // the tests compare the two.
  static bool AnimatorSpecial(TownNpc* npc) { return npc->Avatar()->GetBool("Special"); }

  // Common-reaction arrivals until the emotion routine starts (1 in 3).
  static bool StartEmotion(TownNpc* npc, TownDistrictID district) {
    // At one chance in three, sixty misses in a row have odds of about 3 in 100 billion. The loop
    // stops at the first start, so no further arrival disturbs the routine.
    for (int i = 0; i < 60 && !ActionOf(npc)->IsEmotionRunning(); ++i) {
      npc->Action()->OnReachedStation(district, 11, 12, false);
    }
    return ActionOf(npc)->IsEmotionRunning();
  }
};

}  // namespace

TEST_F(NpcActionTest, EachKindButTheFirstGetsItsMember) {
  platform::World& w = world();
  platform::GameObject& o = w.CreateObject("Actions");
  // The first kind and a number past the known ones, 28 below, both give null, so a caller has to
  // expect a character without a behaviour.
  EXPECT_EQ(AddNpcAction(o, NPCKind::ORVANA), nullptr);
  EXPECT_NE(dynamic_cast<PomeloAction*>(AddNpcAction(o, NPCKind::POMELO)), nullptr);
  EXPECT_NE(dynamic_cast<BelvaAction*>(AddNpcAction(o, NPCKind::BELVA)), nullptr);
  EXPECT_NE(dynamic_cast<TavrinAction*>(AddNpcAction(o, NPCKind::TAVRIN)), nullptr);
  EXPECT_NE(dynamic_cast<WelnaAction*>(AddNpcAction(o, NPCKind::WELNA)), nullptr);
  EXPECT_NE(dynamic_cast<FennickAction*>(AddNpcAction(o, NPCKind::FENNICK)), nullptr);
  EXPECT_NE(dynamic_cast<VanthAction*>(AddNpcAction(o, NPCKind::VANTH)), nullptr);
  EXPECT_NE(dynamic_cast<ZelvaneAction*>(AddNpcAction(o, NPCKind::ZELVANE)), nullptr);
  EXPECT_NE(dynamic_cast<TollanAction*>(AddNpcAction(o, NPCKind::TOLLAN)), nullptr);
  EXPECT_NE(dynamic_cast<DrustanAction*>(AddNpcAction(o, NPCKind::DRUSTAN)), nullptr);
  EXPECT_EQ(AddNpcAction(o, static_cast<NPCKind>(28)), nullptr);
}

TEST_F(NpcActionTest, ALingeringArrivalEndsTheRunningEmotionAndStandsTwoSeconds) {
  MakeGrid(TownDistrictID::SorvelFrontYard);
  TownNpc* npc = Walker(NPCKind::DORVO);
  ASSERT_NE(npc, nullptr);

  // No routine: only the standing.
  npc->Action()->OnReachedStation(TownDistrictID::SorvelFrontYard, 12, 12, true);
  EXPECT_TRUE(npc->IsDoingAction());
  EXPECT_TRUE(npc->Trip()->IsStanding());
  EXPECT_FALSE(ActionOf(npc)->IsEmotionRunning());
  // Just over the two seconds of standing, after which the trip must go on by itself.
  Seconds(2.1);
  EXPECT_FALSE(npc->IsDoingAction()) << "stood 2 s";
  EXPECT_TRUE(npc->Trip()->IsGoing());

  // The routine shows its emotion 5 to 9 s on, then pauses 30 s.
  balloons->SetLayer(BalloonLayerFlagLayout::Default_Mask);
  balloons->ShowBalloon();
  ASSERT_TRUE(StartEmotion(npc, TownDistrictID::SorvelFrontYard));
  // The wait is at least 5 s and the clip takes another second before the balloon, so 5.5 s is
  // still too early whatever was drawn.
  Seconds(5.5);
  EXPECT_EQ(npc->Balloon()->EmotionBalloon(), nullptr) << "not before 5 s and the clip's first second";
  for (int i = 0; i < 400 && npc->Balloon()->EmotionBalloon() == nullptr; ++i) Frames(1);
  ASSERT_NE(npc->Balloon()->EmotionBalloon(), nullptr);
  ASSERT_TRUE(ActionOf(npc)->IsEmotionRunning()) << "an accepted emotion keeps the routine for its pause";
  // A common arrival meanwhile starts no second routine.
  npc->Action()->OnReachedStation(TownDistrictID::SorvelFrontYard, 11, 12, false);
  // The routine is in its long pause here, with the emotion still showing. A lingering arrival has
  // to end both before the character can stand.
  npc->Action()->OnReachedStation(TownDistrictID::SorvelFrontYard, 12, 12, true);
  EXPECT_FALSE(ActionOf(npc)->IsEmotionRunning()) << "the lingering arrival stopped the routine";
  EXPECT_EQ(npc->Balloon()->EmotionBalloon(), nullptr) << "and the emotion with it";
  EXPECT_TRUE(npc->IsDoingAction()) << "standing instead";
  Seconds(2.1);
  EXPECT_FALSE(npc->IsDoingAction());
}

TEST_F(NpcActionTest, TheFavourSpotHoldsEveryMemberButTheTogglers) {
  struct Row {
    NPCKind kind;
    bool tramp;
    bool waits;
  };
  // Dorvo comes with both arrival flags to show that the flag makes no difference to the waiting.
  // Vanth and Grell are the togglers and are not held.
  const Row rows[] = {
      {NPCKind::DORVO, false, true},  {NPCKind::DORVO, true, true},    {NPCKind::TIRSA, true, true},
      {NPCKind::WELNA, false, true},  {NPCKind::TAVRIN, false, true},  {NPCKind::TOLLAN, true, true},
      {NPCKind::VANTH, false, false}, {NPCKind::GRELL, true, false},
  };
  MakeGrid(TownDistrictID::Market);
  for (const Row& r : rows) {
    TownNpc* npc = Walker(r.kind);
    ASSERT_NE(npc, nullptr);
    SCOPED_TRACE(static_cast<int>(r.kind));
    // Many arrivals: a single one could miss a 1-in-3 toggle by chance.
    const bool special = ActionOf(npc)->Special();
    bool toggled = false;
    // Twenty arrivals leave a toggler unswitched about 3 times in 10,000. The result is kept
    // inside the loop, because two switches would bring the variant back to its start and hide
    // them.
    for (int i = 0; i < 20; ++i) {
      npc->Action()->OnReachedStation(TownDistrictID::Market, 7, kMarketSpot, r.tramp);
      toggled = toggled || ActionOf(npc)->Special() != special;
    }
    EXPECT_EQ(npc->IsWaiting(), r.waits);
    EXPECT_FALSE(ActionOf(npc)->IsEmotionRunning());
    EXPECT_EQ(toggled, !r.waits) << "the waiting ones never toggle there; the togglers do";
    EXPECT_EQ(npc->IsDoingAction(), false) << "no standing at the spot";
    // Removed before the next row, so that the next character starts at the station without this
    // one beside it.
    world().Destroy(npc->GetGameObject());
    Frames(1);
  }
}

TEST_F(NpcActionTest, TheVariantSwitchesAboutOnceInThreeArrivalsExceptForWelna) {
  MakeGrid(TownDistrictID::School);
  TownNpc* vanth = Walker(NPCKind::VANTH, 12);
  TownNpc* welna = Walker(NPCKind::WELNA, 13);
  ASSERT_TRUE(vanth && welna);
  const bool welnaAnimator = AnimatorSpecial(welna);
  int switches = 0;
  // Alternates lingering and passing arrivals, since a toggler treats both alike. The animator is
  // compared after each step, so a switch that did not reach it would show at once.
  for (int i = 0; i < 300; ++i) {
    const bool before = ActionOf(vanth)->Special();
    vanth->Action()->OnReachedStation(TownDistrictID::School, 11, 12, i % 2 == 0);
    switches += ActionOf(vanth)->Special() != before ? 1 : 0;
    EXPECT_EQ(AnimatorSpecial(vanth), ActionOf(vanth)->Special());
    welna->Action()->OnReachedStation(TownDistrictID::School, 11, 12, false);
  }
  // A chance of one in three gives 100 switches on average with a spread of about 8, so the limits
  // of 70 and 130 are more than three and a half spreads away.
  EXPECT_GT(switches, 70);
  EXPECT_LT(switches, 130);
  EXPECT_FALSE(vanth->IsDoingAction()) << "a toggler never stands";
  EXPECT_EQ(AnimatorSpecial(welna), welnaAnimator) << "Welna keeps its first variant";
  EXPECT_TRUE(ActionOf(welna)->IsEmotionRunning()) << "but shows emotions";
}

TEST_F(NpcActionTest, HobbySpotsArePlayedTheDrawnNumberOfTimes) {
  struct Row {
    NPCKind kind;
    TownDistrictID district;
    std::uint32_t entry, hobby;
    int count, plays;
  };
  // At the spots 14, 16 and 24 the character plays as often as the count says. Spot 15 gives one
  // play fewer: a count of 1 gives none and a count of 4 gives three.
  const Row rows[] = {
      {NPCKind::TAVRIN, TownDistrictID::SorvelFrontYard, 3, 14, 1, 1},
      {NPCKind::TAVRIN, TownDistrictID::SorvelFrontYard, 3, 14, 4, 4},
      {NPCKind::TAVRIN, TownDistrictID::SorvelFrontYard, 13, 15, 1, 0},
      {NPCKind::TAVRIN, TownDistrictID::SorvelFrontYard, 13, 15, 4, 3},
      {NPCKind::FENNICK, TownDistrictID::SorvelFrontYard, 9, 16, 2, 2},
      {NPCKind::TOLLAN, TownDistrictID::School, 21, 24, 3, 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(r.kind) << " at " << r.hobby << " x" << r.count);
    MakeGrid(r.district);
    TownNpc* npc = Walker(r.kind, r.entry + 1);
    ASSERT_NE(npc, nullptr);
    auto* hobby = dynamic_cast<HobbyNpcAction*>(npc->Action());
    ASSERT_NE(hobby, nullptr);
    // Arriving at the entry from a neighbour both draws the count and turns the trip towards the
    // hobby spot.
    hobby->OnReachedStation(r.district, r.entry + 1, r.entry, false);
    ASSERT_EQ(npc->Trip()->CurrentStation(), r.hobby) << "an entry from elsewhere heads for the spot";
    EXPECT_GE(hobby->HobbyCount(), 1);
    EXPECT_LE(hobby->HobbyCount(), 4);
    // The count as if drawn.
    if (auto* t = dynamic_cast<TavrinAction*>(hobby)) t->m_finshinCount = r.count;
    if (auto* f = dynamic_cast<FennickAction*>(hobby)) f->m_dribbleCount = r.count;
    if (auto* t = dynamic_cast<TollanAction*>(hobby)) t->m_trumpetCount = r.count;
    int plays = 0;
    // The first arrival comes from the entry, the later ones are lingering arrivals on the spot
    // itself. Eight rounds are more than the largest count of four needs, and the loop ends once
    // the trip leaves the spot.
    for (int i = 0; i < 8 && npc->Trip()->CurrentStation() == r.hobby; ++i) {
      hobby->OnReachedStation(r.district, i == 0 ? r.entry : r.hobby, r.hobby, i != 0);
      if (npc->IsDoingAction()) {
        ++plays;
        // Ends the play at once, so the next arrival can be handed over without waiting for the
        // clip.
        npc->StopAction();
      }
    }
    EXPECT_EQ(plays, r.plays);
    EXPECT_EQ(npc->Trip()->CurrentStation(), r.entry) << "then back to the entry";
    hobby->OnReachedStation(r.district, r.hobby, r.entry, false);
    EXPECT_EQ(npc->Trip()->CurrentStation(), r.entry) << "coming back from the spot starts no new visit";
    world().Destroy(npc->GetGameObject());
    // MakeGrid builds a new district for each row, so the old one goes along with its character.
    world().Destroy(agency->GetGameObject());
    Frames(1);
  }
}

TEST_F(NpcActionTest, AHobbyCountIsDrawnFromOneToFour) {
  MakeGrid(TownDistrictID::School);
  TownNpc* npc = Walker(NPCKind::TOLLAN, 20);
  ASSERT_NE(npc, nullptr);
  auto* hobby = dynamic_cast<HobbyNpcAction*>(npc->Action());
  std::set<int> seen;
  for (int i = 0; i < 80; ++i) {
    // Always an arrival from station 20, which is not the hobby spot, so it begins a new visit and
    // draws again.
    hobby->OnReachedStation(TownDistrictID::School, 20, 21, false);
    seen.insert(hobby->HobbyCount());
    // Sends the trip back to 20, undoing the turn towards the hobby spot before the next draw.
    npc->ChangeStation(20);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(NpcActionTest, TheShopWindowTakesOneHeroineAtATime) {
  MakeGrid(TownDistrictID::Sorvel);
  TownNpc* first = Walker(NPCKind::POMELO, 6);
  TownNpc* second = Walker(NPCKind::TIRSA, 7);
  ASSERT_TRUE(first && second);
  auto* heroine = dynamic_cast<HeroineNpcAction*>(first->Action());
  ASSERT_NE(heroine, nullptr);

  first->Action()->OnReachedStation(TownDistrictID::Sorvel, 6, kSV01, false);
  EXPECT_TRUE(SorvelTourControl::__UsingWindow);
  EXPECT_EQ(first->Trip()->CurrentStation(), kWindow);
  // Read now, because the arrival at the window uses the time up and sets the field to 0.
  const float visit = heroine->m_secAtWindow;
  EXPECT_TRUE(visit == 10.0f || visit == 20.0f || visit == 30.0f) << visit;

  // The flag is shared by the heroines, so the second one finds the window taken as soon as the
  // first is on its way, before that one has arrived.
  second->Action()->OnReachedStation(TownDistrictID::Sorvel, 7, kSV01, false);
  EXPECT_NE(second->Trip()->CurrentStation(), kWindow) << "the window is taken";

  first->Action()->OnReachedStation(TownDistrictID::Sorvel, kSV01, kWindow, false);
  EXPECT_TRUE(first->IsDoingAction()) << "the window clip for the visit's time";
  EXPECT_EQ(heroine->m_secAtWindow, 0.0f);
  // The visit's 10, 20 or 30 seconds plus a margin for the clip to finish.
  Seconds(visit + 1.1);
  EXPECT_FALSE(first->IsDoingAction());
  EXPECT_TRUE(SorvelTourControl::__UsingWindow) << "held until the next arrival at the window";

  // A lingering arrival at the window, with the same station as left and reached, is what frees
  // the window and sends the heroine back to SV_01.
  first->Action()->OnReachedStation(TownDistrictID::Sorvel, kWindow, kWindow, true);
  EXPECT_FALSE(SorvelTourControl::__UsingWindow);
  EXPECT_EQ(first->Trip()->CurrentStation(), kSV01);
  first->Action()->OnReachedStation(TownDistrictID::Sorvel, kWindow, kSV01, false);
  EXPECT_EQ(first->Trip()->CurrentStation(), kSV01) << "coming back from the window starts no new visit";

  // Comes from station 2, not from the window, and so counts as a new visit.
  second->Action()->OnReachedStation(TownDistrictID::Sorvel, 2, kSV01, false);
  EXPECT_EQ(second->Trip()->CurrentStation(), kWindow) << "free again for the next one";
}

TEST_F(NpcActionTest, HeroinesShowNoEmotionWalkingBetweenTheShopsSV03AndSV04) {
  struct Row {
    NPCKind kind;
    bool shows;
  };
  const Row rows[] = {{NPCKind::TIRSA, false}, {NPCKind::KESTI, false}, {NPCKind::DORVO, true}};
  MakeGrid(TownDistrictID::Sorvel);
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.kind));
    TownNpc* npc = Walker(r.kind, 3);
    ASSERT_NE(npc, nullptr);
    // WalkInBlock holds the last two stations as bits, so going to 3 and then to 4 gives 8 + 16
    // and marks the way between the two shops.
    npc->ChangeStation(3);
    npc->ChangeStation(4);
    ASSERT_EQ(npc->WalkInBlock(), (1u << 3) | (1u << 4));
    ASSERT_TRUE(StartEmotion(npc, TownDistrictID::Sorvel));
    // The first wait lasts at most 9 s, so by now the routine has tried its emotion. Dorvo is then
    // in the pause after it, while the heroines' routine has ended.
    Seconds(9.1);
    EXPECT_EQ(npc->WalkInBlock(), (1u << 3) | (1u << 4)) << "still on the way";
    EXPECT_EQ(ActionOf(npc)->IsEmotionRunning(), r.shows) << "a skipped emotion ends the routine without its pause";
    world().Destroy(npc->GetGameObject());
    Frames(1);
  }
}

TEST_F(NpcActionTest, AFurnitureClipFillsTheInteractSlotUntilTheInteractionEnds) {
  MakeGrid(TownDistrictID::Sorvel);
  TownNpc* npc = Walker(NPCKind::BELVA);
  ASSERT_NE(npc, nullptr);
  auto* heroine = dynamic_cast<HeroineNpcAction*>(npc->Action());
  // A row names the furniture, the clip and the clip's length in seconds.
  heroine->m_interactTable = {{"Sofa", "Belva_Sit_Sofa", 2.0f}, {"Chair", "Belva_Sit_Chair", 1.5f}};
  platform::GameObject& seat = world().CreateObject("Seat");
  // Finds the slot by whichever name it currently has: Interact while it is empty, or a name
  // beginning with Belva_ while a clip from the table fills it.
  const auto interactClip = [&] {
    for (const platform::AnimationClipInfo& c : npc->Avatar()->Clips()) {
      if (c.name.starts_with("Belva_") || c.name == "Interact") return c;
    }
    return platform::AnimationClipInfo{};
  };

  npc->StartInteracting(seat, "Chair");
  // The animator's state keeps the name Interact whatever clip is in the slot, so the clip's name
  // and length are checked separately.
  EXPECT_TRUE(npc->Avatar()->GetCurrentAnimatorStateInfo(0).IsName("Interact"));
  EXPECT_EQ(interactClip().name, "Belva_Sit_Chair");
  EXPECT_FLOAT_EQ(npc->Avatar()->GetCurrentAnimatorStateInfo(0).length, 1.5f);
  npc->StopInteracting();
  EXPECT_TRUE(npc->Avatar()->GetCurrentAnimatorStateInfo(0).IsName("Stand"));
  EXPECT_EQ(interactClip().name, "Interact") << "the slot is emptied";

  npc->StartInteracting(seat, "Sofa");
  EXPECT_EQ(interactClip().name, "Belva_Sit_Sofa");
  npc->StopInteracting();
  // The table has no row for Bed. The slot must stay empty, and the clip of the sofa before it
  // must not play again.
  npc->StartInteracting(seat, "Bed");
  EXPECT_EQ(interactClip().name, "Interact") << "an unknown interaction plays nothing";
  EXPECT_TRUE(npc->Avatar()->GetCurrentAnimatorStateInfo(0).IsName("Stand"));
}

TEST(ClipOverrides, TheFirstPairOfANameAnswersAndUnknownNamesChangeNothing) {
  CAnimationClipOverrides o(3);
  // The same name stands twice, first without a clip, so a lookup that passed over empty pairs
  // would wrongly find Other.
  o.Pairs() = {{"Interact", std::nullopt}, {"Walk", platform::AnimationClipInfo{"Run", 0.8f}},
               {"Interact", platform::AnimationClipInfo{"Other", 1.0f}}};
  EXPECT_FALSE(o.Get("Interact").has_value()) << "the first pair, not the later one";
  EXPECT_EQ(o.Get("Walk")->name, "Run");
  EXPECT_FALSE(o.Get("Jump").has_value());
  // Fills the first pair with that name and leaves the later one as it was.
  o.Set("Interact", platform::AnimationClipInfo{"Sit", 2.0f});
  EXPECT_EQ(o.Get("Interact")->name, "Sit");
  EXPECT_EQ(o.Pairs()[2].second->name, "Other");
  // Setting a name that has no pair adds none, so the list keeps its three.
  o.Set("Jump", platform::AnimationClipInfo{"Hop", 1.0f});
  EXPECT_EQ(o.Pairs().size(), 3u);
}

// Loads the characters from their shipped files instead of building them in code, which checks
// that file and component types fit together.
TEST_F(NpcActionTest, AShippedCharacterTemplateWakesWithItsBehaviourAnimatorAndBalloonPoint) {
  struct Row {
    const char* name;
    NPCKind kind;
    bool (*isMember)(ITownNPCAction*);
  };
  const Row rows[] = {
      {"Tirsa", NPCKind::TIRSA, [](ITownNPCAction* a) { return dynamic_cast<TirsaAction*>(a) != nullptr; }},
      {"Tavrin", NPCKind::TAVRIN, [](ITownNPCAction* a) { return dynamic_cast<TavrinAction*>(a) != nullptr; }},
      {"Drustan", NPCKind::DRUSTAN, [](ITownNPCAction* a) { return dynamic_cast<DrustanAction*>(a) != nullptr; }},
  };
  EXPECT_EQ(TownNPCManager::TemplateAddress(NPCKind::TIRSA), "Assets/Contents/Remote/Town/Prefabs/NPC/Tirsa.prefab");
  // The types have to be registered before the load, which creates the components named in the
  // file.
  platform::RegisterWorldTypes();
  platform::RegisterAnimTypes();
  RegisterTownWorldTypes();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const auto loaded = platform::LoadObjectTree(
        world(), std::string(POMELO_SOURCE_DIR) + "/content/town/npc/" + r.name + ".json",
        world().ActiveScene());
    ASSERT_TRUE(loaded.ok) << loaded.error;
    ASSERT_EQ(loaded.roots.size(), 1u);
    platform::GameObject& o = *loaded.roots[0];
    EXPECT_FALSE(o.ActiveSelf()) << "placed by its agency";
    // The tree is loaded inactive; the behaviour, the animator and the other parts are looked at
    // just after activation, when the components have woken.
    world().SetActive(o, true);
    auto* npc = o.GetComponent<TownNpc>();
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->Kind(), r.kind);
    EXPECT_TRUE(r.isMember(npc->Action()));
    ASSERT_NE(npc->Avatar(), nullptr);
    EXPECT_TRUE(npc->Avatar()->HasParameter("Special"));
    ASSERT_NE(npc->BalloonPosition(), nullptr);
    // More than 2 m up from its parent, so the balloon appears above the character's body.
    EXPECT_GT(npc->BalloonPosition()->GetTransform().localPosition.y, 2.0f);
    ASSERT_NE(npc->Trip(), nullptr);
    ASSERT_NE(npc->Movement(), nullptr);
    ASSERT_NE(npc->TouchCollider(), nullptr);
    EXPECT_FALSE(npc->TouchCollider()->IsEnabled()) << "touchable once it travels";
  }
}
