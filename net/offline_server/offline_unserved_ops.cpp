// The operations whose families are not served offline yet. Each ends on
// the next frame with its failure value, logged once, so a caller that
// waits for the answer is never left waiting.
#include "framework/foundation/opal_log.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"

platform::Routine CPomeloProtocolWithDummy::unserved(const char* operation, std::function<void()> answer) const {
  co_yield platform::WaitNextFrame{};
  OpalLog::Warning(std::string("[Pomelo] ") + kClassName + "." + operation + "() - not served offline yet");
  answer();
}

platform::Routine CPomeloProtocolWithDummy::PurchaseRuby(std::uint32_t, ServerPurchasableReceipt,
                                                         VoidDelegate<std::string, PomeloREQError> cb) {
  return unserved("PurchaseRuby", [cb] {
    if (cb) cb(std::string(), PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::PurchaseClothes(std::uint32_t, ServerPurchasableReceipt,
                                                            VoidDelegate<std::string, PomeloREQError> cb) {
  return unserved("PurchaseClothes", [cb] {
    if (cb) cb(std::string(), PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::PurchaseCashPackage(std::uint32_t, ServerPurchasableReceipt,
                                                                VoidDelegate<std::string, PomeloREQError> cb) {
  return unserved("PurchaseCashPackage", [cb] {
    if (cb) cb(std::string(), PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::PurchaseGold(std::uint32_t, VoidDelegate<PomeloREQError> cb) {
  return unserved("PurchaseGold", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::PurchaseGameItem(std::uint32_t, VoidDelegate<PomeloREQError> cb) {
  return unserved("PurchaseGameItem", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::PurchaseHeart(VoidDelegate<PomeloREQError> cb) {
  return unserved("PurchaseHeart", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::PurchaseBooster(std::uint32_t, VoidDelegate<PomeloREQError> cb) {
  return unserved("PurchaseBooster", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::PurchaseFurniture(std::uint32_t, VoidDelegate<PomeloREQError> cb) {
  return unserved("PurchaseFurniture", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::PurchaseWitchWorld(std::uint32_t, VoidDelegate<PomeloREQError> cb) {
  return unserved("PurchaseWitchWorld", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::PurchaseAssistantSkinRuby(std::uint32_t, VoidDelegate<PomeloREQError> cb) {
  return unserved("PurchaseAssistantSkinRuby", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::PurchaseCollectionBookItem(std::uint32_t, VoidDelegate<PomeloREQError> cb) {
  return unserved("PurchaseCollectionBookItem", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::PurchaseSeasonPass(std::uint32_t, ServerPurchasableReceipt,
                                                               VoidDelegate<std::string, PomeloREQError> cb) {
  return unserved("PurchaseSeasonPass", [cb] {
    if (cb) cb(std::string(), PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::PurchaseClothesPass(std::uint32_t, ServerPurchasableReceipt,
                                                                VoidDelegate<std::string, PomeloREQError> cb) {
  return unserved("PurchaseClothesPass", [cb] {
    if (cb) cb(std::string(), PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::PurchaseSeasonPassScore(VoidDelegate<PomeloREQError> cb) {
  return unserved("PurchaseSeasonPassScore", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::PurchaseClothesPassScore(VoidDelegate<PomeloREQError> cb) {
  return unserved("PurchaseClothesPassScore", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::TakeSeasonPassReward(std::optional<std::vector<int>>,
                                                                 std::optional<std::vector<int>>,
                                                                 VoidDelegate<PomeloREQError> cb) {
  return unserved("TakeSeasonPassReward", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::TakeClothesPassReward(std::vector<int>, VoidDelegate<PomeloREQError> cb) {
  return unserved("TakeClothesPassReward", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::RequestWitchWorldTime(VoidDelegate<bool> cb) {
  return unserved("RequestWitchWorldTime", [cb] {
    if (cb) cb(false);
  });
}

platform::Routine CPomeloProtocolWithDummy::GetWitchWorldInfo(VoidDelegate<PomeloREQError> cb) {
  return unserved("GetWitchWorldInfo", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::RefreshWitchWorldShop(VoidDelegate<PomeloREQError> cb) {
  return unserved("RefreshWitchWorldShop", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::TouchTownWitch(int, VoidDelegate<PomeloREQError> cb) {
  return unserved("TouchTownWitch", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::PullMail(VoidDelegate<PomeloREQError> cb) {
  return unserved("PullMail", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::TakeMailReward(std::vector<std::uint32_t>,
                                                           VoidDelegate<PomeloREQError> cb) {
  return unserved("TakeMailReward", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::StartCraft(std::uint32_t, VoidDelegate<PomeloREQError> cb) {
  return unserved("StartCraft", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::CraftReward(std::uint32_t,
                                                        VoidDelegate<CRewardInfo, PomeloREQError> cb) {
  return unserved("CraftReward", [cb] {
    if (cb) cb(CRewardInfo{}, PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::CraftImmediate(std::uint32_t, VoidDelegate<PomeloREQError> cb) {
  return unserved("CraftImmediate", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::TakeTownADView(VoidDelegate<std::uint32_t, PomeloREQError> cb) {
  return unserved("TakeTownADView", [cb] {
    if (cb) cb(0, PomeloREQError::Unknown);
  });
}
