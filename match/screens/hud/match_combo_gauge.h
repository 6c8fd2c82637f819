#pragma once
// The combo gauge of the HUD: a bar that animates toward each new fill
// amount of the stage's combo control in turn, oldest change first. The
// matching-combo number and the break-combo banner live with the combo
// control (match/logic).
#include <cstdint>
#include <deque>

#include "framework/foundation/delegates.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/routine/scheduler.h"
#include "platform/ui/graphic.h"

struct CGaugeInfo {
  float Amount = 0.0f;
  std::uint32_t Point = 0;
};

class MatchComboGauge_UICtrl : public platform::Component {
 public:
  platform::Ref<platform::Image> m_progress;
  platform::Ref<platform::Text> m_progressText;
  platform::Ref<platform::Text> m_valueText;
  float m_fillTime = 0.5f;
  FIELDS(m_progress, m_progressText, m_valueText, m_fillTime)

  void Start() override;
  void OnDestroy() override;
  // A change of the control's gauge: queued, shown after the ones before.
  void OnChangedGauge(float amount, std::uint32_t point);
  float CurAmount() const { return m_curAmount; }
  std::uint32_t CurPoint() const { return m_curPoint; }
  bool IsFilling() const { return m_filling; }
  std::size_t Queued() const { return m_queue.size(); }

 private:
  platform::Routine co_fillQueue();
  void showState();

  std::deque<CGaugeInfo> m_queue;
  bool m_filling = false;
  bool m_subscribed = false;
  float m_curAmount = 0.0f;
  std::uint32_t m_curPoint = 0;
  VoidDelegate<float, std::uint32_t> m_listener;
};
