// Life in the shipped town, drawn offscreen and used with the mouse from a
// fresh data folder: a wandering witch stands in the front yard, the player
// walks to her with taps on the ground (the camera following) and catches
// her with a tap, and her reward comes from the offline server with no
// error box and no error line; the camera keeps a long walk in sight inside
// its boundary; the scene's craft keeper starts, finishes now and collects
// a craft with the offline server.
#include <algorithm>
#include <optional>

#include "collections/craft/town_craft_manager.h"
#include "framework/app/ui/modal/msg_box.h"
#include "game/shell/red_dot.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "platform/ui/event_system.h"
#include "platform/world/physics.h"
#include "progression/witch_world/witch_invitation.h"
#include "progression/witch_world/witch_reward_pickup.h"
#include "tests/app/drawn_town_fixture.h"
#include "town/npc/npc_manager.h"
#include "town/npc/npc_meeting.h"
#include "town/world/camera_boundary.h"
#include "town/world/town_camera.h"

namespace {

using drawn_town::kHeight;
using drawn_town::kWidth;

constexpr std::uint32_t kTouchMask = 1u << 8;
// The part of the screen the HUD leaves free (origin lower left).
constexpr float kClearLeft = 120.0f, kClearRight = 600.0f, kClearBottom = 360.0f, kClearTop = 1000.0f;

class TownLifeRoad : public drawn_town::DrawnTown {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DrawnTown::SetUp());
    ASSERT_NO_FATAL_FAILURE(WaitForPlayer());
  }

  static glm::vec3 PlayerAt() { return Player().GetGameObject().WorldPosition(); }
  static bool InClearView(glm::vec2 at) {
    return at.x >= kClearLeft && at.x <= kClearRight && at.y >= kClearBottom && at.y <= kClearTop;
  }
  // No part of this road, the boot included, may log an error.
  int UnexpectedErrors() const { return log.ErrorCount(); }

  // What a finger at a window point (origin lower left) touches first in
  // the town: the interface's touch area must be the top graphic.
  static platform::Collider* TouchedAt(glm::vec2 at) {
    const platform::Graphic* ui = platform::UiEvents::Raycast(at);
    if (ui == nullptr || ui->GetGameObject().Name() != "TouchArea") return nullptr;
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(platform::ScreenPointToRay(Eye(), at, kWidth, kHeight), hit, 1000.0f, kTouchMask)) {
      return nullptr;
    }
    return hit.collider.Get();
  }
  void Tap(glm::vec2 at) { Click(drawn_kit::WindowPoint{static_cast<int>(at.x), kHeight - static_cast<int>(at.y)}); }

  // The ground point a finger at `at` touches, if the ground is what it touches.
  static std::optional<glm::vec3> GroundAt(glm::vec2 at) {
    const platform::Graphic* ui = platform::UiEvents::Raycast(at);
    if (ui == nullptr || ui->GetGameObject().Name() != "TouchArea") return std::nullopt;
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(platform::ScreenPointToRay(Eye(), at, kWidth, kHeight), hit, 1000.0f, kTouchMask) ||
        hit.collider->GetGameObject().Name() != "Ground") {
      return std::nullopt;
    }
    return hit.point;
  }

  // One walk towards a ground point: a tap on the ground of the clear part
  // of the screen nearest to it, so that a walk goes round the buildings
  // in the way; true when the walk ended nearer the point.
  bool WalkTowards(const glm::vec3& target) {
    const glm::vec3 from = PlayerAt();
    const auto flat = [](glm::vec3 v) { return glm::vec2(v.x, v.z); };
    std::vector<std::pair<float, glm::vec2>> taps;
    for (float y = kClearBottom; y <= kClearTop; y += 40.0f) {
      for (float x = kClearLeft; x <= kClearRight; x += 40.0f) {
        const std::optional<glm::vec3> ground = GroundAt({x, y});
        if (!ground) continue;
        const float left = glm::distance(flat(*ground), flat(target));
        if (left + 1.0f < glm::distance(flat(from), flat(target))) taps.emplace_back(left, glm::vec2(x, y));
      }
    }
    std::sort(taps.begin(), taps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [left, at] : taps) {
      Tap(at);
      if (!Player().IsMoving()) continue;
      return road.StepUntil([] { return !Player().IsMoving(); }, 900);
    }
    return false;
  }
};

TEST_F(TownLifeRoad, APlayerWalksToAWitchCatchesHerAndTheServerPaysHerReward) {
  TownNPCManager* npcs = TownNPCManager::IsExist() ? TownNPCManager::Inst() : nullptr;
  ASSERT_NE(npcs, nullptr);
  // The town holds its NPC table: the witch kind is the table's.
  ASSERT_NE(npcs->NpcInfoData(), nullptr);
  EXPECT_TRUE(npcs->IsWitch(NPCKind::ORVANA));
  // An assistant's bare avatar comes from its row's template, without the
  // character around it.
  platform::World& world = *platform::World::Current();
  platform::GameObject& holder = world.CreateObject("AvatarHolder");
  TownNPCAvatar* avatar = npcs->SpawnAvatarNPC(12, holder);
  ASSERT_NE(avatar, nullptr);
  EXPECT_EQ(avatar->GetGameObject().Name(), "Belva");
  EXPECT_EQ(avatar->GetGameObject().Parent(), &holder);
  EXPECT_EQ(avatar->GetGameObject().GetComponent<TownNpc>(), nullptr);
  EXPECT_EQ(npcs->SpawnAvatarNPC(20, holder), nullptr) << "not an assistant's item kind";
  world.Destroy(holder);

  ASSERT_TRUE(road.StepUntil([npcs] { return npcs->WitchTotal() > 0; }, 600)) << "no witch ever came to town";
  TownNpc* witch = npcs->FindWitch(NPCKind::ORVANA);
  ASSERT_NE(witch, nullptr);
  EXPECT_TRUE(witch->IsWitch());
  const platform::Ref<TownNpc> held(witch);

  // Walk until she stands in the clear part of the screen; where a
  // building stands between, wait for her tour to bring her round.
  const auto body = [&held] { return held->GetGameObject().WorldPosition() + glm::vec3(0.0f, 1.2f, 0.0f); };
  int walks = 0;
  for (int turn = 0; turn < 30 && !(InClearView(ScreenOf(body())) && glm::distance(PlayerAt(), body()) < 14.0f);
       ++turn) {
    if (WalkTowards(held->GetGameObject().WorldPosition())) {
      ++walks;
    } else {
      road.runtime->Step(60);
    }
    ASSERT_NE(held.Get(), nullptr) << "the witch left while the player walked";
  }
  EXPECT_GT(walks, 0) << "the player never walked";
  const glm::vec2 at = glm::floor(ScreenOf(body()));
  ASSERT_TRUE(InClearView(at)) << "the witch never came into sight";
  Draw("town_life_witch");
  // She looks like no one else in town: her pointed hat is drawn over her,
  // and no townsperson wears her robe's colour.
  const auto bodyColour = [](const TownNpc& npc) {
    const platform::GameObject* avatar = npc.GetGameObject().FindChild("Avatar");
    const platform::GameObject* part = avatar != nullptr ? avatar->FindChild("Body") : nullptr;
    const platform::PlaceholderShape* shape = part != nullptr ? part->GetComponent<platform::PlaceholderShape>() : nullptr;
    return shape != nullptr ? glm::vec3(shape->Color()) : glm::vec3(-1.0f);
  };
  const glm::vec3 robe = bodyColour(*held);
  ASSERT_GE(robe.x, 0.0f) << "the witch has no drawn robe";
  for (const TownNpc* other : npcs->ToNPCList()) {
    if (other == held.Get() || other->IsWitch()) continue;
    EXPECT_GT(glm::distance(bodyColour(*other), robe), 0.3f) << other->GetGameObject().Name() << " dresses as the witch";
  }
  const glm::vec2 hat = ScreenOf(held->GetGameObject().WorldPosition() + glm::vec3(0.0f, 2.75f, 0.0f));
  EXPECT_GT(CountHue({hat - glm::vec2(6.0f), glm::vec2(12.0f)}, {0.22f, 0.05f, 0.32f}, 0.97f), 20)
      << "her hat is not drawn over her";

  const int remain = PomeloGame::MyUserInfo().RemainWitchCount;
  ASSERT_GT(remain, 0);
  std::uint32_t before[kPointKindCount] = {};
  for (int k = 0; k < kPointKindCount; ++k) before[k] = PomeloGame::MyPoints().Get(k);
  platform::Collider* touched = TouchedAt(at);
  ASSERT_NE(touched, nullptr);
  EXPECT_EQ(&touched->GetGameObject(), &held->GetGameObject()) << "the tap does not reach the witch";
  Tap(at);
  // She vanishes at once; her reward floats up over the HUD, from the
  // menu's own pickup.
  const auto pickups =
      Menu().GetGameObject().Parent()->GetComponentsInChildren<TownTakeWitchReward_UICtrl>(true);
  ASSERT_EQ(pickups.size(), 1u) << "the HUD holds one witch reward pickup";
  TownTakeWitchReward_UICtrl* pickup = pickups.front();
  ASSERT_TRUE(road.StepUntil([pickup] { return pickup->GetGameObject().ActiveInHierarchy(); }, 120))
      << "the reward never floated up";
  Draw("town_life_witch_reward");
  // Gone from the town: kept, asleep, for the next witch of her kind.
  const auto left = [&] {
    return held.Get() == nullptr || (npcs->IsPooled(*held) && !held->GetGameObject().ActiveInHierarchy());
  };
  ASSERT_TRUE(road.StepUntil([&] { return TownManager::Inst()->IsMainAction() && left(); }, 900));
  if (held.Get() != nullptr) {
    EXPECT_EQ(npcs->FindWitch(held->Kind()), nullptr);
  }
  road.runtime->Step(5);

  EXPECT_TRUE(TownNpcMeeting::LastWitchSucceeded()) << "the server refused the catch";
  EXPECT_EQ(PomeloGame::MyUserInfo().RemainWitchCount, remain - 1) << "the server's count of the day";
  // One kind of points grows by one row's reward of the shipped table, once.
  const std::vector<CTownWitchReward> rows = TownNpcMeeting::WitchRewards();
  ASSERT_FALSE(rows.empty()) << "the town holds no witch reward table";
  int grown = 0;
  for (int k = 0; k < kPointKindCount; ++k) {
    const std::uint32_t now = PomeloGame::MyPoints().Get(k);
    if (now == before[k]) continue;
    ++grown;
    const bool aRow = std::any_of(rows.begin(), rows.end(), [&](const CTownWitchReward& r) {
      return static_cast<int>(r.m_reward.Kind) == k && now == before[k] + r.m_reward.Count;
    });
    EXPECT_TRUE(aRow) << "kind " << k << " grew from " << before[k] << " to " << now;
  }
  EXPECT_EQ(grown, 1) << "one kind of points grows by the reward";
  // While the day's count lasts, another witch comes now and then (a one
  // in five chance every three seconds): well within a minute.
  EXPECT_TRUE(road.StepUntil([npcs] { return npcs->WitchTotal() > 0; }, 60 * 60)) << "no witch came back";
  EXPECT_EQ(road.Find<MsgBox>(), nullptr) << "an error box came up";
  EXPECT_EQ(log.Count("TouchTownWitch"), 0) << "the offline server refused the catch";
  EXPECT_EQ(UnexpectedErrors(), 0);
  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find("Must be Initialized"), std::string::npos) << line;
    EXPECT_EQ(line.find("unknown costume"), std::string::npos) << line;
  }
}

TEST_F(TownLifeRoad, TheCameraFollowsAWalkAndStaysInsideItsBoundary) {
  platform::GameObject& eye = platform::Camera::Main()->GetGameObject();
  TownCamera* camera = eye.GetComponent<TownCamera>();
  ASSERT_NE(camera, nullptr) << "the drawn camera is not the town camera";
  const glm::vec3 eyeBefore = eye.WorldPosition();
  const glm::vec3 start = PlayerAt();
  Draw("town_life_camera_before");
  // Three walks away from the start, each the first way the buildings
  // leave open: without the camera following, the player would leave the
  // screen.
  const glm::vec3 ways[] = {{30.0f, 0.0f, -20.0f}, {-30.0f, 0.0f, -20.0f}, {0.0f, 0.0f, -30.0f}, {30.0f, 0.0f, 20.0f}};
  for (int walk = 0; walk < 3; ++walk) {
    bool walked = false;
    for (const glm::vec3& way : ways) {
      if (glm::distance(PlayerAt() + way, start) < glm::distance(PlayerAt(), start)) continue;  // not back
      if ((walked = WalkTowards(PlayerAt() + way))) break;
    }
    ASSERT_TRUE(walked) << "walk " << walk;
    road.runtime->Step(60);
    EXPECT_TRUE(InClearView(ScreenOf(PlayerAt() + glm::vec3(0.0f, 0.9f, 0.0f))))
        << "walk " << walk << " left the player out of the clear view";
  }
  EXPECT_GT(glm::distance(PlayerAt(), start), 10.0f);
  const glm::vec3 eyeAfter = eye.WorldPosition();
  EXPECT_GT(glm::distance(eyeAfter, eyeBefore), 5.0f) << "the camera stayed where it was";
  // The chase keeps its zoom distance; near the boundary's sloped sides
  // the clamp may lift or lower the camera a little.
  EXPECT_NEAR(eyeAfter.y, eyeBefore.y, 3.0f) << "the camera chases, it does not zoom";
  // The boundary's own clamp leaves the camera where it is.
  TownCameraBoundary* boundary = eye.GetComponent<TownCameraBoundary>();
  ASSERT_NE(boundary, nullptr);
  const glm::vec3 clamped = boundary->CalculatePosition(eyeAfter);
  EXPECT_LT(glm::distance(clamped, eyeAfter), 0.01f);
  Draw("town_life_camera_moved");
}

// The craft keeper is the town scene's: the craft screen's three requests
// reach the offline server.
TEST_F(TownLifeRoad, TheScenesCraftKeeperStartsFinishesNowAndCollects) {
  ASSERT_TRUE(TownCraftManager::IsExist()) << "no craft keeper in the town";
  ASSERT_TRUE(TownQuickOpenWitch::IsExist()) << "no witch-world invitation in the town";
  TownCraftManager& craft = *TownCraftManager::Ext();
  EXPECT_EQ(craft.GetCraftState(), CraftState::None);
  const std::uint32_t slot = 11;
  ASSERT_TRUE(TownCraftManager::GetCraftingInfo(slot).has_value());

  std::optional<bool> started;
  craft.StartCraft(slot, [&started](bool ok) { started = ok; });
  ASSERT_TRUE(road.StepUntil([&started] { return started.has_value(); }, 600));
  EXPECT_TRUE(*started);
  EXPECT_EQ(PomeloGame::MyCraftInfo().SlotUID, slot);
  EXPECT_EQ(craft.GetCraftState(), CraftState::Ing);

  // Finishing now costs gold by the time left: the new player's purse
  // cannot pay for a long recipe, so the server's account is topped up.
  ASSERT_NE(CPomeloProtocolWithDummy::DummyDB(), nullptr);
  *CPomeloProtocolWithDummy::DummyDB()->Data.userInfo.PointOf(PointKind::GOLD) = 1000000;
  std::optional<bool> finished;
  craft.CraftImmediate(slot, [&finished](bool ok) { finished = ok; });
  ASSERT_TRUE(road.StepUntil([&finished] { return finished.has_value(); }, 600));
  EXPECT_TRUE(*finished);
  EXPECT_EQ(craft.GetCraftState(), CraftState::Complete);
  EXPECT_TRUE(CPomeloRedDot::__Simple().Has(RedDotSimplePos::Craft));

  std::optional<bool> collected;
  craft.CraftReward(slot, [&collected](CRewardInfo, bool ok) { collected = ok; });
  ASSERT_TRUE(road.StepUntil([&collected] { return collected.has_value(); }, 600));
  EXPECT_TRUE(*collected);
  EXPECT_EQ(craft.GetCraftState(), CraftState::None);
  EXPECT_EQ(PomeloGame::MyCraftInfo().SlotUID, 0u);
  EXPECT_FALSE(CPomeloRedDot::__Simple().Has(RedDotSimplePos::Craft));
  EXPECT_EQ(road.Find<MsgBox>(), nullptr);
  EXPECT_EQ(UnexpectedErrors(), 0);
}

}  // namespace
