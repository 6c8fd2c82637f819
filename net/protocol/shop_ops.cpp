// The shop purchases of the game server: goods paid with in-game currency
// (one shop endpoint, with the locally changed amounts for the booster and
// game-item shops), the full heart refill, assistant skins, the store
// purchases confirmed with their receipt, and the buy limits' resync.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/foundation/opal_log.h"
#include "game/shell/heart_mgr.h"
#include "net/protocol/api_server.h"
#include "net/protocol/operation_state.h"
#include "net/protocol/packed_text.h"
#include "net/protocol/protocol_game_root.h"
#include "net/protocol/protocol_with_server.h"

namespace {

using Root = ProtocolGameRoot;
using E = PomeloREQError;

APIServer* Server() { return APIServer::DInst(); }

// An absent value and an empty list end up the same: PurchaseShop turns the first into the second
// before sending.
std::optional<std::vector<PointInfo>> DirtyPoints() { return Root::MyPoints().GetDirtyPoints(); }

// A store purchase's state: the result, and the store's own error text
// from an error reply.
struct CashState {
  // Shared by the reply handler, which finishes it, and the waiting routine, which polls its
  // `complete` flag and then reads its reply and error.
  ReqState<DoPurchaseShopOutput> request;
  // Stays empty on success; it is filled only when the reply's code is not 0.
  std::string storeError;
};

}  // namespace

// ---- helpers ------------------------------------------------------------------------

void CPomeloProtocolWithServer::__UpdateBuyLimit(const std::string& entry) {
  // An empty entry means the reply has no limit to change, and the stored counts stay as they are.
  if (entry.empty()) return;
  const std::vector<packed::U32Pair> pairs = packed::DecodeU32PairList(entry, "__UpdateBuyLimit");
  if (pairs.empty()) return;
  // Only the first pair counts: its first number is the key in BuyLimitInfos, its second the new
  // count. Further pairs are ignored.
  const packed::U32Pair& e = pairs.front();
  CStoreInfo& store = Root::MyStoreInfo();
  auto it = store.BuyLimitInfos.find(e.first);
  // A key seen for the first time gets its record here, so `it` is valid below in both cases.
  if (it == store.BuyLimitInfos.end()) it = store.BuyLimitInfos.emplace(e.first, CBuyLimitInfo(e.first)).first;
  // The count is replaced, not added to: with 2 stored, a pair (12, 3) leaves 3 under key 12, so
  // applying the same entry twice does no harm.
  it->second.Count = e.second;
}

// The reply is taken by value so that it lives in this coroutine's frame, independent of the
// caller's state. The points, key, limits and cash-back data are updated without a pause; only the
// roulette score needs a routine of its own, and this one ends after it.
platform::Routine CPomeloProtocolWithServer::CorCashShopOutputProc(DoPurchaseShopOutput reply) {
  Root::MyPoints().ClearDirty();
  APIServer::S_KEY = reply.s_key;
  __UpdateChangeRes(reply.change_res);
  __UpdateBuyLimit(reply.buy_lmt_s);
  __UpdateCashBackData(reply.cash_evt_data);
  platform::Routine roulette = GameRoot().Co_SetRouletteEventAccPoint(reply.roulette_acc_score);
  co_yield std::move(roulette);
}

// ---- goods paid with in-game currency ---------------------------------------------

platform::Routine CPomeloProtocolWithServer::PurchaseShop(std::uint32_t shopPackID,
                                                          std::optional<std::vector<PointInfo>> dirtyPoints,
                                                          VoidDelegate<PomeloREQError> cb) {
  // Held by a shared pointer because the reply handler and this routine both use it, at different
  // times.
  auto state = NewState<DoPurchaseShopOutput>();
  const std::vector<PointInfo> points = dirtyPoints.value_or(std::vector<PointInfo>{});
  // No receipt goes with a purchase paid in game currency, hence the nullopt. The changes to the
  // game root sit in the lambda, while the code after the wait deals only with the result.
  Server()->DoPurchaseShop(shopPackID, std::nullopt, points, CommonHandler(state, [](DoPurchaseShopOutput& reply) {
    Root::MyPoints().ClearDirty();
    // The key is a static of APIServer, so the newest value replaces the earlier one for all its
    // readers.
    APIServer::S_KEY = reply.s_key;
    __UpdateChangeRes(reply.change_res);
    __UpdateBuyLimit(reply.buy_lmt_s);
  }));
  auto completed = Completed(state);
  // The routine stays here until the state is complete; `state->error` is not meaningful before
  // that.
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

// Passes no point amounts, so PurchaseShop sends an empty list. Since nothing is read from the
// game root here, a plain forward is enough and no coroutine is needed.
platform::Routine CPomeloProtocolWithServer::PurchaseGold(std::uint32_t shopPackID, VoidDelegate<PomeloREQError> cb) {
  return PurchaseShop(shopPackID, std::nullopt, std::move(cb));
}

platform::Routine CPomeloProtocolWithServer::PurchaseCollectionBookItem(std::uint32_t shopPackID,
                                                                        VoidDelegate<PomeloREQError> cb) {
  return PurchaseShop(shopPackID, std::nullopt, std::move(cb));
}

// The amounts are read when the routine runs, not when it is made.
platform::Routine CPomeloProtocolWithServer::PurchaseGameItem(std::uint32_t shopPackID, VoidDelegate<PomeloREQError> cb) {
  // `cb` moves into PurchaseShop, which calls it at its end; calling it here as well would answer
  // the screen twice.
  platform::Routine purchase = PurchaseShop(shopPackID, DirtyPoints(), std::move(cb));
  co_yield std::move(purchase);
}

// Must stay a coroutine like PurchaseGameItem: a plain `return PurchaseShop(...)` would evaluate
// DirtyPoints() in the call that makes the routine.
platform::Routine CPomeloProtocolWithServer::PurchaseBooster(std::uint32_t shopPackID, VoidDelegate<PomeloREQError> cb) {
  platform::Routine purchase = PurchaseShop(shopPackID, DirtyPoints(), std::move(cb));
  co_yield std::move(purchase);
}

platform::Routine CPomeloProtocolWithServer::PurchaseHeart(VoidDelegate<PomeloREQError> cb) {
  // The request goes out only after this delay of `m_latency` seconds.
  co_yield platform::WaitForSeconds{m_latency};
  auto state = NewState<DoPurchaseHeartFulloutput>();
  Server()->DoPurchaseHeartFull(CommonHandler(state, [](DoPurchaseHeartFulloutput& reply) {
    // The reply holds the resulting gold, not the price: a cur_gold_num of 900 sets the gold to
    // 900 whatever it was. Setting it without the dirty mark keeps a server amount from counting
    // as a local change.
    Root::MyPoints().SetWithoutDirty(PointKind::GOLD, reply.cur_gold_num);
    // The heart count is not read from the reply; a full refill means the maximum HeartMgr gives
    // at this moment.
    Root::MyPoints().SetWithoutDirty(PointKind::HEART, HeartMgr::MaxHeart());
    Managers().HeartMgr.SetStamp(platform::kMinStamp);
  }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

platform::Routine CPomeloProtocolWithServer::PurchaseAssistantSkinRuby(std::uint32_t shopPackID,
                                                                       VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoPurchaseAssistSkinOutput>();
  // Only the changed resources are applied from this reply; unlike PurchaseShop, neither the key
  // nor a buy limit is touched.
  Server()->DoPurchaseAssistSkin(shopPackID, 1, CommonHandler(state, [](DoPurchaseAssistSkinOutput& reply) {
    __UpdateChangeRes(reply.change_res);
  }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

// Furniture is bought through the shop screens' own flow: nothing is sent
// and nobody waits on this callback, so it is never called.
platform::Routine CPomeloProtocolWithServer::PurchaseFurniture(std::uint32_t, VoidDelegate<PomeloREQError>) {
  // This yield makes the body a coroutine, so a routine that waits on it goes on after one frame.
  co_yield platform::WaitNextFrame{};
}

platform::Routine CPomeloProtocolWithServer::SyncStoreInfo(VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoSyncShopLimitOutput>();
  Server()->DoSyncShopLimit(CommonHandler(state, [](DoSyncShopLimitOutput& reply) {
    // Hands over the whole array of limits with its check date, where a purchase reply updates a
    // single entry through __UpdateBuyLimit.
    __SetBuyLimit(reply.arr_buy_lmt_s, reply.dt_check);
  }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

// ---- store purchases ------------------------------------------------------------------

namespace {

// Sends the receipt, applies a successful reply after completion (its
// roulette recount ends first) and calls back with the store error text.
platform::Routine CashShopPurchase(std::uint32_t shopID, ServerPurchasableReceipt receipt,
                                   VoidDelegate<std::string, PomeloREQError> cb) {
  auto state = std::make_shared<CashState>();
  // Uses its own handler in place of CommonHandler because the store's text must be kept besides
  // the mapped error. The handler does not touch the game root; that is left to the routine below,
  // which can wait for the roulette step.
  Server()->DoPurchaseShop(shopID, receipt, {}, [state](DoPurchaseShopOutput& reply) {
    if (reply.err_code != 0) {
      // Copied before Finish, so the text is already there when the waiting routine sees the
      // request complete.
      state->storeError = reply.gamebase_ecode;
      Finish(state->request, reply, CPomeloProtocolWithServer::__GetREQError(reply));
      return;
    }
    Finish(state->request, reply, E::NONE);
  });
  platform::WaitUntil completed{[state] { return state->request.complete; }};
  co_yield std::move(completed);
  if (state->request.reply) {
    // The reply is moved out and must not be read from the state afterwards; the callback below
    // needs only the text and the error.
    platform::Routine apply = CPomeloProtocolWithServer::CorCashShopOutputProc(std::move(*state->request.reply));
    co_yield std::move(apply);
  }
  // Runs with or without a reply to apply. A success gives an empty text and NONE.
  if (cb) cb(state->storeError, state->request.error);
}

}  // namespace

// PurchaseRuby, PurchaseClothes and PurchaseCashPackage share one flow; what is bought depends on
// `shopID` alone.
platform::Routine CPomeloProtocolWithServer::PurchaseRuby(std::uint32_t shopID, ServerPurchasableReceipt receipt,
                                                          VoidDelegate<std::string, PomeloREQError> cb) {
  return CashShopPurchase(shopID, std::move(receipt), std::move(cb));
}

platform::Routine CPomeloProtocolWithServer::PurchaseClothes(std::uint32_t shopID, ServerPurchasableReceipt receipt,
                                                             VoidDelegate<std::string, PomeloREQError> cb) {
  return CashShopPurchase(shopID, std::move(receipt), std::move(cb));
}

platform::Routine CPomeloProtocolWithServer::PurchaseCashPackage(std::uint32_t shopID, ServerPurchasableReceipt receipt,
                                                                 VoidDelegate<std::string, PomeloREQError> cb) {
  return CashShopPurchase(shopID, std::move(receipt), std::move(cb));
}
