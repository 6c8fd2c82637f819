#pragma once
// The install-attribution service's standard events. There is no
// attribution backend on this platform: events are kept in order, with
// their parameters, so the game's call sites can be checked.
#include <map>
#include <string>
#include <vector>

namespace platform {

struct AttributionEvent {
  std::string name;
  std::map<std::string, std::string> parameters;
};

class Attribution {
 public:
  static constexpr const char* kLogin = "af_login";
  static constexpr const char* kCompleteRegistration = "af_complete_registration";
  static constexpr const char* kRegistrationMethod = "af_registration_method";
  static constexpr const char* kOpenedFromPushNotification = "af_opened_from_push_notification";
  static constexpr const char* kAdClick = "af_ad_click";
  static constexpr const char* kAdView = "af_ad_view";
  static constexpr const char* kAdRevenueType = "af_adrev_ad_type";
  static constexpr const char* kLevelAchieved = "af_level_achieved";
  static constexpr const char* kLevel = "af_level";
  static constexpr const char* kTutorialCompletion = "af_tutorial_completion";
  static constexpr const char* kContentId = "af_content_id";
  static constexpr const char* kPurchase = "af_purchase";
  static constexpr const char* kCurrency = "af_currency";
  static constexpr const char* kRevenue = "af_revenue";
  static constexpr const char* kQuantity = "af_quantity";
  static constexpr const char* kOrderId = "af_order_id";
  static constexpr const char* kReceiptId = "af_receipt_id";

  static void SendEvent(std::string name, std::map<std::string, std::string> parameters = {});
  static const std::vector<AttributionEvent>& Sent();
  static void Reset();
};

}  // namespace platform
