// The dress-up panel in a town over a recording server: a pick loads its
// model, apply asks first and sends the changed slots, the answer moves the
// marks and re-dresses the town's avatar, a refusal keeps everything, close
// drops what was not applied.
#include <gtest/gtest.h>

#include "collections/inventory/town_inventory_avatar.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/red_dot.h"
#include "platform/anim/anim_types.h"
#include "platform/world/tilemap.h"
#include "tests/town/world/town_fixture.h"
#include "town/world/inventory_manager.h"
#include "town/world/town_player.h"

namespace {

constexpr std::uint32_t H1 = 1001, H2 = 1002, B1 = 1101;

// Answers EquipPlayerItems as the shell would have stored it, or refuses.
class DressServer final : public town_test::TownServer {
 public:
  static inline bool accept = true;
  // The list is taken by value because the routine pauses before it stores the items. The copy
  // lives in the coroutine, whereas a reference could outlast the caller's list.
  platform::Routine EquipPlayerItems(std::vector<CChangedPlayerItemInfo> infos, VoidDelegate<bool> cb) override {
    std::string arg;
    // Each change becomes position_item, joined by an at sign: hair 1002 alone gives 0_1002, and
    // with body 1101 in position 1 it would be 0_1002@1_1101.
    for (const auto& i : infos) arg += (arg.empty() ? "" : "@") + std::to_string(i.LoadoutPos) + "_" + std::to_string(i.ItemUID);
    calls.push_back({"EquipPlayerItems", arg});
    co_yield platform::WaitNextFrame{};
    if (accept) {
      for (const auto& i : infos) PomeloGame::MyUserInfo().Loadout.SetPlayerAt(i.LoadoutPos, i.ItemUID);
    }
    if (cb) cb(accept);
  }
};

class TownInventoryAvatar : public town_test::TownTest {
 protected:
  void SetUp() override {
    TownTest::SetUp();
    platform::RegisterWorldTypes();
    platform::RegisterAnimTypes();
    DressServer::accept = true;
    BootFramework<DressServer>();
    MakeTown();
    // Entered before the lines below reach through GetPlayer to hang an avatar on the player.
    Town().EnterTown();
    CMyUserInfo& user = PomeloGame::MyUserInfo();
    user.Items = {{H1, ItemInfo(H1)}, {H2, ItemInfo(H2)}, {B1, ItemInfo(B1)}};
    user.Loadout = {};
    // H1 is worn and the other positions are empty, so every test starts from hair 1001 as the
    // applied piece.
    user.Loadout.Player[0] = H1;
    CPomeloRedDot::__GameItem().Clear();

    platform::World& w = world();
    platform::GameObject& townAvatar = w.CreateObject("TownAvatar");
    // This avatar is added bare and stays so until an accepted apply dresses it. An empty result
    // from Worn therefore means that nothing was sent on to the town.
    Town().GetPlayer()->m_avatar = platform::Ref<PlayerAvatar>(&w.AddComponent<PlayerAvatar>(townAvatar));
    platform::GameObject& previewObj = w.CreateObject("Preview");
    preview = &w.AddComponent<PlayerAvatar>(previewObj);
    platform::GameObject& inv = w.CreateObject("Inventory");
    w.AddComponent<InventoryManager>(inv);
    InventoryManager::Inst()->PushClosed(VoidDelegate<>([this] { ++closed; }));
    platform::GameObject& o = w.CreateObject("AvatarPanel");
    panel = &w.AddComponent<TownInventoryAvatar_UICtrl>(o);
    // Given before Init, so the panel has its preview from the first build on.
    panel->PreviewAvatar = platform::Ref<PlayerAvatar>(preview);
    panel->Init();
    Frames(2);
    RecordingServer::calls.clear();
  }
  // Looks the position up afresh each time, since it can change with the tab and with another
  // Init. An item that is not listed gives -1.
  int IndexOf(std::uint32_t uid) const {
    const auto& pieces = panel->DressUp().Pieces();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (pieces[i].ItemUID == uid) return static_cast<int>(i);
    }
    return -1;
  }
  // Waits for the model to load, as the pick counts only after that. The busy check ends only this
  // helper when it fails, not the test.
  void Pick(std::uint32_t uid) {
    panel->OnClickedPiece(IndexOf(uid));
    Frames(10);
    ASSERT_FALSE(panel->IsBusy());
  }
  // No entry and an entry without an asset both give an empty string, so clothes taken off look
  // the same as clothes never worn.
  static std::string Worn(const PlayerAvatar& avatar, LoadoutType type) {
    const auto it = avatar.m_loadoutAsset.find(type);
    return it == avatar.m_loadoutAsset.end() || !it->second ? "" : it->second->DEV_Key();
  }
  PlayerAvatar& TownAvatar() { return *Town().GetPlayer()->Avatar(); }
  std::vector<std::string> Posted() const {
    std::vector<std::string> out;
    for (const auto& c : RecordingServer::calls) {
      if (c.op == "EquipPlayerItems") out.push_back(c.arg);
    }
    return out;
  }

  PlayerAvatar* preview = nullptr;
  TownInventoryAvatar_UICtrl* panel = nullptr;
  int closed = 0;
};

const std::string kHair2 = "Assets/Contents/Remote/Player/Prefabs/Hair_1002";

TEST_F(TownInventoryAvatar, ApplyAsksThenSendsTheChangedSlotAndTheTownAvatarWearsIt) {
  ASSERT_EQ(panel->DressUp().Pieces().size(), 3u);
  EXPECT_TRUE(panel->DressUp().IsApplied(IndexOf(H1)));
  Pick(H2);
  EXPECT_EQ(Worn(*preview, LoadoutType::HAIR), kHair2);
  EXPECT_TRUE(panel->DressUp().IsSelected(IndexOf(H2)));

  panel->OnClickedApply();
  // The question needs a frame to appear. Until it is answered nothing may have been posted.
  Frames(1);
  EXPECT_TRUE(Posted().empty());
  // Button 0 agrees. The server answers a frame after the request and no Frames call follows, so
  // the checks below count on PressBox to run the frames.
  ASSERT_TRUE(PressBox("Wear these clothes?", 0));
  // Only the position that differs from the loadout is sent; the empty ones are left out.
  EXPECT_EQ(Posted(), (std::vector<std::string>{"0_1002"}));
  EXPECT_TRUE(panel->DressUp().IsApplied(IndexOf(H2)));
  EXPECT_FALSE(panel->DressUp().IsApplied(IndexOf(H1)));
  EXPECT_EQ(Worn(TownAvatar(), LoadoutType::HAIR), kHair2);
  EXPECT_EQ(PomeloGame::MyUserInfo().Loadout.Player[0], H2);
}

TEST_F(TownInventoryAvatar, TheQuestionsSecondButtonAndARefusalChangeNothing) {
  Pick(H2);
  panel->OnClickedApply();
  Frames(1);
  // Button 1 declines. The pick stays, so the next apply can ask the same question without another
  // Pick.
  ASSERT_TRUE(PressBox("Wear these clothes?", 1));
  EXPECT_TRUE(Posted().empty());

  DressServer::accept = false;
  panel->OnClickedApply();
  Frames(1);
  ASSERT_TRUE(PressBox("Wear these clothes?", 0));
  EXPECT_EQ(Posted(), (std::vector<std::string>{"0_1002"}));
  EXPECT_TRUE(log.Contains(TownInventoryAvatar_UICtrl::kApplyFailedLog));
  // After the refusal H1 is still the applied piece and H2 the selected one. That difference is
  // what HasChanges reports, and the player can try again.
  EXPECT_TRUE(panel->DressUp().IsApplied(IndexOf(H1)));
  EXPECT_TRUE(panel->DressUp().IsSelected(IndexOf(H2)));
  EXPECT_TRUE(panel->DressUp().HasChanges());
  EXPECT_EQ(Worn(TownAvatar(), LoadoutType::HAIR), "");
  EXPECT_FALSE(panel->IsBusy());
}

TEST_F(TownInventoryAvatar, ReApplyingTheWornItemAsksNothingAndTakingOffSendsZero) {
  Pick(H2);
  // Going back to the worn hair cancels the change, so apply finds no difference and puts up no
  // question.
  Pick(H1);
  panel->OnClickedApply();
  Frames(1);
  EXPECT_TRUE(BoxTexts().empty());

  // Clicked directly instead of through Pick, because taking off loads no model and one frame is
  // enough.
  panel->OnClickedPiece(IndexOf(H1));  // the picked cell: off
  Frames(1);
  EXPECT_EQ(Worn(*preview, LoadoutType::HAIR), "");
  panel->OnClickedApply();
  Frames(1);
  ASSERT_TRUE(PressBox("Wear these clothes?", 0));
  // Position 0 with item 0: an emptied position is sent as a change of its own, not left out.
  EXPECT_EQ(Posted(), (std::vector<std::string>{"0_0"}));
  EXPECT_EQ(PomeloGame::MyUserInfo().Loadout.Player[0], 0u);
}

TEST_F(TownInventoryAvatar, APickWhoseModelIsMissingChangesNothingAndAPickClearsItsNewMark) {
  CPomeloRedDot::__GameItem().AddNewItem(H2, ItemKind::HAIR);
  ASSERT_TRUE(CPomeloRedDot::__GameItem().Has(H2, RedDotPos::Menu_Inventory));
  Pick(H2);
  EXPECT_FALSE(CPomeloRedDot::__GameItem().Has(H2, RedDotPos::Menu_Inventory));

  // 1301's table row names no model, so its load finds nothing.
  EXPECT_EQ(IndexOf(1301), -1);
  // An item gained after Init is not listed until the panel is initialised again, so the second
  // Init must follow this line.
  PomeloGame::MyUserInfo().Items[1301] = ItemInfo(1301);
  panel->Init();
  Frames(2);
  ASSERT_GE(IndexOf(1301), 0);
  Pick(1301);
  EXPECT_FALSE(panel->DressUp().IsSelected(IndexOf(1301)));
  // The earlier pick of H2 is gone as well: the second Init started again from the loadout, and
  // the failed load added nothing to it.
  EXPECT_FALSE(panel->DressUp().HasChanges());
  EXPECT_FALSE(panel->IsBusy());
}

TEST_F(TownInventoryAvatar, SlotButtonsOpenTheirTabsAndCloseDropsUnappliedPicks) {
  struct Case {
    int slot;
    InventoryTabType tab;
  };
  for (const Case& c : std::vector<Case>{{0, InventoryTabType::HAIR},
                                         {1, InventoryTabType::BODY},
                                         {2, InventoryTabType::BACK_PACK},
                                         {3, InventoryTabType::ACCESSORY}}) {
    panel->OnClickedSlot(c.slot);
    EXPECT_EQ(panel->DressUp().Tab(), c.tab) << c.slot;
  }
  // The loop ends on the accessory tab, so the full list is opened again for Pick to find the
  // hair.
  panel->OnClickedTab(InventoryTabType::ALL);
  Pick(H2);
  // Closing with H2 picked but not applied asks nothing and sends nothing. The closed callback
  // runs once and the loadout still holds H1.
  panel->OnClickedClose();
  Frames(1);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_TRUE(Posted().empty());
  EXPECT_EQ(PomeloGame::MyUserInfo().Loadout.Player[0], H1);
}

}  // namespace
