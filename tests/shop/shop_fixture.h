#pragma once
// The shop as its tests meet it: the common screens' framework over the
// shipped content and the game's shipped modal configuration (which holds
// the shop popup and the heart shop), the shop's types and openers, and a
// scripted server that answers the shop's and the passes' operations and
// moves the amounts as a server would.
#include <filesystem>
#include <string>
#include <vector>

#include "game/shell/match_play_data.h"
#include "game/shell/pomelo_helper.h"
#include "net/protocol/in_app_purchase.h"
#include "platform/services/game_service_store.h"
#include "shop/clothes_pass.h"
#include "shop/event_rules.h"
#include "shop/shared_atlases.h"
#include "shop/goods_tabs.h"
#include "shop/heart_shop.h"
#include "shop/shop_popup.h"
#include "shop/shop_types.h"
#include "platform/world/tilemap.h"
#include "town/world/town_world_types.h"
#include "ui/common/screen_ops.h"
#include "tests/ui/common/screen_fixture.h"

namespace shop_test {

// What a reward popup shows, in order: "point <kind> x<count>", "ruby
// <count>", "item <uid>".
inline std::vector<std::string> Described(const PomeloMultiReward_UICtrl& popup) {
  std::vector<std::string> out;
  for (const auto& d : popup.Datas()) {
    switch (d->RewardType()) {
      case MultiRewardType::Point: {
        const auto& p = static_cast<const CMultiRewardPointData&>(*d).Info;
        out.push_back("point " + std::to_string(static_cast<int>(p.Kind)) + " x" + std::to_string(p.Count));
        break;
      }
      case MultiRewardType::FreeRuby:
        out.push_back("ruby " + std::to_string(static_cast<const CMultiRewardFreeRubyData&>(*d).Count));
        break;
      case MultiRewardType::Item:
        out.push_back("item " + std::to_string(static_cast<const CMultiRewardItemData&>(*d).Info.UID));
        break;
      case MultiRewardType::Item_Passive:
        for (const auto& i : static_cast<const CMulitRewardItemPassiveData&>(*d).Infos) {
          out.push_back("item " + std::to_string(i.UID));
        }
        break;
      default: out.push_back("exchange"); break;
    }
  }
  return out;
}

class ShopServer final : public RecordingServer {
 public:
  // The answer of the next call of each operation; NONE when unset.
  static inline std::deque<PomeloREQError> answers;
  static inline platform::UtcStamp nextRefresh = platform::kMinStamp;
  static inline std::uint32_t nextBought = 0;  // purchases the store sync reports for every limited goods

  static void ResetShop() {
    answers.clear();
    nextRefresh = platform::kMinStamp;
    nextBought = 0;
    exchangeRows.clear();
  }

  platform::Routine SyncMagicSpheres(std::string, std::uint32_t, std::uint32_t consume,
                                     VoidDelegate<PomeloREQError> cb) override {
    calls.push_back({"SyncMagicSpheres", std::to_string(consume)});
    const PomeloREQError e = next();
    co_yield platform::WaitNextFrame{};
    if (cb) cb(e);
  }
  platform::Routine SyncStoreInfo(VoidDelegate<PomeloREQError> cb) override {
    calls.push_back({"SyncStoreInfo", ""});
    const PomeloREQError e = next();
    co_yield platform::WaitNextFrame{};
    if (e == PomeloREQError::NONE) {
      CStoreInfo& store = PomeloGame::MyStoreInfo();
      store.RefreshStamp = nextRefresh;
      for (const auto& limit : PomeloGame::FW()->ShopTable()->BuyLimitTbl) store.BuyLimitInfos[limit.UID].Count = nextBought;
    }
    if (cb) cb(e);
  }
  platform::Routine PurchaseGold(std::uint32_t uid, VoidDelegate<PomeloREQError> cb) override {
    calls.push_back({"PurchaseGold", std::to_string(uid)});
    const PomeloREQError e = next();
    co_yield platform::WaitNextFrame{};
    const PersistentGoldShopGoods* goods = PomeloGame::FW()->ShopTable()->GetGoldShopInfo(uid);
    if (e == PomeloREQError::NONE && goods != nullptr) {
      CMyUserInfo& user = PomeloGame::MyUserInfo();
      user.RubyPoint -= goods->Price;
      PomeloGame::OnChangedRuby(user.RubyPoint + goods->Price, user.RubyPoint);
      UserPointContainer& points = PomeloGame::MyPoints();
      points.Set(PointKind::GOLD, points.Get(PointKind::GOLD) + goods->RewardGold);
      PomeloGame::MyStoreInfo().BuyLimitInfos[uid].Count += 1;
    }
    if (cb) cb(e);
  }
  // A package's receipt: the store's count of it goes up by one, and the
  // receipt leaves the store's unconsumed list, as the server's settling does.
  platform::Routine PurchaseCashPackage(std::uint32_t shopID, ServerPurchasableReceipt receipt,
                                        VoidDelegate<std::string, PomeloREQError> cb) override {
    calls.push_back({"PurchaseCashPackage", std::to_string(shopID)});
    const PomeloREQError e = next();
    co_yield platform::WaitNextFrame{};
    if (e == PomeloREQError::NONE) {
      PomeloGame::MyStoreInfo().BuyLimitInfos[shopID].Count += 1;
      platform::GameServiceStore::Consume(receipt.PaymentSeq);
    }
    if (cb) cb("", e);
  }
  // The paid season pass's receipt: the pass becomes the paid one, and the
  // receipt leaves the store's unconsumed list.
  platform::Routine PurchaseSeasonPass(std::uint32_t shopID, ServerPurchasableReceipt receipt,
                                       VoidDelegate<std::string, PomeloREQError> cb) override {
    calls.push_back({"PurchaseSeasonPass", std::to_string(shopID)});
    const PomeloREQError e = next();
    co_yield platform::WaitNextFrame{};
    if (e == PomeloREQError::NONE) {
      PomeloGame::SeasonPassInfo().m_isPaidPass = true;
      platform::GameServiceStore::Consume(receipt.PaymentSeq);
    }
    if (cb) cb("", e);
  }
  // A clothes receipt: the goods' item becomes the player's.
  platform::Routine PurchaseClothes(std::uint32_t shopID, ServerPurchasableReceipt receipt,
                                    VoidDelegate<std::string, PomeloREQError> cb) override {
    calls.push_back({"PurchaseClothes", std::to_string(shopID)});
    const PomeloREQError e = next();
    co_yield platform::WaitNextFrame{};
    const PersistentClothesShopGoods* goods = PomeloGame::FW()->ShopTable()->GetClothesShopInfo(shopID);
    if (e == PomeloREQError::NONE && goods != nullptr) {
      PomeloGame::MyUserInfo().Items[goods->Item.UID] = ItemInfo(goods->Item.UID);
      platform::GameServiceStore::Consume(receipt.PaymentSeq);
    }
    if (cb) cb("", e);
  }
  platform::Routine PurchaseBooster(std::uint32_t uid, VoidDelegate<PomeloREQError> cb) override {
    calls.push_back({"PurchaseBooster", std::to_string(uid)});
    const PomeloREQError e = next();
    co_yield platform::WaitNextFrame{};
    const PersistentBoosterShopGoods* goods = PomeloGame::FW()->ShopTable()->GetBoosterShopInfo(uid);
    if (e == PomeloREQError::NONE && goods != nullptr) {
      UserPointContainer& points = PomeloGame::MyPoints();
      points.Set(PointKind::GOLD, points.Get(PointKind::GOLD) - goods->Price);
      points.Set(goods->Kind, points.Get(goods->Kind) + goods->RewardCount);
    }
    if (cb) cb(e);
  }
  platform::Routine PurchaseGameItem(std::uint32_t uid, VoidDelegate<PomeloREQError> cb) override {
    calls.push_back({"PurchaseGameItem", std::to_string(uid)});
    const PomeloREQError e = next();
    co_yield platform::WaitNextFrame{};
    const PersistentGameItemShopGoods* goods = PomeloGame::FW()->ShopTable()->GetGameItemShopInfo(uid);
    if (e == PomeloREQError::NONE && goods != nullptr) {
      UserPointContainer& points = PomeloGame::MyPoints();
      points.Set(PointKind::GOLD, points.Get(PointKind::GOLD) - goods->Price);
      if (goods->Point.Count != 0) points.Set(goods->Point.Kind, points.Get(goods->Point.Kind) + goods->Point.Count);
    }
    if (cb) cb(e);
  }
  platform::Routine PurchaseHeart(VoidDelegate<PomeloREQError> cb) override {
    calls.push_back({"PurchaseHeart", ""});
    const PomeloREQError e = next();
    co_yield platform::WaitNextFrame{};
    if (e == PomeloREQError::NONE) {
      UserPointContainer& points = PomeloGame::MyPoints();
      points.Set(PointKind::GOLD, points.Get(PointKind::GOLD) - HeartMgr::PurchasePrice());
      points.Set(PointKind::HEART, HeartMgr::MaxHeart());
    }
    if (cb) cb(e);
  }
  platform::Routine TakeClothesPassReward(std::vector<int> scores, VoidDelegate<PomeloREQError> cb) override {
    std::string arg;
    for (int s : scores) arg += (arg.empty() ? "" : ",") + std::to_string(s);
    calls.push_back({"TakeClothesPassReward", arg});
    const PomeloREQError e = next();
    co_yield platform::WaitNextFrame{};
    if (e == PomeloREQError::NONE && !scores.empty()) {
      CClothesPassInfo& pass = PomeloGame::ClothesPassInfo();
      pass.m_basicScore = scores.back();
    }
    if (cb) cb(e);
  }
  // The season pass's claims as "basic|paid", each list joined by "_";
  // a good answer raises each track's claimed score to its list's last.
  platform::Routine TakeSeasonPassReward(std::optional<std::vector<int>> basic, std::optional<std::vector<int>> paid,
                                         VoidDelegate<PomeloREQError> cb) override {
    calls.push_back({"TakeSeasonPassReward", event_rules::JoinScores(basic.value_or(std::vector<int>{})) + "|" +
                                                 event_rules::JoinScores(paid.value_or(std::vector<int>{}))});
    const PomeloREQError e = next();
    co_yield platform::WaitNextFrame{};
    if (e == PomeloREQError::NONE) {
      CSeasonPassInfo& pass = PomeloGame::SeasonPassInfo();
      if (basic && !basic->empty()) pass.m_basicScore = basic->back();
      if (paid && !paid->empty() && pass.m_isPaidPass) pass.m_paidScore = paid->back();
    }
    if (cb) cb(e);
  }
  // One step: the score rises to the next multiple of 5 for 100 rubies.
  platform::Routine PurchaseSeasonPassScore(VoidDelegate<PomeloREQError> cb) override {
    calls.push_back({"PurchaseSeasonPassScore", ""});
    const PomeloREQError e = next();
    co_yield platform::WaitNextFrame{};
    if (e == PomeloREQError::NONE) {
      CSeasonPassInfo& pass = PomeloGame::SeasonPassInfo();
      pass.m_score = (pass.m_score / 5 + 1) * 5;
      PomeloGame::MyUserInfo().RubyPoint -= std::min<std::uint32_t>(PomeloGame::MyUserInfo().RubyPoint, 100);
    }
    if (cb) cb(e);
  }
  // An exchange: the price leaves the balance, the points arrive and the
  // row's count left drops by one.
  platform::Routine ExchangeReward(std::uint32_t uid, VoidDelegate<PomeloREQError> cb) override {
    calls.push_back({"ExchangeReward", std::to_string(uid)});
    const PomeloREQError e = next();
    co_yield platform::WaitNextFrame{};
    if (e == PomeloREQError::NONE) {
      for (const auto& row : exchangeRows) {
        if (row.m_uid != uid) continue;
        UserPointContainer& points = PomeloGame::MyPoints();
        points.Set(row.m_exchangeKind, points.Get(row.m_exchangeKind) - row.m_exchangeCount);
        for (const PointInfo& p : row.m_points) points.Set(p.Kind, points.Get(p.Kind) + p.Count);
        std::uint32_t& left = PomeloGame::GetExchangeEventInfo().m_exchangeLimitInfos[uid];
        if (left > 0) --left;
      }
    }
    if (cb) cb(e);
  }
  static inline std::vector<PersistentExchangeEvent> exchangeRows;
  // The everyday event's claim and purchase mark the event taken today.
  platform::Routine EverydayEventReward(std::uint32_t uid, VoidDelegate<PomeloREQError> cb) override {
    return everyday("EverydayEventReward", uid, cb);
  }
  platform::Routine EverydayEventPurchase(std::uint32_t uid, VoidDelegate<PomeloREQError> cb) override {
    return everyday("EverydayEventPurchase", uid, cb);
  }
  platform::Routine everyday(const char* op, std::uint32_t uid, VoidDelegate<PomeloREQError> cb) {
    calls.push_back({op, std::to_string(uid)});
    const PomeloREQError e = next();
    co_yield platform::WaitNextFrame{};
    if (e == PomeloREQError::NONE) PomeloGame::GetEverydayEventScheduleInfo().m_events[uid].m_isReward = true;
    if (cb) cb(e);
  }
  platform::Routine PurchaseClothesPassScore(VoidDelegate<PomeloREQError> cb) override {
    calls.push_back({"PurchaseClothesPassScore", ""});
    const PomeloREQError e = next();
    co_yield platform::WaitNextFrame{};
    if (e == PomeloREQError::NONE) PomeloGame::ClothesPassInfo().m_score += 5;
    if (cb) cb(e);
  }

 private:
  static PomeloREQError next() {
    if (answers.empty()) return PomeloREQError::NONE;
    const PomeloREQError e = answers.front();
    answers.pop_front();
    return e;
  }
};

class ShopTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ShopServer::ResetShop();
    std::filesystem::copy_file(std::filesystem::path(POMELO_SOURCE_DIR) / "content/ui/game_modal_config_pomelo.json",
                               m_content.Content() / "ui/game_modal_config.json",
                               std::filesystem::copy_options::overwrite_existing);
    RegisterShopTypes();
    // The clothes pass's preview is a character view of the town's, with
    // a camera of the world's.
    platform::RegisterWorldTypes();
    RegisterTownWorldTypes();
    InstallShopOpeners();
  }
  void TearDown() override {
    CRunningMatchPlay::Record.reset();
    platform::GameServiceStore::SetProducts({});
    ScreenTest::TearDown();
  }

  // Signed in over the shop's server, with a popup stack, the store's
  // component and the hearts' rules (5 at most, 2500 gold a refill).
  void BootShop() {
    PomeloRPC::SetOfflineProtocolFactory([] { return std::make_unique<ShopServer>(); });
    ASSERT_TRUE(game_framework::Boot(m_runtime, [](platform::World& w, platform::GameObject& o) {
      w.AddComponent<PomeloRPC>(o);
      w.AddComponent<PomeloIAP>(o);
    }));
    bool signedIn = false;
    platform::StartRoutine(*PomeloRPC::FW(), PomeloRPC::FW()->Co_Startup([&signedIn](bool ok) { signedIn = ok; }));
    Frames(3);
    ASSERT_TRUE(signedIn);
    platform::GameObject& ui = world().CreateObject("PopupStack");
    world().AddComponent<PomeloPopupUIManager>(ui);
    if (HeartMgr::__IsExist()) HeartMgr::FW()->Init(CPomeloHelper::UtcNow(), 5, 2500, 1800);
    PomeloGame::MyStoreInfo().RefreshStamp = CPomeloHelper::UtcNow() + std::chrono::hours(24);
    Frames(1);
  }

  // The shop popups alive in the scene.
  template <class T>
  std::vector<T*> Alive() {
    // Modal panels move their screens under the modal system's root, in
    // the framework's own scene.
    std::vector<T*> out;
    for (const platform::SceneInfo& scene : m_runtime.Scenes().LoadedScenes()) {
      for (platform::GameObject* root : world().RootObjects(scene.handle)) {
        for (T* c : root->GetComponentsInChildren<T>()) {
          if (!c->IsDestroyed()) out.push_back(c);
        }
      }
    }
    return out;
  }
  PomeloShop_UICtrl* Shop() {
    auto all = Alive<PomeloShop_UICtrl>();
    return all.empty() ? nullptr : all.back();
  }
  PomeloGoldShop_UICtrl& GoldTab() {
    return *static_cast<PomeloGoldShop_UICtrl*>(Shop()->Tab(PomeloShop_UICtrl::ShopCategory::Gold));
  }
  PomeloRubyShop_UICtrl& RubyTab() {
    return *static_cast<PomeloRubyShop_UICtrl*>(Shop()->Tab(PomeloShop_UICtrl::ShopCategory::Ruby));
  }
  static void Click(const platform::Ref<platform::Button>& button) {
    ASSERT_NE(button.Get(), nullptr);
    button->OnClick().Invoke();
  }
  static void SetRubies(std::uint32_t paid, std::uint32_t free = 0) {
    PomeloGame::MyUserInfo().RubyPoint = paid;
    PomeloGame::MyUserInfo().FreeRubyPoint = free;
  }
  // Frames until the shop's open animation has played.
  void OpenShop(PomeloShop_UICtrl* (*opener)()) {
    ASSERT_NE(opener(), nullptr);
    Frames(40);
  }
};

}  // namespace shop_test
