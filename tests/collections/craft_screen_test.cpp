// The craft workshop popup in a town over a recording server and a small
// craft table of the test's own: the rows and their order, the opening
// selection, the slot detail's costs, buttons and countdown with its live
// price, start, collect and finish-now from the detail, the lock bubble,
// the chances panel and the bookmark toggle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "collections/collections_types.h"
#include "collections/craft/craft_screen_model.h"
#include "collections/craft/town_craft_screen.h"
#include "game/shell/pomelo_helper.h"
#include "game/shell/user_activity_trigger.h"
#include "tests/town/world/town_fixture.h"
#include "ui/lists/list_types.h"

namespace {

using namespace std::chrono_literals;

// Recipe 1 "ID_CRAFT_T_POINT" (stage 0): point slot 21. Recipe 2
// "ID_CRAFT_T_HAT" (stage 3): item slots 11 (item 1202, 90 minutes, costs
// 3 CLAY_1 and 1 CLAY_2), 12 (item 1203, 25 hours, 1 CLAY_1) and 99, which
// has no slot row. Recipe 3 "ID_CRAFT_T_SHOE" (stage 20): item slot 13.
nlohmann::json TestCraftTable() {
  // The kinds 11, 12 and 13 are the costs that the tests pay with CLAY_1, CLAY_2 and CLAY_3.
  const auto cost = [](int kind, int count) { return nlohmann::json{{"Kind", kind}, {"Count", count}}; };
  // Type 0 is an item slot and type 1 a point slot. The time is in minutes, and the reward is the
  // UID of a row under SlotRewards, so a new slot needs a matching row there.
  const auto slot = [](int uid, int type, int minutes, int reward, nlohmann::json costs) {
    return nlohmann::json{{"UID", uid},         {"CraftType", type},       {"CraftTime", minutes},
                          {"SlotRewardUID", reward}, {"CraftPoints", std::move(costs)}};
  };
  const auto item = [](int uid) { return nlohmann::json::array({{{"UID", uid}, {"Count", 1}}}); };
  return {
      {"Crafts",
       {{{"UID", 1}, {"Name", "#ID_CRAFT_T_POINT"}, {"UnlockStage", 0}, {"Slots", {21}}},
        {{"UID", 2}, {"Name", "#ID_CRAFT_T_HAT"}, {"UnlockStage", 3}, {"Slots", {11, 12, 99}}},
        {{"UID", 3}, {"Name", "#ID_CRAFT_T_SHOE"}, {"UnlockStage", 20}, {"Slots", {13}}}}},
      {"Slots",
       {slot(11, 0, 90, 111, {cost(11, 3), cost(12, 1)}), slot(12, 0, 1500, 112, {cost(11, 1)}),
        slot(13, 0, 10, 113, {cost(13, 1)}), slot(21, 1, 5, 121, {cost(11, 1)})}},
      {"SlotRewards",
       {{{"UID", 111},
         {"ProbabilityInfos", {{{"m_name", "#ID_ITEM_1202_NAME"}, {"m_weight", 25}},
                               {{"m_name", "ID_POINT_GOLD"}, {"m_weight", 12.5}}}},
         {"Items", item(1202)},
         {"Points", nlohmann::json::array()}},
        {{"UID", 112}, {"ProbabilityInfos", nlohmann::json::array()}, {"Items", item(1203)}, {"Points", nlohmann::json::array()}},
        {{"UID", 113}, {"ProbabilityInfos", nlohmann::json::array()}, {"Items", item(1204)}, {"Points", nlohmann::json::array()}},
        {{"UID", 121},
         {"ProbabilityInfos", nlohmann::json::array()},
         {"Items", nlohmann::json::array()},
         {"Points", {{{"Kind", 0}, {"Count", 500}}}}}}},
  };
}

// Answers the craft operations as the server does: a start runs 65 s, a
// finish now ends at once, a collection gives the slot's item.
class WorkshopServer final : public town_test::TownServer {
 public:
  // Static, so a test can choose the collected item without reaching the server object that the
  // framework creates. SetUp puts it back to 1202 so one test's choice does not leak into the
  // next.
  static inline std::uint32_t rewardItem = 1202;
  // The call is recorded before the wait, and the craft is stored before the callback runs, so
  // whoever is called back already finds the running craft. 65 s is just over a minute, which
  // makes the price start at two blocks.
  platform::Routine StartCraft(std::uint32_t slotUID, VoidDelegate<PomeloREQError> cb) override {
    calls.push_back({"StartCraft", std::to_string(slotUID)});
    co_yield platform::WaitNextFrame{};
    PomeloGame::MyCraftInfo() = {slotUID, CPomeloHelper::UtcNow() + 65s};
    if (cb) cb(PomeloREQError::NONE);
  }
  platform::Routine CraftImmediate(std::uint32_t slotUID, VoidDelegate<PomeloREQError> cb) override {
    calls.push_back({"CraftImmediate", std::to_string(slotUID)});
    co_yield platform::WaitNextFrame{};
    // Moving the end into the distant past finishes the craft but keeps its slot, so the item
    // still has to be collected.
    PomeloGame::MyCraftInfo().EndStamp = platform::kMinStamp;
    if (cb) cb(PomeloREQError::NONE);
  }
  platform::Routine CraftReward(std::uint32_t slotUID, VoidDelegate<CRewardInfo, PomeloREQError> cb) override {
    calls.push_back({"CraftReward", std::to_string(slotUID)});
    co_yield platform::WaitNextFrame{};
    // The craft is cleared before the callback, so the screen sees an idle workshop when it
    // handles the reward. The item is handed over in the reward only; the player's items are not
    // changed here.
    PomeloGame::MyCraftInfo() = {};
    CRewardInfo reward;
    reward.m_items.push_back(RewardItemInfo{rewardItem, 1});
    if (cb) cb(reward, PomeloREQError::NONE);
  }
};

class CraftScreen : public town_test::TownTest {
 protected:
  void SetUp() override {
    TownTest::SetUp();
    WorkshopServer::rewardItem = 1202;
    // The stream is a temporary that closes at the end of the statement, so the table is fully
    // written before the framework boots further down and can load it.
    std::ofstream(m_content.Content() / "tables/preload/craft_table.json") << TestCraftTable().dump(1);
    // The shipped modal configuration, with its multi-reward popup.
    std::filesystem::copy_file(std::filesystem::path(POMELO_SOURCE_DIR) / "content/ui/game_modal_config.json",
                               m_content.Content() / "ui/game_modal_config.json",
                               std::filesystem::copy_options::overwrite_existing);
    RegisterListTypes();
    RegisterCollectionsTypes();
    BootFramework<WorkshopServer>();
    MakeTown();
    world().AddComponent<PomeloPopupUIManager>(world().CreateObject("PopupStack"));
    world().AddComponent<TownCraftManager>(Town().GetGameObject());
    // Stage 10 opens the recipes of stages 0 and 3 and leaves the one of stage 20 locked.
    PomeloGame::MyUserInfo().MatchStage = 10;
    PomeloGame::MyUserInfo().Items.clear();
    // Owning 1203, the item of slot 12, starts the hat recipe at one of two.
    PomeloGame::MyUserInfo().Items.emplace(1203, ItemInfo(1203));
    PomeloGame::MyCraftInfo() = {};
    // These balances cover the first cost of slot 11 (3 of 5) but not the second (1 of 0). Tests
    // that need to start the craft add one CLAY_2.
    PomeloGame::MyPoints().SetWithoutDirty(PointKind::CLAY_1, 5);
    PomeloGame::MyPoints().SetWithoutDirty(PointKind::CLAY_2, 0);
    PomeloGame::MyPoints().SetWithoutDirty(PointKind::GOLD, 1000);
    Frames(1);
  }

  // Polls for up to 300 frames, since the popup arrives some frames after the request. On a
  // timeout it records a failure and returns null without ending the test, so callers must check
  // the result before using it.
  TownCraft_UICtrl* OpenScreen() {
    EXPECT_TRUE(TownCraft_UICtrl::Open());
    for (int i = 0; i < 300; ++i) {
      Frames(1);
      TownCraft_UICtrl* popup = Find<TownCraft_UICtrl>();
      // A built popup may still be in transition on the popup stack, so both conditions are needed
      // before a test presses anything.
      if (popup != nullptr && popup->IsBuilt() && !PomeloPopupUIManager::Inst()->IsTransiting()) {
        Frames(2);
        return popup;
      }
    }
    ADD_FAILURE() << "the workshop did not open";
    return nullptr;
  }
  // Returns the last match when there are several and null when there is none, so it suits types
  // that appear once in the world.
  template <class T>
  T* Find() {
    T* found = nullptr;
    world().ForEachRoot([&](platform::GameObject& root) {
      for (T* c : root.GetComponentsInChildren<T>(true)) found = c;
    });
    return found;
  }
  static std::vector<std::uint32_t> RecipeOrder(const std::vector<CCraftPieceInfo>& rows) {
    std::vector<std::uint32_t> out;
    for (const auto& r : rows) out.push_back(r.m_craftUID);
    return out;
  }
  // The result is null when the piece at that index is not a craft row, so tests check it before
  // use.
  static CraftScrollPieceCtrl* Row(TownCraft_UICtrl& popup, int index) {
    return dynamic_cast<CraftScrollPieceCtrl*>(popup.m_scrollCtrl->PieceAt(index));
  }
  // Looks at the object's own flag, not at its parents', and an unset reference counts as hidden.
  static bool Shown(const platform::Ref<platform::GameObject>& o) { return o.Get() != nullptr && o->ActiveSelf(); }
  template <class T>
  static bool Shown(const platform::Ref<T>& w) {
    return w.Get() != nullptr && w->GetGameObject().ActiveSelf();
  }
  // A fatal assertion leaves only this helper, not the test that called it. It keeps a missing
  // button from being dereferenced.
  static void Press(const platform::Ref<platform::Button>& button) {
    ASSERT_NE(button.Get(), nullptr);
    button->OnClick().Invoke();
  }
  std::vector<std::string> Calls() const {
    std::vector<std::string> out;
    for (const auto& c : RecordingServer::calls) {
      // Keeps the operations with Craft in their name, so other requests made by the town do not
      // disturb the exact comparisons.
      if (c.op.find("Craft") != std::string::npos) out.push_back(c.op + ":" + c.arg);
    }
    return out;
  }
  // The second button of the open two-button box, which only closes it.
  void PressSecondButton() {
    for (const auto& shown : game_framework::OpenBoxList()) {
      for (const MsgBox::ButtonInfo& group : shown.box->ButtonGroups()) {
        // Requires an active group with exactly two buttons, which skips the box's other layouts
        // and keeps the index 1 within bounds.
        if (group.Root && group.Root->ActiveSelf() && group.Buttons.size() == 2) group.Buttons[1]->OnClick().Invoke();
      }
    }
    Frames(60);
  }
  // Jumps the clock that the end stamps are compared with, then runs frames so that the countdown
  // can notice. The frames add their own time on top of the jump.
  void Advance(std::chrono::seconds by, int frames) {
    m_runtime.Clock().SetUtcNow(m_runtime.Clock().UtcNow() + by);
    Frames(frames);
  }
};

TEST_F(CraftScreen, RowsComeInTheWorkshopsOrderAndTheOpeningSelectionFollowsStageAndCraft) {
  // The rows are still in table order here, so index 1 is the hat recipe. Sorting is tested
  // separately below.
  const std::vector<CCraftPieceInfo> built = CraftScreenModel::BuildPieceInfos(nullptr, nullptr);
  ASSERT_EQ(built.size(), 3u);
  const CCraftPieceInfo& hat = built[1];
  ASSERT_EQ(hat.m_slotInfos.size(), 2u) << "slot 99 has no slot row";
  EXPECT_EQ(hat.m_slotInfos[0].m_itemUID, 1202u);
  EXPECT_FALSE(hat.m_slotInfos[0].m_hasItem);
  EXPECT_TRUE(hat.m_slotInfos[1].m_hasItem);
  // The count comes from the player's items: 1203 is owned and 1202 is not.
  EXPECT_EQ(hat.m_hasItemCount, 1);
  EXPECT_EQ(hat.m_craftType, 0);
  EXPECT_EQ(built[0].m_craftType, 1);
  // A slot that yields points has no item, which is stored as UID 0.
  EXPECT_EQ(built[0].m_slotInfos.at(0).m_itemUID, 0u);

  struct Case {
    int stage;
    std::uint32_t crafting;
    std::vector<std::uint32_t> order;
    std::pair<int, int> selection;
  };
  // The selection is a pair of row and slot, both counted in the sorted list. A running craft
  // decides first: slot 12 is the second slot of row 1, giving {1, 1}. Otherwise row 1 is chosen
  // if its unlock stage is below the player's: 3 is below 10, but not below 3 or 2, so those two
  // fall back to row 0.
  for (const Case& c : std::vector<Case>{{10, 0, {1, 2, 3}, {1, 0}},
                                         {3, 0, {1, 2, 3}, {0, 0}},  // the second is available, not below
                                         {2, 0, {1, 2, 3}, {0, 0}},
                                         {10, 12, {1, 2, 3}, {1, 1}},
                                         {30, 13, {1, 3, 2}, {1, 0}}}) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << ", crafting " << c.crafting);
    PomeloGame::MyUserInfo().MatchStage = c.stage;
    // A crafting UID of 0 means that no craft is running, even with an end stamp in the future, as
    // the first three cases show.
    PomeloGame::MyCraftInfo() = {c.crafting, CPomeloHelper::UtcNow() + 60s};
    std::vector<CCraftPieceInfo> rows = CraftScreenModel::BuildPieceInfos(nullptr, nullptr);
    CraftScreenModel::Sort(rows);
    // In the last case every recipe is available and the hat has the lower unlock stage, yet the
    // shoe moves ahead of it because its slot 13 is being crafted. The point recipe still stays on
    // top.
    EXPECT_EQ(RecipeOrder(rows), c.order);
    EXPECT_EQ(CraftScreenModel::ProcSelect(rows), c.selection);
  }
  // Without rows there is nothing to select, and -1 marks both parts of the pair, so it must not
  // be used as an index unchecked.
  EXPECT_EQ(CraftScreenModel::ProcSelect({}), (std::pair<int, int>{-1, -1}));
}

TEST_F(CraftScreen, TheDetailShowsCostsAgainstThePlayersPointsAndOnlyAPaidUnownedIdleSlotMayStart) {
  TownCraft_UICtrl* popup = OpenScreen();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(RecipeOrder(*popup->Rows()), (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_EQ(popup->SelectedPieceIdx(), 1);
  EXPECT_EQ(popup->SelectedSlotIdx(), 0);
  CraftSlotDetail_UICtrl& detail = *popup->m_slotDetailUI.Get();
  EXPECT_EQ(detail.SlotUID(), 11u);
  // Each cost reads as held/needed: 5 of 3 can be paid and 0 of 1 cannot. One unpaid cost is
  // enough to grey the start button.
  EXPECT_EQ(detail.m_craftPointIcon[0].m_countText->GetText(), "(5/3)");
  EXPECT_EQ(detail.m_craftPointIcon[0].m_countText->Color(), CraftSlotDetail_UICtrl::kCanPay);
  EXPECT_EQ(detail.m_craftPointIcon[1].m_countText->GetText(), "(0/1)");
  EXPECT_EQ(detail.m_craftPointIcon[1].m_countText->Color(), CraftSlotDetail_UICtrl::kCannotPay);
  EXPECT_FALSE(Shown(detail.m_craftingBtn));
  EXPECT_TRUE(Shown(detail.m_craftInactiveBtn));
  EXPECT_EQ(detail.m_timeText->GetText(), "01:30:00");
  EXPECT_TRUE(Shown(detail.m_itemTypeIconPanel));
  EXPECT_FALSE(Shown(detail.m_pointTypeIconPanel));

  // The owned slot: every cost paid, still greyed, no time.
  popup->onSelectedSlot(1, 1);
  EXPECT_EQ(detail.SlotUID(), 12u);
  EXPECT_TRUE(Shown(detail.m_craftInactiveBtn));
  EXPECT_FALSE(Shown(detail.m_timePanel));
  // Selecting a slot must also clear the mark on the previous one, so that a row never shows two
  // selected slots.
  EXPECT_FALSE(popup->Rows()->at(1).m_slotInfos[0].m_selected);
  EXPECT_TRUE(popup->Rows()->at(1).m_slotInfos[1].m_selected);

  // Paid and unowned: the start button; not while another slot crafts.
  PomeloGame::MyPoints().SetWithoutDirty(PointKind::CLAY_2, 1);
  // Selecting the slot again makes the detail weigh the costs against the new balance.
  popup->onSelectedSlot(1, 0);
  EXPECT_TRUE(Shown(detail.m_craftingBtn));
  PomeloGame::MyCraftInfo() = {21, CPomeloHelper::UtcNow() + 60s};
  // Going to the other slot and back makes the detail work out its buttons anew, now that slot 21
  // is crafting.
  popup->onSelectedSlot(1, 1);
  popup->onSelectedSlot(1, 0);
  EXPECT_FALSE(Shown(detail.m_craftingBtn));
  EXPECT_TRUE(Shown(detail.m_craftInactiveBtn));

  // A locked recipe's slot, paid and idle, may not start either.
  PomeloGame::MyCraftInfo() = {};
  // Slot 13 costs one CLAY_3 and its item 1204 is not owned, so stage 20 against the player's 10
  // is the one thing left to hold it back.
  PomeloGame::MyPoints().SetWithoutDirty(PointKind::CLAY_3, 4);
  popup->onSelectedSlot(2, 0);
  EXPECT_EQ(detail.SlotUID(), 13u);
  EXPECT_FALSE(Shown(detail.m_craftingBtn));
}

TEST_F(CraftScreen, AStartedCraftCountsDownWithItsLivePriceThenCompletesAndIsCollected) {
  // Pays the second cost of slot 11, without which the start button would not be there to press.
  PomeloGame::MyPoints().SetWithoutDirty(PointKind::CLAY_2, 1);
  TownCraft_UICtrl* popup = OpenScreen();
  ASSERT_NE(popup, nullptr);
  CraftSlotDetail_UICtrl& detail = *popup->m_slotDetailUI.Get();
  Press(detail.m_craftingBtn);
  // Enough frames for the server's answer, but far less than a second, so the countdown can still
  // be read as exactly 65 s.
  Frames(4);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"StartCraft:11"}));
  EXPECT_TRUE(detail.IsCounting());
  EXPECT_TRUE(Shown(detail.m_immediateBtn));
  EXPECT_FALSE(Shown(detail.m_craftingBtn));
  EXPECT_EQ(detail.m_timeText->GetText(), "00:01:05");
  EXPECT_EQ(detail.m_immediatePriceText->GetText(), "200");  // two started minutes
  CraftScrollPieceCtrl* row = Row(*popup, 1);
  ASSERT_NE(row, nullptr);
  // The list row has to follow the craft as well as the detail does, so both are checked at each
  // stage of its life.
  EXPECT_EQ(row->GetCraftState(), CraftState::Ing);
  EXPECT_TRUE(Shown(row->m_craftingImg));

  Advance(20s, 65);  // in the last block
  // 65 s less the 20 s jump and about one second of frames leaves some 44 s. The exact second
  // depends on the frames already run, so only the leading digits are compared. Less than a minute
  // is one block, hence the price of 100.
  EXPECT_EQ(detail.m_timeText->GetText().rfind("00:00:4", 0), 0u) << detail.m_timeText->GetText();
  EXPECT_EQ(detail.m_immediatePriceText->GetText(), "100");
  // This jump goes beyond the end, so the text must stop at zero and the finish-now button must
  // give way to the collect button.
  Advance(60s, 65);
  EXPECT_EQ(detail.m_timeText->GetText(), "00:00:00");
  EXPECT_EQ(detail.m_timeText->Color(), CraftSlotDetail_UICtrl::kTimeDone);
  EXPECT_TRUE(Shown(detail.m_rewardBtn));
  EXPECT_FALSE(Shown(detail.m_immediateBtn));
  EXPECT_EQ(row->GetCraftState(), CraftState::Complete);
  EXPECT_TRUE(Shown(row->m_completeImg));
  EXPECT_FALSE(Shown(row->m_craftingImg));

  Press(detail.m_rewardBtn);
  Frames(30);
  EXPECT_EQ(Calls().back(), "CraftReward:11");
  const CCraftPieceInfo& hat = popup->Rows()->at(1);
  EXPECT_TRUE(hat.m_slotInfos[0].m_hasItem);
  // 1202 joins 1203, so the recipe goes from one of two to complete, and its row shows the full
  // set mark.
  EXPECT_EQ(hat.m_hasItemCount, 2);
  EXPECT_EQ(row->m_countText->GetText(), "(2/2)");
  EXPECT_TRUE(Shown(row->m_fullSetImg));
  EXPECT_FALSE(Shown(detail.m_timePanel)) << "owned now";
  EXPECT_NE(Find<PomeloMultiReward_UICtrl>(), nullptr);
}

TEST_F(CraftScreen, ACollectedItemOtherThanTheSlotsLeavesItUnowned) {
  // Slot 11 is built for item 1202, so this reward does not match it.
  WorkshopServer::rewardItem = 7777;
  // The end lies one second in the past, so the screen opens on a finished craft and no countdown
  // has to run first.
  PomeloGame::MyCraftInfo() = {11, CPomeloHelper::UtcNow() - 1s};
  TownCraft_UICtrl* popup = OpenScreen();
  ASSERT_NE(popup, nullptr);
  CraftSlotDetail_UICtrl& detail = *popup->m_slotDetailUI.Get();
  EXPECT_EQ(detail.SlotUID(), 11u) << "the crafting slot is selected";
  EXPECT_TRUE(Shown(detail.m_rewardBtn)) << "finished already";
  Press(detail.m_rewardBtn);
  Frames(30);
  // Ownership follows the item actually received and not the mere fact of collecting: the slot
  // stays unowned and the count stays at the one item held before.
  EXPECT_FALSE(popup->Rows()->at(1).m_slotInfos[0].m_hasItem);
  EXPECT_EQ(popup->Rows()->at(1).m_hasItemCount, 1);
}

TEST_F(CraftScreen, FinishNowAsksForGoldItCannotPayAndSendsOnlyWhenItCan) {
  PomeloGame::MyCraftInfo() = {11, CPomeloHelper::UtcNow() + 150s};  // three blocks
  // 150 s are three started blocks of 60 s at 100 each, so 299 is one gold short.
  PomeloGame::MyPoints().SetWithoutDirty(PointKind::GOLD, 299);
  TownCraft_UICtrl* popup = OpenScreen();
  ASSERT_NE(popup, nullptr);
  CraftSlotDetail_UICtrl& detail = *popup->m_slotDetailUI.Get();
  EXPECT_EQ(detail.m_immediatePriceText->GetText(), "300");
  Press(detail.m_immediateBtn);
  Frames(5);
  EXPECT_EQ(game_framework::OpenBoxes(game_framework::BoxKind::Message, "#ID_MESSAGE_LACK_GAME_POINT"), 1);
  // The balance is checked before anything is sent, so a lack of gold must leave no request
  // behind.
  EXPECT_TRUE(Calls().empty());
  PressSecondButton();
  EXPECT_EQ(game_framework::OpenCount(), 0u);

  // The same 300 is still asked: the frames run so far take only a few seconds, and a cheaper
  // price would need the time left to fall to 120 s.
  PomeloGame::MyPoints().SetWithoutDirty(PointKind::GOLD, 300);
  Press(detail.m_immediateBtn);
  Frames(5);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"CraftImmediate:11"}));
  EXPECT_TRUE(Shown(detail.m_rewardBtn));
  // The craft counts as complete at once, although most of its 150 s never passed.
  EXPECT_EQ(TownCraftManager::Ext()->GetCraftState(), CraftState::Complete);
}

TEST_F(CraftScreen, ALockedRowShowsItsBubbleForTwoSecondsAndAPointRowSelectsItsSlotFirst) {
  TownCraft_UICtrl* popup = OpenScreen();
  ASSERT_NE(popup, nullptr);
  CraftScrollPieceCtrl* locked = Row(*popup, 2);
  ASSERT_NE(locked, nullptr);
  EXPECT_EQ(locked->GetActiveType(), CraftScrollPieceCtrl::ActiveType::Lock);
  EXPECT_FALSE(Shown(locked->m_bookmarkBtn));
  TownCraftLockMsg_UICtrl& bubble = *popup->m_LockMsgUI.Get();
  // The press on a locked row must have one effect, the bubble. The selection stays on row 1,
  // where the opening put it.
  Press(locked->m_pieceBtn);
  EXPECT_TRUE(bubble.IsActive());
  EXPECT_EQ(bubble.m_msgText->GetText(), "Opens at stage 20");
  EXPECT_EQ(popup->m_scrollCtrl->SelectedIndex(), 1) << "a locked row takes no selection";
  Frames(100);  // 1.67 s
  EXPECT_TRUE(bubble.IsActive());
  // 100 frames fall short of the two seconds and 125 frames (about 2.08 s) go past them, so the
  // two checks close in on the bubble's duration from both sides.
  Frames(25);
  EXPECT_FALSE(bubble.IsActive());

  CraftScrollPieceCtrl* point = Row(*popup, 0);
  ASSERT_NE(point, nullptr);
  // Pressing another row moves the list's selection, the popup's selection and the detail
  // together, starting at the row's first slot.
  Press(point->m_pieceBtn);
  EXPECT_EQ(popup->SelectedPieceIdx(), 0);
  EXPECT_EQ(popup->SelectedSlotIdx(), 0);
  EXPECT_EQ(popup->m_slotDetailUI->SlotUID(), 21u);
  EXPECT_TRUE(Shown(popup->m_slotDetailUI->m_pointTypeIconPanel));
  EXPECT_EQ(popup->m_scrollCtrl->SelectedIndex(), 0);
  // The hat row folds up over several frames, so its height is compared only after it has had time
  // to settle.
  Frames(30);
  EXPECT_EQ(Row(*popup, 1)->CurrentHeight(), Row(*popup, 1)->UnselectedHeight()) << "the hat row closed";
  Press(point->m_pieceBtn);  // already selected: nothing
  EXPECT_EQ(popup->m_scrollCtrl->SelectedIndex(), 0);
}

TEST_F(CraftScreen, TheChancesPanelListsOnlyTheSelectedSlotsResultsAndABookmarkOnlyTogglesItsImages) {
  TownCraft_UICtrl* popup = OpenScreen();
  ASSERT_NE(popup, nullptr);
  TownCraftProbabilityInfo_UICtrl& chances = *popup->m_probabilityInfoUI.Get();
  Press(popup->m_slotDetailUI->m_probabilityDescBtn);
  Frames(20);
  // Slot 11 points to reward row 111, which lists two results with the weights 25 and 12.5.
  ASSERT_EQ(chances.Pieces().size(), 2u);
  EXPECT_EQ(chances.Pieces()[0]->m_weightText->GetText(), "25%");
  // A fraction is kept and a whole weight shows no decimals, as the 25% above it does.
  EXPECT_EQ(chances.Pieces()[1]->m_weightText->GetText(), "12.5%");
  EXPECT_EQ(chances.Pieces()[1]->m_nameText->GetText(), "Gold");
  Press(chances.m_closeBtn);
  Frames(20);
  // Closing also drops the pieces, so the results of one slot cannot be left over when the panel
  // opens for another.
  EXPECT_TRUE(chances.Pieces().empty());
  EXPECT_FALSE(chances.GetGameObject().ActiveSelf());
  // Reward row 121 has an empty list of chances, so pressing the button must leave the panel
  // closed and not open it empty.
  popup->onSelectedSlot(0, 0);  // the point slot lists no results
  Press(popup->m_slotDetailUI->m_probabilityDescBtn);
  Frames(5);
  EXPECT_FALSE(chances.GetGameObject().ActiveSelf());

  // The save game is set up under a player's name before the first bookmark is pressed, so the
  // toggles below work with a save in place.
  PomeloGame::FW()->SetupSaveGame("craft-player");
  CraftScrollPieceCtrl* hat = Row(*popup, 1);
  EXPECT_FALSE(Shown(hat->m_bookmarkActiveImg));
  Press(hat->m_bookmarkBtn);
  EXPECT_TRUE(TownCraftManager::HasBookmark(2));
  EXPECT_TRUE(Shown(hat->m_bookmarkActiveImg));
  EXPECT_FALSE(Shown(hat->m_bookmarkInactiveImg));
  EXPECT_EQ(RecipeOrder(*popup->Rows()), (std::vector<std::uint32_t>{1, 2, 3}));
  // The second press undoes the first: the stored bookmark goes and the inactive image returns.
  Press(hat->m_bookmarkBtn);
  EXPECT_FALSE(TownCraftManager::HasBookmark(2));
  EXPECT_TRUE(Shown(hat->m_bookmarkInactiveImg));
}

}  // namespace
