#pragma once
// Starts analytics with the framework components: checks the service's
// dependencies and, when they are available, enables data collection.
// Anything else leaves analytics off for the run; nothing depends on it.
#include "framework/app/core/opal_framework.h"
#include "platform/content/asset_reference.h"
#include "platform/services/analytics.h"

class AnalyticsManager : public OpalStaticFWComponent<AnalyticsManager> {
 public:
  bool IsInitialized() const { return m_initialized; }
  platform::AnalyticsDependencyStatus DependencyStatus() const { return dependencyStatus; }

 protected:
  void initialize() override;

 private:
  void onDependencies(platform::AnalyticsDependencyStatus status);

  const platform::AnalyticsApp* app = nullptr;  // the service's own object
  platform::AnalyticsDependencyStatus dependencyStatus = platform::AnalyticsDependencyStatus::UnavailableOther;
  bool m_initialized = false;
};

// Holds an atlased-picture reference for authored scenes; no behaviour.
class TempCopyAtlasedSprite : public platform::Component {
 public:
  platform::AssetReference m_atlasedSprite;
  FIELDS(m_atlasedSprite)
};
