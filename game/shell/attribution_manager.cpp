#include "game/shell/attribution_manager.h"

#include <cstdlib>

bool AttributionManager::configuration() {
  const char* key = std::getenv(kDevKeyVariable);
  // The offline game and a developer's build have no key: that is their
  // normal state, so it is said, not warned about.
  if (key == nullptr || *key == '\0') _LOG(".configuration(): no developer key in the environment");
  platform::Attribution::InitSDK(key != nullptr ? key : "", m_appID, this);
  platform::Attribution::StartSDK();
  return true;
}

// The service keeps the listener without owning it: it is cleared before
// the manager goes, however it goes.
void AttributionManager::cleanup() {
  if (platform::Attribution::ConversionListener() == this) platform::Attribution::SetConversionListener(nullptr);
}

AttributionManager::~AttributionManager() { cleanup(); }

void AttributionManager::readRecord(const std::string& text) {
  std::string error;
  if (!platform::Attribution::ParseCallbackText(text, &error)) _WARN(".readRecord(): " + error);
}

void AttributionManager::onConversionDataSuccess(const std::string& conversionData) {
  platform::Attribution::Log("onConversionDataSuccess", conversionData);
  readRecord(conversionData);
}

void AttributionManager::onConversionDataFail(const std::string& error) {
  platform::Attribution::Log("onConversionDataFail", error);
}

void AttributionManager::onAppOpenAttribution(const std::string& attributionData) {
  platform::Attribution::Log("onAppOpenAttribution", attributionData);
  readRecord(attributionData);
}

void AttributionManager::onAppOpenAttributionFailure(const std::string& error) {
  platform::Attribution::Log("onAppOpenAttributionFailure", error);
}
