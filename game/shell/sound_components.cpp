/*
 * Lets buttons, animator states and other components play clips without dealing with the sound
 * manager themselves: each picks a clip and a channel and hands both to PlayOn. A missing clip or
 * manager means silence, not an error. RegisterSoundComponents ties the types to the names they
 * are registered under.
 */
#include "game/shell/sound_components.h"

#include <charconv>

#include "game/shell/sound_manager.h"
#include "platform/core/log.h"
#include "platform/object/component_registry.h"
#include "platform/ui/selectable.h"

namespace {

void PlayOn(OpalAudioType channel, platform::AudioClip* clip) {
  SoundManager* sound = SoundManager::DInst();
  if (sound == nullptr || clip == nullptr) return;
  switch (channel) {
    case OpalAudioType::UI: sound->PlayAudioByUI(clip); break;
    case OpalAudioType::Music: sound->PlayAudioByMusic(clip); break;
    case OpalAudioType::SFX: sound->PlayAudioBySFX(clip); break;
  }
}

}  // namespace

void ButtonSoundBehaviour::Awake() {
  platform::Button* button = GetGameObject().GetComponent<platform::Button>();
  if (button == nullptr) return;
  // The listener can outlive the component, so it holds a Ref and checks it at each click. The
  // clip is read then too, so a later change of m_audioClip is heard.
  const platform::Ref<ButtonSoundBehaviour> self(this);
  button->OnClick().AddListener([self] {
    if (ButtonSoundBehaviour* me = self.Get()) PlayOn(OpalAudioType::UI, me->m_audioClip.Get());
  });
}

void NPCSoundCtrl::Play(std::string_view index) {
  int value = 0;
  // The whole text must be a number: "12" gives 12, while "12x" stops at the x and is refused, as
  // is an empty text.
  const auto [end, error] = std::from_chars(index.data(), index.data() + index.size(), value);
  if (error != std::errc() || end != index.data() + index.size()) {
    platform::Log::Error("[Pomelo] NPCSoundCtrl.Play(\"" + std::string(index) + "\"): not an index");
    return;
  }
  // A well-formed index outside the table, such as -1, or 5 in a table of 5, is ignored without a
  // log entry.
  if (value < 0 || static_cast<std::size_t>(value) >= m_soundTBL.size()) return;
  PlayOn(OpalAudioType::UI, m_soundTBL[static_cast<std::size_t>(value)].Get());
}

void SoundBehaviour::PlayUI(platform::AudioClip* clip) { PlayOn(OpalAudioType::UI, clip); }
void SoundBehaviour::PlayMusic(platform::AudioClip* clip) { PlayOn(OpalAudioType::Music, clip); }
void SoundBehaviour::PlaySFX(platform::AudioClip* clip) { PlayOn(OpalAudioType::SFX, clip); }
void SoundBehaviour::StopMusic() {
  if (SoundManager* sound = SoundManager::DInst()) sound->StopAudio(OpalAudioType::Music);
}

void SoundPlay_UICtrl::OnEnable() { PlayOn(OpalAudioType::UI, Clip.Get()); }

void SoundStateMachineBehaviour::OnStateEnter(platform::Animator&, std::string_view state, int) {
  // An empty m_state accepts any state.
  if (!m_state.empty() && state != m_state) return;
  // The latch stays set until OnStateExit accepts a state, so repeated enters before that play the
  // clip once.
  if (m_once) return;
  m_once = true;
  PlayOn(OpalAudioType::UI, m_audioClip.Get());
}

void SoundStateMachineBehaviour::OnStateExit(platform::Animator&, std::string_view state, int) {
  if (!m_state.empty() && state != m_state) return;
  m_once = false;
}

void RegisterSoundComponents() {
  platform::ComponentRegistry::Register<ButtonSoundBehaviour>("ButtonSoundBehaviour");
  platform::ComponentRegistry::Register<NPCSoundCtrl>("NPCSoundCtrl");
  platform::ComponentRegistry::Register<SoundBehaviour>("SoundBehaviour");
  platform::ComponentRegistry::Register<SoundPlay_UICtrl>("SoundPlay_UICtrl");
  platform::ComponentRegistry::Register<SoundStateMachineBehaviour>("SoundStateMachineBehaviour");
}
