#pragma once
// The two panels the options popup spawns over itself: the sign-in
// provider panel (linking a provider to a guest account, or one more to a
// signed-in account) and the credits. Their looks are authored templates;
// these components are what the popup talks to.
#include <string>

#include "framework/app/core/opal_component.h"
#include "framework/foundation/delegates.h"
#include "net/protocol/auth_types.h"
#include "platform/anim/playable_director.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/ui/selectable.h"

class PomeloAuth_UICtrl : public OpalComponent {
 public:
  static constexpr const char* kAlreadyMapped = "AUTH_ADD_MAPPING_ALREADY_MAPPED_TO_OTHER_MEMBER";

  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::GameObject> m_guestBtn;
  platform::Ref<platform::Text> m_errorText;
  platform::Ref<platform::Button> m_gpgsBtn;
  platform::Ref<platform::Button> m_gameCenterBtn;
  platform::Ref<platform::Button> m_facebookBtn;
  FIELDS(m_closeBtn, m_guestBtn, m_errorText, m_gpgsBtn, m_gameCenterBtn, m_facebookBtn)

  // (succeeded, error text): raised when the panel closes.
  VoidDelegate<bool, std::string> OnSignIn;

  // Links a further provider to the signed-in account; no guest choice.
  void SetAddMapping();
  bool IsAddMapping() const { return m_addMapping; }
  void Show();
  void SetActiveCloseBtn(bool active);
  // The provider flow's end: a success or an account already mapped to
  // another member closes the panel and reports; any other error asks the
  // player to try again and keeps the panel open.
  void Finish(bool succeeded, const std::string& error);
  // A provider button: links it in link mode, signs in with it otherwise;
  // the sign-in layer's answer goes to `Finish`.
  void OnClickedProvider(AuthProviderType type);

 protected:
  void initialize() override;

 private:
  void close(bool succeeded, const std::string& error);

  bool m_addMapping = false;
  bool m_closed = false;
};

// The credits: the panel plays its authored timeline (which scrolls the
// credits) once from the start and then stays on its last frame; a tap
// closes it at any time.
class TownStaffRoll_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::PlayableDirector> m_playPD;
  FIELDS(m_closeBtn, m_playPD)

  // Run once the panel has gone.
  VoidDelegate<> m_onClose;

  void Close();
  bool IsPlaying() const { return m_playing; }

 protected:
  void initialize() override;
  void setup() override;

 private:
  platform::Routine co_play();
  bool m_playing = false;
};
