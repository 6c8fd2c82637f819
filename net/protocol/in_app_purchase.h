#pragma once
// Real-money goods sold through the game service's store and granted by the
// game server. The component keeps the store's product list, buys one
// product on request, and hands every unconsumed store receipt to the
// server purchase of its goods kind (ruby shop, passes, cash packages,
// clothes), which checks the receipt and grants the goods; it grants
// nothing itself. Receipts left from an earlier run are settled at set-up,
// and before and after every purchase, so a purchase cut off by a crash or
// a lost network is granted at the next chance.
//
// One purchase is in flight at a time: a purchase asked for while another
// runs ends at once with onEnd(false). Every step waits on its own one-shot
// answer, so an answer that comes late (after its step was given up) or
// twice changes nothing.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/core/opal_framework.h"
#include "framework/foundation/delegates.h"
#include "platform/routine/routine.h"
#include "platform/services/game_service_store.h"

class PomeloIAP : public OpalStaticFWComponent<PomeloIAP> {
 public:
  // The attribution service's purchase event and its parameters.
  static constexpr const char* kPurchaseEvent = "af_purchase";
  static constexpr const char* kCurrency = "af_currency";
  static constexpr const char* kRevenue = "af_revenue";
  static constexpr const char* kQuantity = "af_quantity";
  static constexpr const char* kContentId = "af_content_id";
  static constexpr const char* kOrderId = "af_order_id";

  // Loads the product list, then settles the receipts of every store.
  platform::Routine Co_Setup();
  // Refills the product list; `onEnd(whether the store answered)`.
  platform::Routine RequestItemListPurchasable(VoidDelegate<bool> onEnd);
  const platform::GameServicePurchasableItem* FindProduct(const std::string& productID) const;
  bool IsActiveProduct(const std::string& productID) const;
  // Settle, buy, report to attribution, settle again; `onEnd(true)` only
  // when the store purchase and its server check both succeeded. A
  // cancel calls onCancel then onEnd(false) and shows nothing.
  platform::Routine Purchase(std::string productId, VoidDelegate<> onCancel, VoidDelegate<> onInactive,
                             VoidDelegate<bool> onEnd);
  bool IsPurchasing() const { return *m_purchasing; }
  // Starts the check of every store's receipts on this component.
  void CheckNotConsumed(VoidDelegate<bool> onEnd);

  platform::Routine co_requestItemListOfNotConsumed(bool isAllStores, VoidDelegate<bool> onEnd);
  platform::Routine co_consuming(std::vector<platform::GameServicePurchasableReceipt> receiptList,
                                 VoidDelegate<bool> onEnd);
  // The purchase failure box: "ID_MSG_BUY_FAILD" and each error as "[text]"
  // on a line of its own; its button runs onClose.
  static void pendingErrorMsgUI(VoidDelegate<> onClose, const std::vector<std::string>& errors);

 private:
  std::map<std::string, platform::GameServicePurchasableItem> m_products;
  std::shared_ptr<bool> m_purchasing = std::make_shared<bool>(false);
};
