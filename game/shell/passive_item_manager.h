#pragma once
// Timed passive items (unlimited hearts and three boosters applied at every
// stage start). The server sends each active effect with its end stamp; the
// manager counts the remaining time down once per real-time second, tells
// listeners when an effect starts and ends, and feeds text callbacks with
// the remaining time.
#include <array>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "framework/app/core/opal_framework.h"
#include "framework/foundation/delegates.h"
#include "game/shell/user_enums.h"
#include "platform/routine/routine.h"
#include "platform/text/stamp.h"

class IPassiveItemListener {
 public:
  virtual ~IPassiveItemListener() = default;
  virtual void OnActivate() = 0;
  virtual void OnDeactivate() = 0;
};

// The clock of the timed managers: device UTC, kept as a gap to the server's.
namespace timed {
using Span = std::chrono::milliseconds;
// Milliseconds: the minimum date (year 1) lies outside the nanosecond clock.
using TimePoint = std::chrono::time_point<std::chrono::system_clock, Span>;
TimePoint Now();
inline TimePoint MinDate() { return TimePoint(platform::kMinStamp); }
// "{0:D2}:{1:D2}" of the span's whole minutes (all of them) and seconds part.
std::string MinutesSeconds(Span span);
// The same text written over `out`. Timers write it every second: the text
// is short, so a string that has held one holds the next without allocating.
void WriteMinutesSeconds(Span span, std::string& out);
}  // namespace timed

class PassiveItemManager : public OpalStaticFWComponent<PassiveItemManager> {
 public:
  static constexpr int kTypeCount = 4;

  PassiveItemManager();

  void Init(platform::UtcStamp serverTime);
  void SetPassiveTime(PassiveItemType type, platform::UtcStamp endStamp);
  void ClearPassiveTime(PassiveItemType type);
  bool IsActivated(PassiveItemType type) const;
  // Listeners stay registered until `Unregister` or `Clear`; one that goes
  // away unregisters first.
  void Register(PassiveItemType type, IPassiveItemListener* listener);
  void Unregister(PassiveItemType type, IPassiveItemListener* listener);
  void AddOnUpdateRemainTime(PassiveItemType type, const VoidDelegate<std::string>& callback);
  void RemoveOnUpdateRemainTime(PassiveItemType type, const VoidDelegate<std::string>& callback);
  void Clear();
  void ReSetup() {}

  bool IsInitialized() const { return m_valid; }
  // 0 or less gives "00:00".
  static std::string timeToSTR(timed::Span remain);
  timed::Span RemainTime(PassiveItemType type) const;

  void OnApplicationPause(bool paused) override;

 protected:
  FWComponentType FWType() const override { return static_cast<FWComponentType>(106); }

 private:
  struct CPassiveData {
    timed::Span m_remainTime{-1};
    VoidDelegate<std::string> m_onUpdateFunc;
  };
  static bool Valid(PassiveItemType type);
  static std::size_t Index(PassiveItemType type) { return static_cast<std::size_t>(type); }
  platform::Routine co_simulate();
  void startSimulate();
  void stopSimulate();
  void procSimulate();

  bool m_valid = false;
  timed::Span m_gapServer{0};
  std::array<std::vector<IPassiveItemListener*>, kTypeCount> m_listeners;
  std::array<CPassiveData, kTypeCount> m_datas;
  platform::RoutineHandle m_simulateCO;
  std::vector<PassiveItemType> m_simulateList;
  timed::TimePoint m_latestStamp = timed::MinDate();
  bool m_simulatingOnPause = false;
};
