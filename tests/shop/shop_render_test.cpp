// The shop's screens drawn on SDL's offscreen driver and clicked through
// with the mouse: the gold and ruby tabs with a package bought, the heart
// shop with a refill, and the clothes pass with everything claimed. Each
// drawn screen is judged as a player sees it (screen_audit.h); the pictures
// are kept in the test's temporary folder.
#include <SDL.h>

#include <fstream>

#include "platform/render/sdl_backend.h"
#include "platform/ui/event_system.h"
#include "tests/shop/shop_fixture.h"
#include "tests/ui/common/screen_audit.h"

namespace {

using namespace shop_test;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

class ShopDrawn : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    m_runtime.OnInput().Add([this] { backend->PollEvents(); });
  }
  void TearDown() override {
    backend.reset();
    ShopTest::TearDown();
  }
  void BootDrawn() {
    BootShop();
    world().AddComponent<platform::EventSystem>(world().CreateObject("EventSystem"));
    Frames(1);
  }
  void Draw(const std::string& name) {
    backend->DrawScene();
    ASSERT_TRUE(backend->ReadPixels(&pixels, &width, &height));
    shot = ::testing::TempDir() + name + ".png";
    std::string error;
    ASSERT_TRUE(backend->SavePng(shot, &error)) << error;
  }
  void Audit(const platform::GameObject& root, const std::string& name) {
    Draw(name);
    screen_audit::ExpectFitForAPlayer(root, glm::vec2(kWidth, kHeight), shot);
  }
  // A left click at a widget's centre, as the window reports it (y down).
  void ClickAt(const platform::Component& c, int frames = 20) {
    const platform::RectTransform* rect = platform::FindRectTransform(c.GetGameObject());
    ASSERT_NE(rect, nullptr);
    const platform::UiRect r = rect->WorldRect();
    const int x = static_cast<int>(r.min.x + r.size.x / 2);
    const int y = kHeight - static_cast<int>(r.min.y + r.size.y / 2);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      SDL_PushEvent(&e);
    }
    Frames(frames);
  }

  std::unique_ptr<platform::SdlBackend> backend;
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;
  std::string shot;
};

TEST_F(ShopDrawn, TheGoldAndRubyTabsAreDrawnAndAPackageIsBoughtWithTheMouse) {
  BootDrawn();
  platform::GameServiceStore::SetProducts({{"pomelo.ruby.100", true, "$0.99"}});
  platform::StartRoutine(*PomeloIAP::FW(), PomeloIAP::FW()->RequestItemListPurchasable({}));
  SetRubies(500);
  PomeloGame::MyPoints().Set(PointKind::GOLD, 1200);
  OpenShop(&PomeloShopUI::OpenGoldShop);
  PomeloShop_UICtrl& shop = *Shop();
  Audit(shop.GetGameObject(), "shop_gold");

  ClickAt(*shop.RubyCategoryBtn);
  ASSERT_EQ(shop.Category(), PomeloShop_UICtrl::ShopCategory::Ruby) << "the mouse reached the ruby tab";
  Audit(shop.GetGameObject(), "shop_ruby");
  ClickAt(*shop.GameItemCategoryBtn);
  Audit(shop.GetGameObject(), "shop_items");

  ClickAt(*shop.GoldCategoryBtn);
  ASSERT_FALSE(GoldTab().PackageUIs().empty());
  ClickAt(*GoldTab().PackageUIs().front()->PieceBtn);
  ASSERT_TRUE(GoldTab().PurchasePackageUI->GetGameObject().ActiveSelf());
  Audit(GoldTab().PurchasePackageUI->GetGameObject(), "shop_gold_confirm");
  ClickAt(*GoldTab().PurchasePackageUI->PurchaseBtn, 40);
  EXPECT_EQ(RecordingServer::Count("PurchaseGold"), 1);
  ASSERT_EQ(RewardPopups().size(), 1u);
  EXPECT_EQ(shop.GoldPointText->GetText(), "16,200");
  EXPECT_EQ(shop.RubyPointText->GetText(), "380");
  Draw("shop_gold_reward");
}

TEST_F(ShopDrawn, TheHeartShopIsDrawnAndRefilledWithTheMouse) {
  BootDrawn();
  PomeloGame::MyPoints().Set(PointKind::HEART, 0);
  PomeloGame::MyPoints().Set(PointKind::GOLD, 3000);
  PomeloHeartShop_UICtrl* shop = PomeloShopUI::OpenTownHeartShop();
  ASSERT_NE(shop, nullptr);
  Frames(40);
  shop->OnChangedRemainChargeTime("29:59");
  Audit(shop->GetGameObject(), "heart_shop");
  ClickAt(*shop->m_buyBtn);
  ASSERT_TRUE(shop->m_purchaseUI->GetGameObject().ActiveSelf());
  Audit(shop->m_purchaseUI->GetGameObject(), "heart_shop_confirm");
  ClickAt(*shop->m_purchaseUI->m_buyButton);
  EXPECT_EQ(RecordingServer::Count("PurchaseHeart"), 1);
  EXPECT_EQ(shop->m_topHeartTMP->GetText(), "5");
  EXPECT_EQ(shop->m_topGoldText->GetText(), "500");
  Draw("heart_shop_refilled");
}

TEST_F(ShopDrawn, TheClothesPassIsDrawnAndItsRewardsTakenWithTheMouse) {
  BootDrawn();
  CClothesPassInfo info;
  info.m_groupID = 1;
  info.m_endStamp = CPomeloHelper::UtcNow() + std::chrono::hours(30);
  info.m_uid = 11;
  info.m_score = 60;
  info.m_basicScore = -1;
  Game().SetClothesPassInfo(info);
  platform::StartRoutine(*PomeloRPC::FW(), PomeloSeasonPassUI::OpenTownClothesPassUI({}, {}, {}, {}));
  Frames(60);
  auto screens = Alive<PomeloClothesPass_UICtrl>();
  ASSERT_EQ(screens.size(), 1u);
  PomeloClothesPass_UICtrl& screen = *screens.front();
  PomeloClothesPassInfo_UICtrl& track = *screen.m_infoUIs[0];
  Audit(screen.GetGameObject(), "clothes_pass");
  ClickAt(*screen.m_charTabUIs[1]->m_selectBtn);
  EXPECT_EQ(screen.CharIdx(), 1) << "the mouse chose the second assistant's pass";
  Audit(screen.GetGameObject(), "clothes_pass_other");
  ClickAt(*screen.m_charTabUIs[0]->m_selectBtn);
  ASSERT_TRUE(track.m_getAllBtn->GetGameObject().ActiveSelf());
  ClickAt(*track.m_getAllBtn, 40);
  EXPECT_EQ(RecordingServer::Count("TakeClothesPassReward"), 1);
  ASSERT_EQ(RewardPopups().size(), 1u);
  Draw("clothes_pass_claimed");
}

}  // namespace
