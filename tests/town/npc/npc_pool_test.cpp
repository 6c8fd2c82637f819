// Characters kept for reuse: the cast made ahead at set-up, a leaving
// character taken back instead of destroyed, handed to its kind's next
// arrival in the state a fresh copy has, and never running while it waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/town/npc/npc_fixture.h"
#include "game/shell/pomelo_game.h"
#include "platform/core/type_name.h"
#include "town/npc/favor_mission_mgr.h"
#include "town/npc/npc_action.h"

using npc_test::DistrictTest;

namespace {

// What the town reads of a character.
struct Seen {
  bool active = false;
  const platform::GameObject* parent = nullptr;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  bool collider = false;
  bool going = false, standing = false, goalIn = false;
  std::uint32_t previous = 0, current = 0, goal = 0;
  bool doing = false, waiting = false, interacting = false, vanishing = false, cutScene = false;
  std::string state;
  float speed = 0.0f;
  bool special = false, behaviourSpecial = false;
  std::optional<std::string> autoLine, actionLine;
  bool emotion = false, favourMark = false, balloonAvailable = false;
  std::size_t vanishListeners = 0;
  bool listed = false;

  // Where it stands is compared apart, to a few centimetres: the crowd it
  // walks in is the world's, and its own path-tidying timers meet a second
  // walk in another phase.
  bool operator==(const Seen& o) const {
    const auto rest = [](const Seen& s) {
      Seen r = s;
      r.position = glm::vec3(0.0f);
      r.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
      return r;
    };
    return rest(*this).same(rest(o));
  }

 private:
  bool same(const Seen& o) const {
    return std::tie(active, parent, scale, collider, going, standing, goalIn, previous, current, goal, doing, waiting,
                    interacting, vanishing, cutScene, state, speed, special, behaviourSpecial, autoLine, actionLine,
                    emotion, favourMark, balloonAvailable, vanishListeners, listed) ==
           std::tie(o.active, o.parent, o.scale, o.collider, o.going, o.standing, o.goalIn, o.previous, o.current,
                    o.goal, o.doing, o.waiting, o.interacting, o.vanishing, o.cutScene, o.state, o.speed, o.special,
                    o.behaviourSpecial, o.autoLine, o.actionLine, o.emotion, o.favourMark, o.balloonAvailable,
                    o.vanishListeners, o.listed);
  }
};

std::string StateName(const platform::Animator& a) { return a.GetCurrentAnimatorStateInfo(0).name; }

Seen Look(TownNpc& npc, const TownNPCManager& manager) {
  Seen s;
  const platform::GameObject& o = npc.GetGameObject();
  s.active = o.ActiveInHierarchy();
  s.parent = o.Parent();
  s.position = o.GetTransform().localPosition;
  s.rotation = o.GetTransform().localRotation;
  s.scale = o.GetTransform().localScale;
  s.collider = npc.TouchCollider()->IsEnabled();
  const TownTripControl& trip = *npc.Trip();
  s.going = trip.IsGoing();
  s.standing = trip.IsStanding();
  s.goalIn = trip.IsGoalIN();
  s.previous = trip.PreviousStation();
  s.current = trip.CurrentStation();
  s.goal = trip.GoalStation();
  s.doing = npc.IsDoingAction();
  s.waiting = npc.IsWaiting();
  s.interacting = npc.IsInteracting();
  s.vanishing = npc.IsVanishing();
  s.cutScene = npc.HasCutScene();
  const platform::Animator& a = *npc.Avatar();
  s.state = StateName(a);
  s.speed = a.GetFloat("Speed");
  s.special = a.GetBool("Special");
  if (const auto* behaviour = dynamic_cast<const TownNPCActionBase*>(npc.Action())) s.behaviourSpecial = behaviour->Special();
  const TownNPCBalloonBehaviour& b = *npc.Balloon();
  if (const TownBalloonText* t = b.AutoBalloon()) s.autoLine = t->Text();
  if (const TownBalloonText* t = b.ActionBalloon()) s.actionLine = t->Text();
  s.emotion = b.EmotionBalloon() != nullptr;
  s.favourMark = b.HasFavorMark();
  s.balloonAvailable = b.IsAvailableMsg();
  s.vanishListeners = npc.OnVanished().TargetCount();
  s.listed = manager.FindNpc(npc.Kind()) == &npc;
  return s;
}

}  // namespace

// Each case places a character, watches it for half a minute, then lives
// a messy life (waiting, seated at furniture, an emotion running, the
// animator moved on) and leaves mid-way; the same placement with the same
// random draws must then look the same at every moment.
TEST_F(DistrictTest, AReusedCharacterLooksAsAFreshCopyDoesAtEveryMoment) {
  struct Case {
    const char* name;
    NPCKind kind;
    bool favour;
  };
  const Case cases[] = {{"speaking lines", NPCKind::QUIBA, false}, {"carrying the favour mark", NPCKind::TIRSA, true}};
  withActions = true;
  for (const Case& c : cases) {
    lines[{static_cast<int>(c.kind), false}] = {"first line", "second line"};
    lines[{static_cast<int>(c.kind), true}] = {"an action line"};
  }
  MakeDistrict(0);
  platform::GameObject& seat = world().CreateObject("Seat");
  seat.GetTransform().localPosition = {3.0f, 0.0f, 3.0f};
  seat.GetTransform().localScale = glm::vec3(2.0f);
  const std::vector<double> moments = {0.0, 0.02, 1.0, 4.0, 12.0, 31.0};

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CUserFavorMissionInfo& favour = PomeloGame::MyFavorMissionInfo();
    favour.m_isInit = c.favour;
    favour.m_kind = c.favour ? c.kind : TownNPCManager::kNoKind;
    favour.m_mission = CPersistentFavorMissionData{};
    town_test::FakeTutorial::states[TownTutorialID::UNLOCK_MARKET] = TownTutorialState::CLEAR;
    const auto life = [&](std::vector<Seen>& seen) -> TownNpc* {
      platform::Random::Seed(77);
      // Wandering: it leaves only when the test sends it.
      TownNpc* npc = centre->PlaceTourist(c.kind, CDistrictInfo(TownDistrictID::SorvelFrontYard, 3), CDistrictInfo::__WANDER);
      if (npc == nullptr) return nullptr;
      npc->GoTravel(true);
      npc->DoSpawn(3.0f);
      double at = 0.0;
      for (const double m : moments) {
        Seconds(m - at);
        at = m;
        seen.push_back(Look(*npc, *manager));
      }
      return npc;
    };

    std::vector<Seen> fresh;
    TownNpc* first = life(fresh);
    ASSERT_NE(first, nullptr);
    const platform::Ref<TownNpc> kept(first);
    first->WaitingFor();
    first->Avatar()->SetFloat("Speed", 9.0f);
    first->Avatar()->SetBool("Special", true);
    first->StartInteracting(seat, "Sit");
    Seconds(0.5);
    first->Vanish();
    Seconds(2.0);
    ASSERT_NE(kept.Get(), nullptr) << "the leaving character is kept";
    EXPECT_TRUE(manager->IsPooled(*kept));
    EXPECT_EQ(manager->FindNpc(c.kind), nullptr);

    std::vector<Seen> reused;
    TownNpc* second = life(reused);
    EXPECT_EQ(second, kept.Get()) << "the kind's next arrival is the kept character";
    EXPECT_EQ(manager->PooledCount(c.kind, false), 0);
    ASSERT_EQ(reused.size(), fresh.size());
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      SCOPED_TRACE(moments[i]);
      EXPECT_TRUE(reused[i] == fresh[i]);
      EXPECT_EQ(reused[i].state, fresh[i].state);
      EXPECT_EQ(reused[i].autoLine, fresh[i].autoLine);
      EXPECT_EQ(reused[i].favourMark, fresh[i].favourMark);
      EXPECT_EQ(reused[i].current, fresh[i].current);
      EXPECT_LT(glm::distance(reused[i].position, fresh[i].position), 0.1f);
      EXPECT_GT(std::abs(glm::dot(reused[i].rotation, fresh[i].rotation)), 0.999f);
    }
    EXPECT_EQ(fresh.back().favourMark, c.favour);
    EXPECT_TRUE(fresh.back().listed && fresh.back().active) << "still in town when its messy life begins";
    second->Vanish();
    Seconds(2.0);
  }
}

// A pooled character waits with every part asleep: it does not move, its
// clip stands still, no routine shows a balloon, a ray through it hits
// nothing (even with its collider switched on), and nothing of it is live
// for the drawer.
TEST_F(DistrictTest, APooledCharacterNeverRunsIsNeverHitAndIsNotDrawn) {
  withActions = true;
  lines[{static_cast<int>(NPCKind::QUIBA), false}] = {"a line"};
  MakeDistrict(0);
  TownNpc* npc = centre->PlaceTourist(NPCKind::QUIBA, CDistrictInfo(TownDistrictID::SorvelFrontYard, 3),
                                      CDistrictInfo(TownDistrictID::SorvelFrontYard, 0));
  ASSERT_NE(npc, nullptr);
  npc->GoTravel(true);
  Seconds(1.0);
  const platform::Ref<TownNpc> kept(npc);
  npc->Vanish();
  Seconds(2.0);
  ASSERT_NE(kept.Get(), nullptr);
  ASSERT_TRUE(manager->IsPooled(*kept));
  platform::GameObject& o = kept->GetGameObject();
  EXPECT_FALSE(o.ActiveInHierarchy());
  const glm::vec3 where = o.WorldPosition();
  const platform::AnimatorStateInfo clip = kept->Avatar()->GetCurrentAnimatorStateInfo(0);
  kept->TouchCollider()->SetEnabled(true);
  Seconds(40.0);
  EXPECT_EQ(o.WorldPosition(), where);
  EXPECT_EQ(kept->Avatar()->GetCurrentAnimatorStateInfo(0).normalizedTime, clip.normalizedTime);
  EXPECT_EQ(kept->Balloon()->AutoBalloon(), nullptr);
  EXPECT_FALSE(kept->IsDoingAction());
  platform::RaycastHit hit;
  const platform::Ray down{where + glm::vec3(0.0f, 10.0f, 0.0f), {0.0f, -1.0f, 0.0f}};
  if (platform::Physics::Raycast(down, hit)) {
    EXPECT_NE(hit.collider.Get(), kept->TouchCollider());
  }
  std::vector<platform::Component*> parts = o.GetComponentsInChildren<platform::Component>(true);
  ASSERT_FALSE(parts.empty());
  for (const platform::Component* part : parts) EXPECT_FALSE(part->IsLive()) << platform::TypeName(typeid(*part));
}

// The district's set-up makes one character ahead for each of its cast,
// never made active; arrivals and departures then only move characters
// between the town and the pool, and every kind keeps exactly one object.
TEST_F(DistrictTest, TheCastIsMadeAheadAndComingsAndGoingsOnlyReuseIt) {
  constexpr std::uint32_t kCastOfSeven = 0xFEu;
  int built = 0;
  TownNPCManager::SetNpcBuilder([&](NPCKind kind, bool witch) {
    ++built;
    return BuildPlaceholderNpc(kind, witch, npc_test::kClips, false);
  });
  MakeDistrict(kCastOfSeven);
  EXPECT_EQ(built, 7) << "one of each kind of the cast";
  EXPECT_EQ(Npcs().size(), 5u);
  int pooled = 0;
  for (int k = 1; k <= 7; ++k) pooled += manager->PooledCount(static_cast<NPCKind>(k), false);
  EXPECT_EQ(pooled, 2);
  for (int k = 1; k <= 7; ++k) {
    const auto kind = static_cast<NPCKind>(k);
    if (manager->FindNpc(kind) != nullptr) continue;
    ASSERT_EQ(manager->PooledCount(kind, false), 1);
  }
  std::vector<platform::Ref<TownNpc>> seen;
  int left = 0;
  for (int frame = 0; frame < 60 * 120; ++frame) {
    Frames(1);
    for (TownNpc* n : Npcs()) {
      if (std::none_of(seen.begin(), seen.end(), [n](const auto& r) { return r.Get() == n; })) seen.emplace_back(n);
    }
  }
  for (const auto& r : seen) {
    ASSERT_NE(r.Get(), nullptr) << "nobody is destroyed";
    left += Left(r) ? 1 : 0;
  }
  EXPECT_EQ(built, 7) << "no arrival made a copy";
  EXPECT_LE(seen.size(), 7u);
  EXPECT_GE(left, 1) << "characters came and went";
  for (int k = 1; k <= 7; ++k) {
    const auto kind = static_cast<NPCKind>(k);
    EXPECT_EQ(manager->PooledCount(kind, false) + (manager->FindNpc(kind) != nullptr ? 1 : 0), 1) << k;
  }
}
