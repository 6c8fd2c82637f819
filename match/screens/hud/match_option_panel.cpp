/*
 * The panel switches sound effects and music on or off, offers to quit the match, and closes
 * itself on its button or on input reported by IMatchInput. The volumes live in the framework
 * object behind PomeloGame; the toggles only mirror them.
 */
#include "match/screens/hud/match_option_panel.h"

#include "game/shell/pomelo_game.h"
#include "match/logic/pomelo_logic.h"
#include "ui/common/msg_box_extensions.h"

void ToggleInfo::Toggle(bool isOn) const {
  if (platform::GameObject* on = OnPanel.Get()) on->SetActive(isOn);
  if (platform::GameObject* off = OffPanel.Get()) off->SetActive(!isOn);
}

namespace {
// Without PomeloGame the volume reads as full, so the toggles start as on.
float SFXVolume() { return PomeloGame::__IsExist() ? PomeloGame::FW()->SFXVolume() : 1.0f; }
float MusicVolume() { return PomeloGame::__IsExist() ? PomeloGame::FW()->MusicVolume() : 1.0f; }
}  // namespace

void MatchOption_UICtrl::initialize() {
  if (platform::Button* b = m_quitBtn.Get()) b->OnClick().AddListener([this] { onQuitPressed(); });
  if (platform::Button* b = m_sfxBtn.Get()) b->OnClick().AddListener([this] { onSFX(); });
  if (platform::Button* b = m_musicBtn.Get()) b->OnClick().AddListener([this] { onMusic(); });
  if (platform::Button* b = m_closeBtn.Get()) b->OnClick().AddListener([this] { onClose(); });
  m_toggleSFX.Toggle(SFXVolume() > 0.0f);
  m_toggleMusic.Toggle(MusicVolume() > 0.0f);
  const platform::Ref<MatchOption_UICtrl> self(this);
  // Kept as a member because enable and disable must hand the same delegate to the input.
  m_userInputListener = VoidDelegate<>([self] {
    if (MatchOption_UICtrl* panel = self.Get()) panel->onUserInput();
  });
}

void MatchOption_UICtrl::enable() {
  IMatchInput* input = PomeloLogic::Input();
  // m_listening prevents a second registration, and stays false without an input so that a later
  // enable can try again.
  if (input == nullptr || m_listening) return;
  input->RegisterUserInput(m_userInputListener);
  m_listening = true;
}

void MatchOption_UICtrl::disable() {
  if (!m_listening) return;
  m_listening = false;
  if (IMatchInput* input = PomeloLogic::Input()) input->UnregisterUserInput(m_userInputListener);
}

void MatchOption_UICtrl::Show() { GetGameObject().SetActive(true); }

void MatchOption_UICtrl::onClose() { GetGameObject().SetActive(false); }

void MatchOption_UICtrl::onUserInput() { GetGameObject().SetActive(false); }

// A toggle goes to full volume or to silence, never back to a fraction.
void MatchOption_UICtrl::onSFX() {
  // A volume of 0.3 counts as on and goes to 0; the next press gives 1.0. Without PomeloGame
  // nothing is stored and the volume keeps reading 1.0, so each press shows off.
  const float volume = SFXVolume() <= 0.0f ? 1.0f : 0.0f;
  if (PomeloGame::__IsExist()) PomeloGame::FW()->SetSFXVolume(volume);
  m_toggleSFX.Toggle(volume > 0.0f);
}

// Works as onSFX does, on the music volume alone.
void MatchOption_UICtrl::onMusic() {
  const float volume = MusicVolume() <= 0.0f ? 1.0f : 0.0f;
  if (PomeloGame::__IsExist()) PomeloGame::FW()->SetMusicVolume(volume);
  m_toggleMusic.Toggle(volume > 0.0f);
}

void MatchOption_UICtrl::onQuitPressed() { PomeloMsgBoxExtensions::ShowQuitMatch(); }
