// The shipped town, booted to over the shipped content and drawn
// offscreen: the front yard's characters are placed on its way stations
// and walk their routes on the town's ground, the market places its own
// cast after a district change, a walking character says a line of its
// shipped message table in a balloon over its head, and each point icon
// (gold, witch points, quick moves) flies over the HUD to its counter.
#include <algorithm>
#include <cctype>
#include <functional>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/text/enum_traits.h"
#include "platform/ui/event_system.h"
#include "platform/world/camera.h"
#include "progression/rewards/town_ui_projectile.h"
#include "tests/app/drawn_town_fixture.h"
#include "town/npc/balloon_manager.h"
#include "town/npc/npc_manager.h"
#include "town/npc/travel_agency.h"
#include "town/world/town_camera.h"

namespace {

using drawn_town::kHeight;
using drawn_town::kWidth;

class TownPopulation : public drawn_town::DrawnTown {
 protected:
  static std::vector<TownNpc*> Walkers() {
    return TownNPCManager::IsExist() ? TownNPCManager::Inst()->ToNPCList() : std::vector<TownNpc*>{};
  }
  static std::map<NPCKind, glm::vec3> Positions() {
    std::map<NPCKind, glm::vec3> at;
    for (TownNpc* npc : Walkers()) at[npc->Kind()] = npc->GetGameObject().WorldPosition();
    return at;
  }
  // The nearest way station of the loaded district to a point, on the ground plane.
  static float StationDistance(const glm::vec3& p) {
    const auto* agency = road_agency();
    float best = 1e9f;
    if (agency == nullptr) return best;
    for (const CTownWayStation& s : agency->m_stations) {
      best = std::min(best, glm::distance(glm::vec2(p.x, p.z), glm::vec2(s.m_position.x, s.m_position.z)));
    }
    return best;
  }
  static const TownTravelAgency* road_agency() {
    const TouristInfomationCenter* centre = TouristInfomationCenter::Current();
    return centre != nullptr ? centre->GetGameObject().GetComponent<TownTravelAgency>() : nullptr;
  }
  // Pixels of the frame whose hue is the colour's.
  int CountHue(glm::vec3 colour) { return DrawnTown::CountHue({{0.0f, 0.0f}, {kWidth, kHeight}}, colour, 0.999f); }
};

}  // namespace

TEST_F(TownPopulation, TheFrontYardPlacesFiveOfItsCastOnItsStationsAndTheyWalkTheirRoutes) {
  ASSERT_TRUE(road.Loaded("SorvelFrontYard"));
  ASSERT_TRUE(TownBalloonMgr::IsExist()) << "the town scene carries the balloons";
  ASSERT_NE(road_agency(), nullptr) << "the district carries its agency and centre";
  EXPECT_EQ(road_agency()->AgencyID(), TownDistrictID::SorvelFrontYard);
  EXPECT_EQ(road_agency()->Count(), 17);
  const std::vector<TownNpc*> placed = Walkers();
  ASSERT_EQ(placed.size(), 5u) << "five of the cast of seven are placed";
  for (TownNpc* npc : placed) {
    const int kind = static_cast<int>(npc->Kind());
    EXPECT_TRUE(kind >= 16 && kind <= 22) << "kind " << kind << " is not of the front yard's cast";
    EXPECT_TRUE(npc->GetGameObject().ActiveInHierarchy());
    EXPECT_NEAR(npc->GetGameObject().WorldPosition().y, 1.0f, 0.3f) << "on the ground";
  }

  const std::map<NPCKind, glm::vec3> before = Positions();
  road.runtime->Step(300);
  int moved = 0;
  for (const auto& [kind, at] : Positions()) {
    const auto was = before.find(kind);
    if (was != before.end() && glm::distance(was->second, at) > 2.0f) ++moved;
    EXPECT_NEAR(at.y, 1.0f, 0.3f) << "kind " << static_cast<int>(kind) << " left the ground";
  }
  EXPECT_GE(moved, 3) << "the characters walk their routes";
  // The town's preload group is empty until its assets ship.
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(TownPopulation, TheFrontYardsCharactersWalkIntoTheTownCamerasSightUncovered) {
  const platform::Camera* eye = platform::Camera::Main();
  ASSERT_NE(eye, nullptr);
  const auto screenOf = [&](const glm::vec3& p) {
    const glm::vec4 clip = eye->ViewProjection(kWidth, kHeight) * glm::vec4(p, 1.0f);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return glm::vec2{(ndc.x * 0.5f + 0.5f) * kWidth, (0.5f - ndc.y * 0.5f) * kHeight};
  };
  // A character's body, standing where no interface element and not the
  // player covers it.
  const auto inSight = [&]() -> std::optional<std::pair<glm::vec2, glm::vec3>> {
    const glm::vec2 player = screenOf(TownManager::Inst()->GetPlayer()->GetGameObject().WorldPosition());
    for (TownNpc* npc : Walkers()) {
      const std::vector<platform::PlaceholderShape*> shapes =
          npc->GetGameObject().GetComponentsInChildren<platform::PlaceholderShape>(false);
      // A body the ground's own hue could pass for proves nothing.
      const glm::vec3 street{0.55f, 0.62f, 0.45f};
      if (shapes.empty() || glm::dot(glm::normalize(glm::vec3(shapes.front()->Color())), glm::normalize(street)) > 0.98f) continue;
      const glm::vec3 body = shapes.front()->GetGameObject().WorldPosition();
      const glm::vec4 clip = eye->ViewProjection(kWidth, kHeight) * glm::vec4(body, 1.0f);
      if (clip.w <= 0.0f) continue;
      const glm::vec3 ndc = glm::vec3(clip) / clip.w;
      const glm::vec2 at{(ndc.x * 0.5f + 0.5f) * kWidth, (0.5f - ndc.y * 0.5f) * kHeight};
      if (at.x < 10 || at.x >= kWidth - 10 || at.y < 10 || at.y >= kHeight - 10) continue;
      if (glm::distance(at, player) < 120.0f) continue;
      const platform::Graphic* ui = platform::UiEvents::Raycast(at);
      if (ui == nullptr || ui->GetGameObject().Name() != "TouchArea") continue;
      return std::pair{at, glm::vec3(shapes.front()->Color())};
    }
    return std::nullopt;
  };
  std::optional<std::pair<glm::vec2, glm::vec3>> seen;
  ASSERT_TRUE(road.StepUntil([&] { return (seen = inSight()).has_value(); }, 3600))
      << "no character walked where the town camera looks";
  // The body is drawn where it projects: some pixel next to that point has
  // its hue (the faces are shaded, so only the hue is compared).
  ReadFrame();
  bool drawn = false;
  for (int dy = -4; dy <= 4 && !drawn; ++dy) {
    for (int dx = -4; dx <= 4 && !drawn; ++dx) {
      const int x = static_cast<int>(seen->first.x) + dx;
      const int y = static_cast<int>(seen->first.y) + dy;
      if (x < 0 || y < 0 || x >= m_width || y >= m_height) continue;
      drawn = HasHue(PixelAt(x, y), seen->second, 0.995f, 0.1f);
    }
  }
  EXPECT_TRUE(drawn) << "no pixel of the character's body at (" << seen->first.x << ", " << seen->first.y << ")";
  Draw("town_front_yard_population");
}

TEST_F(TownPopulation, TheMarketPlacesItsOwnCastAfterTheChange) {
  TownManager::Inst()->Tutorial_ChangeToDistrict(TownDistrictID::Market, TownWarpID::Market);
  ASSERT_TRUE(road.StepUntil([&] { return road.Loaded("Market") && !OpalSceneSYS::IsLoading(); }));
  road.runtime->Step(5);
  ASSERT_NE(road_agency(), nullptr);
  EXPECT_EQ(road_agency()->AgencyID(), TownDistrictID::Market);
  const std::vector<TownNpc*> placed = Walkers();
  ASSERT_GE(placed.size(), 5u);
  int cast = 0;
  for (TownNpc* npc : placed) {
    const int kind = static_cast<int>(npc->Kind());
    cast += kind >= 21 && kind <= 27 ? 1 : 0;
    EXPECT_LT(StationDistance(npc->GetGameObject().WorldPosition()), 12.0f);
  }
  EXPECT_GE(cast, 5) << "the market's own cast walks in it";
}

TEST_F(TownPopulation, AWalkingCharacterSaysALineOfItsShippedTableInABalloonOverItsHead) {
  // A text balloon over a character that walks on this frame, where the
  // interface does not cover it.
  TownCamera* camera = TownCamera::Current();
  ASSERT_NE(camera, nullptr);
  std::map<NPCKind, glm::vec3> last = Positions();
  const auto talking = [&]() -> std::pair<TownNpc*, TownBalloonText*> {
    const std::map<NPCKind, glm::vec3> was = std::exchange(last, Positions());
    for (TownNpc* npc : Walkers()) {
      TownBalloonText* line = npc->Balloon() != nullptr ? npc->Balloon()->AutoBalloon() : nullptr;
      if (line == nullptr) continue;
      const auto before = was.find(npc->Kind());
      if (before == was.end() || glm::distance(before->second, npc->GetGameObject().WorldPosition()) < 0.01f) continue;
      const glm::vec3 at = line->ScreenPoint();
      const glm::vec2 plate{at.x, kHeight - at.y - 11.0f};
      if (plate.x < 60 || plate.x >= kWidth - 60 || plate.y < 30 || plate.y >= kHeight - 30) {
        // The player looks where the character talks.
        camera->StopChasing();
        camera->ChangeArea(npc->GetGameObject().WorldPosition());
        continue;
      }
      const platform::Graphic* ui = platform::UiEvents::Raycast(plate);
      if (ui != nullptr && ui->GetGameObject().Name() != "TouchArea") continue;
      return {npc, line};
    }
    return {nullptr, nullptr};
  };
  std::pair<TownNpc*, TownBalloonText*> seen;
  ASSERT_TRUE(road.StepUntil([&] { return seen.first != nullptr || (seen = talking()).first != nullptr; }, 600 * 60))
      << "no character said a line where the camera looks";
  TownNpc* npc = seen.first;
  const platform::Ref<TownBalloonText> line(seen.second);

  // One of its own shipped lines, with the player's name in place of the tag.
  std::string kind = platform::EnumToString(npc->Kind());
  std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return std::tolower(c); });
  const nlohmann::json table = nlohmann::json::parse(
      std::ifstream(std::string(POMELO_SOURCE_DIR) + "/content/town/localization/" + kind + "/msg_table_english.json"));
  std::vector<std::string> expected;
  for (const auto& l : table["list"]) {
    std::string text = l.get<std::string>();
    if (const std::size_t at = text.find("<username>"); at != std::string::npos) text.replace(at, 10, "Mina");
    expected.push_back(text);
  }
  EXPECT_NE(std::find(expected.begin(), expected.end(), line->Text()), expected.end()) << line->Text();
  EXPECT_EQ(line->Follow(), npc->BalloonPosition());

  // Drawn: the plate with ink on it just above the head.
  ReadFrame();
  const glm::vec3 at = line->ScreenPoint();
  int plate = 0, ink = 0;
  for (int y = static_cast<int>(kHeight - at.y) - 20; y < static_cast<int>(kHeight - at.y) - 2; ++y) {
    for (int x = static_cast<int>(at.x) - 40; x < static_cast<int>(at.x) + 40; ++x) {
      const glm::vec3 got = PixelAt(x, y);
      plate += glm::distance(got, glm::vec3(1.0f, 1.0f, 0.96f)) < 0.05f ? 1 : 0;
      ink += glm::length(got) < 0.6f ? 1 : 0;
    }
  }
  EXPECT_GT(plate, 400) << "the balloon's plate";
  EXPECT_GT(ink, 15) << "the line's letters";
  Draw("town_character_line");

  // The line goes along with the walking head, and closes within 5 s.
  const glm::vec3 shownAt = line->ScreenPoint();
  road.runtime->Step(2);
  EXPECT_GT(glm::distance(glm::vec2(line->ScreenPoint()), glm::vec2(shownAt)), 0.0f);
  road.runtime->Step(5 * 60);
  EXPECT_EQ(npc->Balloon()->AutoBalloon(), nullptr);
  EXPECT_EQ(log.ErrorCount(), 0);
}

// Each counter's icon has its template in the shipped HUD: it flies from
// the middle of the screen to its goal, is drawn on the way, calls back
// once on arrival, flashes there and goes after its vanish delay.
TEST_F(TownPopulation, EachPointIconFliesOverTheHudToItsCounterAndFlashesThere) {
  ASSERT_TRUE(TownUIProjectileManager::IsExist()) << "the town's interface scene carries the flying icons";
  TownUIProjectileManager& flights = *TownUIProjectileManager::Ext();
  using Launch = TownUIProjectile* (TownUIProjectileManager::*)(glm::vec3, float, float, std::function<void()>);
  struct Flight {
    const char* counter;
    Launch launch;
    platform::GameObject* goal;
    glm::vec3 colour;
    const char* flash;
  };
  const Flight cases[] = {
      {"gold", &TownUIProjectileManager::LauchPointGold, flights.m_goalPointGold.Get(), {0.95f, 0.78f, 0.15f},
       "GoldReached"},
      {"witch", &TownUIProjectileManager::LauchPointWitch, flights.m_goalPointWitch.Get(), {0.72f, 0.35f, 0.9f},
       "WitchReached"},
      {"quick_move", &TownUIProjectileManager::LauchPointQuickMove, flights.m_goalPointQuickMove.Get(),
       {0.25f, 0.8f, 0.85f}, "QuickMoveReached"},
  };
  for (const Flight& c : cases) {
    SCOPED_TRACE(c.counter);
    ASSERT_NE(c.goal, nullptr);
    const platform::UiRect counter = c.goal->GetComponent<platform::RectTransform>()->WorldRect();
    const glm::vec2 goal = counter.min + counter.size * 0.5f;
    const glm::vec2 start(kWidth / 2.0f, kHeight / 2.0f);
    int arrived = 0;
    TownUIProjectile* icon = (flights.*c.launch)(glm::vec3(start, 0.0f), 1.0f, 0.0f, [&] { ++arrived; });
    ASSERT_NE(icon, nullptr) << "the icon has its template";
    const platform::Ref<TownUIProjectile> flying(icon);
    road.runtime->Step(30);
    ASSERT_NE(flying.Get(), nullptr);
    EXPECT_TRUE(flying->IsMoving());
    const glm::vec2 mid(flying->Position());
    EXPECT_LT(glm::distance(mid, goal), glm::distance(start, goal) - 50.0f) << "on its way to the counter";
    if (goal.y > start.y) {
      EXPECT_GT(mid.y, start.y + 50.0f) << "on its way up to the counter";
    }
    EXPECT_GT(CountHue(c.colour), 500) << "the icon is drawn";
    Draw(std::string("town_") + c.counter + "_flight");
    road.runtime->Step(35);
    EXPECT_EQ(arrived, 1);
    ASSERT_NE(flying.Get(), nullptr);
    EXPECT_NEAR(flying->Position().x, goal.x, 1.0f);
    EXPECT_NEAR(flying->Position().y, goal.y, 1.0f);
    int flashes = 0;
    road.runtime->GetWorld().ForEachRoot([&](platform::GameObject& root) {
      for (const platform::ParticleSystem* p : root.GetComponentsInChildren<platform::ParticleSystem>(false)) {
        flashes += p->GetGameObject().Name() == c.flash && p->GetGameObject().ActiveSelf() ? 1 : 0;
      }
    });
    EXPECT_EQ(flashes, 1) << "the arrival flash at the counter";
    road.runtime->Step(40);
    EXPECT_EQ(flying.Get(), nullptr) << "the icon goes after its vanish delay";
    EXPECT_EQ(arrived, 1);
  }
}
