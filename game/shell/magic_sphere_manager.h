#pragma once
// Magic spheres, the charges the assistants' skills use in a stage. They
// refill over time on the server's clock like hearts, and are consumed
// locally during a stage; the new refill stamp travels to the server with
// the stage's result.
#include <cstdint>
#include <string>

#include "framework/app/core/opal_framework.h"
#include "game/shell/listener_pointers.h"
#include "game/shell/passive_item_manager.h"
#include "game/shell/timed_refill.h"
#include "platform/routine/routine.h"
#include "platform/text/stamp.h"

class IMagicSphereListener {
 public:
  virtual ~IMagicSphereListener() = default;
  virtual void OnChangedRemainChargeTime(const std::string& text) = 0;
};

class MagicSphereManager : public OpalStaticFWComponent<MagicSphereManager>, public TTimedRefill<MagicSphereManager> {
 public:
  MagicSphereManager() : TTimedRefill(10) {}
  void Init(platform::UtcStamp serverTime, std::uint32_t maxNum, int chargeRateSec);
  timed::TimePoint Stamp() const { return m_stamp; }
  void SetStamp(platform::UtcStamp stamp);
  void ClearStamp();
  // One sphere used by a skill; false when there is none (or before Init).
  bool Consume();
  void AddListener(IMagicSphereListener* listener);
  void RemoveListener(IMagicSphereListener* listener);
  void Clear();

  void OnApplicationPause(bool paused) override;

 protected:
  FWComponentType FWType() const override { return static_cast<FWComponentType>(110); }

 private:
  friend class TTimedRefill<MagicSphereManager>;
  std::uint32_t count() const;
  void setCount(std::uint32_t n);
  void tellRemain();

  timed::TimePoint m_stamp = timed::MinDate();
  TListenerPointers<IMagicSphereListener> m_listeners;
};
