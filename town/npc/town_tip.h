#pragma once
// Hint panels on the town screen while the player is free to act: after a
// few idle seconds the match-stage tip points the player to the stages; it
// hides on the next touch and shows again after the next idle period, and
// nothing shows outside the town's main action. Two schedulers take turns;
// a scheduler with nothing to show is locked for the rest of the visit.
// The witch tip shows once per opening of the witch world, when the world
// is open, closes within the tip's minutes and the player is free to act,
// in whatever order those come; a touch or leaving the main action hides it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/delegates.h"
#include "framework/app/media/opal_touch_input.h"
#include "platform/routine/routine.h"
#include "game/shell/user_enums.h"
#include "town/world/town_state_flag.h"

enum class TownTipType : std::int32_t { MATCH_STATE_REWARD = 0, MATCH_STAGE = 1, WITCH = 2 };

class TownTip {
 public:
  virtual ~TownTip() = default;
  virtual TownTipType GetTip() const = 0;
  virtual bool Condition() const = 0;
};

// Worth showing while a regular stage is left to play.
class CTownTipMatchStage final : public TownTip {
 public:
  TownTipType GetTip() const override { return TownTipType::MATCH_STAGE; }
  bool Condition() const override;
};

class TownTipManager final : public OpalSingletonBehaviour<TownTipManager> {
 public:
  enum class TipScheduler : std::int32_t { FIRST = 0, SECOND = 1 };
  struct TipSchedulerLayerFlag {
    static constexpr std::uint32_t FIRST = 1;
    static constexpr std::uint32_t SECOND = 2;
  };

  std::vector<platform::Ref<platform::GameObject>> TipUIs;
  float TimerSecond = 5.0f;
  FIELDS(TipUIs, TimerSecond)

  void InitTip();
  bool IsTimerRunning() const { return !m_timerCO.IsDone(); }
  std::uint32_t LockBits() const { return m_lockBits; }

 protected:
  void initialize() override;
  void setup() override;
  void onDestroy() override;

 private:
  void onInput(TouchPos pos);
  void onChangedTownState(TownStateWord flags);
  void procSchedulerFirst();
  void stoppedFirst();
  void procSchedulerSecond();
  void stoppedSecond();
  void startTimer(void (TownTipManager::*step)());
  void show(int index, bool on);
  void hideAll();
  platform::Routine co_timer(void (TownTipManager::*step)());

  double m_elapsedTime = 0.0;
  std::uint32_t m_lockBits = 0;
  platform::RoutineHandle m_timerCO;
  void (TownTipManager::*m_onInput)() = nullptr;
  int m_firstIdx = 0;
  int m_secondIdx = 0;
  std::vector<std::unique_ptr<TownTip>> m_schedulerFirst;
  std::vector<std::unique_ptr<TownTip>> m_schedulerSecond;
  VoidDelegate<TouchPos> m_touch;
  VoidDelegate<TownStateWord> m_stateListener;
  bool m_initialised = false;
};

class TownTipWitch final : public OpalSingletonBehaviour<TownTipWitch> {
 public:
  enum class TipCondition : std::int32_t { WITCH_STATE_OPEN = 0, IN_TIME = 1, MAIN_ACTION = 2, ONCE = 3 };
  struct TipConditionFlag {
    static constexpr std::uint32_t WITCH_STATE_OPEN = 1;
    static constexpr std::uint32_t IN_TIME = 2;
    static constexpr std::uint32_t MAIN_ACTION = 4;
    static constexpr std::uint32_t ONCE = 8;
  };
  struct TipConditionFlagLayout {
    static constexpr std::uint32_t SHOW_CONDITION_MASK = 7;
  };

  platform::Ref<platform::GameObject> TipUI;
  std::int32_t TipInTimeMin = 30;
  FIELDS(TipUI, TipInTimeMin)

  void InitTip();
  std::uint32_t Bits() const { return m_bits; }

 protected:
  void setup() override;
  void onDestroy() override;

 private:
  void onUnlock();
  void onChangedState(WitchState state);
  void onUpdateRemainTime(int hours, int minutes, int seconds);
  void onChangedTownState(TownStateWord flags);
  void onInput(TouchPos pos);
  // Sets `flag`; when the other show conditions already held, the tip shows.
  void meet(std::uint32_t flag);
  void show(bool on);

  std::uint32_t m_bits = 0;
  bool m_initialised = false;
  bool m_following = false;
  VoidDelegate<TouchPos> m_touch;
  VoidDelegate<TownStateWord> m_stateListener;
  VoidDelegate<> m_unlockListener;
  VoidDelegate<WitchState> m_witchState;
  VoidDelegate<int, int, int> m_remainTime;
};
