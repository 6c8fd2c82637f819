#pragma once
// The install-attribution service: its start-up, its conversion callbacks
// and its standard events. There is no attribution backend on this
// platform: the start-up is kept (the developer key only as whether one
// was given), conversion callbacks come only when a test raises them, and
// events are kept in order, with their parameters, so the game's call sites
// can be checked.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct AttributionEvent {
  std::string name;
  std::map<std::string, std::string> parameters;
};

// What the service reports about the install and the app openings; its
// texts are the service's key/value records.
class IAttributionConversionListener {
 public:
  virtual ~IAttributionConversionListener() = default;
  virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
  virtual void onConversionDataFail(const std::string& error) = 0;
  virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
  virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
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

  // Starts the service with the deployment's developer key and store
  // application id; `listener` hears the conversion callbacks until it is
  // replaced or cleared (a listener clears itself before it goes).
  static void InitSDK(const std::string& devKey, std::string appId, IAttributionConversionListener* listener);
  static void SetConversionListener(IAttributionConversionListener* listener);
  static IAttributionConversionListener* ConversionListener();
  static void StartSDK();
  static bool IsStarted();
  static bool HasDevKey();
  static const std::string& AppID();
  // The service's own log line: "[Attribution] <method>: <text>".
  static void Log(std::string_view method, std::string_view text);
  // A callback text as keys and texts (a value that is not text keeps its
  // JSON form); anything but a JSON object is one error line in `error`.
  static std::optional<std::map<std::string, std::string>> ParseCallbackText(std::string_view text,
                                                                             std::string* error);

  // The service's callbacks, raised on the main thread (tests).
  static void RaiseConversionData(const std::string& text);
  static void RaiseConversionFailure(const std::string& error);
  static void RaiseAppOpenAttribution(const std::string& text);
  static void RaiseAppOpenFailure(const std::string& error);

  static void SendEvent(std::string name, std::map<std::string, std::string> parameters = {});
  static const std::vector<AttributionEvent>& Sent();
  static void Reset();
};

}  // namespace platform
