/*
 * Runs server calls and store purchases as routines a screen can wait on. Results travel through
 * shared pointers that the callbacks write and the waiting side reads afterwards, so a callback
 * never writes into a frame that is gone. PurchaseScore builds on Call and adds the price check
 * and the question.
 */
#include "shop/shop_requests.h"

#include <utility>

#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/localization/localization_system.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/in_app_purchase.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/text/format.h"
#include "shop/shop_popup.h"
#include "ui/common/screen_ops.h"

using namespace pomelo_screen;
using platform::Routine;

namespace shop_requests {

Routine Call(Request start, std::shared_ptr<std::optional<PomeloREQError>> out) {
  // Ends before the busy indicator goes up and leaves `*out` empty, so a caller must test
  // has_value() before reading the error.
  if (PomeloRPC::REQ() == nullptr) co_return;
  auto answered = std::make_shared<bool>(false);
  ShowBusy();
  {
    Routine op = start([answered, out](PomeloREQError e) {
      *answered = true;
      *out = e;
    });
    auto step = AwaitOperation(std::move(op), answered);
    co_yield std::move(step);
  }
  HideBusy();
}

Routine PurchaseScore(std::uint32_t price, Request request, std::function<bool()> alive, VoidDelegate<> onBought) {
  // Having exactly the price is enough: at a price of 50, 50 rubies lead to the confirmation and
  // 49 to the ruby question.
  if (PomeloGame::MyTotalRuby() < price) {
    MsgBox::Builder()
        .SetMessage("#ID_RUBY_BUY_QUESTIONS")
        .SetActions({[] { PomeloShopUI::OpenRubyShop(); }, VoidDelegate<>{}})
        .Build();
    co_return;
  }
  // Empty while the box is open, then true or false; the loop below polls it once a frame.
  auto answer = std::make_shared<std::optional<bool>>();
  MsgBox::Builder()
      .SetMessage("#ID_QUESTION_PASS_PURCHASE_SCORE", LocArgs{price})
      .SetActions({[answer] { *answer = true; }, [answer] { *answer = false; }})
      .Build();
  while (!answer->has_value()) co_yield platform::WaitNextFrame{};
  // `alive` is asked again after each wait, since the screen can close during either.
  if (!**answer || !alive()) co_return;
  auto error = std::make_shared<std::optional<PomeloREQError>>();
  {
    auto step = Call(std::move(request), error);
    co_yield std::move(step);
  }
  if (!alive() || !error->has_value()) co_return;
  if (**error != PomeloREQError::NONE) {
    SystemErrorBox(**error);
    co_return;
  }
  if (onBought) onBought();
}

// Without a localization system the text ID itself is shown. An error numbered 7 ends the message
// with [7].
void BuyFailedBox(PomeloREQError error) {
  ILocalizationSystem* loc = LocalizationSystemCore::__IsExist() ? LocalizationSystemCore::FW() : nullptr;
  const std::string message = loc != nullptr ? loc->GetLocalizedText("ID_MSG_BUY_FAILD") : "ID_MSG_BUY_FAILD";
  MsgBox::Builder()
      .SetMessage(platform::Format("{0}[{1}]", message, static_cast<int>(error)))
      .SetActions({VoidDelegate<>{}})
      .Build();
}

platform::Routine BuyFromStore(std::string productID, std::shared_ptr<StorePurchase> out) {
  {
    // The callbacks share `out`, so it outlives a caller that has gone. `bought` alone ends the
    // wait; the other two flags tell why a purchase was refused.
    platform::Routine purchase = PomeloIAP::FW()->Purchase(
        std::move(productID), [out] { out->cancelled = true; }, [out] { out->inactive = true; },
        [out](bool ok) { out->bought = ok; });
    co_yield std::move(purchase);
  }
  while (!out->bought.has_value()) co_yield platform::WaitNextFrame{};
}

platform::Routine ReloadStoreList(VoidDelegate<bool> onList) {
  pomelo_screen::ShowBusy();
  platform::Routine reload = PomeloIAP::FW()->RequestItemListPurchasable([onList = std::move(onList)](bool ok) {
    // The indicator comes down before `onList` runs, so nothing it opens sits behind it.
    pomelo_screen::HideBusy();
    if (onList) onList(ok);
  });
  co_yield std::move(reload);
}

}  // namespace shop_requests
