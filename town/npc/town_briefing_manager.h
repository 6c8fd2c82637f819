#pragma once
// The town's "something new" state behind the HUD's briefing icon: on when
// a wandering witch or a favour character turns up, and when the last of
// them leaves. It follows the NPC manager's witch events (the manager sits
// on the same object) and hears from the favour-mission manager how many
// favour characters travel. While paused nothing turns the state on; the
// travelling events are still told.
#include <cstdint>

#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/delegates.h"

class TownBriefingManager final : public OpalSingletonBehaviour<TownBriefingManager> {
 public:
  enum class BriefState : std::int32_t { NEW_STATE_WITCH = 0, NEW_STATE_FAVOR = 1, NEW_STATE_TOWNBOX = 2, PAUSE = 3 };
  struct BriefStateFlag {
    static constexpr std::int32_t NEW_STATE_WITCH = 1;
    static constexpr std::int32_t NEW_STATE_FAVOR = 2;
    static constexpr std::int32_t PAUSE = 8;
  };

  bool IsNewState() const { return (m_bits & 3) != 0; }
  std::int32_t Bits() const { return m_bits; }

  void AddChangeState(const VoidDelegate<bool>& l) { m_onChangeState += l; }
  void RemoveChangeState(const VoidDelegate<bool>& l) { m_onChangeState -= l; }
  void AddChangeTravelingWitch(const VoidDelegate<bool>& l) { m_onChangeTravelingWitch += l; }
  void RemoveChangeTravelingWitch(const VoidDelegate<bool>& l) { m_onChangeTravelingWitch -= l; }
  void AddChangeTravelingFavor(const VoidDelegate<bool>& l) { m_onChangeTravelingFavor += l; }
  void RemoveChangeTravelingFavor(const VoidDelegate<bool>& l) { m_onChangeTravelingFavor -= l; }

  void InitBriefing();
  void IncTravelingFavor(int count);
  void DecTravelingFavor(int count);
  void PauseState();
  void ResetState() { m_bits = 0; }

  bool IsON(std::int32_t flag) const { return (m_bits & flag) == flag; }
  bool IsOFF(std::int32_t flag) const { return (m_bits & flag) == 0; }
  void setON(std::int32_t flag) { m_bits |= flag; }
  void setOFF(std::int32_t flag) { m_bits &= ~flag; }

 protected:
  void initialize() override;
  void onDestroy() override;

 private:
  bool paused() const { return (m_bits & BriefStateFlag::PAUSE) != 0; }
  void changeState(std::int32_t flag);
  void onSpawnedWitch(int total);
  void onVanishedWitch(int total);
  void tellState(bool on) const {
    if (m_onChangeState) m_onChangeState(on);
  }

  VoidDelegate<bool> m_onChangeState;
  VoidDelegate<bool> m_onChangeTravelingWitch;
  VoidDelegate<bool> m_onChangeTravelingFavor;
  std::int32_t m_bits = 0;
  VoidDelegate<int> m_witchSpawned;
  VoidDelegate<int> m_witchVanished;
};
