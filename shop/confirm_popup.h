#pragma once
// The confirm popup every tab of the shop opens for one goods: the player's
// answer (buy or not) is reported through the end callback once the closing
// timeline has played, at once when there is none, and only once per
// opening however often the buttons are pressed. The tabs' popups differ
// only in their widgets' names and in what they show of the goods.
#include "framework/app/core/opal_component.h"
#include "framework/foundation/delegates.h"
#include "platform/anim/playable_director.h"
#include "platform/routine/routine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"

class CShopConfirmPopup : public OpalComponent {
 public:
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;

  void CloseUI();
  bool IsPurchase() const { return m_isPurchase; }

 protected:
  // From the subclass's initialize, with its own two buttons.
  void wireAnswers(const platform::Ref<platform::Button>& purchase, const platform::Ref<platform::Button>& close);
  // Shows the popup for a new answer; the subclass fills its widgets after
  // this and then calls playOpening.
  void beginOpening(VoidDelegate<bool> onEnd);
  void playOpening();

 private:
  platform::Routine co_open();
  platform::Routine co_close();

  platform::Ref<platform::CanvasGroup> m_canvasGroup;
  VoidDelegate<bool> m_onEnd;
  bool m_isPurchase = true;
  bool m_closing = false;
};
