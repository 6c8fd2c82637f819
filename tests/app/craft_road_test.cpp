// The craft workshop of the shipped town, drawn offscreen and used with the
// mouse from a fresh data folder: the HUD's craft button opens it over the
// shipped craft table, a craft is started with the mouse through the town
// scene's craft keeper and the offline server, and the chances panel and
// the cost rows are drawn.
#include <regex>

#include "collections/craft/craft_recipe_list.h"
#include "collections/craft/town_craft_manager.h"
#include "collections/craft/town_craft_screen.h"
#include "framework/app/ui/modal/msg_box.h"
#include "game/shell/pomelo_game.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "tests/app/drawn_town_fixture.h"
#include "tests/ui/common/screen_audit.h"
#include "ui/common/loading_screens.h"

namespace {

class CraftRoad : public drawn_town::DrawnTown {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DrawnTown::SetUp());
    // Enough clay for the shipped recipe's item slot, a stock of five
    // digits: the server pays from its own account, the screen reads the
    // client's, so both hold it (and the stage reached) as after a login.
    ASSERT_NE(CPomeloProtocolWithDummy::DummyDB(), nullptr);
    CDummyUserInfo_DB& account = CPomeloProtocolWithDummy::DummyDB()->Data.userInfo;
    *account.PointOf(PointKind::CLAY_1) = 12345;
    *account.PointOf(PointKind::CLAY_2) = 1;
    PomeloGame::MyPoints().SetWithoutDirty(PointKind::CLAY_1, 12345);
    PomeloGame::MyPoints().SetWithoutDirty(PointKind::CLAY_2, 1);
    // Past the stage that unlocks the shipped recipe.
    account.MatchStage = 12;
    PomeloGame::MyUserInfo().MatchStage = 12;
  }
  template <class T>
  T* Opened() {
    T* found = road.Find<T>();
    return found != nullptr && found->GetGameObject().ActiveInHierarchy() ? found : nullptr;
  }
};

TEST_F(CraftRoad, TheHudOpensTheWorkshopAndACraftIsStartedWithTheMouse) {
  ASSERT_TRUE(TownCraftManager::IsExist()) << "the town scene carries no craft keeper";
  Click(*Menu().CraftBtn);
  TownCraft_UICtrl* popup = nullptr;
  ASSERT_TRUE(road.StepUntil([&] { return (popup = Opened<TownCraft_UICtrl>()) != nullptr && popup->IsBuilt(); }, 900))
      << "the craft button opened no workshop";
  road.runtime->Step(60);
  // The first visit shows the workshop's guide over it.
  PomeloInformation_UICtrl* guide = road.Find<PomeloInformation_UICtrl>();
  ASSERT_NE(guide, nullptr);
  Draw("craft_road_guide");
  Click(*guide->m_closeBtn);
  road.runtime->Step(60);
  Draw("craft_road_popup");
  ASSERT_EQ(popup->m_scrollCtrl->ShownCount(), 1u);
  CraftSlotDetail_UICtrl& detail = *popup->m_slotDetailUI.Get();
  EXPECT_EQ(detail.SlotUID(), 11u);
  ASSERT_TRUE(detail.m_craftingBtn->GetGameObject().ActiveSelf());
  EXPECT_EQ(detail.m_timeText->GetText(), "10:00:00");
  const glm::vec3 start = ColourAt(*detail.m_craftingBtn);
  EXPECT_GT(start.g, start.r) << "the start button shows its green face";
  EXPECT_NE(detail.m_itemTypeIconImg->GetSprite(), nullptr) << "the item's icon arrived";
  // Each cost's count reads on one line inside its cost box.
  for (const CCraftPointIcon& cost : detail.m_craftPointIcon) {
    const platform::GameObject& box = *cost.m_countText->GetGameObject().Parent();
    if (!box.ActiveInHierarchy()) continue;
    EXPECT_FALSE(cost.m_countText->WordWrap());
    screen_audit::ExpectLabelsWithin(box, box, "craft_road_popup");
  }
  EXPECT_EQ(detail.m_craftPointIcon[0].m_countText->GetText(), "(12345/3)");

  Click(*detail.m_craftingBtn);
  ASSERT_TRUE(road.StepUntil([&] { return detail.m_immediateBtn->GetGameObject().ActiveSelf(); }, 600))
      << "the start never came back as a running craft";
  EXPECT_EQ(PomeloGame::MyCraftInfo().SlotUID, 11u);
  EXPECT_EQ(CPomeloProtocolWithDummy::DummyDB()->Data.userCraftInfo.SlotUID, 11u) << "the server holds the craft";
  EXPECT_EQ(*CPomeloProtocolWithDummy::DummyDB()->Data.userInfo.PointOf(PointKind::CLAY_1), 12345u - 3u)
      << "the server took the recipe's cost once";
  EXPECT_EQ(TownCraftManager::Ext()->GetCraftState(), CraftState::Ing);
  // The recipe's ten hours, counting down from the start.
  EXPECT_TRUE(std::regex_match(detail.m_timeText->GetText(), std::regex("10:00:00|09:59:[0-5][0-9]")))
      << detail.m_timeText->GetText();
  Draw("craft_road_crafting");
  // The finish-now button shows its yellow face as soon as it appears.
  const platform::UiRect now = platform::FindRectTransform(detail.m_immediateBtn->GetGameObject())->WorldRect();
  EXPECT_GT(CountHue(now, {0.9f, 0.62f, 0.0f}, 0.97f), static_cast<int>(now.size.x * now.size.y * 0.4f))
      << "the finish-now button is drawn with its yellow picture";
  // The finish-now button's caption and price stand inside it, and each shown
  // recipe's name ends before its first slot.
  screen_audit::ExpectLabelsWithin(detail.m_immediateBtn->GetGameObject(), detail.m_immediateBtn->GetGameObject(),
                                   "craft_road_crafting");
  std::size_t rows = 0;
  for (const CraftScrollPieceCtrl* row : popup->GetGameObject().GetComponentsInChildren<CraftScrollPieceCtrl>(false)) {
    ++rows;
    const platform::GameObject& name = row->m_nameText->GetGameObject();
    screen_audit::ExpectLabelsWithin(name, name, "craft_road_crafting");
    ASSERT_FALSE(row->m_slotUIs.empty());
    const float nameEnd = platform::FindRectTransform(name)->WorldRect().Max().x;
    const float slotStart = platform::FindRectTransform(row->m_slotUIs[0]->GetGameObject())->WorldRect().min.x;
    EXPECT_LE(nameEnd, slotStart) << row->m_nameText->GetText() << " runs under its first slot";
  }
  EXPECT_GE(rows, 1u);

  Click(*detail.m_probabilityDescBtn);
  road.runtime->Step(30);
  ASSERT_EQ(popup->m_probabilityInfoUI->Pieces().size(), 2u);
  EXPECT_EQ(popup->m_probabilityInfoUI->Pieces()[0]->m_weightText->GetText(), "25%");
  Draw("craft_road_chances");
  Click(*popup->m_probabilityInfoUI->m_closeBtn);
  road.runtime->Step(30);
  Click(*popup->m_closeBtn);
  EXPECT_TRUE(road.StepUntil([&] { return Opened<TownCraft_UICtrl>() == nullptr && HudReady(); }, 900))
      << "the HUD is not back after the close";
  EXPECT_EQ(road.Find<MsgBox>(), nullptr) << "no error box on the way";
}

}  // namespace
