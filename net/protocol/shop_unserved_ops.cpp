// The shop, pass, equipment, craft and event operations for an
// implementation that does not serve them: each ends on the next frame
// with its failure value, logged once, so a screen waiting behind the busy
// indicator is always answered.
#include "framework/foundation/opal_log.h"
#include "net/protocol/pomelo_protocol.h"

namespace {

using E = PomeloREQError;

// Suspends before it logs or answers, so a caller has its routine in hand before the callback can
// run. `operation` is kept as a bare pointer across the wait and must point to lasting text, such
// as the literals passed below. The unnamed namespace keeps this function local, so the same name
// can be used in other source files.
platform::Routine Unserved(const char* operation, std::function<void()> answer) {
  co_yield platform::WaitNextFrame{};
  OpalLog::Warning(std::string("[Pomelo] IPomeloProtocol.") + operation + "() - not served by this protocol");
  answer();
}

// For callbacks that take only an error. It is no coroutine itself: it wraps `cb` in a lambda that
// owns a copy, and Unserved keeps that lambda until the answer. An empty `cb` still gives the log
// line.
platform::Routine Fails(const char* operation, VoidDelegate<E> cb) {
  return Unserved(operation, [cb] {
    if (cb) cb(E::Unknown);
  });
}

// For receipt purchases: the text is empty because no store was asked, so a screen has to go by
// the error and not by the text.
platform::Routine FailsWithText(const char* operation, VoidDelegate<std::string, E> cb) {
  return Unserved(operation, [cb] {
    if (cb) cb(std::string(), E::Unknown);
  });
}

// For callbacks with a bare bool; the reason for the refusal appears only in the log.
platform::Routine Refuses(const char* operation, VoidDelegate<bool> cb) {
  return Unserved(operation, [cb] {
    if (cb) cb(false);
  });
}

}  // namespace

// The pack id is left unnamed because it plays no part in the answer. The name in the literal is
// typed by hand and has to follow a rename of the method, or the log will point to the wrong
// operation.
platform::Routine IPomeloProtocol::PurchaseGold(std::uint32_t, VoidDelegate<E> cb) {
  return Fails("PurchaseGold", std::move(cb));
}
platform::Routine IPomeloProtocol::PurchaseCollectionBookItem(std::uint32_t, VoidDelegate<E> cb) {
  return Fails("PurchaseCollectionBookItem", std::move(cb));
}
platform::Routine IPomeloProtocol::PurchaseGameItem(std::uint32_t, VoidDelegate<E> cb) {
  return Fails("PurchaseGameItem", std::move(cb));
}
platform::Routine IPomeloProtocol::PurchaseBooster(std::uint32_t, VoidDelegate<E> cb) {
  return Fails("PurchaseBooster", std::move(cb));
}
platform::Routine IPomeloProtocol::PurchaseHeart(VoidDelegate<E> cb) { return Fails("PurchaseHeart", std::move(cb)); }
platform::Routine IPomeloProtocol::PurchaseAssistantSkinRuby(std::uint32_t, VoidDelegate<E> cb) {
  return Fails("PurchaseAssistantSkinRuby", std::move(cb));
}
// Here the callback is called with Unknown, whereas CPomeloProtocolWithServer::PurchaseFurniture
// ends without calling it.
platform::Routine IPomeloProtocol::PurchaseFurniture(std::uint32_t, VoidDelegate<E> cb) {
  return Fails("PurchaseFurniture", std::move(cb));
}
platform::Routine IPomeloProtocol::SyncStoreInfo(VoidDelegate<E> cb) { return Fails("SyncStoreInfo", std::move(cb)); }

// The receipt is accepted to match the signature but not read or sent, and no points or limits
// change.
platform::Routine IPomeloProtocol::PurchaseRuby(std::uint32_t, ServerPurchasableReceipt, VoidDelegate<std::string, E> cb) {
  return FailsWithText("PurchaseRuby", std::move(cb));
}
platform::Routine IPomeloProtocol::PurchaseClothes(std::uint32_t, ServerPurchasableReceipt,
                                                   VoidDelegate<std::string, E> cb) {
  return FailsWithText("PurchaseClothes", std::move(cb));
}
platform::Routine IPomeloProtocol::PurchaseCashPackage(std::uint32_t, ServerPurchasableReceipt,
                                                       VoidDelegate<std::string, E> cb) {
  return FailsWithText("PurchaseCashPackage", std::move(cb));
}
platform::Routine IPomeloProtocol::PurchaseSeasonPass(std::uint32_t, ServerPurchasableReceipt,
                                                      VoidDelegate<std::string, E> cb) {
  return FailsWithText("PurchaseSeasonPass", std::move(cb));
}
platform::Routine IPomeloProtocol::PurchaseClothesPass(std::uint32_t, ServerPurchasableReceipt,
                                                       VoidDelegate<std::string, E> cb) {
  return FailsWithText("PurchaseClothesPass", std::move(cb));
}

platform::Routine IPomeloProtocol::PurchaseSeasonPassScore(VoidDelegate<E> cb) {
  return Fails("PurchaseSeasonPassScore", std::move(cb));
}
platform::Routine IPomeloProtocol::PurchaseClothesPassScore(VoidDelegate<E> cb) {
  return Fails("PurchaseClothesPassScore", std::move(cb));
}
// Neither list is looked at, so absent, empty and filled ones get the same answer.
platform::Routine IPomeloProtocol::TakeSeasonPassReward(std::optional<std::vector<int>>, std::optional<std::vector<int>>,
                                                        VoidDelegate<E> cb) {
  return Fails("TakeSeasonPassReward", std::move(cb));
}
platform::Routine IPomeloProtocol::TakeClothesPassReward(std::vector<int>, VoidDelegate<E> cb) {
  return Fails("TakeClothesPassReward", std::move(cb));
}

// The equip operations answer with a bool, so they go through Refuses and not Fails.
platform::Routine IPomeloProtocol::EquipItems(std::vector<std::uint32_t>, VoidDelegate<bool> cb) {
  return Refuses("EquipItems", std::move(cb));
}
platform::Routine IPomeloProtocol::EquipPlayerItems(std::vector<CChangedPlayerItemInfo>, VoidDelegate<bool> cb) {
  return Refuses("EquipPlayerItems", std::move(cb));
}
platform::Routine IPomeloProtocol::StartCraft(std::uint32_t, VoidDelegate<E> cb) {
  return Fails("StartCraft", std::move(cb));
}
platform::Routine IPomeloProtocol::CraftImmediate(std::uint32_t, VoidDelegate<E> cb) {
  return Fails("CraftImmediate", std::move(cb));
}
// The only callback here that takes a reward before the error, so it calls Unserved directly
// instead of using one of the helpers.
platform::Routine IPomeloProtocol::CraftReward(std::uint32_t, VoidDelegate<CRewardInfo, E> cb) {
  return Unserved("CraftReward", [cb] {
    // The default-made reward is a placeholder; it must not be shown or granted when the error is
    // Unknown.
    if (cb) cb(CRewardInfo{}, E::Unknown);
  });
}

platform::Routine IPomeloProtocol::ExchangeReward(std::uint32_t, VoidDelegate<E> cb) {
  return Fails("ExchangeReward", std::move(cb));
}
platform::Routine IPomeloProtocol::EverydayEventReward(std::uint32_t, VoidDelegate<E> cb) {
  return Fails("EverydayEventReward", std::move(cb));
}
platform::Routine IPomeloProtocol::EverydayEventPurchase(std::uint32_t, VoidDelegate<E> cb) {
  return Fails("EverydayEventPurchase", std::move(cb));
}
