// The model viewer: the explorer's listing filters and remembered sub tabs,
// the marks, the camera rig's front-view snap, display spot names, the
// furniture load (one at a time, never left busy) and the avatar's equip,
// replace and unequip.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/anim/anim_types.h"
#include "platform/anim/animator.h"
#include "platform/world/tilemap.h"
#include "tests/framework/app/content_fixture.h"
#include "tools/model_viewer/item_explorer.h"
#include "tools/model_viewer/mv_main.h"
#include "tools/model_viewer/player_avatar_extensions.h"
#include "tools/model_viewer/viewports.h"
#include "town/world/town_world_types.h"

namespace {

using platform::GameObject;
using nlohmann::json;

// The fixtures build a small viewer over generated content: a few item rows and prefab JSON go in
// first, the runtime boots, and the explorer is added to its world. The two derived fixtures run
// that setup, then attach a furniture or an avatar viewport wired to the same explorer. Tests call
// the click handlers directly, step the runtime so that pending loads can finish, and read back
// the viewport, the explorer's marks and the log. Later checks in a test often build on the state
// its earlier clicks left. The item data sits behind static calls on MVMain, so it is reset before
// and after each test.
PersistentItemData Items() {
  PersistentItemData d;
  // Two ids are multiples of 1000: 5000 is expected to be missing from the furniture listings,
  // while 2000 does appear among the skins. 9001 has no row in either table below, and no expected
  // listing contains it.
  d.Items = {{1001, ItemKind::HAIR},  {1002, ItemKind::HAIR},          {1101, ItemKind::BODY},
             {2000, ItemKind::HAIR},  {5001, ItemKind::FURNITURE_POS_1}, {5000, ItemKind::FURNITURE_POS_1},
             {5601, static_cast<ItemKind>(56)}, {6601, static_cast<ItemKind>(66)}, {5002, ItemKind::FURNITURE_POS_1},
             {9001, static_cast<ItemKind>(100)}};
  // The order here, 1001, 1101, 2000, 1002, differs from that of the item list above, and the skin
  // listing is expected in this one. 1001 and 2000 share the template Hair01.
  d.Player = {{1001, "", "", "", "Hair01", LoadoutType::HAIR},
              {1101, "", "", "", "Body01", LoadoutType::BODY},
              {2000, "", "", "", "Hair01", LoadoutType::HAIR},
              {1002, "", "", "", "Hair02", LoadoutType::HAIR}};
  // "Missing" is the one template name that SetUp makes no prefab for, so a click on 5002 runs the
  // failed load. 5001 and 6601 share "Table", so they differ only in their kind.
  d.Furniture = {{5001, "", "", "Table"}, {5000, "", "", "Box"}, {6601, "", "", "Table"}, {5601, "", "", "Counter"},
                 {5002, "", "", "Missing"}};
  return d;
}

// Reduces the current listing to its ids and keeps their order, so one comparison checks both
// which items are listed and how they are sorted.
std::vector<std::uint32_t> Listed(const ItemExplorer& e) {
  std::vector<std::uint32_t> out;
  for (const ItemPiece& p : e.pieces()) out.push_back(p.uid);
  return out;
}

// Shared base of the viewer tests. A derived SetUp has to call this one first, because the world
// and the explorer exist only after it.
class ModelViewerTest : public ContentFrameworkTest {
 protected:
  void SetUp() override {
    // The reset comes before the item data is set, so nothing an earlier test put into the static
    // state mixes with these rows.
    MVMain::__Reset();
    ASSERT_TRUE(MVMain::SetItemData(Items()));
    // The prefabs below name their components by type string, such as "Animator", so the types are
    // registered before a template can be loaded.
    platform::RegisterAnimTypes();
    platform::RegisterWorldTypes();
    RegisterTownWorldTypes();
    for (const char* name : {"Table", "Counter", "Box"}) {
      // nlohmann reads a brace list as an object when each element is a pair led by a string, and
      // as an array otherwise. That is why each component has its own extra pair of braces.
      const json root = {{"name", name},
                         {"components", {{{"type", "Animator"}}, {{"type", "TownIndoorFurniture"}}}}};
      // The catalogue key is the viewport's own path prefix plus the template name from the
      // furniture rows. If either part differed, the load of that item would fail.
      folder.Add(std::string(ModelViewportFurniture::kFurniturePath) + name, "Prefab",
                 std::string("furniture/") + name + ".json", json{{"objects", {root}}}.dump());
    }
    for (const char* name : {"Hair01", "Hair02", "Body01"}) {
      const std::string mesh = std::string(name) + "Mesh";
      // The part's renderer is referenced by path, for example "Hair01/Hair01Mesh", which must
      // match the child object declared just below. Its one bone is called "Head", the name of the
      // object that the avatar fixture puts under its root.
      const json part = {{"SMR", {{"ref", std::string(name) + "/" + mesh}, {"component", "SkinnedMeshRenderer"}}},
                         {"baseBoneDataSet", {{{"idx", 0}, {"name", "Head"}}}}};
      const json root = {{"name", name},
                         {"components", {{{"type", "SMREquipment"}, {"fields", {{"Parts", {part}}}}}}},
                         {"children", {{{"name", mesh}, {"components", {{{"type", "SkinnedMeshRenderer"}}}}}}}};
      folder.Add(std::string(PlayerAvatar::kEquipmentPath) + name, "Prefab", std::string("player/") + name + ".json",
                 json{{"objects", {root}}}.dump());
    }
    // Types, item data and prefabs are all in place before the boot. The explorer comes after it,
    // since world() goes through the runtime.
    Boot();
    explorer = &world().AddComponent<ItemExplorer>(world().CreateObject("Explorer"));
  }
  // Drops the static item data, so that it does not reach other suites in the same test binary.
  void TearDown() override { MVMain::__Reset(); }
  platform::World& world() { return runtime->GetWorld(); }

  // Points at a component made through the world. The fixture does not delete it, and it is null
  // until SetUp has run.
  ItemExplorer* explorer = nullptr;
};

// Walks through the tabs in one sequence, since what is remembered for a tab depends on the clicks
// made before it.
TEST_F(ModelViewerTest, TheExplorerFiltersByTabAndRemembersEachMainTabsSubTab) {
  int listings = 0;
  explorer->onListed = [&listings] { ++listings; };
  // No sub tab value means no filter by kind, so all four skin rows come back.
  explorer->SetActiveTab(TabType::SKIN, std::nullopt);
  EXPECT_EQ(Listed(*explorer), (std::vector<std::uint32_t>{1001, 1101, 2000, 1002})) << "table order; 2000 is no box";

  // Both lists must be held by reference: GetSubTab is compared with the addresses of their
  // elements further down, and elements of a copy would have other addresses.
  const auto& skin = ItemExplorerTabMgr::SKIN_SUBTABS();
  const auto& furniture = ItemExplorerTabMgr::FURNITURE_SUBTABS();
  // The sizes are asserted, not just expected, because the entries at 0, 1 and 2 are used from
  // here on.
  ASSERT_EQ(skin.size(), 5u);
  ASSERT_EQ(furniture.size(), 27u);
  EXPECT_EQ(skin[2].name, "衣服");
  // The first SetActiveTab may already have counted, so the counter restarts here and measures
  // just the two clicks that follow.
  listings = 0;
  explorer->tabMgr.OnTabClick(TabType::SKIN);
  explorer->tabMgr.OnSubTabClick(skin[0]);
  EXPECT_EQ(listings, 0) << "the current tab and sub tab do nothing";

  explorer->tabMgr.OnSubTabClick(skin[2]);
  EXPECT_EQ(Listed(*explorer), std::vector<std::uint32_t>{1101});
  // No furniture sub tab has been picked yet, so the whole table is listed in row order: 5001,
  // 5000, 6601, 5601, 5002, less 5000.
  explorer->tabMgr.OnTabClick(TabType::FURNITURE);
  EXPECT_EQ(Listed(*explorer), (std::vector<std::uint32_t>{5001, 6601, 5601, 5002})) << "never a multiple of 1000";
  explorer->tabMgr.OnSubTabClick(furniture[1]);  // 50
  // Kinds 56 and 66 drop out. 5002 stays although its template cannot be loaded: the listing goes
  // by the tables and does not look for the prefab.
  EXPECT_EQ(Listed(*explorer), (std::vector<std::uint32_t>{5001, 5002}));
  explorer->tabMgr.OnTabClick(TabType::SKIN);
  EXPECT_EQ(explorer->tabMgr.GetSubTab(TabType::SKIN), &skin[2]);
  EXPECT_EQ(Listed(*explorer), std::vector<std::uint32_t>{1101}) << "the skin tab kept its clothes";
  explorer->tabMgr.OnTabClick(TabType::FURNITURE);
  EXPECT_EQ(explorer->tabMgr.GetSubTab(TabType::FURNITURE), &furniture[1]);

  // Kind 66 has no sub tab: it is listed under "ALL" only.
  for (const SubTab& s : furniture) EXPECT_NE(s.value, std::optional<std::int32_t>(66));
  // A value that matches no sub tab falls back to the first entry instead of leaving the tab with
  // no sub tab.
  explorer->SetActiveTab(TabType::FURNITURE, 66);
  EXPECT_EQ(explorer->tabMgr.GetSubTab(TabType::FURNITURE), &furniture[0]) << "no entry: ALL";
}

// Marks behave as a set of ids and not as a counter: marking 1101 twice and unmarking it once
// leaves nothing marked.
TEST_F(ModelViewerTest, MarksOutliveRelistingsAndOneUnmarkUndoesTwoMarks) {
  explorer->SetActiveTab(TabType::SKIN, std::nullopt);
  explorer->SetItemIsActive(1101, true);
  explorer->SetItemIsActive(1101, true);
  // Kind 1 narrows the listing to the body item, so pieces()[0] is 1101. It was marked before this
  // listing was made, which shows that new pieces take over the marks already held.
  explorer->SetActiveTab(TabType::SKIN, 1);
  ASSERT_EQ(explorer->pieces().size(), 1u);
  EXPECT_TRUE(explorer->pieces()[0].IsActive);
  explorer->SetItemIsActive(1101, false);
  EXPECT_FALSE(explorer->pieces()[0].IsActive);
  EXPECT_TRUE(explorer->activeUIDs().empty());
}

// The stored angle wraps into one turn, while the pivot shows 0 whenever that angle is below 1 or
// above 350. So 0 + 355 is stored as 355 but shown as 0, and 10 - 20 wraps to 350, which is still
// shown because both ends belong to the range.
TEST(ModelViewerRig, TheTurnSnapsToTheFrontViewOutsideOneTo350Degrees) {
  struct Case {
    // The first two are the angle before the turn and the turn itself. The last two are the angle
    // kept in rotateAngle and the one the pivot really has.
    float from, delta, stored, shown;
  };
  const Case cases[] = {{0, 355, 355, 0}, {0, 0.5f, 0.5f, 0}, {0, 1, 1, 1},
                        {10, 360, 10, 10}, {10, -20, 350, 350}, {350, -0.5f, 349.5f, 349.5f}};
  platform::Runtime runtime;
  platform::World& w = runtime.GetWorld();
  GameObject& o = w.CreateObject("Rig");
  GameObject& pivot = w.CreateObject("Pivot", &o);
  auto& env = w.AddComponent<ViewEnv>(o);
  // OnRotate turns this object and not the rig itself, so the shown angle is read from the pivot.
  env.camParent = platform::Ref<GameObject>(&pivot);
  for (const Case& c : cases) {
    // The start angle is written anew for each case, so a case does not depend on the result of
    // the one before.
    env.rotateAngle = c.from;
    env.OnRotate(c.delta);
    EXPECT_NEAR(env.rotateAngle, c.stored, 1e-4) << c.from << " + " << c.delta;
    const glm::quat q = pivot.GetTransform().localRotation;
    // For a turn about the y axis, y is the sine and w the cosine of half the angle, so twice
    // their arctangent is the whole turn. One rotation has two quaternions of opposite sign, so
    // 350 degrees can also read as -10; adding 360 brings both to 350.
    float shown = glm::degrees(2.0f * std::atan2(q.y, q.w));
    if (shown < 0) shown += 360.0f;
    EXPECT_NEAR(shown, c.shown, 1e-3) << c.from << " + " << c.delta;
  }
}

// A zoom takes frame time x amount x zoomSpeed off the distance and clamps the result to minDis
// and maxDis. A positive amount moves the camera closer.
TEST(ModelViewerRig, AZoomStaysWithinItsDistancesAndFollowsTheFramesTime) {
  platform::Runtime runtime;
  platform::World& w = runtime.GetWorld();
  // The object starts inactive, so the distances below are set before the camera wakes. Activating
  // it is what must bring dis to defaultDis.
  GameObject& o = w.CreateInactiveObject("Cam");
  auto& cam = w.AddComponent<ViewportCam>(o);
  cam.minDis = 3.0f;
  cam.maxDis = 14.0f;
  cam.defaultDis = 8.0f;
  cam.zoomSpeed = 4.0f;
  cam.height = 1.0f;
  w.SetActive(o, true);
  EXPECT_FLOAT_EQ(cam.dis, 8.0f);
  EXPECT_NEAR(o.GetTransform().localPosition.z, 8.0f, 1e-4) << "back along its view from the point above the pivot";
  EXPECT_NEAR(o.GetTransform().localPosition.y, 1.0f, 1e-4);

  // The length of this frame is what the next Zoom call multiplies by: 8 - 0.1 x 5 x 4 = 6.
  runtime.StepWithDelta(0.1);
  cam.Zoom(5.0f);
  EXPECT_NEAR(cam.dis, 6.0f, 1e-4) << "a slow frame: 0.1 s x 5 x 4";
  // The same zoom amount over a quarter of the time: 6 - 0.025 x 5 x 4 = 5.5.
  runtime.StepWithDelta(0.025);
  cam.Zoom(5.0f);
  EXPECT_NEAR(cam.dis, 5.5f, 1e-4) << "a fast frame moves less";
  // Unclamped this would be 5.5 - 0.025 x 1000 x 4 = -94.5, behind the pivot, so it stops at the
  // nearest distance.
  cam.Zoom(1000.0f);
  EXPECT_FLOAT_EQ(cam.dis, 3.0f);
  // The other end: 3 + 100 = 103, held at 14.
  cam.Zoom(-1000.0f);
  EXPECT_FLOAT_EQ(cam.dis, 14.0f);
}

TEST(ModelViewerSpots, TwoDigitsAndAnUnderscoreNameASpot) {
  // The underscore has to be the third character, so "0_" and "7_x" fail for having one digit and
  // "07x" for having no underscore. Nothing needs to follow it: "01_" gives 1. The empty name is
  // refused too.
  const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
      {"07_x", 7}, {"31_Garden", 31}, {"01_", 1}, {"ab_x", std::nullopt}, {"0_", std::nullopt},
      {"07x", std::nullopt}, {"7_x", std::nullopt}, {"", std::nullopt}};
  for (const auto& [name, number] : cases) EXPECT_EQ(SpotNumberOf(name), number) << name;
}

// Adds a furniture viewport with two usable display spots and two whose names give no number.
class FurnitureViewportTest : public ModelViewerTest {
 protected:
  void SetUp() override {
    ModelViewerTest::SetUp();
    // The viewport's object stays inactive until its references are set, because the tests expect
    // the spots to be registered as soon as it is activated.
    GameObject& o = world().CreateInactiveObject("FurnitureViewport");
    GameObject& spots = world().CreateObject("Spots", &o);
    for (const char* name : {"01_WorkTable", "07_Counter", "ab_x", "0_"}) {
      GameObject& spot = world().CreateObject(name, &spots);
      // The order of these two children matters: the tests reach the guide as child 0 and the
      // smoke as child 1.
      world().CreateObject("DM_Guide", &spot);
      world().CreateObject("FX_Smoke", &spot);
    }
    viewport = &world().AddComponent<ModelViewportFurniture>(o);
    viewport->objectSpots = platform::Ref<GameObject>(&spots);
    viewport->itemExplorer = platform::Ref<ItemExplorer>(explorer);
    world().SetActive(o, true);
  }
  // at() throws for a number that has no spot, so a spot that was not registered fails the test at
  // once.
  GameObject* Spot(std::int32_t n) { return viewport->spotDic().at(n).container.Get(); }
  ModelViewportFurniture* viewport = nullptr;
};

// One sequence of clicks on one viewport, so each step also shows what the previous one left
// behind: the shown item, its spot and its mark.
TEST_F(FurnitureViewportTest, SpotsAreRegisteredHiddenAndEachItemShowsOnItsKindsSpot) {
  EXPECT_EQ(viewport->spotDic().size(), 2u);
  EXPECT_EQ(log.Count("[Viewer] ab_x"), 1);
  EXPECT_EQ(log.Count("[Viewer] 0_"), 1);
  EXPECT_FALSE(Spot(1)->ActiveSelf());
  EXPECT_FALSE(Spot(7)->Children()[0]->ActiveSelf()) << "DM_ children hidden";
  EXPECT_FALSE(Spot(7)->Children()[1]->ActiveSelf()) << "the smoke hidden";

  // The load is not finished within the click: the viewer is busy until some frames have run. That
  // leaves room for a second click to arrive in between.
  viewport->OnItemClick(5001);
  EXPECT_TRUE(viewport->isPrefabLoading());
  viewport->OnItemClick(5601);
  // Four frames are enough for the template to load and be placed. The checks that follow depend
  // on the load being over.
  runtime->Step(4);
  EXPECT_FALSE(viewport->isPrefabLoading());
  EXPECT_EQ(viewport->currItemUID(), 5001u) << "the click during the load was dropped";
  ASSERT_NE(viewport->currFurniture(), nullptr);
  EXPECT_EQ(viewport->currFurniture()->GetGameObject().Parent(), Spot(1)) << "kind 50 - 49";
  EXPECT_TRUE(Spot(1)->ActiveSelf());
  EXPECT_EQ(explorer->activeUIDs(), std::vector<std::uint32_t>{5001});

  // The same item as the dropped click, now accepted because nothing is loading. 56 - 49 = 7 picks
  // its spot, and the earlier spot is hidden again.
  viewport->OnItemClick(5601);
  runtime->Step(4);
  EXPECT_EQ(viewport->currFurniture()->GetGameObject().Parent(), Spot(7)) << "kind 56 on \"07_\"";
  EXPECT_FALSE(Spot(1)->ActiveSelf());
  EXPECT_EQ(explorer->activeUIDs(), std::vector<std::uint32_t>{5601});

  viewport->OnItemClick(5002);  // its template is not in the catalogue
  runtime->Step(4);
  EXPECT_FALSE(viewport->isPrefabLoading()) << "a failed load never leaves the viewer busy";
  // The item shown before the failed load stays the current one.
  EXPECT_EQ(viewport->currItemUID(), 5601u);
  // Its template "Table" exists, so what is missing here is the spot: 66 - 49 = 17. The busy flag
  // has to clear on this path as well.
  viewport->OnItemClick(6601);  // kind 66: no spot 17
  runtime->Step(4);
  EXPECT_FALSE(viewport->isPrefabLoading());
  // "Table" was loaded by the first click, so one frame is enough here in place of four.
  viewport->OnItemClick(5001);
  runtime->Step(1);
  EXPECT_EQ(viewport->currItemUID(), 5001u) << "a held template is placed at once";
}

// Gives the tests an avatar whose root bone and slot count are set in code instead of coming from
// a prefab.
class RootedAvatar final : public PlayerAvatar {
 public:
  // Four part slots (hair, body, back, face), none with a base item.
  void SetRoot(GameObject& root) {
    m_transRootBone = platform::Ref<GameObject>(&root);
    // The part slots are addressed by index, so _IsEquip(0) in the tests asks about the hair.
    m_baseEquipments.resize(4);
  }
};

// Adds an avatar with a root and one bone, and an avatar viewport that shares the explorer.
class AvatarViewportTest : public ModelViewerTest {
 protected:
  void SetUp() override {
    ModelViewerTest::SetUp();
    GameObject& o = world().CreateInactiveObject("Avatar");
    GameObject& root = world().CreateObject("Root", &o);
    // The name must equal the bone name in the equipment prefabs' part data.
    world().CreateObject("Head", &root);
    auto& rooted = world().AddComponent<RootedAvatar>(o);
    // The root and the slots are set while the object is inactive, ahead of activation,
    // DoInitialize and DoSetup, which run in that order.
    rooted.SetRoot(root);
    avatar = &rooted;
    world().SetActive(o, true);
    avatar->DoInitialize();
    avatar->DoSetup();
    viewport = &world().AddComponent<ModelViewportAvatar>(world().CreateObject("AvatarViewport"));
    viewport->avatar = platform::Ref<PlayerAvatar>(avatar);
    viewport->itemExplorer = platform::Ref<ItemExplorer>(explorer);
  }
  PlayerAvatar* avatar = nullptr;
  ModelViewportAvatar* viewport = nullptr;
};

// Follows one slot through equip, replace and take off, and ends with an id that has no skin row.
TEST_F(AvatarViewportTest, AClickEquipsASecondTakesOffAndAnotherOfTheSlotReplaces) {
  viewport->OnItemClick(1001);
  // The item is marked within the click, while its part is still pending. The load count returns
  // to 0 once the part is attached.
  EXPECT_EQ(avatar->m_loadCount, 1);
  EXPECT_EQ(explorer->activeUIDs(), std::vector<std::uint32_t>{1001});
  runtime->Step(3);
  EXPECT_EQ(avatar->m_loadCount, 0);
  EXPECT_TRUE(avatar->_IsEquip(0));
  EXPECT_EQ(viewport->loadoutItemDic().at(LoadoutType::HAIR), 1001u);

  viewport->OnItemClick(1002);
  EXPECT_EQ(explorer->activeUIDs(), std::vector<std::uint32_t>{1002}) << "the first lost its mark";
  runtime->Step(3);
  // One entry is left, so the replaced hair has gone from the avatar's loadout table and not just
  // from view.
  EXPECT_EQ(avatar->m_loadoutAsset.size(), 1u);
  EXPECT_EQ(viewport->loadoutItemDic().at(LoadoutType::HAIR), 1002u);

  // A click on the worn item takes it off within the call: the checks below run with no frame in
  // between.
  viewport->OnItemClick(1002);
  EXPECT_TRUE(explorer->activeUIDs().empty());
  EXPECT_TRUE(viewport->loadoutItemDic().empty());
  EXPECT_FALSE(avatar->_IsEquip(0));

  viewport->OnItemClick(4242);
  EXPECT_EQ(log.Count("Can'f find skin: 4242"), 1);
  EXPECT_TRUE(viewport->loadoutItemDic().empty());
  runtime->Step(1);
  // Each load made during the test has its matching release, so replacing, taking off and the
  // unknown id leave no asset held.
  EXPECT_EQ(Content().LoadCount(), Content().ReleaseCount());
}

TEST_F(AvatarViewportTest, TheLoadoutListFollowsTheSlotsAndItsUnequipButtonTakesTheItemOff) {
  auto& list = world().AddComponent<LoadoutItemUI>(world().CreateObject("Loadout"));
  int slotClicks = 0;
  // Set before the list is handed to the viewport, which then puts its own callback in its place.
  // The counter must therefore stay at 0 to the end.
  list.onItemClick = [&](LoadoutType, std::uint32_t) { ++slotClicks; };
  viewport->SetLoadoutItemUI(list);
  ASSERT_EQ(list.itemPieces().size(), 4u);
  // This is the order of the list on screen. It differs from the avatar's own slots, where the
  // back comes before the face.
  const LoadoutType order[] = {LoadoutType::HAIR, LoadoutType::BODY, LoadoutType::UPPER_FACE, LoadoutType::BACK_PACK};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(list.itemPieces()[i].loadoutType, order[i]);
    EXPECT_FALSE(list.itemPieces()[i].UnequipBtnShown()) << "starts with four empty slots";
  }

  list.OnItemPieceUnequipClick(LoadoutType::HAIR);  // an empty slot: nothing
  viewport->OnItemClick(1001);
  // No frame runs between the two clicks, so both loads are pending together. Different slots do
  // not block each other, unlike the furniture's single load.
  viewport->OnItemClick(1101);
  runtime->Step(3);
  EXPECT_EQ(list.Slot(LoadoutType::HAIR).item, std::optional<std::uint32_t>(1001));
  EXPECT_EQ(list.Slot(LoadoutType::BODY).item, std::optional<std::uint32_t>(1101));
  EXPECT_TRUE(list.Slot(LoadoutType::HAIR).UnequipBtnShown());
  // The slot is checked without a step: the list changes with the click and does not wait for the
  // part to load.
  viewport->OnItemClick(1002);
  EXPECT_EQ(list.Slot(LoadoutType::HAIR).item, std::optional<std::uint32_t>(1002)) << "a replacement refills the slot";

  list.OnItemPieceClick(LoadoutType::HAIR);
  EXPECT_EQ(slotClicks, 0) << "the viewer replaced the earlier slot callback with its own, which does nothing";
  EXPECT_EQ(viewport->loadoutItemDic().size(), 2u);

  // No frame has run since 1002 was clicked, so the button takes off an item whose part is still
  // on its way.
  list.OnItemPieceUnequipClick(LoadoutType::HAIR);
  EXPECT_FALSE(list.Slot(LoadoutType::HAIR).item.has_value());
  EXPECT_FALSE(list.Slot(LoadoutType::HAIR).UnequipBtnShown());
  EXPECT_EQ(viewport->loadoutItemDic().count(LoadoutType::HAIR), 0u);
  EXPECT_EQ(explorer->activeUIDs(), std::vector<std::uint32_t>{1101}) << "as a second click in the explorer does";
  EXPECT_FALSE(avatar->_IsEquip(0));

  // An id without a skin row logs and leaves the filled body slot alone.
  list.EquipItem(4343);
  EXPECT_EQ(log.Count("Can'f find skin: 4343"), 1);
  EXPECT_EQ(list.Slot(LoadoutType::BODY).item, std::optional<std::uint32_t>(1101)) << "the slots are kept";
  runtime->Step(1);
}

// Builds the whole viewport by hand, with both sides, two camera rigs, the controls and the
// loadout list, and then drives it through the tabs and buttons.
TEST_F(ModelViewerTest, TheViewFollowsTheMainTabAndShowsItsOwnControls) {
  // Makes a rig with a pivot below it and the camera below the pivot. OnRotate turns the pivot, so
  // the camera swings round with it.
  auto make_rig = [&](const char* name, GameObject& parent) -> ViewEnv& {
    GameObject& rig = world().CreateObject(name, &parent);
    GameObject& pivot = world().CreateObject("Pivot", &rig);
    auto& cam = world().AddComponent<ViewportCam>(world().CreateObject("Cam", &pivot));
    auto& env = world().AddComponent<ViewEnv>(rig);
    env.camParent = platform::Ref<GameObject>(&pivot);
    env.cam = platform::Ref<ViewportCam>(&cam);
    return env;
  };
  GameObject& root = world().CreateObject("ModelViewport");
  auto& viewport = world().AddComponent<ModelViewport>(root);
  GameObject& avatarSide = world().CreateObject("AvatarViewport", &root);
  auto& avatarViewport = world().AddComponent<ModelViewportAvatar>(avatarSide);
  ViewEnv& town = make_rig("Town", avatarSide);
  ViewEnv& inventory = make_rig("Inventory", avatarSide);
  avatarViewport.townEnv = platform::Ref<ViewEnv>(&town);
  avatarViewport.inventoryEnv = platform::Ref<ViewEnv>(&inventory);
  GameObject& furnitureSide = world().CreateObject("FurnitureViewport", &root);
  auto& furniture = world().AddComponent<ModelViewportFurniture>(furnitureSide);
  viewport.viewportAvatar = platform::Ref<ModelViewportAvatar>(&avatarViewport);
  viewport.viewportFurniture = platform::Ref<ModelViewportFurniture>(&furniture);
  auto& ctrl = world().AddComponent<ViewportCtrlUI>(world().CreateObject("Ctrl"));
  auto& list = world().AddComponent<LoadoutItemUI>(world().CreateObject("Loadout"));
  // The explorer, the controls and the list are connected before the view type and angle are
  // chosen, so that those two calls can already show or hide the right panels.
  viewport.SetItemExplorer(*explorer);
  viewport.SetViewportCtrlUI(ctrl);
  viewport.SetLoadoutItemUI(list);
  viewport.SetViewType(ModelViewport::ViewType::AVATAR);
  avatarViewport.SetViewAngle(ViewAngle::INVENTORY);

  EXPECT_EQ(avatarViewport.currEnv(), &inventory) << "opens on the inventory rig";
  EXPECT_FALSE(town.GetGameObject().ActiveSelf());
  EXPECT_TRUE(list.GetGameObject().ActiveSelf());
  EXPECT_TRUE(ctrl.viewAngleButtonsVisible());
  EXPECT_TRUE(ctrl.animDropdownShown());
  EXPECT_FALSE(ctrl.furnitureButtonsShown());

  runtime->Step(1);
  // Kept so that the zoom on the town rig can be shown to leave this rig's distance untouched.
  const float inventoryDis = inventory.cam->dis;
  ctrl.OnTownViewClick();
  EXPECT_EQ(avatarViewport.currEnv(), &town);
  EXPECT_TRUE(town.GetGameObject().ActiveSelf());
  EXPECT_FALSE(inventory.GetGameObject().ActiveSelf());
  viewport.OnZoom(1000.0f);
  EXPECT_FLOAT_EQ(town.cam->dis, town.cam->minDis) << "the zoom goes to the shown rig";
  EXPECT_FLOAT_EQ(inventory.cam->dis, inventoryDis) << "each rig keeps its own distance";
  ctrl.OnInventoryViewClick();
  EXPECT_EQ(avatarViewport.currEnv(), &inventory);

  ctrl.SetAnimClipNames({"Idle", "Wave"});
  // Index 1 picks "Wave". Index 7 is beyond the two names and is ignored, so the earlier choice
  // stands.
  ctrl.OnAnimDropdownChoice(1);
  ctrl.OnAnimDropdownChoice(7);
  EXPECT_EQ(avatarViewport.currClipName(), "Wave");

  // The click goes to the explorer's tabs alone. The view changes because the viewport was
  // connected to the explorer above.
  explorer->tabMgr.OnTabClick(TabType::FURNITURE);
  EXPECT_EQ(viewport.viewType(), ModelViewport::ViewType::FURNITURE);
  EXPECT_FALSE(list.GetGameObject().ActiveSelf());
  EXPECT_FALSE(ctrl.viewAngleButtonsVisible());
  EXPECT_FALSE(ctrl.animDropdownShown());
  EXPECT_TRUE(ctrl.furnitureButtonsShown());
  ctrl.OnTownViewClick();  // hidden, and the furniture view has no angles
  EXPECT_EQ(avatarViewport.currEnv(), &inventory);
  explorer->tabMgr.OnSubTabClick(ItemExplorerTabMgr::FURNITURE_SUBTABS()[1]);
  EXPECT_EQ(viewport.viewType(), ModelViewport::ViewType::FURNITURE) << "a sub tab change keeps the view";
  explorer->tabMgr.OnTabClick(TabType::SKIN);
  EXPECT_EQ(viewport.viewType(), ModelViewport::ViewType::AVATAR);
  EXPECT_TRUE(ctrl.animDropdownShown());
}

// Runs the setup twice, first without an animator and then with one, and expects the list to be
// rebuilt each time.
TEST_F(AvatarViewportTest, TheDropdownListsTheAvatarsClipsOnceEachAndStaysEmptyWithoutThem) {
  auto& ctrl = world().AddComponent<ViewportCtrlUI>(world().CreateObject("Ctrl"));
  viewport->SetViewportCtrlUI(ctrl);
  // An old name is put in first. Without it, an empty list afterwards would not show that the
  // setup clears the dropdown.
  ctrl.SetAnimClipNames({"Stale"});
  viewport->SetupAnimCtrl();
  EXPECT_EQ(log.Count("avatar.anim is null."), 1);
  EXPECT_TRUE(ctrl.animClipNames().empty());

  auto& anim = world().AddComponent<platform::Animator>(avatar->GetGameObject());
  platform::AnimatorController controller;
  platform::AnimatorLayer base;
  // Four states give two names: "Empty" has no clip and "Idle2" repeats one already listed. The
  // names keep the order of the states.
  base.states = {{.name = "Idle", .clip = "Idle"}, {.name = "Wave", .clip = "Wave"}, {.name = "Empty"},
                 {.name = "Idle2", .clip = "Idle"}};
  controller.layers = {base};
  anim.SetController(controller);
  avatar->Anim = platform::Ref<platform::Animator>(&anim);
  // Repeated now that the avatar has its animator.
  viewport->SetupAnimCtrl();
  EXPECT_EQ(ctrl.animClipNames(), (std::vector<std::string>{"Idle", "Wave"}));

  ctrl.OnAnimDropdownChoice(1);
  EXPECT_EQ(viewport->currClipName(), "Wave");
  viewport->OnItemClick(1001);  // the equip still attaches with the replay hook behind it
  runtime->Step(3);
  EXPECT_TRUE(avatar->_IsEquip(0));
}

// The equip sequence reaches the avatar's members by name: the two fields
// read and written as their own types, the attach operation called; any
// other name (or another type) logs its line and reads as the default.
TEST_F(AvatarViewportTest, MembersAreReachedByNameAndUnknownNamesLogAndReadAsDefaults) {
  using X = PlayerAvatarExtensions;
  X::SetPrivateFieldValue(*avatar, "m_loadCount", 3);
  EXPECT_EQ(avatar->m_loadCount, 3);
  EXPECT_EQ(X::GetPrivateFieldValue<int>(*avatar, "m_loadCount"), 3);
  EXPECT_EQ(&X::GetLoadoutAsset(*avatar), &avatar->m_loadoutAsset) << "the avatar's own table, changed in place";
  // Back to 0, because the equip at the end counts up from this value and is expected to reach
  // exactly 1.
  avatar->m_loadCount = 0;

  struct Case {
    const char* name;
    int got;
    const char* line;
  };
  // The first name differs in one letter's case; the second is a real field asked for as the wrong
  // type. The reads run while this array is filled, so their log lines exist before the loop
  // counts them.
  const Case cases[] = {
      {"m_loadcount", X::GetPrivateFieldValue<int>(*avatar, "m_loadcount"),
       "PlayerAvatarExtensions.GetPrivateFieldValue(): Field 'm_loadcount' not found in type 'PlayerAvatar'."},
      {"m_loadoutAsset as a count", X::GetPrivateFieldValue<int>(*avatar, "m_loadoutAsset"),
       "PlayerAvatarExtensions.GetPrivateFieldValue(): Field 'm_loadoutAsset' not found in type 'PlayerAvatar'."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got, 0) << c.name;
    EXPECT_EQ(log.Count(c.line), 1) << c.name;
  }
  // Anim is a real member of the avatar, but not one of the fields that can be reached by name, so
  // it is refused like an unknown one.
  X::SetPrivateFieldValue(*avatar, "Anim", 7);
  EXPECT_EQ(log.Count("PlayerAvatarExtensions.SetPrivateFieldValue(): Field 'Anim' not found in type 'PlayerAvatar'."), 1);
  EXPECT_FALSE(X::InvokePrivateFunction(*avatar, "_UnequipAll", 0, nullptr));
  EXPECT_EQ(log.Count("PlayerAvatarExtensions.InvokePrivateFunction(): Method '_UnequipAll' not found in type 'PlayerAvatar'."), 1);

  // The sequence itself, through those names.
  ASSERT_TRUE(X::EquipItem_MV(*avatar, 1001));
  EXPECT_EQ(avatar->m_loadCount, 1) << "pending until the part is attached";
  ASSERT_EQ(avatar->m_loadoutAsset.count(LoadoutType::HAIR), 1u);
  runtime->Step(3);
  EXPECT_EQ(avatar->m_loadCount, 0);
  EXPECT_TRUE(avatar->_IsEquip(0));
}

// After an equip the chosen clip plays on the avatar's animator from its
// start; one that does not loop is played again once through or left; a
// clip no state plays logs one line and changes nothing.
TEST_F(AvatarViewportTest, TheChosenClipPlaysFromItsStartAfterAnEquipAndAShortOneKeepsPlaying) {
  auto& anim = world().AddComponent<platform::Animator>(avatar->GetGameObject());
  platform::AnimatorController controller;
  platform::AnimatorLayer base;
  base.defaultState = "Idle";
  // State names and clip names differ, so the test notices if one is used for the other: the
  // dropdown offers clips, while the animator is asked about states.
  base.states = {{.name = "Idle", .clip = "Idle_Clip", .loop = true},
                 {.name = "Wave", .clip = "Wave_Clip", .length = 0.5f},
                 {.name = "Run", .clip = "Run_Clip", .loop = true}};
  // Left alone, the animator would go back to Idle after one play of Wave. The replay has to work
  // against this transition.
  base.transitions = {{.from = "Wave", .to = "Idle", .hasExitTime = true, .exitTime = 1.0f}};
  controller.layers = {base};
  anim.SetController(controller);
  avatar->Anim = platform::Ref<platform::Animator>(&anim);
  auto& ctrl = world().AddComponent<ViewportCtrlUI>(world().CreateObject("Ctrl"));
  viewport->SetViewportCtrlUI(ctrl);
  viewport->SetupAnimCtrl();
  ASSERT_EQ(ctrl.animClipNames(), (std::vector<std::string>{"Idle_Clip", "Wave_Clip", "Run_Clip"}));

  // Index 1 is "Wave_Clip". The choice is only stored here, and the next change of equipment plays
  // it.
  ctrl.OnAnimDropdownChoice(1);
  runtime->Step(1);
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "nothing plays before an equip";
  viewport->OnItemClick(1001);
  runtime->Step(3);
  // A reference to the live component, so the checks after the later choices read its updated
  // fields.
  const AvatarAnimCtrl& clips = *viewport->avatarAnimCtrl.Get();
  EXPECT_TRUE(clips.hasAnimState);
  EXPECT_FALSE(clips.animIsLooping);
  EXPECT_EQ(clips.animStateNameHash, AvatarAnimCtrl::StateNameHash("Wave"));
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Wave"));
  runtime->Step(90);  // three plays of the half-second clip
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Wave")) << "played again each time it went to idle";

  ctrl.OnAnimDropdownChoice(2);
  viewport->OnItemClick(1001);  // the second click takes it off, which plays the choice too
  runtime->Step(1);
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Run"));
  EXPECT_TRUE(clips.animIsLooping);

  viewport->avatarAnimCtrl->PlayAnimClip("Jump_Clip");
  EXPECT_EQ(log.Count("[Viewer] no state of the avatar's animator plays the clip Jump_Clip"), 1);
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Run"));
  // The failed request also leaves the remembered state alone, so Run remains the clip to keep
  // playing.
  EXPECT_EQ(clips.animStateNameHash, AvatarAnimCtrl::StateNameHash("Run"));
}

TEST_F(FurnitureViewportTest, TheControlsFurnitureButtonsPlayTheShownFurnituresAnimations) {
  auto& ctrl = world().AddComponent<ViewportCtrlUI>(world().CreateObject("Ctrl"));
  viewport->SetViewportCtrlUI(ctrl);
  ctrl.OnFurnitureButtonClick("Touch");  // nothing shown yet: nothing happens
  viewport->OnItemClick(5001);
  runtime->Step(4);
  ASSERT_NE(viewport->currFurniture(), nullptr);
  // This animator came with the furniture prefab. It gets a controller here, built to show which
  // trigger was fired.
  auto* anim = viewport->currFurniture()->GetGameObject().GetComponent<platform::Animator>();
  ASSERT_NE(anim, nullptr);
  platform::AnimatorController controller;
  platform::AnimatorLayer base;
  base.states = {{.name = "Idle"}, {.name = "Create"}, {.name = "Remove"}, {.name = "Touch"}, {.name = "Other"}};
  // Each trigger leads from Idle to the state of the same name. "Other" is wired just like the
  // rest, so staying in Idle for it means that the button did not fire its trigger.
  for (const char* name : {"Create", "Remove", "Touch", "Other"}) {
    controller.parameters.push_back({.name = name, .type = platform::AnimatorParameterType::Trigger});
    base.transitions.push_back({.from = "Idle", .to = name, .conditions = {{.parameter = name}}});
  }
  controller.layers = {base};
  struct Case {
    const char* button;
    const char* state;
  };
  for (const Case& c : {Case{"Create", "Create"}, Case{"Remove", "Remove"}, Case{"Touch", "Touch"},
                        Case{"Other", "Idle"}}) {
    // Setting the controller again starts each case from Idle. The transitions all begin there, so
    // a case left in "Create" could not show the next one.
    anim->SetController(controller);
    ctrl.OnFurnitureButtonClick(c.button);
    // A short advance lets the animator act on the trigger before its state is read.
    anim->Advance(0.01f);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName(c.state)) << c.button;
  }
}

}  // namespace
