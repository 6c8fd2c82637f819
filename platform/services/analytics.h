#pragma once
// The analytics service. There is no analytics backend on this platform:
// the local implementation answers the dependency check with a status that
// tests can choose, records whether collection is enabled, and keeps the
// events logged.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class AnalyticsDependencyStatus : std::int32_t {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavilableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdating = 5,
  UnavailableUpdaterequired = 6,
  UnavailableOther = 7,
};

const char* ToString(AnalyticsDependencyStatus status);

// The service's application object; one per run.
struct AnalyticsApp {
  std::string name = "[DEFAULT]";
};

class Analytics {
 public:
  // The answer comes on the main thread at the start of the next frame.
  static void CheckAndFixDependenciesAsync(std::function<void(AnalyticsDependencyStatus)> answer);
  static void SetAnalyticsCollectionEnabled(bool enabled);
  static bool IsCollectionEnabled();
  static const AnalyticsApp& DefaultInstance();
  // An event by name; kept in order while collection runs locally.
  static void LogEvent(const std::string& name);
  static const std::vector<std::string>& LoggedEvents();

  // What the local dependency check answers (tests).
  static void SetLocalStatus(AnalyticsDependencyStatus status);
  static void Reset();
};

}  // namespace platform
