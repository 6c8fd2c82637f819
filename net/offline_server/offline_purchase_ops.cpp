// The shop's purchases offline: real-money goods are granted as if the store
// had charged (their receipt is not checked, only settled with the store
// once granted), the others are paid with rubies
// (free ones first), gold or another point kind held in the database. A
// refusal takes nothing and saves nothing; every purchase saves once
// before it answers.
#include <algorithm>
#include <limits>

#include "framework/foundation/opal_log.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "platform/services/game_service_store.h"
#include "platform/text/format.h"

namespace {

// Gold has no cap, but an unsigned amount must never wrap round to little.
std::uint32_t AddSaturated(std::uint32_t stored, std::uint64_t amount) {
  // The amount is 64 bits wide, so the sum is made in 64 bits and then capped: 4294967290 plus 10
  // gives 4294967295, where 32-bit addition would give 4.
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(stored + amount, std::numeric_limits<std::uint32_t>::max()));
}

// Whether goods with a buy limit (`limited`) have none of it left.
bool LimitUsedUp(CPomeloProtocolWithDummy& server, std::uint32_t shopID, bool& limited) {
  bool countLeft = false;
  // Fills both flags. The limited flag goes back to the caller, which needs it after granting to
  // know whether to count the purchase; countLeft means something only when goods are limited.
  server.__checkBuyLimit(shopID, limited, countLeft);
  return limited && !countLeft;
}

}  // namespace

// Grants without saving or checking anything, so callers must have settled limits and payment
// first and must save afterwards.
void CPomeloProtocolWithDummy::grantPackage(const std::vector<RewardItemInfo>& items,
                                            const std::vector<PointInfo>& points) {
  for (const RewardItemInfo& item : items) __addUserItem(item.UID);
  for (const PointInfo& point : points) __applyPoint(point.Kind, point.Count);
}

void CPomeloProtocolWithDummy::settleReceipt(const ServerPurchasableReceipt& receipt, PomeloREQError result) {
  // Only a granted purchase consumes its payment; after a refusal the payment stays unconsumed in
  // the store. Callers run this after the durable wait.
  if (result == PomeloREQError::NONE) platform::GameServiceStore::Consume(receipt.PaymentSeq);
}

void CPomeloProtocolWithDummy::countBuyLimit(std::uint32_t shopUID) {
  DB().userStoreInfo.AddBuyLimit(shopUID);
  // The client's store info is rebuilt from the record so that the shop shows the new count at
  // once. Saving is left to the caller.
  m_client->MyStoreInfo() = DB().userStoreInfo.ToInfo();
}

// Takes the price from the stored amount, not from the client's, and then copies the new balance
// to the client. It does not save.
bool CPomeloProtocolWithDummy::payPoint(PointKind kind, std::uint32_t price) {
  std::uint32_t* stored = DB().userInfo.PointOf(kind);
  // A kind the record does not store is refused in the same way as too small a balance, so callers
  // cannot tell the two apart. The comparison must come before the subtraction, as the amount is
  // unsigned: 100 less 150 would wrap.
  if (stored == nullptr || *stored < price) return false;
  *stored -= price;
  m_client->MyPoints().SetWithoutDirty(kind, *stored);
  return true;
}

// A purchase decided at once waits out the latency, decides and applies in
// one step (a refusal returns before it changes anything) and answers once
// what it saved is durable.
platform::Routine CPomeloProtocolWithDummy::PurchaseGold(std::uint32_t shopID, VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  // The lambda lets each refusal return early while the durable wait and the answer stay in one
  // place. It cannot suspend, so nothing else runs between its checks and its save.
  const PomeloREQError result = [&] {
    const PersistentShopData* shop = requireDB("PurchaseGold") ? m_client->ShopTable() : nullptr;
    const PersistentGoldShopGoods* goods = shop == nullptr ? nullptr : shop->GetGoldShopInfo(shopID);
    if (goods == nullptr) {
      logError("PurchaseGold", platform::Format(" invalid Goods shopID[{0}]", shopID));
      return PomeloREQError::Unknown;
    }
    bool hasBuyLimit = false;
    // Checked before payment, so goods that have run out cost nothing. The flag it fills is used
    // again below.
    if (LimitUsedUp(*this, shopID, hasBuyLimit)) return PomeloREQError::NO_BUY_LIMIT_COUNT_REMAINS;
    // Too few rubies answers NotEnoughGold as well, although gold is what is being bought.
    if (!isRubyPayable(goods->Price)) return PomeloREQError::NotEnoughGold;
    payRuby(goods->Price);
    std::uint32_t& gold = DB().userInfo.Point(PointKind::GOLD);
    gold = AddSaturated(gold, goods->RewardGold);
    m_client->MyPoints().SetWithoutDirty(PointKind::GOLD, gold);
    if (goods->IsPackage) grantPackage(goods->Items, goods->Points);
    // Counted only once the rubies are paid, so a refusal does not use up the limit.
    if (hasBuyLimit) countBuyLimit(shopID);
    save();
    refreshRubyDisplay();
    return PomeloREQError::NONE;
  }();
  co_yield durable();
  if (cb) cb(result);
}

platform::Routine CPomeloProtocolWithDummy::PurchaseRuby(std::uint32_t shopID, ServerPurchasableReceipt receipt,
                                                         VoidDelegate<std::string, PomeloREQError> cb) {
  co_yield latency();
  // The goods are looked up before the limit is counted: an id with no
  // goods must not use up a count.
  const PersistentShopData* shop = requireDB("PurchaseRuby") ? m_client->ShopTable() : nullptr;
  const PersistentRubyShopGoods* goods = shop == nullptr ? nullptr : shop->GetRubyShopInfo(shopID);
  if (goods == nullptr) {
    logError("PurchaseRuby", platform::Format(" invalid Goods shopID[{0}]", shopID));
    co_yield durable();
    if (cb) cb(std::string(), PomeloREQError::Unknown);
    co_return;
  }
  bool hasBuyLimit = false;
  if (LimitUsedUp(*this, shopID, hasBuyLimit)) {
    co_yield durable();
    if (cb) cb(std::string(), PomeloREQError::NO_BUY_LIMIT_COUNT_REMAINS);
    co_return;
  }
  if (hasBuyLimit) countBuyLimit(shopID);
  const PersistentRubyShopGoods bought = *goods;  // the table may be replaced while the roulette waits
  CDummyUserInfo_DB& user = DB().userInfo;
  // A purchased ruby goes to the paid balance, RubyPoint, and not to FreeRubyPoint.
  user.RubyPoint = AddSaturated(user.RubyPoint, bought.RewardRuby);
  {
    // The total has to be read before the client's balance changes, because the event reports the
    // old total and the new one. The mission listener counts the difference: from 100 to 160
    // counts 60 rubies gained.
    const std::uint32_t oldTotal = m_client->MyTotalRuby();
    m_client->MyUserInfo().RubyPoint = user.RubyPoint;
    m_client->RaiseChangedRuby(oldTotal, m_client->MyTotalRuby());
  }
  if (bought.IsPackage) grantPackage(bought.Items, bought.Points);
  // The cashback total and the roulette's points both grow by the price paid, not by the rubies
  // received.
  user.AccCashback = AddSaturated(user.AccCashback, bought.Price);
  m_client->SetAccCashback(user.AccCashback);
  CDummyRouletteEventInfo& roulette = DB().userRouletteEventInfo;
  roulette.m_accPoint = AddSaturated(roulette.m_accPoint, bought.Price);
  // Saved before the roulette's display is brought up to date: the grant
  // is the account's whatever happens to the screen meanwhile.
  save();
  // This is a suspension, so other requests may run meanwhile. The grant is complete and saved by
  // now, and after it only the receipt and the answer remain.
  co_yield m_client->Co_SetRouletteEventAccPoint(roulette.m_accPoint);
  co_yield durable();
  settleReceipt(receipt, PomeloREQError::NONE);
  if (cb) cb(std::string(), PomeloREQError::NONE);
}

platform::Routine CPomeloProtocolWithDummy::PurchaseClothes(std::uint32_t shopID, ServerPurchasableReceipt receipt,
                                                            VoidDelegate<std::string, PomeloREQError> cb) {
  co_yield latency();
  const PomeloREQError result = [&] {
    const PersistentShopData* shop = requireDB("PurchaseClothes") ? m_client->ShopTable() : nullptr;
    const PersistentClothesShopGoods* goods = shop == nullptr ? nullptr : shop->GetClothesShopInfo(shopID);
    if (goods == nullptr) {
      logError("PurchaseClothes", platform::Format(" invalid Goods shopID[{0}]", shopID));
      return PomeloREQError::Unknown;
    }
    // Clothes already owned are refused before anything changes, and the refusal leaves the
    // receipt unconsumed. A uid of 0 means the goods carry no item, so neither the ownership test
    // nor the grant applies.
    if (goods->Item.UID != 0 && DB().userInfo.HasItem(goods->Item.UID)) return PomeloREQError::Unknown;
    if (goods->Item.UID != 0) __addUserItem(goods->Item.UID);
    save();
    return PomeloREQError::NONE;
  }();
  co_yield durable();
  settleReceipt(receipt, result);
  if (cb) cb(std::string(), result);
}

platform::Routine CPomeloProtocolWithDummy::PurchaseCashPackage(std::uint32_t shopID, ServerPurchasableReceipt receipt,
                                                                VoidDelegate<std::string, PomeloREQError> cb) {
  co_yield latency();
  const PomeloREQError result = [&] {
    const PersistentShopData* shop = requireDB("PurchaseCashPackage") ? m_client->ShopTable() : nullptr;
    const PersistentCashPackageGoods* goods = shop == nullptr ? nullptr : shop->GetCashPackageGoodsByShopUID(shopID);
    if (goods == nullptr) {
      OpalLog::Error(platform::Format("[Pomelo] {0}.PurchaseCashPackage() invalid Goods shopID[{1}]", kClassName, shopID));
      return PomeloREQError::Unknown;
    }
    bool hasBuyLimit = false;
    // A refusal here passes through settleReceipt without consuming the payment, since that acts
    // on NONE only.
    if (LimitUsedUp(*this, shopID, hasBuyLimit)) return PomeloREQError::NO_BUY_LIMIT_COUNT_REMAINS;
    if (hasBuyLimit) countBuyLimit(shopID);
    // Count and grant go into the same save, so the stored data cannot hold one without the other.
    grantPackage(goods->Items, goods->Points);
    save();
    return PomeloREQError::NONE;
  }();
  co_yield durable();
  settleReceipt(receipt, result);
  if (cb) cb(std::string(), result);
}

platform::Routine CPomeloProtocolWithDummy::PurchaseGameItem(std::uint32_t shopID, VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  const PomeloREQError result = [&] {
    const PersistentShopData* shop = requireDB("PurchaseGameItem") ? m_client->ShopTable() : nullptr;
    const PersistentGameItemShopGoods* goods = shop == nullptr ? nullptr : shop->GetGameItemShopInfo(shopID);
    if (goods == nullptr) {
      logError("PurchaseGameItem", platform::Format(" invalid Goods shopID[{0}]", shopID));
      return PomeloREQError::Unknown;
    }
    // Payment is the last step that can refuse, so it comes just before the grant; swapping them
    // would give the goods away to someone short of gold.
    if (!payPoint(PointKind::GOLD, goods->Price)) return PomeloREQError::NotEnoughGold;
    // An item wins over points: goods with both give the item only. The nonzero count is what
    // marks which of the two the goods hold.
    if (goods->Item.Count != 0) {
      __addUserItem(goods->Item.UID);
    } else if (goods->Point.Count != 0) {
      __applyPoint(goods->Point.Kind, goods->Point.Count);
    }
    save();
    return PomeloREQError::NONE;
  }();
  co_yield durable();
  if (cb) cb(result);
}

platform::Routine CPomeloProtocolWithDummy::PurchaseHeart(VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  const PomeloREQError result = [&] {
    if (!requireDB("PurchaseHeart")) return PomeloREQError::Unknown;
    // The shop asks only when the client's gold covers the price; the stored
    // gold is what pays, and less of it is refused rather than wrapped.
    if (!payPoint(PointKind::GOLD, shared().PURCHASE_HEART_PRICE)) return PomeloREQError::NotEnoughGold;
    CDummyUserInfo_DB& user = DB().userInfo;
    // Hearts are set to the maximum, not added to, so the price is the same whether one or all are
    // missing.
    user.Point(PointKind::HEART) = shared().MAX_HEART;
    // The stored refill time is cleared together with the count, and HeartClearStamp does the same
    // for the client, so no old refill timer goes on running beside full hearts.
    user.HeartStamp = kDummyMinTime;
    save();
    m_client->MyPoints().SetWithoutDirty(PointKind::HEART, user.Point(PointKind::HEART));
    m_client->HeartClearStamp();
    return PomeloREQError::NONE;
  }();
  co_yield durable();
  if (cb) cb(result);
}

platform::Routine CPomeloProtocolWithDummy::PurchaseBooster(std::uint32_t shopID, VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("PurchaseBooster")) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  bool synced = false;
  // Bringing the points in step suspends, which is why this purchase is written out step by step
  // instead of in a lambda. The goods and the stored amount are looked up only afterwards, so no
  // pointer is held across the wait.
  co_yield syncPoints(synced);
  if (!synced) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  const PersistentShopData* shop = m_client->ShopTable();
  const PersistentBoosterShopGoods* goods = shop == nullptr ? nullptr : shop->GetBoosterShopInfo(shopID);
  // Null when the goods are unknown and also when their kind is not stored, so both are refused
  // before any gold is taken.
  std::uint32_t* stored = goods == nullptr ? nullptr : DB().userInfo.PointOf(goods->Kind);
  if (stored == nullptr) {
    logError("PurchaseBooster", platform::Format(" invalid Goods shopID[{0}]", shopID));
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  if (!payPoint(PointKind::GOLD, goods->Price)) {
    co_yield durable();
    if (cb) cb(PomeloREQError::NotEnoughGold);
    co_return;
  }
  *stored = AddSaturated(*stored, goods->RewardCount);
  // payPoint has already shown the client its new gold; this shows the new booster count.
  m_client->MyPoints().SetWithoutDirty(goods->Kind, *stored);
  save();
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE);
}

platform::Routine CPomeloProtocolWithDummy::PurchaseFurniture(std::uint32_t shopID, VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  const PomeloREQError result = [&] {
    const PersistentShopData* shop = requireDB("PurchaseFurniture") ? m_client->ShopTable() : nullptr;
    const PersistentFurnitureGoods* goods = shop == nullptr ? nullptr : shop->GetFurnitureShopInfo(shopID);
    if (goods == nullptr) {
      logError("PurchaseFurniture", platform::Format(" invalid Goods shopID[{0}]", shopID));
      return PomeloREQError::Unknown;
    }
    // The price may be in any point kind the record stores, yet a shortage of whichever kind it is
    // answers NotEnoughGold.
    if (!payPoint(goods->PriceKind, goods->Price)) return PomeloREQError::NotEnoughGold;
    __addUserItem(goods->ItemUID);
    save();
    return PomeloREQError::NONE;
  }();
  co_yield durable();
  if (cb) cb(result);
}

platform::Routine CPomeloProtocolWithDummy::PurchaseWitchWorld(std::uint32_t shopID, VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  const PomeloREQError result = [&] {
    const PersistentShopData* shop = requireDB("PurchaseWitchWorld") ? m_client->ShopTable() : nullptr;
    // The goods come back as a map held in this local, and the iterator below points into it, so
    // it must live until the grant is done.
    const auto goodsByShop = shop == nullptr ? std::nullopt : shop->WitchShopGoodsToDic();
    // Without a map there is nothing to search, so an empty iterator of the same type stands in.
    // The test on goodsByShop must stay first in the next line, because that iterator may not be
    // compared or read.
    const auto goods = goodsByShop ? goodsByShop->find(shopID) : decltype(goodsByShop->find(shopID)){};
    if (!goodsByShop || goods == goodsByShop->end()) {
      logError("PurchaseWitchWorld", platform::Format(" invalid Goods shopID[{0}]", shopID));
      return PomeloREQError::Unknown;
    }
    // Only what the shop offers now, once: the offer's entry is the sale.
    auto& offer = DB().userWitchInfo.m_shops;
    // Searched from the back, so if a shop uid appears twice in the offer, the later entry is the
    // one checked and marked.
    const auto entry = std::find_if(offer.rbegin(), offer.rend(),
                                    [shopID](const CUserWitchShopInfo& e) { return e.m_shopUID == shopID; });
    if (entry == offer.rend() || entry->m_purchased) {
      logError("PurchaseWitchWorld", platform::Format(" - Reject, shopID[{0}] is not on offer", shopID));
      return PomeloREQError::Unknown;
    }
    if (!payPoint(PointKind::WITCH, goods->second.Price)) return PomeloREQError::NotEnoughGold;
    // Marked only after payment succeeds; a failed payment leaves the entry open for another try.
    // The save below then stores the mark, the price and the goods together.
    entry->m_purchased = true;
    grantPackage(goods->second.Items, goods->second.Points);
    save();
    CUserWitchInfo& client = m_client->MyWitchInfo();
    // The client's list is overwritten in place, and only when the lengths agree, since copying
    // into a shorter one would run past its end.
    if (client.Shop.size() == offer.size()) std::copy(offer.begin(), offer.end(), client.Shop.begin());
    return PomeloREQError::NONE;
  }();
  co_yield durable();
  if (cb) cb(result);
}

platform::Routine CPomeloProtocolWithDummy::PurchaseAssistantSkinRuby(std::uint32_t shopID,
                                                                      VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  const PomeloREQError result = [&] {
    const PersistentShopData* shop = requireDB("PurchaseAssistantSkinRuby") ? m_client->ShopTable() : nullptr;
    const auto goodsByShop = shop == nullptr ? std::nullopt : shop->AssistantGoodsByShopUID();
    const auto goods = goodsByShop ? goodsByShop->find(shopID) : decltype(goodsByShop->find(shopID)){};
    // One test covers a missing database, a missing table, an unknown id and too few rubies, all
    // answered with Unknown. The order counts: the price is read only once the goods are known to
    // exist.
    if (!goodsByShop || goods == goodsByShop->end() || !isRubyPayable(goods->second.FreeRuby)) {
      return PomeloREQError::Unknown;
    }
    // The price is the field FreeRuby, but payRuby charges it as for any ruby purchase, so paid
    // rubies may make up what the free ones lack.
    payRuby(goods->second.FreeRuby);
    refreshRubyDisplay();
    __addUserItem(goods->second.ItemUID);
    save();
    return PomeloREQError::NONE;
  }();
  co_yield durable();
  if (cb) cb(result);
}

platform::Routine CPomeloProtocolWithDummy::PurchaseCollectionBookItem(std::uint32_t shopID,
                                                                       VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  const PomeloREQError result = [&] {
    const PersistentShopData* shop = requireDB("PurchaseCollectionBookItem") ? m_client->ShopTable() : nullptr;
    const auto goodsByShop = shop == nullptr ? std::nullopt : shop->CollectionBookGoodsToDic();
    const auto goods = goodsByShop ? goodsByShop->find(shopID) : decltype(goodsByShop->find(shopID)){};
    if (!goodsByShop || goods == goodsByShop->end()) return PomeloREQError::Unknown;
    const PersistentCollectionBookGoods& row = goods->second;
    // The row names its own currency. Rubies need the check and the payment as two calls plus a
    // display refresh, while payPoint checks, takes and updates the client in one.
    if (row.m_priceType == CollectionBookPriceType::RUBY) {
      if (!isRubyPayable(row.m_price)) return PomeloREQError::Unknown;
      payRuby(row.m_price);
      refreshRubyDisplay();
    } else if (row.m_priceType == CollectionBookPriceType::GOLD) {
      // A shortage answers Unknown here, in rubies or gold, unlike the other gold purchases, which
      // answer NotEnoughGold.
      if (!payPoint(PointKind::GOLD, row.m_price)) return PomeloREQError::Unknown;
    }
    __addUserItem(row.m_itemUID);
    save();
    return PomeloREQError::NONE;
  }();
  co_yield durable();
  if (cb) cb(result);
}
