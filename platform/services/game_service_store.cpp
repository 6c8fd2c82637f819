/*
 * Simulates a store in one process-wide state. Requests settle their error at once, and a purchase
 * also records its receipt at once; the callback waits for the next frame. A forced error sits in
 * a one-shot slot that the next request of its kind empties. Receipts stay in the unconsumed list
 * until Consume removes them by paymentSeq or Reset clears the state.
 */
#include "platform/services/game_service_store.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/services/service_answers.h"

namespace platform {
namespace {

struct Price {
  float amount = 0.0f;
  std::string currency = "USD";
};

struct StoreState {
  std::vector<GameServicePurchasableItem> products;
  std::map<std::string, Price> prices;
  std::string userId = "local-user";
  std::vector<GameServicePurchasableReceipt> unconsumed;
  std::optional<GameServiceError> nextPurchaseError, nextItemListError, nextReceiptListError;
  int purchaseSeq = 0;
  int purchaseRequests = 0;
};

StoreState& State() {
  static StoreState state;
  return state;
}

std::optional<GameServiceError> Take(std::optional<GameServiceError>& slot) {
  std::optional<GameServiceError> out = std::move(slot);
  // A moved-from optional still holds a value, so without this reset the slot would fail later
  // requests too.
  slot.reset();
  return out;
}

}  // namespace

std::string GameServiceError::ToString() const { return message + " (" + std::to_string(code) + ")"; }

void GameServiceStore::RequestItemListPurchasable(ItemsAnswer answer) {
  const std::optional<GameServiceError> error = Take(State().nextItemListError);
  // The list is copied now, so SetProducts between the request and the answer does not change what
  // this answer carries.
  const std::vector<GameServicePurchasableItem> items = error ? std::vector<GameServicePurchasableItem>{} : State().products;
  services_detail::AnswerNextFrame([answer = std::move(answer), error, items] {
    if (answer) answer(error ? &*error : nullptr, items);
  });
}

void GameServiceStore::RequestItemListOfNotConsumed(const GameServiceStoreConfiguration&, ReceiptsAnswer answer) {
  // One store here, so the current store's list is every store's.
  const std::optional<GameServiceError> error = Take(State().nextReceiptListError);
  services_detail::AnswerNextFrame([answer = std::move(answer), error] {
    // Unlike the product list, receipts are read when the answer runs, so a purchase or Consume
    // made in between shows. The copy keeps the list steady if the callback itself consumes
    // receipts.
    const std::vector<GameServicePurchasableReceipt> receipts =
        error ? std::vector<GameServicePurchasableReceipt>{} : State().unconsumed;
    if (answer) answer(error ? &*error : nullptr, receipts);
  });
}

void GameServiceStore::RequestPurchase(const std::string& productId, PurchaseAnswer answer) {
  StoreState& s = State();
  ++s.purchaseRequests;
  // A forced error wins over the product checks, so it is used up even when the product is
  // unknown.
  std::optional<GameServiceError> error = Take(s.nextPurchaseError);
  std::optional<GameServicePurchasableReceipt> receipt;
  if (!error) {
    const auto it = std::find_if(s.products.begin(), s.products.end(),
                                 [&](const GameServicePurchasableItem& p) { return p.productId == productId; });
    if (it == s.products.end()) {
      error = GameServiceError{kUnknownProduct, "Unknown product " + productId};
    } else if (!it->active) {
      error = GameServiceError{kInactiveProduct, "Product " + productId + " is not for sale now"};
    }
  }
  if (!error) {
    // A product without a SetPrice entry sells at 0 USD; its localizedPrice text is not consulted.
    const Price price = s.prices.contains(productId) ? s.prices.at(productId) : Price{};
    // The number rises only for a completed sale: the first gives local-seq-1, local-token-1 and
    // local-payment-1, and a refused request after it still leaves 2 for the next sale.
    const std::string seq = std::to_string(++s.purchaseSeq);
    receipt = GameServicePurchasableReceipt{productId, price.amount, price.currency, "local-seq-" + seq,
                                            "local-token-" + seq, s.userId, "local-payment-" + seq};
    s.unconsumed.push_back(*receipt);
  }
  services_detail::AnswerNextFrame([answer = std::move(answer), error, receipt] {
    // Exactly one of the two pointers is non-null. They point into this closure, so a callback
    // must copy what it keeps.
    if (answer) answer(error ? &*error : nullptr, receipt ? &*receipt : nullptr);
  });
}

void GameServiceStore::SetProducts(std::vector<GameServicePurchasableItem> products) {
  State().products = std::move(products);
}
bool GameServiceStore::StockUnlessGiven(std::vector<GameServicePurchasableItem> products) {
  // Only a non-empty list counts as given.
  if (!State().products.empty()) return false;
  State().products = std::move(products);
  return true;
}
void GameServiceStore::SetPrice(const std::string& productId, float price, std::string currency) {
  State().prices[productId] = Price{price, std::move(currency)};
}
void GameServiceStore::SetUserId(std::string userId) { State().userId = std::move(userId); }
void GameServiceStore::FailNextPurchase(GameServiceError error) { State().nextPurchaseError = std::move(error); }
void GameServiceStore::FailNextItemList(GameServiceError error) { State().nextItemListError = std::move(error); }
void GameServiceStore::FailNextReceiptList(GameServiceError error) { State().nextReceiptListError = std::move(error); }

bool GameServiceStore::Consume(const std::string& paymentSeq) {
  auto& list = State().unconsumed;
  // Matches the first receipt with this paymentSeq; AddUnconsumed does not check for duplicates,
  // so a second one would stay.
  const auto it = std::find_if(list.begin(), list.end(),
                               [&](const GameServicePurchasableReceipt& r) { return r.paymentSeq == paymentSeq; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}
const std::vector<GameServicePurchasableReceipt>& GameServiceStore::Unconsumed() { return State().unconsumed; }
void GameServiceStore::AddUnconsumed(GameServicePurchasableReceipt receipt) {
  State().unconsumed.push_back(std::move(receipt));
}
int GameServiceStore::PurchaseRequests() { return State().purchaseRequests; }
void GameServiceStore::Reset() { State() = StoreState{}; }

}  // namespace platform
