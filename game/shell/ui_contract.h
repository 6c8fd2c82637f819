#pragma once
// What the shell reads of the common game UI: the off-screen cover, the
// game's modal configuration and the red-dot registries (`red_dot.h`). The common
// UI stands above the shell and builds on these.
#include <cstdint>

#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/delegates.h"
#include "framework/app/core/opal_component.h"
#include "game/shell/red_dot.h"
#include "game/shell/ui_fade.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/object/object.h"

// The full-screen cover of scene changes: the town shows or fades it in
// before an additive scene unloads and fades it out afterwards. One fade at
// a time: a new one replaces the running one, whose end is never called.
class PomeloOffScreen_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Image> FadingImg;
  float m_fadingSec = 0.5f;
  FIELDS(FadingImg, m_fadingSec)

  // Opaque at once.
  void Show();
  void Hide();
  platform::RoutineHandle FadeIN(const VoidDelegate<>& onEnd = {});
  platform::RoutineHandle FadeOUT(const VoidDelegate<>& onEnd = {});

 private:
  platform::RoutineHandle startFade(FadeTo to, const VoidDelegate<>& onEnd);
  platform::RoutineHandle m_fadeCO;
};

// The game's modal configuration: the titled message box and the content
// blocks of the game's message-box helpers, and the templates of the
// off-screen cover, of the multi-reward popup (the field's name is the
// one layouts carry) and of the shop popups.
class PomeloModalConfig : public GameModalConfig {
 public:
  platform::Ref<MsgBox> TitleMsgBox;
  platform::Ref<platform::GameObject> GoldPoint;
  platform::Ref<platform::GameObject> BuyItem;
  platform::Ref<platform::GameObject> Purchased;
  platform::Ref<PomeloOffScreen_UICtrl> m_offScreenUI;
  platform::Ref<platform::GameObject> MutliRewardUI;
  // The shop popup's and the heart shop's templates.
  platform::Ref<platform::GameObject> PomeloShopUI;
  platform::Ref<platform::GameObject> PomeloHeartShopUI;
  // The booster shop's two templates (the plain and the active one).
  platform::Ref<platform::GameObject> BoosterShopUI;
  platform::Ref<platform::GameObject> BoosterActiveShopUI;

  FIELDS(TitleMsgBox, GoldPoint, BuyItem, Purchased, m_offScreenUI, MutliRewardUI, PomeloShopUI, PomeloHeartShopUI,
         BoosterShopUI, BoosterActiveShopUI)
};
