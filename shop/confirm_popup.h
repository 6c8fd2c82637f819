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
#include "platform/object/reflection.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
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

// The confirm popup of the tabs that show one goods as a price and one
// reward (the game-item and the clothes tabs): the same widgets, answered
// by the same two buttons; each tab fills them from its own goods.
class CShopGoodsConfirmPopup : public CShopConfirmPopup {
 public:
  platform::Ref<platform::Button> m_purchaseBtn;
  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::Text> m_priceText;
  platform::Ref<platform::Image> m_rewardImg;
  platform::Ref<platform::Text> m_rewardText;
  FIELDS(m_purchaseBtn, m_closeBtn, m_priceText, m_rewardImg, m_rewardText, m_openPD, m_closePD)

 protected:
  void initialize() override { wireAnswers(m_purchaseBtn, m_closeBtn); }
};
