#pragma once
// The title scene's behaviour: the opening of the player's language plays,
// then a touch signs the player in (again with the provider of the last run,
// or through the sign-in panel), opens their save files and asks the server
// whether they have an account: with one they log in and go to the town,
// without one they go to account creation.
#include <cstddef>
#include <optional>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "framework/app/scene/opal_scene_job.h"
#include "platform/anim/playable_director.h"
#include "platform/input/system_language.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/ui/selectable.h"

class TitleLogic : public OpalComponent {
 public:
  // One language's title: its animation and the object that shows it.
  struct TitleDirectorData {
    platform::SystemLanguage language = platform::SystemLanguage::English;
    platform::Ref<platform::PlayableDirector> director;
    platform::Ref<platform::GameObject> titleObj;
    FIELDS(language, director, titleObj)
  };

  platform::Ref<platform::Button> m_touchBtn;
  std::vector<TitleDirectorData> m_directorDatas;
  FIELDS(m_touchBtn, m_directorDatas)

  static constexpr const char* kAuthPanel = "Assets/Contents/Remote/UI/Auth/Addr/PF_AuthPanel";

  void onTouch();
  // The sign-in panel's report: a sign-in goes on, anything else gives the
  // touch back.
  void onSignIn(bool succeeded);
  // The back key: once the title scene's job is over it offers to quit.
  // The scene binds it through a back-key listener on the title's object.
  void OnEscape();

  // The title chosen for this run; none before the opening.
  const TitleDirectorData* CurrentDirectorData() const;
  bool IsExit() const { return m_isExit; }

 protected:
  void initialize() override;
  void setup() override;
  void enable() override {}

 private:
  void onFinishedLoad(SysJobStatus status);
  // The entry of `language` (the last one listed wins), or none.
  std::optional<std::size_t> chooseTitle(platform::SystemLanguage language);
  platform::Routine co_opening();
  platform::Routine co_touch();
  platform::Routine co_signIn();
  platform::Routine co_login();
  void setTouchable(bool on);
  std::optional<std::size_t> m_currentDirectorData;
  bool m_isExit = false;
};
