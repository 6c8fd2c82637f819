// The shop interior and the School over the shipped content, drawn on
// SDL's offscreen driver: a tap on the front yard's warp (its unlock step
// done) loads the district, the player arrives at its warp on the walkable
// ground, its way stations stand where the station enum numbers them, and
// a tap on its own warp leads back. In the interior, the 31 furniture
// slots hold the loadout's items and the furniture screen's choice shows
// in its slot.
#include <optional>

#include "collections/indoor/town_indoor.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/app/ui/opal_screen_system.h"
#include "framework/foundation/localization/localization_system.h"
#include "game/shell/episode_manager.h"
#include "game/shell/pomelo_game.h"
#include "match/screens/ready/favor_ready_popup.h"
#include "match/screens/views/favor_mission_main_view.h"
#include "story/cutscene/cut_scene_mgr.h"
#include "story/cutscene/timeline_pauser.h"
#include "story/tutorial/town_steps.h"
#include "town/world/town_contracts.h"
#include "platform/ui/event_system.h"
#include "platform/world/nav_mesh.h"
#include "platform/world/physics.h"
#include "tests/app/drawn_town_fixture.h"
#include "town/npc/tour_control.h"
#include "town/npc/travel_agency.h"
#include "town/npc/way_station.h"
#include "town/world/town_camera_link.h"
#include "town/world/town_furniture_area.h"
#include "town/world/town_warp.h"

namespace {

using drawn_town::kHeight;
using drawn_town::kWidth;

constexpr std::uint32_t kTouchMask = 1u << 8;
constexpr std::uint32_t kTable = 5001, kShelf = 5201, kShelf2 = 5202, kBox = 12000;
// The shelf's books, over which the furniture screen's choice is seen.
const glm::vec3 kBooks{0.75f, 0.25f, 0.30f};

struct Area {
  float x0, x1, z0, z1;
  bool Holds(const glm::vec3& p) const { return p.x >= x0 && p.x <= x1 && p.z >= z0 && p.z <= z1; }
};

class TownShopSchool : public drawn_town::DrawnTown {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DrawnTown::SetUp());
    CMyUserInfo& user = PomeloGame::MyUserInfo();
    // Past stage 31: the steps that open the shop interior and the School
    // are behind the player.
    user.MatchStage = 40;
    // Furniture the shipped tables know: a work table at the first place,
    // the second shelf at the third, and the first shelf to choose.
    for (const std::uint32_t id : {kTable, kShelf, kShelf2}) user.Items[id] = ItemInfo(id);
    user.Loadout.Furniture = {};
    user.Loadout.Furniture[0][0] = kTable;
    user.Loadout.Furniture[2][0] = kShelf2;
    ASSERT_TRUE(road.StepUntil([] { return TownManager::Inst()->GetPlayer() != nullptr; }));
  }

  static TownPlayer& Player() { return *TownManager::Inst()->GetPlayer(); }
  static glm::vec3 PlayerAt() { return Player().GetGameObject().WorldPosition(); }
  static TownWarpObject* Warp(TownWarpID id) { return TownWarpObjectManager::Get()->FindWarp(id); }

  // Taps the warp's mark as a finger does: the camera brought over it,
  // the tap on the town's touch area and the ray on the warp's collider.
  void TapWarp(const TownWarpObject& warp) {
    const glm::vec3 mark = warp.GetGameObject().WorldPosition() + glm::vec3(0.0f, 0.1f, 0.0f);
    Look(mark);
    const glm::vec2 at = glm::floor(ScreenOf(mark));
    const platform::Graphic* ui = platform::UiEvents::Raycast(at);
    ASSERT_TRUE(ui != nullptr && ui->GetGameObject().Name() == "TouchArea") << "an interface element covers the warp";
    platform::RaycastHit hit;
    ASSERT_TRUE(platform::Physics::Raycast(platform::ScreenPointToRay(Eye(), at, kWidth, kHeight), hit, 1000.0f, kTouchMask));
    ASSERT_EQ(&hit.collider->GetGameObject(), &warp.GetGameObject()) << "the tap meets " << hit.collider->GetGameObject().Name();
    Click(drawn_kit::WindowPoint{static_cast<int>(at.x), kHeight - static_cast<int>(at.y)});
  }
  bool Arrived(const char* scene) {
    return road.StepUntil([&] { return road.Loaded(scene) && HudReady(); }, 3000);
  }
  // On the navigation mesh, not merely near it.
  static bool OnMesh(const glm::vec3& p) {
    platform::NavMeshHit hit;
    return platform::NavMesh::SamplePosition(p, hit, 0.5f, platform::kAllNavAreas) &&
           glm::distance(glm::vec2(hit.position.x, hit.position.z), glm::vec2(p.x, p.z)) < 0.05f;
  }
};

struct DistrictCase {
  const char* scene;
  TownDistrictID district;
  TownWarpID fromFrontYard;  // the front yard's warp there
  TownWarpID arrival;        // the district's own warp, which leads back
  CStationLayout layout;
  std::uint32_t gates;
  Area area;
};

TEST_F(TownShopSchool, AWarpLeadsIntoEachDistrictOntoItsGroundAndItsOwnWarpLeadsBack) {
  const DistrictCase cases[] = {
      {"Sorvel", TownDistrictID::Sorvel, TownWarpID::SorvelFrontYard_2, TownWarpID::Sorvel, SorvelStationLayout, 0u,
       {-24, -12, -24, 24}},
      {"School", TownDistrictID::School, TownWarpID::SorvelFrontYard_3, TownWarpID::School, SchoolStationLayout, 0x7u,
       {-24, 48, -36, 36}},
  };
  for (const DistrictCase& c : cases) {
    SCOPED_TRACE(c.scene);
    ASSERT_TRUE(road.Loaded("SorvelFrontYard"));
    TownWarpObject* door = Warp(c.fromFrontYard);
    ASSERT_NE(door, nullptr) << "the front yard has no warp there";
    EXPECT_EQ(door->ToDistrictID(), c.district);
    EXPECT_EQ(door->ToWarpID(), c.arrival);
    const glm::vec3 backAt = door->SpawnPositon();
    ASSERT_NO_FATAL_FAILURE(TapWarp(*door));
    ASSERT_TRUE(Arrived(c.scene)) << "the warp's district never came";
    EXPECT_FALSE(road.Loaded("SorvelFrontYard"));
    EXPECT_EQ(TownGame::District, c.district);

    TownWarpObject* back = Warp(c.arrival);
    ASSERT_NE(back, nullptr) << "the district has no warp of its own";
    EXPECT_EQ(back->ToDistrictID(), TownDistrictID::SorvelFrontYard);
    EXPECT_EQ(back->ToWarpID(), c.fromFrontYard);
    const glm::vec3 at = PlayerAt();
    EXPECT_NEAR(at.x, back->SpawnPositon().x, 0.05f);
    EXPECT_NEAR(at.z, back->SpawnPositon().z, 0.05f);
    EXPECT_TRUE(OnMesh(at)) << "the player arrived off the walkable ground";
    EXPECT_TRUE(c.area.Holds(at));

    const TownTravelAgency* agency = road.Find<TownTravelAgency>();
    ASSERT_NE(agency, nullptr);
    EXPECT_EQ(agency->AgencyID(), c.district);
    ASSERT_EQ(agency->StationCount(), static_cast<int>(c.layout.COUNT));
    EXPECT_EQ(agency->GateFlags(), c.gates);
    for (std::uint32_t s = 0; s < c.layout.COUNT; ++s) {
      const CTownWayStation& station = agency->GetWayStation(s);
      EXPECT_TRUE(OnMesh(station.m_position) && c.area.Holds(station.m_position)) << "station " << s;
      // Every ordinary station and gate is on the network; the special
      // spots after the route range may stand alone.
      if (s <= c.layout.ROUTE_LAST) {
        EXPECT_NE(station.m_routeFlags, 0u) << "station " << s << " has no route";
      }
      for (std::uint32_t t = 0; t < c.layout.COUNT; ++t) {
        if ((station.m_routeFlags >> t & 1u) == 0) continue;
        EXPECT_NE(agency->GetWayStation(t).m_routeFlags >> s & 1u, 0u) << "the route " << s << "-" << t << " goes one way";
      }
      EXPECT_EQ(station.m_routeFlags >> c.layout.COUNT, 0u) << "station " << s << " routes past the last station";
    }
    road.runtime->Step(30);
    Draw(std::string("district_") + c.scene);

    ASSERT_NO_FATAL_FAILURE(TapWarp(*back));
    ASSERT_TRUE(Arrived("SorvelFrontYard")) << "the warp back never led to the front yard";
    EXPECT_FALSE(road.Loaded(c.scene));
    EXPECT_NEAR(PlayerAt().x, backAt.x, 0.05f);
    EXPECT_NEAR(PlayerAt().z, backAt.z, 0.05f);
  }
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(TownShopSchool, TheInteriorsSlotsHoldTheLoadoutAndTheFurnitureScreensChoice) {
  TownManager::Inst()->Tutorial_ChangeToDistrict(TownDistrictID::Sorvel, TownWarpID::Sorvel);
  ASSERT_TRUE(Arrived("Sorvel"));
  ASSERT_TRUE(TownIndoorFurnitureAreaMgr::IsExist());
  TownIndoorFurnitureAreaMgr& slots = *TownIndoorFurnitureAreaMgr::Inst();
  ASSERT_TRUE(road.StepUntil([&] { return slots.IsReady(); }));
  ASSERT_EQ(slots.lstAreas.size(), TownIndoorFurnitureAreaMgr::kSlotCount);
  const Area hall{-24, -12, -24, 24};
  for (std::int32_t kind = 50; kind <= 80; ++kind) {
    SCOPED_TRACE(kind);
    TownIndoorFurnitureArea* slot = slots.GetFurnitureArea(kind);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->m_itemKind, kind) << "the slot stands at another kind's index";
    EXPECT_EQ(slot->GetGameObject().Layer(), 8) << "a tap cannot reach it";
    EXPECT_NE(slot->GetGameObject().GetComponent<platform::Collider>(), nullptr);
    EXPECT_TRUE(hall.Holds(slot->GetGameObject().WorldPosition()));
    EXPECT_TRUE(OnMesh(slot->Origin())) << "the player cannot walk to it";
  }
  const auto shown = [&](std::int32_t kind) {
    const TownIndoorFurniture* item = slots.GetFurnitureArea(kind)->Furniture();
    return item != nullptr ? item->GetGameObject().Name() : std::string();
  };
  EXPECT_EQ(shown(50), "Furniture_WorkTable_5001");
  EXPECT_EQ(shown(51), "") << "an empty place shows nothing";
  EXPECT_EQ(shown(52), "Furniture_Shelf_5202");
  // The work table seats a character: the interior's tour control hands
  // the listed tables out once the slots are ready, and the table stays
  // listed only when the control drew no one to seat.
  const TownIndoorFurnitureArea& table = *slots.GetFurnitureArea(50);
  ASSERT_NE(table.Furniture(), nullptr);
  EXPECT_TRUE(table.Furniture()->AvailableInteract);
  ASSERT_TRUE(road.StepUntil([&] {
    const SorvelTourControl* tour = road.Find<SorvelTourControl>();
    return tour != nullptr && !tour->IsPlacing();
  }));
  if (table.InteractingNpc() != nullptr) {
    EXPECT_TRUE(slots.InteractiveAreas().empty()) << "a seated table is still handed out";
  } else {
    EXPECT_LE(slots.InteractiveAreas().size(), 1u);
  }

  // The furniture screen on the shelves' place: a click on the first shelf
  // exchanges the slot's shelf for it. The new account's closed box of the
  // place is listed after them but not shown.
  Menu().OpenIndoorUI(52);
  TownIndoor_UICtrl* screen = nullptr;
  ASSERT_TRUE(road.StepUntil([&] {
    screen = road.Find<TownIndoor_UICtrl>();
    return screen != nullptr && screen->IsOpen() && screen->Cells().size() == 3;
  })) << "the furniture screen never listed the two shelves and the box";
  const TownIndoorPanelPiece_UICtrl& box = *screen->Cells()[2].Get();
  EXPECT_EQ(box.GetItemUID(), kBox);
  EXPECT_FALSE(box.GetGameObject().ActiveSelf()) << "the closed box is offered";
  TownIndoorFurnitureArea& shelves = *slots.GetFurnitureArea(52);
  // The screen covers the lower half: the camera stands south of the
  // slot, which it then sees in the upper half.
  Look(shelves.GetGameObject().WorldPosition() + glm::vec3(0.0f, 0.0f, 8.0f));
  Draw("shop_interior_before");
  TownIndoorPanelPiece_UICtrl& first = *screen->Cells()[0].Get();
  ASSERT_EQ(first.GetItemUID(), kShelf);
  Click(first);
  EXPECT_TRUE(shelves.IsChanging());
  ASSERT_TRUE(road.StepUntil([&] { return !shelves.IsChanging(); }));
  EXPECT_EQ(shown(52), "Furniture_Shelf_5201");
  EXPECT_EQ(shelves.GetUID(), kShelf);
  road.runtime->Step(3);
  Draw("shop_interior_chosen");
  // The chosen shelf's books are drawn where the slot stands.
  const glm::vec2 books = ScreenOf(shelves.GetGameObject().WorldPosition() + glm::vec3(0.0f, 1.5f, 0.0f));
  const platform::UiRect around{{books.x - 30, books.y - 30}, {60, 60}};
  EXPECT_GT(CountHue(around, kBooks, 0.99f), 20) << "no shelf is drawn at its slot";
  EXPECT_EQ(log.ErrorCount(), 0);
}

// Before their steps the two warps keep the player in the front yard: the
// School's tells why in a box, the shop's tells its story instead.
TEST_F(TownShopSchool, AWarpBeforeItsStepLeadsNowhere) {
  PomeloGame::MyUserInfo().MatchStage = 0;
  ASSERT_NO_FATAL_FAILURE(TapWarp(*Warp(TownWarpID::SorvelFrontYard_3)));
  ASSERT_TRUE(road.StepUntil([&] { return road.Find<MsgBoxContent_Text>() != nullptr; }, 300)) << "no box came";
  const platform::Text* text = road.Find<MsgBoxContent_Text>()->Text();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), LocalizationSystemCore::FW()->GetLocalizedText("ID_MSG_PORTAL_LOCK_SCHOOL"));
  road.runtime->Step(30);
  EXPECT_EQ(TownGame::District, TownDistrictID::SorvelFrontYard);
  EXPECT_EQ(TownManager::Inst()->StateFlags() & TownStateFlag::CHANGE_AREA, 0u);
  EXPECT_TRUE(road.Loaded("SorvelFrontYard"));
  EXPECT_FALSE(road.Loaded("School"));
}

}  // namespace

namespace {

// A fresh account brought by the offline server's record to the stage
// that opens a district, as play would bring it (with the chapters of the
// stages before it seen): the front yard's step frames the district's warp
// and a tap there leads in, and the district's own step plays there. In
// the Market, the favour character's step shows it, a tap meets it, its
// ready popup opens with the favour step over it, and Play starts the
// favour stage.
class DistrictsOpenedByPlay : public TownShopSchool {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(DrawnTown::SetUp()); }

  static const TimelinePauser* Pauser() { return CutSceneMgr::IsExist() ? CutSceneMgr::Inst()->Pauser() : nullptr; }
  // Steps until `scene` stands held on a line, tapping the speech box of
  // any other scene that holds before it (the favour character's
  // introduction comes before the Market's step).
  bool HeldOn(const char* scene) {
    return road.StepUntil([&] {
      if (road.StepHeld(scene)) return true;
      const TimelinePauser* pauser = Pauser();
      if (!OpalSceneSYS::IsLoading() && pauser != nullptr && pauser->IsPaused()) {
        Click(*CutSceneMgr::Inst()->m_nextBtn);
      }
      return false;
    }, 20000);
  }
  // Taps the speech box at every hold of `scene` until it has gone.
  bool TapThrough(const char* scene) {
    for (int frame = 0; frame < 20000 && road.Loaded(scene); ++frame) {
      const TimelinePauser* pauser = Pauser();
      if (pauser != nullptr && pauser->IsPaused()) Click(*CutSceneMgr::Inst()->m_nextBtn);
      road.runtime->Step();
    }
    return !road.Loaded(scene);
  }
  // The middle of the step's cut-out, where the step's follow (`TFollow`)
  // has placed it.
  template <class TFollow>
  drawn_kit::WindowPoint CutOut() {
    const TFollow* follow = road.Find<TFollow>();
    EXPECT_NE(follow, nullptr) << "the step has no cut-out that follows its target";
    if (follow == nullptr) return {0, 0};
    return drawn_kit::Centre(*follow->GetGameObject().template GetComponent<platform::RectTransform>(), kHeight);
  }
  void ReachStage(int cleared, const char* keptStep) {
    static const auto episodes = stage_road::ReadShipped<PersistentEpisodeData>("episode_table.json");
    const auto seen = std::count_if(episodes.Chapters.begin(), episodes.Chapters.end(),
                                    [&](const PersistentChapter& c) { return c.MatchStage <= static_cast<std::uint32_t>(cleared); });
    road.keptScene = keptStep;
    ASSERT_NO_FATAL_FAILURE(RelaunchWith([&](nlohmann::json& user) {
      user["MatchStage"] = cleared;
      user["RecvRewardMatchStage"] = cleared;
      user["ChapterID"] = seen;
    }));
  }
};

struct UnlockCase {
  const char* scene;
  int stage;  // the stage whose selection opens it
  const char* yardStep;
  const char* districtStep;
  TownTutorialID unlock;
};

TEST_F(DistrictsOpenedByPlay, EachDistrictsStepLeadsIntoItAndTheMarketsFavourCharacterToItsStage) {
  const UnlockCase cases[] = {
      {"Sorvel", 21, "Tutorial_35-1", "Tutorial_35-2", TownTutorialID::UNLOCK_INDOOR},
      {"School", 31, "Tutorial_22-1", "Tutorial_22-2", TownTutorialID::UNLOCK_SCHOOL},
      {"Market", 66, "Tutorial_37-1", "Tutorial_37-2", TownTutorialID::UNLOCK_MARKET},
  };
  for (const UnlockCase& c : cases) {
    SCOPED_TRACE(c.scene);
    ASSERT_NO_FATAL_FAILURE(ReachStage(c.stage - 1, c.yardStep));
    ASSERT_TRUE(HeldOn(c.yardStep)) << "the front yard's step never came";
    road.keptScene = nullptr;
    EXPECT_NE(TownContracts::Tutorial().GetState(c.unlock), TownTutorialState::NONE);
    road.runtime->Step(90);  // the camera frames the warp and the cut-out follows it
    Draw(std::string("district_step_") + c.scene);
    Click(CutOut<Tutorial_FollowBuilding>());
    ASSERT_TRUE(HeldOn(c.districtStep)) << "the tap never led into the district, or its step never came";
    EXPECT_EQ(TownGame::District, TownDistrictID(c.stage == 21 ? 1 : c.stage == 31 ? 3 : 2));
    if (c.stage != 66) {
      ASSERT_TRUE(TapThrough(c.districtStep));
      ASSERT_TRUE(road.StepUntil([] { return HudReady(); }, 3000)) << "the district never became the player's";
      continue;
    }
    // The Market's step shows the favour character; a tap on it meets it.
    road.runtime->Step(90);
    Draw("district_step_favour_character");
    Click(CutOut<Tutorial_FollowFavorMisison>());
    FavorMissionReadyPopup_UICtrl* popup = nullptr;
    bool newsWaitedWhileOpening = false;
    ASSERT_TRUE(road.StepUntil([&] {
      popup = road.Find<FavorMissionReadyPopup_UICtrl>();
      if (popup != nullptr && popup->GetGameObject().ActiveInHierarchy() && !popup->IsInteractable() &&
          (TownManager::Inst()->StateFlags() & TownStateFlag::TOWN_NEWS_LOCK) != 0) {
        newsWaitedWhileOpening = true;
      }
      return popup != nullptr && popup->GetGameObject().ActiveInHierarchy() && road.StepHeld("Tutorial_37-3");
    }, 3000)) << "the meeting never opened the ready popup with its step: popup " << (popup != nullptr)
               << ", step " << road.Loaded("Tutorial_37-3") << ", 37-2 " << road.Loaded("Tutorial_37-2") << ", "
               << (log.Lines().empty() ? "" : log.Lines().back());
    ASSERT_TRUE(TapThrough("Tutorial_37-3"));
    // The step's close gives the screen's input back.
    ASSERT_TRUE(road.StepUntil([&] { return popup->IsInteractable() && !OpalScreenSystemCore::FW()->IsInputLocked(); }));
    EXPECT_TRUE(newsWaitedWhileOpening) << "the town's news cards wait while the popup opens";
    EXPECT_EQ(TownManager::Inst()->StateFlags() & TownStateFlag::TOWN_NEWS_LOCK, 0u) << "and go on once it has opened";
    Draw("district_step_favour_ready");
    Click(*popup->m_playBtn);
    ASSERT_TRUE(road.StepUntil([&] {
      return MatchTimeScoreView_FM_Main::IsExist() && !OpalSceneSYS::IsLoading() &&
             MatchTimeScoreView_FM_Main::Ext()->MainUI() != nullptr;
    })) << "Play never started the favour stage: " << (log.Lines().empty() ? "" : log.Lines().back());
  }
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}

}  // namespace
