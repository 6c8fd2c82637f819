#pragma once
// The witch world's countdown in the town: the time left until the witch
// world's state next changes, counted down each frame in real time; at 0
// the state reads CLOSE and new times are asked of the server. Listeners
// hear the state and the time left (hours, minutes, seconds). The world is
// open while the server's calendar says so (the state its last time answer
// wrote) and unlocked once the player has cleared the unlocking chapter.
#include <cstdint>
#include <optional>

#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/delegates.h"
#include "game/shell/user_enums.h"
#include "platform/routine/routine.h"

class TownWitchWorldMgr final : public OpalSingleton<TownWitchWorldMgr> {
 public:
  static constexpr std::uint32_t _UNLOCK_CHAPTER_ID = 33;
  // A refused time request is asked again a second later, for as long as
  // it is refused: the countdown waits paused meanwhile.
  static constexpr float kTimeRetryDelay = 1.0f;

  static bool IsUnlock();
  static bool IsOpen();

  // Told once, on the first frame the witch world is unlocked.
  void AddOnUnlock(const VoidDelegate<>& l) { m_onUnlock += l; }
  void RemoveOnUnlock(const VoidDelegate<>& l) { m_onUnlock -= l; }
  void AddOnChangedState(const VoidDelegate<WitchState>& l) { m_onChangedState += l; }
  void RemoveOnChangedState(const VoidDelegate<WitchState>& l) { m_onChangedState -= l; }
  void AddOnUpdateRemainTime(const VoidDelegate<int, int, int>& l) { m_onUpdateRemainTime += l; }
  void RemoveOnUpdateRemainTime(const VoidDelegate<int, int, int>& l) { m_onUpdateRemainTime -= l; }
  void ComeFromTown() {}
  // While the witch world's scene loads back from a witch stage, a state
  // change waits: its listeners are the area's screens, told once they are
  // there.
  void SetLoadingScene(bool loading);
  bool IsLoadingScene() const { return m_loadingScene; }

  double RemainTime() const { return m_remainTime; }
  bool IsWaiting() const { return m_waiting; }
  int FailedRequests() const { return m_failures; }

  void Update() override;

 protected:
  void initialize() override;

 private:
  void refreshWitchTime();
  platform::Routine co_requestTime();
  void notifyUpdateRemainTime(double seconds);
  void notifyChangeState(WitchState state);

  bool m_waiting = false;
  // Seconds, counted down by each frame's step. A float loses a part of
  // every 1/60 s step to rounding once hours are left: a five-hour window
  // ran out almost a minute late, and the town's clock showed the next
  // opening half an hour off.
  double m_remainTime = 0.0;
  int m_failures = 0;
  bool m_unlockTold = false;
  bool m_loadingScene = false;
  std::optional<WitchState> m_heldState;
  VoidDelegate<> m_onUnlock;
  VoidDelegate<WitchState> m_onChangedState;
  VoidDelegate<int, int, int> m_onUpdateRemainTime;
};
