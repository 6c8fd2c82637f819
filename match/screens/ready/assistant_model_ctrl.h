#pragma once
// The assistant's animated figure: plays its named states on all of its
// animators at once and lets the caller wait for one to finish. The ready
// popups show it, and the town's screens show it in a character view.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "platform/anim/animator.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"

class AssistantModelCtrl final : public OpalComponent {
 public:
  enum class StateType : std::int32_t { HELLO = 0, IDLE, APPEAR, ACT_01, ACT_02, ACT_03, THINK_START };
  struct StateLayout {
    static constexpr std::int32_t LAST = 6;
    static constexpr std::int32_t COUNT = 7;
  };
  static constexpr std::array<std::string_view, StateLayout::COUNT> _STATE_NAME = {
      "Hello", "Idle", "Appear", "Act_01", "Act_02", "Act_03", "Think_Start"};
  static constexpr const char* _PARAM_THINK = "IsThink";
  static constexpr const char* kThinkEnd = "Think_End";

  // The animators of the model's parts; the first is the one waited on.
  std::vector<platform::Ref<platform::Animator>> m_animators;
  // One figure serves two kinds of holder: a screen's slot (the ready
  // popups) shows its flat picture, a character view's stage (the
  // inventory, the pass preview) its model. Either may be absent.
  platform::Ref<platform::GameObject> m_picture;
  platform::Ref<platform::GameObject> m_model;
  FIELDS(m_animators, m_picture, m_model)

  // Each plays its state on every animator and answers the routine, which
  // ends once the first animator has finished the state.
  platform::RoutineHandle PlayHello() { return play(StateType::HELLO); }
  platform::RoutineHandle PlayIdle() { return play(StateType::IDLE); }
  platform::RoutineHandle PlayAppear() { return play(StateType::APPEAR); }
  platform::RoutineHandle PlayAct01() { return play(StateType::ACT_01); }
  platform::RoutineHandle PlayAct02() { return play(StateType::ACT_02); }
  platform::RoutineHandle PlayAct03() { return play(StateType::ACT_03); }
  void PlayThinkStart();
  // Ends once the first animator has finished "Think_End", which the
  // model's graph reaches when "IsThink" turns false.
  platform::RoutineHandle PlayThinkEnd();
  void SetBool(std::string_view name, bool value);

 protected:
  void enable() override;

 private:
  platform::RoutineHandle play(StateType state);
  platform::Routine co_play(std::string_view state);
  platform::Routine co_waitEnd(std::string_view state);
  void playAll(std::string_view state);
};
