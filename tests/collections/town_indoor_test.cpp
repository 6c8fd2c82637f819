// The furniture screen over the shop interior's slots: the list of a
// place (its box kept but hidden), preview, apply with its answer boxes,
// and the equipped item put back when the place is left.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "collections/indoor/town_indoor.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/red_dot.h"
#include "platform/anim/anim_types.h"
#include "platform/world/tilemap.h"
#include "tests/town/world/town_fixture.h"
#include "town/world/town_furniture_area.h"
#include "town/world/town_furniture_links.h"

namespace {

constexpr std::uint32_t kShelf = 5201, kShelf2 = 5202, kBox = 52000, kTable = 5001;

// Answers EquipItem as the protocol stores a furniture item, or refuses.
class FurnitureServer final : public town_test::TownServer {
 public:
  // Static like the recorded calls, so a test can switch between refusal and success halfway
  // through.
  static inline bool accept = true;
  platform::Routine EquipItem(std::uint32_t itemUID, VoidDelegate<bool> cb) override {
    calls.push_back({"EquipItem", std::to_string(itemUID)});
    co_yield platform::WaitNextFrame{};
    // Index 2 is place 52, the same position its slot takes in lstAreas. The item's kind is not
    // looked at, so this server suits only items of that place.
    if (accept) PomeloGame::MyUserInfo().Loadout.Furniture[2][0] = itemUID;
    if (cb) cb(accept);
  }
};

class TownIndoor : public town_test::TownTest {
 protected:
  void SetUp() override {
    TownTest::SetUp();
    platform::RegisterWorldTypes();
    platform::RegisterAnimTypes();
    TownFurnitureLinks::__Reset();
    FurnitureServer::accept = true;
    // The box must be in the table file before the framework boots and reads its tables.
    addBoxItem();
    BootFramework<FurnitureServer>();
    MakeTown();
    CPomeloRedDot::__GameItem().Clear();
    CMyUserInfo& user = PomeloGame::MyUserInfo();
    user.Items = {{kTable, ItemInfo(kTable)}, {kShelf, ItemInfo(kShelf)}, {kShelf2, ItemInfo(kShelf2)},
                  {kBox, ItemInfo(kBox)}};
    user.Loadout = {};
    // Equipped before the slot and its manager exist, so the room comes up showing shelf 5201.
    user.Loadout.Furniture[2][0] = kShelf;

    platform::GameObject& s = world().CreateObject("Slot52");
    slot = &world().AddComponent<TownIndoorFurnitureArea>(s);
    slot->m_itemKind = 52;
    // Created inactive so that lstAreas can be filled before the manager wakes. The first two
    // places stay empty references, which leaves the room with a slot for place 52 only.
    platform::GameObject& m = world().CreateInactiveObject("FurnitureMgr");
    auto& mgr = world().AddComponent<TownIndoorFurnitureAreaMgr>(m);
    mgr.lstAreas = {{}, {}, platform::Ref(slot)};
    world().SetActive(m, true);
    Frames(5);

    platform::GameObject& o = world().CreateObject("Indoor");
    ui = &world().AddComponent<TownIndoor_UICtrl>(o);
    ui->SetData(52);
    // Drops what booting and building the room recorded, so Equips counts only the test's own
    // requests.
    RecordingServer::calls.clear();
  }
  void TearDown() override {
    TownFurnitureLinks::__Reset();
    PomeloGame::MyUserInfo().Items.clear();
    PomeloGame::MyUserInfo().Loadout = UserLoadoutInfo{};
    TownTest::TearDown();
  }
  // The box of place 52 in the copied item table.
  void addBoxItem() {
    const auto path = m_content.Content() / "tables/preload/item_table.json";
    // The unnamed input stream closes at the end of this statement, before the same path is opened
    // for writing and thereby emptied.
    nlohmann::json table = nlohmann::json::parse(std::ifstream(path));
    table["Items"].push_back({{"ItemUID", kBox}, {"Kind", 52}});
    std::ofstream(path) << table.dump();
  }
  std::string Shown() const { return slot->Furniture() != nullptr ? slot->Furniture()->GetGameObject().Name() : ""; }
  std::vector<std::uint32_t> Listed() const {
    std::vector<std::uint32_t> out;
    for (const auto& p : ui->Pieces()) out.push_back(p.ItemUID);
    return out;
  }
  int Equips() const {
    int n = 0;
    for (const auto& c : RecordingServer::calls) n += c.op == "EquipItem";
    return n;
  }

  TownIndoorFurnitureArea* slot = nullptr;
  TownIndoor_UICtrl* ui = nullptr;
};

TEST_F(TownIndoor, ListsTheOwnedItemsOfThePlaceWithItsBoxHiddenAndTheEquippedOneApplied) {
  ASSERT_EQ(Shown(), "Furniture_Shelf_5201");
  CPomeloRedDot::__GameItem().AddNewItem(kShelf, ItemKind::FURNITURE_POS_3);
  ui->OpenUI();
  // The table 5001 is owned too but belongs to place 50, so three of the four items are listed.
  // The hidden box keeps its index 2.
  EXPECT_EQ(Listed(), (std::vector<std::uint32_t>{kShelf, kShelf2, kBox}));
  EXPECT_EQ(ui->Pieces()[2].Visible, false);
  EXPECT_EQ(ui->AppliedIdx(), 0);
  EXPECT_EQ(ui->SelectedIdx(), 0);
  EXPECT_TRUE(slot->IsSelectFromUI());
  // Selected by the build, the equipped item loses its new mark.
  EXPECT_FALSE(CPomeloRedDot::__GameItem().Has(kShelf, RedDotPos::Balloon_Furniture_Pos_3));
  EXPECT_FALSE(CPomeloRedDot::__GameItem().Has(kShelf, RedDotPos::Menu_Furniture));

  ui->OnClickedPiece(2);  // the hidden box
  ui->OnClickedPiece(3);  // past the end
  ui->OnClickedPiece(0);  // the selected one
  EXPECT_EQ(ui->SelectedIdx(), 0);
  // The selected and the applied index are both 0, so there is nothing to store: no request goes
  // out and no box appears.
  ui->OnClickedApply();
  Frames(3);
  EXPECT_EQ(Equips(), 0);
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(TownIndoor, ApplyStoresThePreviewedItemAndAFailureKeepsTheEquippedOneWhenLeaving) {
  ui->OpenUI();
  ui->OnClickedPiece(1);
  // Gives the previewed model time to load and replace the old one in the slot.
  Frames(90);
  EXPECT_EQ(Shown(), "Furniture_Shelf_5202");

  FurnitureServer::accept = false;
  ui->OnClickedApply();
  // The screen is busy from the click itself, before the server has answered, which is why the
  // second click starts nothing.
  EXPECT_FALSE(ui->IsStable());
  ui->OnClickedApply();
  Frames(3);
  EXPECT_EQ(Equips(), 1) << "the busy screen starts one request";
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Could not save. Please try again."}));
  ASSERT_TRUE(PressBox("Could not save. Please try again.", 0));
  EXPECT_EQ(ui->AppliedIdx(), 0);
  // The refusal left 5202 as a mere preview with index 0 still applied, so leaving has something
  // to undo.
  ui->CloseUI();
  Frames(3);
  EXPECT_EQ(Shown(), "Furniture_Shelf_5201") << "closing puts the equipped item back at once";
  EXPECT_FALSE(slot->IsSelectFromUI());

  FurnitureServer::accept = true;
  ui->OpenUI();
  ui->OnClickedPiece(1);
  Frames(90);
  ui->OnClickedApply();
  Frames(3);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"The furniture has been changed."}));
  EXPECT_EQ(ui->AppliedIdx(), 1);
  EXPECT_TRUE(ui->Pieces()[1].Applied);
  EXPECT_FALSE(ui->Pieces()[0].Applied);
  EXPECT_EQ(PomeloGame::MyUserInfo().Loadout.Furniture[2][0], kShelf2);
  ASSERT_TRUE(PressBox("The furniture has been changed.", 0));
  // Index 1 is now the applied one, so the same close that restored 5201 before leaves 5202
  // standing.
  ui->CloseUI();
  Frames(3);
  EXPECT_EQ(Shown(), "Furniture_Shelf_5202");
}

TEST_F(TownIndoor, SwitchingPlacesRestoresTheOldPlaceAndStartsTheNewWithFreshIndices) {
  ui->OpenUI();
  ui->OnClickedPiece(1);
  Frames(90);
  // Asking for the place already open is no switch, so the preview at index 1 survives.
  ui->ReopenUI(52);
  EXPECT_EQ(ui->SelectedIdx(), 1) << "the place already shown";
  // A real switch leaves place 52 first. 5202 was previewed but never applied, so the slot goes
  // back to 5201.
  ui->ReopenUI(50);
  Frames(3);
  EXPECT_EQ(Shown(), "Furniture_Shelf_5201");
  EXPECT_EQ(Listed(), (std::vector<std::uint32_t>{kTable}));
  // SetUp equips place 52 alone, so nothing listed for place 50 matches its loadout and both
  // indices start at -1.
  EXPECT_EQ(ui->AppliedIdx(), -1) << "its equipped item is none of the owned ones";
  EXPECT_EQ(ui->SelectedIdx(), -1);
  // Place 50 has no slot in the room: a touch previews nothing and breaks nothing.
  ui->OnClickedPiece(0);
  EXPECT_EQ(ui->SelectedIdx(), 0);
  ui->CloseUI();
  EXPECT_FALSE(ui->IsOpen());
}

}  // namespace
