#pragma once
// Starts the install-attribution service in the framework's configuration
// pass, before any screen can send an event, and hears its conversion
// callbacks for diagnostics only. The screens send their events straight
// through the service.
//
// The developer key is a deployment secret: it is read from the
// environment ("POMELO_ATTRIBUTION_DEV_KEY") when the service starts, never
// from the content or the code, and never logged. The store application id
// is not secret and comes from the boot scene.
#include <string>

#include "framework/app/core/opal_framework.h"
#include "platform/services/attribution.h"

class AttributionManager : public OpalFWComponent, public platform::IAttributionConversionListener {
 public:
  static constexpr const char* kDevKeyVariable = "POMELO_ATTRIBUTION_DEV_KEY";

  std::string m_appID;
  FIELDS(m_appID)

  ~AttributionManager() override;

  void onConversionDataSuccess(const std::string& conversionData) override;
  void onConversionDataFail(const std::string& error) override;
  void onAppOpenAttribution(const std::string& attributionData) override;
  void onAppOpenAttributionFailure(const std::string& error) override;

 protected:
  FWComponentType FWType() const override { return static_cast<FWComponentType>(103); }
  bool configuration() override;
  void cleanup() override;

 private:
  // The callback's record, read for its form only; nothing uses its values.
  void readRecord(const std::string& text);
};
