#pragma once
// The title scene's behaviour: the opening plays, then a touch signs the
// player in (again with the provider of the last run, or through the
// sign-in panel), opens their save files and asks the server whether they have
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

  static constexpr const char* kAuthPanel = "Assets/Contents/Remote/UI/Auth/Addr/PF_AuthPanel";

  void onTouch();
  // The sign-in panel's report: a sign-in goes on, anything else gives the
  // touch back.
  void onSignIn(bool succeeded);

 protected:
  void enable() override;

 private:
  platform::Routine co_opening();
  platform::Routine co_touch();
  platform::Routine co_signIn();
  platform::Routine co_login();
  void setTouchable(bool on);
  bool m_started = false;
  bool m_bound = false;
};
