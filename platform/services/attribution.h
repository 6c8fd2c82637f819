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

  static void SendEvent(std::string name, std::map<std::string, std::string> parameters = {});
  static const std::vector<AttributionEvent>& Sent();
  static void Reset();
};

}  // namespace platform
