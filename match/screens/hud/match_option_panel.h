#pragma once
// The in-match options panel: sound effects on/off, music on/off and quit
// the stage. Any board input closes it while it is open.
#include "framework/app/spawn/opal_auto_component.h"
#include "match/logic/match_input.h"
#include "platform/object/reflection.h"
#include "platform/ui/selectable.h"

struct ToggleInfo {
  platform::Ref<platform::GameObject> OffPanel;
  platform::Ref<platform::GameObject> OnPanel;
  FIELDS(OffPanel, OnPanel)

  void Toggle(bool isOn) const;
};

class MatchOption_UICtrl : public OpalAutoComponent {
 public:
  platform::Ref<platform::Button> m_quitBtn;
  platform::Ref<platform::Button> m_sfxBtn;
  platform::Ref<platform::Button> m_musicBtn;
  platform::Ref<platform::Button> m_closeBtn;
  ToggleInfo m_toggleSFX;
  ToggleInfo m_toggleMusic;
  FIELDS(m_quitBtn, m_sfxBtn, m_musicBtn, m_closeBtn, m_toggleSFX, m_toggleMusic)

  void Show();

 protected:
  void initialize() override;
  void enable() override;
  void disable() override;

 private:
  // Not `onQuit`: that name is the lifecycle's quit step, which would then
  // open the quit box when the application ends.
  void onQuitPressed();
  void onSFX();
  void onMusic();
  void onClose();
  void onUserInput();

  VoidDelegate<> m_userInputListener;
  bool m_listening = false;
};
