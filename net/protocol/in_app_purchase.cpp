/*
 * Buys store goods and settles their receipts through a chain of routines, each turning a store or
 * server callback into a one-shot answer it waits for. A purchase settles old receipts, asks the
 * store for the product, then lists the unconsumed receipts again; the new receipt reaches the
 * server through that second listing, not directly. Settling looks up each receipt's goods row and
 * sends it to the server purchase of its kind. When a step fails with a box, the routine ends at
 * once and the box's button calls back later, so a waiting routine must test that an answer is
 * done before trusting its value.
 */
#include "net/protocol/in_app_purchase.h"

#include <memory>
#include <optional>
#include <sstream>

#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/localization/localization_system.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/routine/scheduler.h"
#include "platform/services/attribution.h"

namespace {

using Receipt = platform::GameServicePurchasableReceipt;
using Store = platform::GameServiceStore;

// One step's answer: the first one counts, any later one is ignored, and an
// answer to a step already given up lands in this state, which nothing
// reads any more.
template <class T>
struct StepAnswer {
  // Kept apart from the value because a default value can be a real answer: a step answered with
  // false is done, a step never answered is not.
  bool done = false;
  T value{};
  void Set(T v) {
    if (done) return;
    value = std::move(v);
    done = true;
  }
};

// The condition holds its own share of the step, so the step outlives the routine if need be.
// There is no time limit: the wait ends only once Set has been called.
template <class T>
platform::WaitUntil Answered(const std::shared_ptr<StepAnswer<T>>& step) {
  return platform::WaitUntil{[step] { return step->done; }};
}

void ShowBusy() {
  if (ModalSystem::__IsExist()) ModalSystem::FW()->showING();
}
void HideBusy() {
  if (ModalSystem::__IsExist()) ModalSystem::FW()->hideING();
}

// The revenue in the default number format.
std::string RevenueText(float price) {
  // The stream's default format keeps up to six significant digits and drops trailing zeros, so
  // 9.90 becomes "9.9" and 1100 stays "1100".
  std::ostringstream out;
  out << price;
  return out.str();
}

// The purchase event. The receipt's purchase token stays out: it is a
// credential of the purchase, and the attribution service has no use for it.
void SendPurchaseEvent(const Receipt& receipt) {
  platform::Attribution::SendEvent(PomeloIAP::kPurchaseEvent, {{PomeloIAP::kCurrency, receipt.currency},
                                                                {PomeloIAP::kRevenue, RevenueText(receipt.price)},
                                                                {PomeloIAP::kQuantity, "1"},
                                                                {PomeloIAP::kContentId, receipt.productId},
                                                                {PomeloIAP::kOrderId, receipt.paymentId}});
}

// The server purchase of a goods kind, or none for a kind that has none.
std::optional<platform::Routine> ServerPurchase(PomeloGoodsKind kind, std::uint32_t shopID,
                                               ServerPurchasableReceipt receipt,
                                               VoidDelegate<std::string, PomeloREQError> cb) {
  // When none is returned, the callback is dropped uncalled, so the caller must handle that case
  // itself instead of waiting for an answer.
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr) return std::nullopt;
  switch (kind) {
    case PomeloGoodsKind::RubyShop: return req->PurchaseRuby(shopID, std::move(receipt), std::move(cb));
    case PomeloGoodsKind::SeasonPass: return req->PurchaseSeasonPass(shopID, std::move(receipt), std::move(cb));
    case PomeloGoodsKind::ClothesPass: return req->PurchaseClothesPass(shopID, std::move(receipt), std::move(cb));
    case PomeloGoodsKind::CashPackage: return req->PurchaseCashPackage(shopID, std::move(receipt), std::move(cb));
    case PomeloGoodsKind::ClothesShop: return req->PurchaseClothes(shopID, std::move(receipt), std::move(cb));
  }
  return std::nullopt;
}

}  // namespace

platform::Routine PomeloIAP::Co_Setup() {
  auto listed = std::make_shared<StepAnswer<bool>>();
  platform::Routine list = RequestItemListPurchasable([listed](bool ok) { listed->Set(ok); });
  co_yield std::move(list);
  // Without a product list the set-up stops and settles nothing; leftover receipts then wait for
  // CheckNotConsumed or the next purchase.
  if (!listed->done || !listed->value) co_return;
  platform::Routine settle = co_requestItemListOfNotConsumed(true, {});
  co_yield std::move(settle);
}

platform::Routine PomeloIAP::RequestItemListPurchasable(VoidDelegate<bool> onEnd) {
  using Items = std::vector<platform::GameServicePurchasableItem>;
  auto answer = std::make_shared<StepAnswer<std::optional<Items>>>();
  ShowBusy();
  Store::RequestItemListPurchasable([answer](const platform::GameServiceError* error, const Items& items) {
    // None stands for a failed request. An empty list is still an answer and counts as success.
    answer->Set(error == nullptr ? std::optional<Items>(items) : std::nullopt);
  });
  auto answered = Answered(answer);
  co_yield std::move(answered);
  HideBusy();
  if (!answer->value) {
    if (onEnd) onEnd(false);
    co_return;
  }
  // Cleared only after the store has answered, so a failed refresh keeps the old products. If an
  // id comes twice, the later item wins.
  m_products.clear();
  for (const auto& item : *answer->value) m_products[item.productId] = item;
  if (onEnd) onEnd(true);
}

// The pointer leads into the product map and becomes invalid when RequestItemListPurchasable
// refills it, so it must not be kept across a refresh.
const platform::GameServicePurchasableItem* PomeloIAP::FindProduct(const std::string& productID) const {
  const auto it = m_products.find(productID);
  return it == m_products.end() ? nullptr : &it->second;
}

// A product missing from the list counts as inactive, which is also the answer for every product
// before the first successful load.
bool PomeloIAP::IsActiveProduct(const std::string& productID) const {
  const auto* product = FindProduct(productID);
  return product != nullptr && product->active;
}

void PomeloIAP::CheckNotConsumed(VoidDelegate<bool> onEnd) {
  platform::StartRoutine(*this, co_requestItemListOfNotConsumed(true, std::move(onEnd)));
}

platform::Routine PomeloIAP::co_requestItemListOfNotConsumed(bool isAllStores, VoidDelegate<bool> onEnd) {
  struct Listing {
    std::optional<platform::GameServiceError> error;
    std::vector<Receipt> receipts;
  };
  auto answer = std::make_shared<StepAnswer<Listing>>();
  ShowBusy();
  Store::RequestItemListOfNotConsumed(
      {.allStores = isAllStores}, [answer](const platform::GameServiceError* error, const std::vector<Receipt>& list) {
        Listing listing;
        // The error is copied into the listing because the routine reads it later, after the
        // store's callback has returned.
        if (error != nullptr) listing.error = *error;
        listing.receipts = list;
        answer->Set(std::move(listing));
      });
  auto answered = Answered(answer);
  co_yield std::move(answered);
  HideBusy();
  Listing& listing = answer->value;
  if (listing.error) {
    // The routine ends now; the box's button reports the failure.
    pendingErrorMsgUI([onEnd] {
      if (onEnd) onEnd(false);
    }, {listing.error->ToString()});
    co_return;
  }
  // Having nothing to settle is a success, which lets a purchase go ahead.
  if (listing.receipts.empty()) {
    if (onEnd) onEnd(true);
    co_return;
  }
  platform::Routine consume = co_consuming(std::move(listing.receipts), std::move(onEnd));
  co_yield std::move(consume);
}

platform::Routine PomeloIAP::co_consuming(std::vector<Receipt> receiptList, VoidDelegate<bool> onEnd) {
  struct Checked {
    std::string storeError;
    PomeloREQError result = PomeloREQError::Unknown;
  };
  const PomeloGame* root = PomeloGame::__IsExist() ? PomeloGame::FW() : nullptr;
  const PersistentShopData* shop = root != nullptr ? root->ShopTable() : nullptr;
  // Receipts are settled one after the other, and the first refusal ends the loop. With three
  // receipts and the second refused, the first has been granted and the third is not sent in this
  // pass.
  for (const Receipt& r : receiptList) {
    const ServerPurchasableReceipt receipt{r.userId, r.paymentSeq, r.purchaseToken, r.productId};
    const PersistentGIAPGoods* goods = shop != nullptr ? shop->GetGIAPGoodsByProductID(r.productId) : nullptr;
    // A receipt without a goods row, which includes every receipt when there is no shop table, is
    // logged and passed over so that it doesn't hold up the others.
    if (goods == nullptr) {
      OpalLog::Warning("[PomeloIAP] co_consuming(): Skip receipt of '" + r.productId + "', no goods row.");
      continue;
    }
    // A fresh answer for each receipt, so a late reply to one can't be taken for the reply to the
    // next.
    auto checked = std::make_shared<StepAnswer<Checked>>();
    std::optional<platform::Routine> purchase = ServerPurchase(
        goods->GoodsKind, goods->UID, receipt,
        [checked](std::string storeError, PomeloREQError result) {
          HideBusy();
          checked->Set({std::move(storeError), result});
        });
    if (!purchase) {
      OpalLog::Warning("[PomeloIAP] co_consuming(): Skip receipt of '" + r.productId + "', goods kind " +
                       std::to_string(static_cast<int>(goods->GoodsKind)) + ".");
      continue;
    }
    // Shown only once a server purchase exists, because its callback is what hides the indicator
    // again; a skipped receipt would leave it showing.
    ShowBusy();
    co_yield std::move(*purchase);
    // If the server routine ended without calling back, the default result is Unknown, so a
    // missing answer is treated as a refusal and never as a grant.
    const Checked result = checked->done ? checked->value : Checked{};
    if (result.result != PomeloREQError::NONE) {
      // The remaining receipts wait for the next check.
      pendingErrorMsgUI([onEnd] {
        if (onEnd) onEnd(false);
      }, {ToString(result.result), result.storeError});
      co_return;
    }
  }
  if (onEnd) onEnd(true);
}

platform::Routine PomeloIAP::Purchase(std::string productId, VoidDelegate<> onCancel, VoidDelegate<> onInactive,
                                      VoidDelegate<bool> onEnd) {
  // The rejection returns before the guard below is created, so it can't clear the flag that
  // belongs to the running purchase.
  if (*m_purchasing) {
    OpalLog::Warning("[PomeloIAP] Purchase(" + productId + "): Reject, another purchase is in flight.");
    if (onEnd) onEnd(false);
    co_return;
  }
  *m_purchasing = true;
  // Cleared however the routine ends, also when its host goes first.
  struct InFlight {
    // The guard shares ownership of the flag, so clearing it is valid even if the component has
    // been destroyed before this routine.
    std::shared_ptr<bool> flag;
    ~InFlight() { *flag = false; }
  } inFlight{m_purchasing};

  auto settled = std::make_shared<StepAnswer<bool>>();
  // Asks with allStores off, while Co_Setup and CheckNotConsumed ask for every store.
  platform::Routine before = co_requestItemListOfNotConsumed(false, [settled](bool ok) { settled->Set(ok); });
  co_yield std::move(before);
  // If settling failed with a box, its button has not been pressed yet and the answer is not done.
  // The purchase ends here right away; the later press only sets an answer that nobody reads.
  if (!settled->done || !settled->value) {
    if (onEnd) onEnd(false);
    co_return;
  }

  struct Bought {
    std::optional<platform::GameServiceError> error;
    std::optional<Receipt> receipt;
  };
  auto bought = std::make_shared<StepAnswer<Bought>>();
  ShowBusy();
  // Error and receipt are copied, as the routine looks at them after the callback. Success needs
  // both no error and a receipt.
  Store::RequestPurchase(productId, [bought](const platform::GameServiceError* error, const Receipt* receipt) {
    Bought b;
    if (error != nullptr) b.error = *error;
    if (receipt != nullptr) b.receipt = *receipt;
    bought->Set(std::move(b));
  });
  auto answered = Answered(bought);
  co_yield std::move(answered);
  HideBusy();

  if (!bought->value.error && bought->value.receipt) {
    // Sent once the store has sold the product, before the server has granted it. Receipts settled
    // by a later check send no event, so a purchase is not reported again there.
    SendPurchaseEvent(*bought->value.receipt);
    auto granted = std::make_shared<StepAnswer<bool>>();
    platform::Routine after = co_requestItemListOfNotConsumed(false, [granted](bool ok) { granted->Set(ok); });
    co_yield std::move(after);
    // Also false while a failure box of the second settling is still open, since its button has
    // not answered yet.
    if (onEnd) onEnd(granted->done && granted->value);
    co_return;
  }
  // A reply with neither error nor receipt becomes an error of its own, so the steps below always
  // have one to show.
  const platform::GameServiceError error =
      bought->value.error.value_or(platform::GameServiceError{0, "no receipt"});
  if (error.code == Store::kUserCanceled) {
    if (onCancel) onCancel();
    if (onEnd) onEnd(false);
    co_return;
  }
  const bool inactive = error.code == Store::kInactiveProduct;
  // The box outlives this routine, so the callbacks are copied into its action. For an inactive
  // product onInactive runs before onEnd, both after the button is pressed.
  pendingErrorMsgUI([inactive, onInactive, onEnd] {
    if (inactive && onInactive) onInactive();
    if (onEnd) onEnd(false);
  }, {error.ToString()});
}

void PomeloIAP::pendingErrorMsgUI(VoidDelegate<> onClose, const std::vector<std::string>& errors) {
  const std::string key = "ID_MSG_BUY_FAILD";
  // Without the localisation system the key itself is shown. The errors are appended after the
  // lookup and so stay untranslated.
  std::string message =
      LocalizationSystemCore::__IsExist() ? LocalizationSystemCore::FW()->GetLocalizedText(key) : key;
  for (const std::string& error : errors) message += "\n[" + error + "]";
  MsgBox::Builder().SetMessage(message).SetActions({std::move(onClose)}).Build();
}
