#include "match/screens/ready/assistant_model_ctrl.h"

#include "framework/app/media/animator_extensions.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/ui/rect_transform.h"

// Held by a widget (a slot laid out on a screen), the figure stands among
// the widgets; held by a plain object (a character view's stage, which
// may itself sit in a screen's tree), it stands in 3-D for the view's
// camera.
void AssistantModelCtrl::enable() {
  const platform::GameObject* holder = GetGameObject().Parent();
  const bool onWidget = holder != nullptr && holder->GetComponent<platform::RectTransform>() != nullptr;
  platform::World* world = platform::World::Current();
  if (platform::GameObject* picture = m_picture.Get()) world->SetActive(*picture, onWidget);
  if (platform::GameObject* model = m_model.Get()) world->SetActive(*model, !onWidget);
}

void AssistantModelCtrl::playAll(std::string_view state) {
  for (auto it = m_animators.rbegin(); it != m_animators.rend(); ++it) {
    if (platform::Animator* animator = it->Get()) animator->Play(state);
  }
}

void AssistantModelCtrl::SetBool(std::string_view name, bool value) {
  for (const platform::Ref<platform::Animator>& ref : m_animators) {
    if (platform::Animator* animator = ref.Get()) animator->SetBool(name, value);
  }
}

platform::RoutineHandle AssistantModelCtrl::play(StateType state) {
  return platform::StartRoutine(*this, co_play(_STATE_NAME[static_cast<std::size_t>(state)]));
}

platform::Routine AssistantModelCtrl::co_waitEnd(std::string_view state) {
  // A model without animators has nothing to wait for; one whose first
  // animator never enters the state keeps the caller waiting, and the
  // caller decides when to stop.
  if (m_animators.empty()) co_return;
  const platform::Ref<platform::Animator> first = m_animators.front();
  while (first.Get() != nullptr && !AnimatorExtensions::IsEndAnimation(*first.Get(), state)) {
    co_yield platform::WaitNextFrame{};
  }
}

platform::Routine AssistantModelCtrl::co_play(std::string_view state) {
  playAll(state);
  co_yield co_waitEnd(state);
}

void AssistantModelCtrl::PlayThinkStart() {
  playAll(_STATE_NAME[static_cast<std::size_t>(StateType::THINK_START)]);
  SetBool(_PARAM_THINK, true);
}

platform::RoutineHandle AssistantModelCtrl::PlayThinkEnd() {
  SetBool(_PARAM_THINK, false);
  return platform::StartRoutine(*this, co_waitEnd(kThinkEnd));
}
