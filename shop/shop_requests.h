#pragma once
// What the shop's screens do alike around the server: one protocol call
// waited for behind the busy indicator, the passes' score step bought with
// rubies, and the events' failure box.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/foundation/delegates.h"
#include "net/protocol/pomelo_req_error.h"
#include "platform/routine/routine.h"

namespace shop_requests {

using Request = std::function<platform::Routine(VoidDelegate<PomeloREQError>)>;

// Waits on an operation of the protocol behind the busy indicator; `*out`
// gets the answer's error, and stays none when it ended without answering.
platform::Routine Call(Request start, std::shared_ptr<std::optional<PomeloREQError>> out);

// One score step for `price` rubies. Short of the price: the ruby question,
// whose yes opens the ruby shop. Otherwise the confirmation with the price,
// then `request`; a failure shows the system error box. `alive` says whether
// the screen asking is still there (nothing more is done for a closed one);
// `onBought` runs once the server took the purchase.
platform::Routine PurchaseScore(std::uint32_t price, Request request, std::function<bool()> alive,
                                VoidDelegate<> onBought);

// How a real-money purchase through the store ended: bought or not, and
// whether the store cancelled it or no longer sells the product.
struct StorePurchase {
  std::optional<bool> bought;
  bool cancelled = false;
  bool inactive = false;

  // A refusal because the store no longer sells the product: its list is
  // asked again and the goods shown without it.
  bool Unsold() const { return !cancelled && inactive; }
};

// Buys `productID` through the store and waits for its answer in `*out`,
// whether or not the screen that asked is still there.
platform::Routine BuyFromStore(std::string productID, std::shared_ptr<StorePurchase> out);

// Asks the store for its list again behind the busy indicator; `onList`
// gets whether it answered.
platform::Routine ReloadStoreList(VoidDelegate<bool> onList);

// "ID_MSG_BUY_FAILD" localised with the error's number after it, one button
// that only closes it.
void BuyFailedBox(PomeloREQError error);

}  // namespace shop_requests
