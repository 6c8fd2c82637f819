#pragma once
// Hearts, the lives a stage costs. The server keeps the count and the
// moment they are full again; this manager keeps the client's copy moving
// between answers: once per real-time second it lowers the charge time,
// adds a heart each time a charge period completes, fills them when the
// time is up, keeps the "hearts full" notification for that moment, and
// tells the screens the time left. While unlimited hearts are active
// (a passive item) charging stops and the screens show the item's time.
#include <chrono>
#include <cstdint>
#include <string>

#include "framework/app/core/opal_framework.h"
#include "framework/foundation/delegates.h"
#include "game/shell/listener_pointers.h"
#include "game/shell/passive_item_manager.h"
#include "game/shell/timed_refill.h"
#include "game/shell/user_point_container.h"
#include "platform/routine/routine.h"
#include "platform/text/stamp.h"

class IHeartEventListener {
 public:
  virtual ~IHeartEventListener() = default;
  virtual void OnChangedMode(bool applyPassive) = 0;
  virtual void OnChangedRemainChargeTime(const std::string& text) = 0;
  virtual void OnChangedPassiveTime(const std::string& text) = 0;
};

class HeartMgr : public OpalStaticFWComponent<HeartMgr>, public IPassiveItemListener, public TTimedRefill<HeartMgr> {
 public:
  HeartMgr() : TTimedRefill(5) {}
  static bool IsPassive();
  static std::uint32_t MaxHeart();
  static std::uint32_t PurchasePrice();

  void Init(platform::UtcStamp serverTime, std::uint32_t maxHeart, std::uint32_t purchasePrice, int chargeRateSec);
  void SetHeartStamp(platform::UtcStamp stamp);
  void ClearHeartStamp();
  // Listeners remove themselves before they go.
  void AddListener(IHeartEventListener* listener);
  void RemoveListener(IHeartEventListener* listener);
  // Back to the title: invalid, nothing charging, no listeners; the
  // "hearts full" notification is cancelled, since the account it was for
  // has signed out.
  void Clear();
  void ReSetup();

  void OnActivate() override;
  void OnDeactivate() override;
  void OnApplicationPause(bool paused) override;

  std::int32_t PendingNotification() const { return m_chargeNoti; }

 protected:
  FWComponentType FWType() const override { return static_cast<FWComponentType>(107); }
  bool setup() override;
  void cleanup() override;

 private:
  friend class TTimedRefill<HeartMgr>;
  std::uint32_t count() const;
  void setCount(std::uint32_t n);
  void tellRemain();
  void tellMode(bool passive);
  void cancelNotification();
  // The refill's hooks. Charging shows on the screens and schedules the
  // "hearts full" notification for its end; at the end the notification
  // stays scheduled (it fires at the moment just reached) and is no longer
  // ours to cancel; a resume reschedules it.
  void onChargeBegin();
  void onChargeEnd() { m_chargeNoti = 0; }
  void onChargeResume() { cancelNotification(); }

  std::string m_strPassiveTime;
  TListenerPointers<IHeartEventListener> m_listeners;
  std::uint32_t m_purchasePrice = 2500;
  std::int32_t m_chargeNoti = 0;
  bool m_followsPassiveText = false;
  VoidDelegate<std::string> m_onPassiveText;
};
