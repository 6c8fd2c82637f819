#pragma once
// The town's daily invitation into the witch world: once per UTC day, when
// the world is unlocked and open and the town is idle, a small popup offers
// to enter; the day of the last invitation is kept in the save file. Its
// play button enters the world, its close button dismisses it until the
// next day. The world unlocks only by clearing a chapter, which happens on
// a stage: the town is entered afresh then, and `Init` looks again.
#include <functional>

#include "framework/app/core/opal_component.h"
#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/delegates.h"
#include "game/shell/user_enums.h"
#include "platform/anim/playable_director.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "progression/witch_world/witch_quick_open.h"
#include "town/world/town_state_flag.h"

class TownQuickOpenWitch_UICtrl final : public OpalComponent {
 public:
  platform::Ref<platform::Button> CloseBtn;
  platform::Ref<platform::Button> PlayBtn;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  platform::Ref<platform::CanvasGroup> m_canvasGroup;
  FIELDS(CloseBtn, PlayBtn, m_openPD, m_closePD, m_canvasGroup)

  void OpenUI(std::function<void()> onEnd);
  void OnClickedPlay();
  void OnClickedClose();

 protected:
  void initialize() override;

 private:
  platform::Routine co_openUI();
  platform::Routine co_closeUI(bool play);

  std::function<void()> m_onEnd;
  bool m_closing = false;
};

class TownQuickOpenWitch final : public OpalSingletonBehaviour<TownQuickOpenWitch> {
 public:
  static constexpr const char* kPopup = "Assets/Contents/Remote/Town/Prefabs/PF_TownQuickOpenWitchUI.prefab";

  // Opens the invitation now, later (when the town idles or the world
  // opens) or not at all.
  void Init();
  std::uint32_t Bits() const { return m_gate.Bits(); }
  // The invitation made by this town entry, while it is shown.
  TownQuickOpenWitch_UICtrl* Popup() const { return m_popup.Get(); }

 protected:
  void onDestroy() override;

 private:
  void onChangedTownState(TownStateWord flags);
  void onChangedWitchState(WitchState state);
  void onUnlock();
  void bindWitchState();
  void procOpenUIWitch();
  void openUIWitch();
  void unbind();

  TownQuickOpenWitchGate m_gate;
  bool m_townBound = false;
  bool m_witchBound = false;
  bool m_unlockBound = false;
  VoidDelegate<TownStateWord> m_townListener;
  VoidDelegate<WitchState> m_witchListener;
  VoidDelegate<> m_unlockListener;
  platform::Ref<TownQuickOpenWitch_UICtrl> m_popup;
};

void RegisterWitchInvitationTypes();
