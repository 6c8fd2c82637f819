/*
 * Shows, hides and fades the full-screen cover by switching its object and driving the alpha of
 * FadingImg. Both fades go through startFade, which keeps the routine's handle in m_fadeCO so that
 * the next fade can stop it.
 */
#include "game/shell/ui_contract.h"

#include "platform/object/world.h"
#include "platform/routine/scheduler.h"

void PomeloOffScreen_UICtrl::Show() {
  GetGameObject().SetActive(true);
  SetImageAlpha(FadingImg, 1.0f);
}

void PomeloOffScreen_UICtrl::Hide() {
  GetGameObject().SetActive(false);
  SetImageAlpha(FadingImg, 0.0f);
}

platform::RoutineHandle PomeloOffScreen_UICtrl::FadeIN(const VoidDelegate<>& onEnd) {
  return startFade(FadeTo::Opaque, onEnd);
}

platform::RoutineHandle PomeloOffScreen_UICtrl::FadeOUT(const VoidDelegate<>& onEnd) {
  return startFade(FadeTo::Transparent, onEnd);
}

platform::RoutineHandle PomeloOffScreen_UICtrl::startFade(FadeTo to, const VoidDelegate<>& onEnd) {
  GetGameObject().SetActive(true);
  platform::StopRoutine(m_fadeCO);
  m_fadeCO = {};
  // The closure holds a Ref and checks it, so an end that runs after the cover is destroyed
  // returns without calling onEnd.
  const platform::Ref<PomeloOffScreen_UICtrl> self(this);
  VoidDelegate<> end = [self, to, onEnd] {
    PomeloOffScreen_UICtrl* cover = self.Get();
    if (cover == nullptr || cover->IsDestroyed()) return;
    if (to == FadeTo::Transparent) cover->GetGameObject().SetActive(false);
    if (onEnd) onEnd();
    cover->m_fadeCO = {};
  };
  m_fadeCO = platform::StartRoutine(*this, CoFadeImage(FadingImg, m_fadingSec, to, std::move(end)));
  return m_fadeCO;
}
