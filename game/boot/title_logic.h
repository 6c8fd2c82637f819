#pragma once
// The title scene's behaviour: the opening plays, then a touch signs the
// player in, opens their save files and asks the server whether they have
// an account: with one they log in and go to the town, without one they go
// to account creation.
#include "framework/app/core/opal_component.h"
#include "platform/anim/playable_director.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/ui/selectable.h"

class TitleLogic : public OpalComponent {
 public:
  platform::Ref<platform::Button> m_touchBtn;
  platform::Ref<platform::PlayableDirector> m_titlePD;
  FIELDS(m_touchBtn, m_titlePD)

  void onTouch();

 protected:
  void enable() override;

 private:
  platform::Routine co_opening();
  platform::Routine co_signIn();
  platform::Routine co_login();
  void setTouchable(bool on);
  bool m_started = false;
  bool m_bound = false;
};
