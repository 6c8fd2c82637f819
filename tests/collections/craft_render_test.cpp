// The craft workshop reached from the town HUD on SDL's offscreen driver,
// over the shipped craft table: opened by the craft button, a craft started
// with the mouse, and the chances panel and lock-free rows drawn.
#include <gtest/gtest.h>

#include "collections/collections_types.h"
#include "collections/craft/town_craft_screen.h"
#include "ui/common/loading_screens.h"
#include "tests/progression/daily_render_fixture.h"
#include "tests/ui/common/screen_audit.h"

namespace {

using namespace std::chrono_literals;

class CraftRenderServer final : public RecordingServer {
 public:
  platform::Routine StartCraft(std::uint32_t slotUID, VoidDelegate<PomeloREQError> cb) override {
    calls.push_back({"StartCraft", std::to_string(slotUID)});
    co_yield platform::WaitNextFrame{};
    PomeloGame::MyCraftInfo() = {slotUID, CPomeloHelper::UtcNow() + 10min};
    if (cb) cb(PomeloREQError::NONE);
  }
};

class CraftRender : public DailyTownRender<CraftRenderServer> {
 protected:
  void SetUp() override {
    DailyTownRender::SetUp();
    RegisterCollectionsTypes();
    InstallCollectionsHooks();
    world().AddComponent<TownCraftManager>(Town().GetGameObject());
    // Enough clay for the shipped recipe's item slot, a stock of five digits.
    PomeloGame::MyPoints().SetWithoutDirty(PointKind::CLAY_1, 12345);
    PomeloGame::MyPoints().SetWithoutDirty(PointKind::CLAY_2, 1);
    Frames(1);
  }
};

TEST_F(CraftRender, TheHudOpensTheWorkshopAndACraftIsStartedWithTheMouse) {
  Click(*Menu().CraftBtn);
  TownCraft_UICtrl* popup = nullptr;
  for (int i = 0; i < 300 && (popup == nullptr || !popup->IsBuilt()); ++i) {
    Frames(1);
    popup = Find<TownCraft_UICtrl>();
  }
  ASSERT_NE(popup, nullptr) << "the craft button opened no workshop";
  Frames(60);
  // The first visit shows the workshop's guide over it.
  PomeloInformation_UICtrl* guide = Find<PomeloInformation_UICtrl>();
  ASSERT_NE(guide, nullptr);
  Draw("craft_guide");
  Click(*guide->m_closeBtn);
  Frames(60);
  Draw("craft_popup");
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
    screen_audit::ExpectLabelsWithin(box, box, "craft_popup");
  }
  EXPECT_EQ(detail.m_craftPointIcon[0].m_countText->GetText(), "(12345/3)");

  Click(*detail.m_craftingBtn);
  Frames(10);
  ASSERT_EQ(RecordingServer::Count("StartCraft"), 1);
  EXPECT_EQ(RecordingServer::calls.back().arg, "11");
  EXPECT_TRUE(detail.m_immediateBtn->GetGameObject().ActiveSelf());
  EXPECT_EQ(detail.m_timeText->GetText(), "00:10:00");
  Draw("craft_popup_crafting");

  Click(*detail.m_probabilityDescBtn);
  Frames(30);
  ASSERT_EQ(popup->m_probabilityInfoUI->Pieces().size(), 2u);
  EXPECT_EQ(popup->m_probabilityInfoUI->Pieces()[0]->m_weightText->GetText(), "25%");
  Draw("craft_chances");
  Click(*popup->m_probabilityInfoUI->m_closeBtn);
  Frames(30);
  Click(*popup->m_closeBtn);
  Frames(60);
  EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
  EXPECT_TRUE(Menu().GetGameObject().ActiveInHierarchy()) << "the HUD is back";
}

}  // namespace
