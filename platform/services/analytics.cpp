/*
 * Stands in for an analytics service with one process-wide state behind static methods. Setters
 * and LogEvent write that state directly, and the getters read it back. Only the dependency check
 * involves the runtime: it hooks the input listeners, so its answer comes when they are next
 * raised and not inside the call.
 */
#include "platform/services/analytics.h"

#include <vector>

#include "platform/runtime/runtime.h"

namespace platform {
namespace {

struct AnalyticsState {
  AnalyticsDependencyStatus localStatus = AnalyticsDependencyStatus::Available;
  bool collectionEnabled = false;
  AnalyticsApp app;
  std::vector<std::string> events;
};

AnalyticsState& State() {
  static AnalyticsState state;
  return state;
}

}  // namespace

const char* ToString(AnalyticsDependencyStatus status) {
  switch (status) {
    case AnalyticsDependencyStatus::Available: return "Available";
    case AnalyticsDependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case AnalyticsDependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case AnalyticsDependencyStatus::UnavilableMissing: return "UnavilableMissing";
    case AnalyticsDependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case AnalyticsDependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case AnalyticsDependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case AnalyticsDependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enumerators, for instance one cast from an integer.
  return "UnavailableOther";
}

void Analytics::CheckAndFixDependenciesAsync(std::function<void(AnalyticsDependencyStatus)> answer) {
  Runtime* runtime = Runtime::Current();
  // Without a running runtime the request is dropped, and the callback is never called.
  if (runtime == nullptr || !answer) return;
  // One-shot: the listener removes itself once it has answered.
  auto id = std::make_shared<ListenerList<>::Id>(0);
  // The status is fixed at the time of the request, so a later SetLocalStatus does not change this
  // answer. The listener id sits in shared storage because Add returns it only after the lambda is
  // built.
  const AnalyticsDependencyStatus status = State().localStatus;
  *id = runtime->OnInput().Add([runtime, id, status, answer = std::move(answer)] {
    runtime->OnInput().Remove(*id);
    answer(status);
  });
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) { State().collectionEnabled = enabled; }
bool Analytics::IsCollectionEnabled() { return State().collectionEnabled; }
const AnalyticsApp& Analytics::DefaultInstance() { return State().app; }
void Analytics::LogEvent(const std::string& name) {
  // The local record is for a run's own checks; it keeps the latest.
  std::vector<std::string>& events = State().events;
  // At 256 names the oldest is dropped, so the 257th event pushes out the first.
  if (events.size() >= 256) events.erase(events.begin());
  events.push_back(name);
}
const std::vector<std::string>& Analytics::LoggedEvents() { return State().events; }
void Analytics::SetLocalStatus(AnalyticsDependencyStatus status) { State().localStatus = status; }
// Restores the defaults: status Available, collection off, no events.
void Analytics::Reset() { State() = AnalyticsState{}; }

}  // namespace platform
