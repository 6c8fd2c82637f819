/*
 * Turns data collection on only once an asynchronous dependency check answers Available; any other
 * status is stored and logged, and the manager stays uninitialized.
 */
#include "game/shell/analytics_manager.h"

void AnalyticsManager::initialize() {
  // The answer may come after the manager has gone, so the callback looks it up again.
  platform::Ref<AnalyticsManager> self = this;
  platform::Analytics::CheckAndFixDependenciesAsync([self](platform::AnalyticsDependencyStatus status) {
    if (AnalyticsManager* manager = self.Get()) manager->onDependencies(status);
  });
}

void AnalyticsManager::onDependencies(platform::AnalyticsDependencyStatus status) {
  dependencyStatus = status;
  if (status != platform::AnalyticsDependencyStatus::Available) {
    _ERR(".initialize(): Could not resolve all analytics dependencies: " + std::string(platform::ToString(status)));
    return;
  }
  _LOG(".initialize(): Enabling data collection.");
  platform::Analytics::SetAnalyticsCollectionEnabled(true);
  app = &platform::Analytics::DefaultInstance();
  m_initialized = true;
}
