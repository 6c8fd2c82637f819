#pragma once
// The store part of the game-service SDK: the purchasable products with
// their localised prices, the store's unconsumed receipts and the purchase
// of one product. There is no store on this platform: the local store
// sells from a product list the run is given, keeps each purchase as an
// unconsumed receipt until it is consumed, and answers one frame later on
// the main thread. What the next purchase answers (bought, cancelled by the
// player, refused with a code) is chosen by the run or a test.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/game_service.h"

namespace platform {

struct GameServicePurchasableItem {
  std::string productId;
  bool active = true;
  std::string localizedPrice;
};

struct GameServicePurchasableReceipt {
  std::string productId;
  float price = 0.0f;
  std::string currency;
  std::string paymentSeq;
  std::string purchaseToken;
  std::string userId;
  std::string paymentId;
};

struct GameServiceStoreConfiguration {
  bool allStores = false;
};

class GameServiceStore {
 public:
  static constexpr int kUserCanceled = 4002;
  static constexpr int kInactiveProduct = 4005;
  static constexpr int kUnknownProduct = 4001;

  using ItemsAnswer = std::function<void(const GameServiceError*, const std::vector<GameServicePurchasableItem>&)>;
  using ReceiptsAnswer =
      std::function<void(const GameServiceError*, const std::vector<GameServicePurchasableReceipt>&)>;
  using PurchaseAnswer = std::function<void(const GameServiceError*, const GameServicePurchasableReceipt*)>;

  // Each answers once, in the next frame's input phase.
  static void RequestItemListPurchasable(ItemsAnswer answer);
  static void RequestItemListOfNotConsumed(const GameServiceStoreConfiguration& configuration, ReceiptsAnswer answer);
  // A product not in the list is refused (4001), an inactive one with 4005.
  static void RequestPurchase(const std::string& productId, PurchaseAnswer answer);

  // ---- the local store ----
  static void SetProducts(std::vector<GameServicePurchasableItem> products);
  // The products of a run that gave none (the offline game's own stock);
  // a list given before, by the run or a test, stays. True when stocked.
  static bool StockUnlessGiven(std::vector<GameServicePurchasableItem> products);
  // The product's price and currency on its receipts.
  static void SetPrice(const std::string& productId, float price, std::string currency);
  static void SetUserId(std::string userId);
  // The next purchase ends with this error instead (4002: the player
  // cancelled); cleared once used.
  static void FailNextPurchase(GameServiceError error);
  // The next list requests of each kind fail with this error; cleared once used.
  static void FailNextItemList(GameServiceError error);
  static void FailNextReceiptList(GameServiceError error);
  // The game server settles a receipt; it leaves the unconsumed list.
  static bool Consume(const std::string& paymentSeq);
  static const std::vector<GameServicePurchasableReceipt>& Unconsumed();
  static void AddUnconsumed(GameServicePurchasableReceipt receipt);
  static int PurchaseRequests();
  static void Reset();
};

}  // namespace platform
