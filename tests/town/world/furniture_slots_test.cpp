// The shop interior's furniture slots: the first fill from the loadout, the
// animated change (box effect, remove and create waits, restarts), touches,
// the indoor screen's selection, the choice balloon, seated characters and
// the handles a slot keeps.
#include <gtest/gtest.h>

#include "framework/app/spawn/opal_auto_core.h"
#include "game/shell/pomelo_game.h"
#include "platform/anim/anim_types.h"
#include "platform/world/tilemap.h"
#include "tests/town/world/town_fixture.h"
#include "town/world/town_furniture_area.h"
#include "town/world/town_furniture_links.h"

namespace {

using platform::GameObject;

// The shipped furniture.
constexpr std::uint32_t kBox = 50000;    // animated
constexpr std::uint32_t kTable = 5001;   // kind 50, animated, a character may work at it
constexpr std::uint32_t kMusic = 5101;   // kind 51, no animator
constexpr std::uint32_t kShelf = 5201;   // kind 52, animated
// The second item of kind 52. With kShelf it gives the two owned items that the choice balloon
// asks for.
constexpr std::uint32_t kShelf2 = 5202;  // kind 52

// What the population's hooks were asked.
struct Calls {
  // A work table with a character at it adds "Seat:Work": the node the slot picked, then the
  // action it asked for.
  std::vector<std::string> seated;  // "<node>:<action>"
  // One entry per character sent off. The tests read only how many there are, not where each was
  // sent.
  std::vector<std::optional<glm::vec3>> released;
  std::vector<std::int32_t> balloons;  // mark positions
  int balloonsReleased = 0;
};

// Puts recording hooks in place of the population's, so a test drives a slot through its own
// methods, advances frames and then reads what the slot asked for in `calls`.
class FurnitureSlotsTest : public town_test::TownTest {
 protected:
  void SetUp() override {
    TownTest::SetUp();
    platform::RegisterWorldTypes();
    platform::RegisterAnimTypes();
    // The links are static and outlive a test, so they are cleared before the town is made and
    // filled again only after it.
    TownFurnitureLinks::__Reset();
    BootFramework();
    MakeTown();
    TownFurnitureLinks::Install({
        [this](platform::Component&, GameObject& node, const std::string& action) {
          calls.seated.push_back(node.Name() + ":" + action);
        },
        [this](platform::Component&, const std::optional<glm::vec3>& to) { calls.released.push_back(to); },
        [this](GameObject& follow, std::int32_t mark) {
          calls.balloons.push_back(mark);
          // The slot keeps the component it gets back and reports it through Balloon(), so the
          // hook has to return a live one. A plain TownObject on the followed node is enough.
          return platform::Ref<platform::Component>(&world().AddComponent<TownObject>(follow));
        },
        [this](platform::Component&) { ++calls.balloonsReleased; },
        nullptr,
    });
  }
  void TearDown() override {
    // The installed hooks capture this fixture, so they have to go before it is destroyed.
    TownFurnitureLinks::__Reset();
    // Items and loadout are reached through a static call and would carry over into the next
    // test's first fill and balloon count.
    PomeloGame::MyUserInfo().Items.clear();
    PomeloGame::MyUserInfo().Loadout = UserLoadoutInfo{};
    TownTest::TearDown();
  }

  // Makes a slot with its effect object as a child and its interaction origin two units along z: a
  // slot at (3, 0, 1) gets (3, 0, 3). The slot starts without an item, so a test calls Show or
  // lets a manager fill it.
  TownIndoorFurnitureArea& MakeSlot(std::int32_t kind, glm::vec3 at = glm::vec3(0.0f)) {
    GameObject& o = world().CreateObject("Slot" + std::to_string(kind));
    o.SetWorldPosition(at);
    GameObject& fx = world().CreateObject("CloseBox", &o);
    // Hidden from the start, so that BoxFx turns true only when a change has shown the effect.
    world().SetActive(fx, false);
    auto& slot = world().AddComponent<TownIndoorFurnitureArea>(o);
    slot.m_itemKind = kind;
    slot.m_closeBoxFX = platform::Ref<GameObject>(&fx);
    slot.m_interactionOrigin = at + glm::vec3(0.0f, 0.0f, 2.0f);
    return slot;
  }
  // The name of the state on animator layer 0. It is empty both for a slot without an item and for
  // an item without an animator, so a comparison fails cleanly instead of reading through null.
  static std::string State(const TownIndoorFurnitureArea& slot) {
    const TownIndoorFurniture* item = slot.Furniture();
    if (item == nullptr || !item->Anim) return "";
    return item->Anim->GetCurrentAnimatorStateInfo(0).name;
  }
  static std::string Shown(const TownIndoorFurnitureArea& slot) {
    return slot.Furniture() != nullptr ? slot.Furniture()->GetGameObject().Name() : "";
  }
  bool BoxFx(const TownIndoorFurnitureArea& slot) const { return slot.m_closeBoxFX->ActiveSelf(); }
  // Sets a item at once and lets its load land.
  void Show(TownIndoorFurnitureArea& slot, std::uint32_t id) {
    // SetFurniture puts the item in without the remove and create waits, but its content still
    // takes frames to load. The assertions below end only this helper when they fail; the calling
    // test runs on.
    slot.SetFurniture(id);
    Frames(4);
    ASSERT_FALSE(slot.IsSetting());
    ASSERT_NE(slot.Furniture(), nullptr);
  }

  Calls calls;
};

TEST_F(FurnitureSlotsTest, TheManagerFillsEverySlotFromTheLoadoutAndIsReadyOnceAllHaveEnded) {
  // The loadout's row is the kind less 50: row 0 fills the slot of kind 50 and row 3 the one of
  // kind 53. Row 2 is left alone, so the slot of kind 52 has nothing to show.
  PomeloGame::MyUserInfo().Loadout.Furniture[0][0] = kTable;
  PomeloGame::MyUserInfo().Loadout.Furniture[1][0] = kMusic;
  PomeloGame::MyUserInfo().Loadout.Furniture[3][0] = 4242;  // no model
  TownIndoorFurnitureArea& table = MakeSlot(50, {3.0f, 0.0f, 1.0f});
  TownIndoorFurnitureArea& music = MakeSlot(51);
  TownIndoorFurnitureArea& empty = MakeSlot(52);
  TownIndoorFurnitureArea& unknown = MakeSlot(53);
  // Created inactive so that the list of areas is complete before activation starts the fill.
  GameObject& o = world().CreateInactiveObject("FurnitureMgr");
  auto& mgr = world().AddComponent<TownIndoorFurnitureAreaMgr>(o);
  // The last entry is an empty reference; the manager has to pass over it and still become ready.
  mgr.lstAreas = {platform::Ref(&table), platform::Ref(&music), platform::Ref(&empty), platform::Ref(&unknown),
                  platform::Ref<TownIndoorFurnitureArea>()};
  world().SetActive(o, true);
  EXPECT_FALSE(mgr.IsReady()) << "the loads are still out";
  Frames(5);
  ASSERT_TRUE(mgr.IsReady());

  EXPECT_EQ(Shown(table), "Furniture_WorkTable_5001");
  ASSERT_NE(table.Furniture(), nullptr);
  EXPECT_EQ(table.Furniture()->GetGameObject().Parent(), &table.GetGameObject());
  EXPECT_EQ(table.Furniture()->GetGameObject().WorldPosition(), glm::vec3(3.0f, 0.0f, 1.0f));
  EXPECT_EQ(table.BalloonPos(), glm::vec3(3.0f, 2.8f, 1.0f)) << "the item's own balloon point";
  EXPECT_EQ(Shown(music), "Furniture_BgmTable_5101");
  EXPECT_EQ(Shown(empty), "");
  EXPECT_EQ(empty.BalloonPos(), glm::vec3(0.0f, 2.0f, 0.0f)) << "without a item: two units above the slot";
  EXPECT_EQ(Shown(unknown), "");
  EXPECT_FALSE(unknown.IsSetting()) << "a item that cannot be made leaves the slot idle";
  // Exactly one message: the failed item is reported once and not tried again on later frames.
  EXPECT_EQ(log.Count("no furniture model for item 4242"), 1);
  ASSERT_EQ(mgr.InteractiveAreas().size(), 1u) << "only the work table takes a character";
  EXPECT_EQ(mgr.InteractiveAreas()[0].Get(), &table);
  EXPECT_EQ(mgr.GetFurnitureArea(52), &empty);
  // 80 and 49 are kinds that none of the slots has, and the lookup answers null for them.
  EXPECT_EQ(mgr.GetFurnitureArea(80), nullptr);
  EXPECT_EQ(mgr.GetFurnitureArea(49), nullptr);
}

TEST_F(FurnitureSlotsTest, AChangeRemovesWithItsAnimationThenCreatesAndOnlyABoxClosesWithTheEffect) {
  // Taken as a baseline so that only errors logged during the changes count.
  const int errors = log.ErrorCount();
  TownIndoorFurnitureArea& slot = MakeSlot(50);
  Show(slot, kBox);
  EXPECT_FALSE(BoxFx(slot));
  int changed = 0;
  slot.AddOnComplateChangeFurniture(VoidDelegate<>([&changed] { ++changed; }));

  slot.ChangeFurniture(kTable);
  // One frame lets the animator enter the state that the change asked for.
  Frames(1);
  EXPECT_EQ(State(slot), "Remove");
  // 19 frames after the change is about 0.32 s at 60 frames a second, short of the 0.4 s removal.
  // The ten frames that follow bring it to 29, about 0.48 s, when the table is in and its create
  // state is playing.
  Frames(18);
  EXPECT_EQ(Shown(slot), "Furniture_Box_50000") << "still removing (0.4 s)";
  Frames(10);
  EXPECT_TRUE(BoxFx(slot)) << "a box was closed";
  EXPECT_EQ(Shown(slot), "Furniture_WorkTable_5001");
  EXPECT_EQ(State(slot), "Create");
  EXPECT_TRUE(slot.IsChanging());
  // Enough for the create state to run out. Only then does the change count as over and the
  // listener get its call.
  Frames(35);
  EXPECT_FALSE(slot.IsChanging());
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(slot.GetUID(), kTable);

  // The effect is still on from the closed box, so this call shows that SetFurniture turns it off
  // even when the id stays the same.
  Show(slot, kTable);
  EXPECT_FALSE(BoxFx(slot)) << "setting an item hides the effect";
  slot.ChangeFurniture(kBox);
  // 80 frames cover both waits, the table's removal and the box's creation.
  Frames(80);
  EXPECT_EQ(Shown(slot), "Furniture_Box_50000");
  EXPECT_FALSE(BoxFx(slot)) << "a item turned into a box shows no effect";
  EXPECT_EQ(changed, 1) << "listeners hear one change";

  // Without an animator: exchanged at once, no waits.
  slot.ChangeFurniture(kMusic);
  Frames(40);
  ASSERT_EQ(Shown(slot), "Furniture_BgmTable_5101");
  // Two things make this immediate: the music table has no animator, so there is no removal to
  // wait for, and the work table's handle is still held from before, so there is no load. No frame
  // may be run before the check below.
  slot.ChangeFurniture(kTable);
  EXPECT_EQ(Shown(slot), "Furniture_WorkTable_5001") << "the held handle spawns in the same call";
  EXPECT_EQ(log.ErrorCount(), errors);
}

TEST_F(FurnitureSlotsTest, ASecondChangeStartsOverAndTheSameIdThroughTheManagerDoesNothing) {
  TownIndoorFurnitureArea& slot = MakeSlot(50);
  GameObject& o = world().CreateInactiveObject("FurnitureMgr");
  auto& mgr = world().AddComponent<TownIndoorFurnitureAreaMgr>(o);
  mgr.lstAreas = {platform::Ref(&slot)};
  world().SetActive(o, true);
  // Lets the manager's own first fill pass, so that it cannot interfere with the item set next.
  Frames(2);
  Show(slot, kTable);

  // The manager compares the id with the one shown and leaves the slot alone, so no remove
  // animation plays for an unchanged item.
  mgr.ChangeFurniture(50, kTable);
  EXPECT_FALSE(slot.IsChanging()) << "already shown";
  mgr.ChangeFurniture(50, kMusic);
  Frames(10);
  EXPECT_EQ(State(slot), "Remove");
  // Replaces the pending music table before it was ever spawned. The work table is still the item
  // on show, so its removal is what the new change waits for.
  mgr.ChangeFurniture(50, kShelf);
  Frames(1);
  EXPECT_EQ(State(slot), "Remove") << "the item is still shown: its remove is waited for again";
  // 31 frames after the second change the shelf is in, and the music table of the first one never
  // appears.
  Frames(30);
  EXPECT_EQ(Shown(slot), "Furniture_Shelf_5201");
  Frames(35);
  EXPECT_FALSE(slot.IsChanging());
  EXPECT_EQ(slot.GetUID(), kShelf);
}

TEST_F(FurnitureSlotsTest, AnItemWhoseAnimatorLacksTheStatesIsExchangedWithoutWaitingForThem) {
  TownIndoorFurnitureArea& slot = MakeSlot(50);
  Show(slot, kTable);
  // The animator stays but its controller has no states, which differs from kMusic, where there is
  // no animator at all. A wait for a state that cannot be entered would hold the change up.
  slot.Furniture()->Anim->SetController(platform::AnimatorController{});
  slot.ChangeFurniture(kShelf);
  Frames(4);
  EXPECT_EQ(Shown(slot), "Furniture_Shelf_5201") << "no remove state to wait for";
  slot.Furniture()->Anim->SetController(platform::AnimatorController{});
  slot.ChangeFurniture(kTable);
  Frames(40);
  EXPECT_FALSE(slot.IsChanging());
}

TEST_F(FurnitureSlotsTest, ATouchPlaysOnlyOutsideAChangeAndSendsASeatedCharacterWalking) {
  TownIndoorFurnitureArea& slot = MakeSlot(50, {1.0f, 0.0f, 1.0f});
  Show(slot, kTable);
  slot.OnTouch();
  Frames(1);
  EXPECT_EQ(State(slot), "Touch");
  // Lets the touch animation end, so that the Interact state seen below comes from seating the
  // character.
  Frames(30);

  GameObject& npc = world().CreateObject("Npc");
  // Any component can stand for the character here, because the hooks take a plain Component.
  platform::Component& character = world().AddComponent<TownObject>(npc);
  slot.InteractNpc(character);
  EXPECT_EQ(calls.seated, std::vector<std::string>{"Seat:Work"});
  EXPECT_EQ(State(slot), "Interact");
  EXPECT_EQ(slot.InteractingNpc(), &character);
  slot.InteractNpc(character);
  EXPECT_TRUE(calls.released.empty()) << "the same character again is not sent off";

  // A touch while somebody is seated sends that character off and empties the slot's
  // InteractingNpc.
  slot.OnTouch();
  ASSERT_EQ(calls.released.size(), 1u);
  EXPECT_EQ(slot.InteractingNpc(), nullptr);

  // A change sends a seated character off first.
  slot.InteractNpc(character);
  slot.ChangeFurniture(kShelf);
  EXPECT_EQ(calls.released.size(), 2u);
  // Five frames in, the removal is still playing. The touch has to leave that state alone, or the
  // change would lose the animation it waits for.
  Frames(5);
  slot.OnTouch();
  Frames(1);
  EXPECT_EQ(State(slot), "Remove") << "a touch during the change does nothing";
}

TEST_F(FurnitureSlotsTest, TheBalloonNeedsTwoOwnedItemsOfTheKindAndMakesWayForTheSelectMark) {
  platform::GameObject& overlay = world().CreateObject("ActionUI");
  auto& action = world().AddComponent<TownAction_UICtrl>(overlay);
  GameObject& markObject = world().CreateObject("SelectMark", &overlay);
  world().SetActive(markObject, false);
  auto& mark = world().AddComponent<TownFurnitrueSelect_UICtrl>(markObject);
  action.SelectUI = platform::Ref(&mark);
  // The slot finds the select mark through the town's action UI, so this has to be wired before
  // SelectFromUI is called.
  Town().m_actionUI = platform::Ref(&action);

  TownIndoorFurnitureArea& slot = MakeSlot(52);
  Show(slot, kShelf);
  // Being in the map under its id is what makes an item owned; the entry's own fields can stay at
  // their defaults.
  PomeloGame::MyUserInfo().Items[kShelf] = ItemInfo{};
  slot.ProcSpawnBalloon();
  EXPECT_EQ(slot.Balloon(), nullptr) << "one item of the kind: nothing to choose";
  PomeloGame::MyUserInfo().Items[kMusic] = ItemInfo{};  // another kind
  slot.ProcSpawnBalloon();
  EXPECT_EQ(slot.Balloon(), nullptr);
  PomeloGame::MyUserInfo().Items[kShelf2] = ItemInfo{};
  slot.ProcSpawnBalloon();
  ASSERT_NE(slot.Balloon(), nullptr);
  EXPECT_EQ(calls.balloons, std::vector<std::int32_t>{19}) << "the kind's red-dot position";
  // Calling it again while a balloon is up must not ask the hook for another.
  slot.ProcSpawnBalloon();
  EXPECT_EQ(calls.balloons.size(), 1u) << "one balloon per slot";

  // Selecting swaps one marker for the other: the mark follows the item's BalloonPos node and the
  // balloon is handed back through the release hook.
  slot.SelectFromUI();
  EXPECT_TRUE(mark.IsShown());
  ASSERT_NE(mark.Follow(), nullptr);
  EXPECT_EQ(mark.Follow()->Name(), "BalloonPos");
  EXPECT_EQ(slot.Balloon(), nullptr);
  EXPECT_EQ(calls.balloonsReleased, 1);
  slot.ProcSpawnBalloon();
  EXPECT_EQ(calls.balloons.size(), 1u) << "no balloon under the select mark";

  // Unselecting asks for the balloon by itself, without a ProcSpawnBalloon call from the test,
  // which makes this the second request.
  slot.UnselectFromUI();
  EXPECT_FALSE(mark.IsShown());
  EXPECT_NE(slot.Balloon(), nullptr) << "shown again";
  EXPECT_EQ(calls.balloons.size(), 2u);
}

TEST_F(FurnitureSlotsTest, UnusedHandlesAreDisposedDownToTheShownOneAndAllGoWithTheSlot) {
  TownIndoorFurnitureArea& slot = MakeSlot(50);
  // Read before the first Show, so the work table's load is included in the four counted at the
  // end.
  const std::int64_t loadsBefore = m_runtime.Content().LoadCount();
  Show(slot, kTable);
  slot.DisposeUnusedPrefabs();
  EXPECT_EQ(slot.HeldPrefabCount(), 1u);
  // Each change is given time to finish before the next, so that every item is really loaded and
  // shown: three new handles and the table's make four.
  for (std::uint32_t id : {kShelf, kMusic, kBox}) {
    slot.ChangeFurniture(id);
    Frames(80);
  }
  EXPECT_EQ(slot.HeldPrefabCount(), 4u);
  slot.ChangeFurniture(kTable);
  Frames(80);
  EXPECT_EQ(m_runtime.Content().LoadCount() - loadsBefore, 4) << "a item shown before comes back without a load";
  slot.DisposeUnusedPrefabs();
  EXPECT_EQ(slot.HeldPrefabCount(), 1u);
  EXPECT_EQ(Shown(slot), "Furniture_WorkTable_5001");
  // Destroying the slot has to give back the one handle it still holds. A handle left over would
  // be logged as "Not released".
  world().Destroy(slot.GetGameObject());
  Frames(2);
  EXPECT_EQ(log.Count("Not released"), 0);
}

}  // namespace
