/*
 * Runs one confirm popup from opening to answer. wireAnswers binds the two buttons; each opening
 * then goes through beginOpening, which stores the callback and rearms closing, and playOpening. A
 * press records its answer and calls CloseUI, whose co_close plays the closing timeline, hides the
 * object and hands over the answer.
 */
#include "shop/confirm_popup.h"

#include "ui/common/screen_ops.h"

using namespace pomelo_screen;
using platform::Routine;

namespace {

void SetInteractable(const platform::Ref<platform::CanvasGroup>& group, bool on) {
  if (platform::CanvasGroup* g = Live(group)) g->SetInteractable(on);
}

}  // namespace

void CShopConfirmPopup::wireAnswers(const platform::Ref<platform::Button>& purchase,
                                    const platform::Ref<platform::Button>& close) {
  const platform::Ref<CShopConfirmPopup> self(this);
  const auto wire = [self](const platform::Ref<platform::Button>& button, bool answer) {
    if (platform::Button* b = button.Get()) b->OnClick().AddListener([self, answer] {
        if (CShopConfirmPopup* p = Live(self)) {
          p->m_isPurchase = answer;
          p->CloseUI();
        }
      });
  };
  wire(purchase, true);
  wire(close, false);
  m_canvasGroup = GetGameObject().GetComponent<platform::CanvasGroup>();
}

void CShopConfirmPopup::beginOpening(VoidDelegate<bool> onEnd) {
  m_onEnd = std::move(onEnd);
  m_closing = false;
  GetGameObject().SetActive(true);
}

void CShopConfirmPopup::playOpening() { platform::StartRoutine(*this, co_open()); }

void CShopConfirmPopup::CloseUI() {
  // The flag stays set after the popup has hidden and only beginOpening clears it, so a second
  // press or CloseUI call cannot start another co_close.
  if (m_closing) return;
  m_closing = true;
  platform::StartRoutine(*this, co_close());
}

Routine CShopConfirmPopup::co_open() {
  if (Live(m_openPD) == nullptr) co_return;
  SetInteractable(m_canvasGroup, false);
  {
    auto step = PlayAndWait(m_openPD);
    co_yield std::move(step);
  }
  SetInteractable(m_canvasGroup, true);
}

Routine CShopConfirmPopup::co_close() {
  const platform::Ref<CShopConfirmPopup> self(this);
  if (Live(m_closePD) != nullptr) {
    SetInteractable(m_canvasGroup, false);
    {
      auto step = PlayAndWait(m_closePD);
      co_yield std::move(step);
    }
    if (Live(self) == nullptr) co_return;
    SetInteractable(m_canvasGroup, true);
  }
  // Without a closing timeline the answer is reported and the popup hides at
  // once, so the purchase never waits on an animation that is not there.
  const VoidDelegate<bool> onEnd = m_onEnd;
  // The callback is cleared and the object hidden before the call below, so a callback that opens
  // this popup again keeps its new callback and stays visible.
  m_onEnd = {};
  GetGameObject().SetActive(false);
  if (onEnd) onEnd(m_isPurchase);
}
