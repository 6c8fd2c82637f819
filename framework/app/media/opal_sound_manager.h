#pragma once
// The framework's sound player: one persistent singleton with an audio
// source per channel (interface, music, effects), each routed to the mixer
// group of the channel's name. Effects asked for during a frame are played
// together late in the frame, the newest first, at most five.
#include <array>
#include <cstdint>
#include <vector>

#include "framework/app/core/opal_singleton.h"
#include "platform/audio/audio.h"

enum class OpalAudioType : std::int32_t { UI = 0, Music = 1, SFX = 2 };

class OpalSoundManagerCore : public OpalDontDestroySingleton<OpalSoundManagerCore> {
 public:
  void PlayAudioByUI(platform::AudioClip* clip);
  void PlayAudioByMusic(platform::AudioClip* clip);
  void PlayAudioBySFX(platform::AudioClip* clip);
  void StopAudio(OpalAudioType audioType);

  void SetMasterVolume(float vol);
  void SetUIVolume(float vol);
  void SetMusicVolume(float vol);
  void SetSFXVolume(float vol);
  // The decibel value a volume setting writes.
  static float VolumeToDb(float vol);

  platform::AudioSource* Source(OpalAudioType type) const { return m_audioSources[Index(type)].Get(); }
  std::size_t PendingSFX() const { return m_sfxClipTable.size(); }

  void LateUpdate() override;

 protected:
  void initialize() override;

 private:
  static std::size_t Index(OpalAudioType type) { return static_cast<std::size_t>(type); }
  static float logarithmicDbTransform(float volume);
  void setVolume(OpalAudioType type, const char* op, const char* parameter, float vol);

  std::int32_t m_concurrencySFX = 5;
  std::array<platform::Ref<platform::AudioSource>, 3> m_audioSources;
  std::vector<platform::Ref<platform::AudioClip>> m_sfxClipTable;
};
