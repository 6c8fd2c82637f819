#pragma once
// The witch world's button on the town HUD: the time left in the window
// ("hh:mm"), lit while the world is open. Before the world is unlocked a
// click explains the lock (until the manager tells of the unlock, or the
// HUD shows the button again after it); once unlocked it enters the world, but only
// while the world is open (and, for the ordinary entry, while the town is
// idle).
#include "framework/app/core/opal_component.h"
#include "framework/foundation/delegates.h"
#include "game/shell/user_enums.h"
#include "platform/object/reflection.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

class TownWitchWorldOpen_UICtrl final : public OpalComponent {
 public:
  platform::Ref<platform::Text> m_timeText;
  platform::Ref<platform::Button> m_button;
  platform::Ref<platform::Image> m_activeImg;
  FIELDS(m_timeText, m_button, m_activeImg)

  enum class Click { Guide, OpenByTutorial, Open };
  Click CurrentClick() const { return m_click; }

  void onClicked();

 protected:
  void setup() override;
  void enable() override;
  void onDestroy() override;

 private:
  void bindWorld();
  void unbindWorld();
  void unbindUnlock();
  void onClickedOpen();
  void onClickedOpenByTutorial();
  void onClickedGuide();
  void showActive(bool open);

  Click m_click = Click::Guide;
  bool m_bound = false;
  bool m_unlockBound = false;
  VoidDelegate<> m_unlockListener;
  VoidDelegate<WitchState> m_stateListener;
  VoidDelegate<int, int, int> m_timeListener;
  // What the time label shows (none yet: -1).
  int m_shownHours = -1;
  int m_shownMinutes = -1;
};

void RegisterWitchWorldButtonTypes();
