#pragma once
// The small behaviours authored objects use to make sounds through the
// game's sound manager: on a button press, from an animation event, when
// an interface object appears, and when an animation state is entered.
// Each plays nothing while no sound manager exists.
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/object/object.h"
#include "platform/object/ref.h"

class ButtonSoundBehaviour : public platform::Component {
 public:
  platform::Ref<platform::AudioClip> m_audioClip;
  FIELDS(m_audioClip)

  void Awake() override;
};

class NPCSoundCtrl : public platform::Component {
 public:
  std::vector<platform::Ref<platform::AudioClip>> m_soundTBL;
  FIELDS(m_soundTBL)

  // The index as text, from an authored animation event; an index outside
  // the table, or a missing clip, plays nothing; a text that is not a
  // number is an authoring error, logged.
  void Play(std::string_view index);
};

class SoundBehaviour : public platform::Component {
 public:
  void PlayUI(platform::AudioClip* clip);
  void PlayMusic(platform::AudioClip* clip);
  void PlaySFX(platform::AudioClip* clip);
  void StopMusic();
};

class SoundPlay_UICtrl : public platform::Component {
 public:
  platform::Ref<platform::AudioClip> Clip;
  FIELDS(Clip)

  void OnEnable() override;
};

// Sits beside an animator; plays once on entering its state (any state
// when `m_state` is empty) and again only after the state was left.
class SoundStateMachineBehaviour : public platform::Component, public platform::IAnimatorStateListener {
 public:
  platform::Ref<platform::AudioClip> m_audioClip;
  std::string m_state;
  bool m_once = false;
  FIELDS(m_audioClip, m_state)

  void OnStateEnter(platform::Animator& animator, std::string_view state, int layer) override;
  void OnStateExit(platform::Animator& animator, std::string_view state, int layer) override;
};

void RegisterSoundComponents();
