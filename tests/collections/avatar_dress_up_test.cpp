// The dress-up's bookkeeping over a recording avatar: the owned lists per
// tab, picks and take-offs with their changed slots, reset, the applied
// records after the server's answer, and dressing another avatar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collections/inventory/avatar_dress_up.h"

namespace {

// The uids rise in the order written. The tables are maps keyed by uid, so the lists come out in
// this order too.
constexpr std::uint32_t H1 = 1001, H2 = 1002, B1 = 1101, BP = 1201, F1 = 1202;

// Writes "+uid" for an item put on and "-type" for a slot taken off, where type is the
// LoadoutType's number: 0 for hair, 1 for body. It does not own the vector, which must outlive it.
struct Recorder final : public IDressUpAvatar {
  std::vector<std::string>* calls;
  explicit Recorder(std::vector<std::string>* c) : calls(c) {}
  void EquipItem(std::uint32_t uid) override { calls->push_back("+" + std::to_string(uid)); }
  void UnequipItem(LoadoutType type) override { calls->push_back("-" + std::to_string(static_cast<int>(type))); }
};

PersistentPlayerItem Item(std::uint32_t uid, LoadoutType type) {
  PersistentPlayerItem item;
  item.ItemUID = uid;
  item.Model = "M" + std::to_string(uid);
  item.Type = type;
  return item;
}

// Holds the five items, including BP and F1, which the fixture's user does not own.
std::map<std::uint32_t, PersistentPlayerItem> Table() {
  std::map<std::uint32_t, PersistentPlayerItem> t;
  for (const auto& item : {Item(H1, LoadoutType::HAIR), Item(H2, LoadoutType::HAIR), Item(B1, LoadoutType::BODY),
                           Item(BP, LoadoutType::BACK_PACK), Item(F1, LoadoutType::UPPER_FACE)}) {
    t[item.ItemUID] = item;
  }
  return t;
}

std::map<std::uint32_t, ItemInfo> Owned(std::initializer_list<std::uint32_t> uids) {
  std::map<std::uint32_t, ItemInfo> out;
  for (std::uint32_t uid : uids) out[uid] = ItemInfo(uid);
  return out;
}

std::vector<std::uint32_t> Uids(const CAvatarDressUp& d) {
  std::vector<std::uint32_t> out;
  for (const auto& p : d.Pieces()) out.push_back(p.ItemUID);
  return out;
}

// The changes an apply would send, as slot and uid. A uid of 0 means that the slot was emptied.
std::vector<std::pair<int, std::uint32_t>> Sent(const CAvatarDressUp& d) {
  std::vector<std::pair<int, std::uint32_t>> out;
  for (const auto& c : d.ChangedItems()) out.emplace_back(c.LoadoutPos, c.ItemUID);
  return out;
}

// The index is valid only for the tab now listed. An item not on that tab gives -1.
int IndexOf(const CAvatarDressUp& d, std::uint32_t uid) {
  const auto uids = Uids(d);
  for (std::size_t i = 0; i < uids.size(); ++i) {
    if (uids[i] == uid) return static_cast<int>(i);
  }
  return -1;
}

// Owned H1 (worn), H2 and B1, on tab ALL.
class AvatarDressUp : public ::testing::Test {
 protected:
  // The owned lists are built first, then the loadout and avatar are set, then a tab is listed.
  // Clearing the calls last keeps anything recorded while setting up out of the tests.
  void SetUp() override {
    dress.BuildOwned(Owned({H1, H2, B1}), Table());
    UserLoadoutInfo loadout;
    loadout.Player[0] = H1;
    dress.Setup(loadout, std::make_unique<Recorder>(&calls));
    dress.SetTab(InventoryTabType::ALL);
    calls.clear();
  }
  // Pick returns false when the touch took the item off. Wear must be skipped then, or it would
  // put the item straight back on. A failed index check leaves only this helper, not the calling
  // test.
  void PickAndWear(std::uint32_t uid) {
    const int index = IndexOf(dress, uid);
    ASSERT_GE(index, 0);
    if (dress.Pick(index)) dress.Wear(index);
  }

  // Declared before dress, so it is destroyed after the recorder that dress was given, which
  // points to it.
  std::vector<std::string> calls;
  CAvatarDressUp dress;
};

TEST_F(AvatarDressUp, OpensOnAllWithTheWornItemMarkedAndEachTabListsItsType) {
  EXPECT_EQ(Uids(dress), (std::vector<std::uint32_t>{H1, H2, B1}));
  EXPECT_TRUE(dress.IsApplied(0));
  EXPECT_FALSE(dress.IsApplied(1));
  EXPECT_EQ(dress.SlotIcon(0), H1);
  EXPECT_FALSE(dress.SetTab(InventoryTabType::ALL));

  struct Case {
    InventoryTabType tab;
    std::vector<std::uint32_t> listed;
  };
  // Each tab differs from the one before it, beginning from ALL, so SetTab returns true each time.
  // The last two are empty because neither BP nor F1 is owned.
  for (const Case& c : std::vector<Case>{{InventoryTabType::HAIR, {H1, H2}},
                                         {InventoryTabType::BODY, {B1}},
                                         {InventoryTabType::ACCESSORY, {}},
                                         {InventoryTabType::BACK_PACK, {}}}) {
    SCOPED_TRACE(static_cast<int>(c.tab));
    EXPECT_TRUE(dress.SetTab(c.tab));
    EXPECT_EQ(Uids(dress), c.listed);
    EXPECT_EQ(dress.IsEmptyList(), c.listed.empty());
  }
}

TEST(AvatarDressUpLists, AllGroupsByTypeInTheOrderTypesAreFirstMetAndSkipsUnknownItems) {
  std::map<std::uint32_t, PersistentPlayerItem> table{{5, Item(5, LoadoutType::BODY)},
                                                      {7, Item(7, LoadoutType::HAIR)},
                                                      {9, Item(9, LoadoutType::BODY)},
                                                      {11, Item(11, static_cast<LoadoutType>(6))}};
  CAvatarDressUp dress;
  dress.BuildOwned(Owned({5, 7, 8, 9, 11}), table);
  dress.Setup({}, nullptr);
  dress.SetTab(InventoryTabType::ALL);
  // 5 is met first, so the body group leads and pulls 9 in front of 7. 8 is owned but has no table
  // row, and 11 has type value 6, which no group takes.
  EXPECT_EQ(Uids(dress), (std::vector<std::uint32_t>{5, 9, 7}));

  // Two ways to get empty lists: an owned item without a table row, and a full table with nothing
  // owned.
  for (const bool emptyTable : {true, false}) {
    CAvatarDressUp none;
    none.BuildOwned(emptyTable ? Owned({5}) : Owned({}), emptyTable ? std::map<std::uint32_t, PersistentPlayerItem>{} : table);
    none.Setup({}, nullptr);
    for (int tab = 0; tab < InventoryTabTypeLayout::COUNT; ++tab) {
      none.SetTab(static_cast<InventoryTabType>(tab));
      EXPECT_TRUE(none.IsEmptyList());
    }
  }
}

TEST_F(AvatarDressUp, PickingAnotherItemDressesThePreviewAndChangesItsSlotOnly) {
  PickAndWear(H2);
  // The hair slot is emptied before the new item goes on.
  EXPECT_EQ(calls, (std::vector<std::string>{"-0", "+1002"}));
  EXPECT_TRUE(dress.IsSelected(1));
  // H1 keeps its applied mark while H2 is selected and shown in the slot: a pick changes the
  // preview, not the applied record.
  EXPECT_TRUE(dress.IsApplied(0));
  EXPECT_EQ(dress.SlotIcon(0), H2);
  EXPECT_EQ(Sent(dress), (std::vector<std::pair<int, std::uint32_t>>{{0, H2}}));

  PickAndWear(B1);
  EXPECT_EQ(Sent(dress), (std::vector<std::pair<int, std::uint32_t>>{{0, H2}, {1, B1}}));
}

TEST_F(AvatarDressUp, RePickingTheAppliedItemLeavesNoChange) {
  // The worn item picked before anything else changes nothing.
  PickAndWear(H1);
  EXPECT_FALSE(dress.HasChanges());
  PickAndWear(H2);
  EXPECT_TRUE(dress.HasChanges());
  // A change is judged against the applied record, not by whether a pick was made, so going back
  // to H1 cancels the H2 change. The preview is still dressed again.
  PickAndWear(H1);
  EXPECT_FALSE(dress.HasChanges());
  EXPECT_TRUE(Sent(dress).empty());
  EXPECT_EQ(calls.back(), "+1001");
}

TEST_F(AvatarDressUp, TouchingThePickedCellTakesItsSlotOffAndAgainPutsItBack) {
  PickAndWear(H1);
  calls.clear();
  // Cell 0 is already picked, so this touch takes the slot off and returns false, and Wear must
  // not follow.
  EXPECT_FALSE(dress.Pick(0));
  EXPECT_EQ(calls, (std::vector<std::string>{"-0"}));
  EXPECT_FALSE(dress.IsWorn(LoadoutType::HAIR));
  EXPECT_EQ(dress.SlotIcon(0), 0u);
  // Taking off a worn item is a change of its own, sent as uid 0 for slot 0.
  EXPECT_EQ(Sent(dress), (std::vector<std::pair<int, std::uint32_t>>{{0, 0u}}));

  EXPECT_TRUE(dress.Pick(0));
  dress.Wear(0);
  EXPECT_FALSE(dress.HasChanges());
  EXPECT_TRUE(dress.IsWorn(LoadoutType::HAIR));
}

TEST_F(AvatarDressUp, ResetPutsTheAppliedLoadoutBackAndWithoutChangesOnlyDropsMarks) {
  PickAndWear(H2);
  PickAndWear(B1);
  calls.clear();
  dress.Reset();
  // Slot 0 had an applied item, so H1 is put on directly over H2. Slot 1 had none, so it is only
  // taken off.
  EXPECT_EQ(calls, (std::vector<std::string>{"+1001", "-1"}));
  EXPECT_FALSE(dress.HasChanges());
  EXPECT_FALSE(dress.IsSelected(1));
  EXPECT_EQ(dress.SlotIcon(0), H1);
  EXPECT_EQ(dress.SlotIcon(1), 0u);
  EXPECT_FALSE(dress.IsWorn(LoadoutType::BODY));

  // Picking the worn item selects its cell without making a change, so Reset drops the mark and
  // leaves the avatar alone.
  PickAndWear(H1);
  calls.clear();
  dress.Reset();
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(dress.IsSelected(0));
  EXPECT_TRUE(dress.IsApplied(0));
}

TEST_F(AvatarDressUp, AnAcceptedApplyMovesTheAppliedMarksAndDressesAnotherAvatar) {
  PickAndWear(H2);
  PickAndWear(B1);
  // Hands back the changes that were sent, as after an accepted answer. They become the applied
  // records, and the selection is cleared.
  dress.Applied(dress.ChangedItems());
  EXPECT_FALSE(dress.HasChanges());
  EXPECT_FALSE(dress.IsApplied(0));
  EXPECT_TRUE(dress.IsApplied(1));
  EXPECT_TRUE(dress.IsApplied(2));
  EXPECT_FALSE(dress.IsSelected(1));

  std::vector<std::string> town;
  Recorder townAvatar(&town);
  dress.DressAvatar(townAvatar);
  // The take-offs for the empty slots come first, then the applied items. This clears anything the
  // other avatar wore there before.
  EXPECT_EQ(town, (std::vector<std::string>{"-2", "-3", "+1002", "+1101"}));

  // A slot taken off and applied is sent as 0 and comes off the other avatar.
  dress.SetTab(InventoryTabType::HAIR);
  // The apply cleared the selection, so this first touch selects H2 again, and only the next one
  // takes it off.
  PickAndWear(H2);
  EXPECT_FALSE(dress.Pick(1));
  dress.Applied(dress.ChangedItems());
  EXPECT_EQ(dress.AppliedAt(0).ItemUID, 0u);
  town.clear();
  dress.DressAvatar(townAvatar);
  EXPECT_EQ(town, (std::vector<std::string>{"-0", "-2", "-3", "+1101"}));
}

TEST_F(AvatarDressUp, ASecondVisitStartsFromTheServersLoadoutWithoutStalePicks) {
  PickAndWear(H2);
  UserLoadoutInfo loadout;
  loadout.Player[0] = H1;
  // F1 is not among the owned items, yet its slot shows it below: the worn slots are filled from
  // the loadout, not from the owned lists.
  loadout.Player[3] = F1;  // ACCESSORY_2: the face slot
  // Setup runs again without BuildOwned, so the owned lists carry over, while the unsent H2 pick
  // must be gone.
  dress.Setup(loadout, std::make_unique<Recorder>(&calls));
  dress.SetTab(InventoryTabType::HAIR);
  EXPECT_FALSE(dress.HasChanges());
  EXPECT_FALSE(dress.IsSelected(1));
  EXPECT_TRUE(dress.IsApplied(0));
  EXPECT_EQ(dress.SlotIcon(3), F1);
  EXPECT_TRUE(dress.IsWorn(LoadoutType::UPPER_FACE));
}

}  // namespace
