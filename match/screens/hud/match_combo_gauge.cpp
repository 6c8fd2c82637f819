/*
 * Combo changes arrive through a listener, wait in m_queue and are played one at a time by a
 * single co_fillQueue routine, which moves m_curAmount and redraws through showState. m_filling
 * marks that routine as running, so there are never two of them moving the bar.
 */
#include "match/screens/hud/match_combo_gauge.h"

#include <cmath>

#include "match/logic/pomelo_logic.h"
#include "platform/core/clock.h"

void MatchComboGauge_UICtrl::Start() {
  CMatchComboControl* combo = PomeloLogic::ComboCTRL();
  // Only regular stages of the basic view count combos.
  if (combo == nullptr || !combo->IsAvailable()) {
    GetGameObject().SetActive(false);
    return;
  }
  const platform::Ref<MatchComboGauge_UICtrl> self(this);
  m_listener = VoidDelegate<float, std::uint32_t>([self](float amount, std::uint32_t point) {
    if (MatchComboGauge_UICtrl* gauge = self.Get()) gauge->OnChangedGauge(amount, point);
  });
  combo->AddOnChangedComboGauge(m_listener);
  m_subscribed = true;
  showState();
}

// m_subscribed stays false when Start hid the gauge, so there is nothing to remove in that case.
void MatchComboGauge_UICtrl::OnDestroy() {
  if (!m_subscribed) return;
  m_subscribed = false;
  if (CMatchComboControl* combo = PomeloLogic::ComboCTRL()) combo->RemoveOnChangedComboGauge(m_listener);
}

void MatchComboGauge_UICtrl::OnChangedGauge(float amount, std::uint32_t point) {
  m_queue.push_back({amount, point});
  if (m_filling) return;
  // Raised before the routine starts, so changes that arrive while it runs are only queued.
  m_filling = true;
  platform::StartRoutine(*this, co_fillQueue());
}

platform::Routine MatchComboGauge_UICtrl::co_fillQueue() {
  while (!m_queue.empty()) {
    const CGaugeInfo entry = m_queue.front();
    // A fill time of zero or less becomes a millisecond, which keeps the division below finite.
    const float fillTime = m_fillTime > 0.0f ? m_fillTime : 1e-3f;
    // The speed is fixed per entry: going from 0.2 to 0.7 in 0.5 seconds gives 1.0 per second.
    // Small and large rises therefore take equally long.
    const float rate = (entry.Amount - m_curAmount) / fillTime;
    co_yield platform::WaitNextFrame{};
    // A change to the amount already shown has nothing to animate: it only
    // takes the new points.
    if (rate == 0.0f) {
      m_curPoint = entry.Point;
      showState();
    }
    while (rate != 0.0f) {
      m_curAmount += rate * static_cast<float>(platform::Time::DeltaTime());
      // A frame's step can overshoot, so the exact target is stored; a following entry with the
      // same amount then gives a rate of exactly 0. The points change only on arrival.
      if (rate > 0.0f && m_curAmount >= entry.Amount) {
        m_curAmount = entry.Amount;
        m_curPoint = entry.Point;
        showState();
        break;
      }
      if (rate < 0.0f && m_curAmount <= 0.0f) {
        m_curAmount = 0.0f;
        m_curPoint = entry.Point;
        showState();
        break;
      }
      showState();
      co_yield platform::WaitNextFrame{};
    }
    // Removed only after it has played, so Queued() includes the entry being animated.
    m_queue.pop_front();
  }
  m_filling = false;
}

void MatchComboGauge_UICtrl::showState() {
  if (platform::Image* bar = m_progress.Get()) bar->SetFillAmount(m_curAmount);
  if (platform::Text* text = m_progressText.Get()) {
    // Rounded rather than cut off: 0.666 reads 67%, not 66%.
    text->SetText(std::to_string(static_cast<int>(std::lround(m_curAmount * 100.0f))) + "%");
  }
  if (platform::Text* text = m_valueText.Get()) text->SetText(std::to_string(m_curPoint));
}
