#pragma once
// What the shop's screens do alike around the server: one protocol call
// waited for behind the busy indicator, the passes' score step bought with
// rubies, and the events' failure box.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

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

// "ID_MSG_BUY_FAILD" localised with the error's number after it, one button
// that only closes it.
void BuyFailedBox(PomeloREQError error);

}  // namespace shop_requests
