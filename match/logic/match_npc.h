#pragma once
// The assistant character beside the board. `MatchNPC` drives the
// character's animators from the stage's events: a greeting, an idle loop
// that turns into thinking after a quiet spell once the board has settled,
// one reaction at a time to skills, break combos and the assistant's help,
// and the result poses, which lock out everything else until a retry.
// `MatchWitchApprenticeNPC` is the apprentice figure the character enters
// as, and turns from when it arrives by shape-shifting.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "platform/anim/animator.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"

class MatchNPC : public OpalComponent {
 public:
  enum class TriggerType : std::int32_t {
    HELLO = 0, IDLE = 1, THINK = 2, USE_SKILL = 3, COMBO_NICE = 4, COMBO_GOOD = 5, COMBO_PERFECT = 6,
    COMBO_FANTASTIC = 7, ASSIST = 8, SUCCESS = 9, FAIL = 10, RETRY = 11
  };
  enum class TriggerLayout : std::int32_t { LAST = 11, COUNT = 12, COMBO_BEGIN = 4, COMBO_LAST = 7, COMBO_COUNT = 4 };
  enum class LoopState : std::int32_t { IDLE = 1, THINK = 2 };
  static const std::array<const char*, 12> TriggerName;

  std::vector<platform::Ref<platform::Animator>> m_animators;
  FIELDS(m_animators)

  bool isAvaiableTrigger() const;
  void PlayHello();
  void PlayIdle();
  void PlayThink();
  void PlayUseSkill();
  void PlayBreakCombo(int type);
  void PlayAssist();
  void PlaySuccess();
  void PlayFail();
  void Retry();
  platform::Routine EndShapeShifting();
  void stopCheckThink();

  bool IsLocked() const { return m_lock; }
  LoopState Loop() const { return m_loopState; }
  bool IsWatching() const;

 private:
  void trigger(TriggerType type);
  void setThink(bool on);
  void startCheckThink();
  void resetIdle();
  // Waits for the first animator's state to end; a character without
  // animators has nothing to wait for.
  void watch(std::string state, std::function<void()> done);
  platform::Animator* first() const;
  platform::Routine co_checkThink();
  platform::Routine co_checkEndTrigger(std::string state, std::function<void()> done);

  bool m_lock = false;
  LoopState m_loopState = LoopState::IDLE;
  platform::RoutineHandle m_checkThinkCO;
  platform::RoutineHandle m_checkEndTriggerCO;
};

class MatchWitchApprenticeNPC : public OpalComponent {
 public:
  static constexpr const char* _APPEAR = "Appear";
  static constexpr const char* _PARAM_SHAPE_SHIFTING = "IsShapeShifting";
  static constexpr const char* _STATE_SHAFE_SHIFTING = "ShapeShiftingStart";

  std::vector<platform::Ref<platform::Animator>> m_animators;
  float m_delayParticle = 1.2f;
  platform::Ref<platform::GameObject> m_particlePos;
  platform::Ref<platform::GameObject> m_fxPrefab;
  FIELDS(m_animators, m_delayParticle, m_particlePos, m_fxPrefab)

  platform::Routine Appear();
  platform::Routine StartShapeShifting();

 private:
  void playParticle();
};

void RegisterNPCTypes();
