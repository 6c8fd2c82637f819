#include "framework/app/media/opal_sound_manager.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>


namespace {

const char* ChannelName(std::size_t index) {
  static constexpr const char* kNames[] = {"UI", "Music", "SFX"};
  return kNames[index];
}

}  // namespace

void OpalSoundManagerCore::initialize() {
  m_sfxClipTable.reserve(static_cast<std::size_t>(m_concurrencySFX));
  const std::vector<platform::AudioSource*> sources = GetGameObject().GetComponents<platform::AudioSource>();
  if (!sources.empty()) {
    const std::map<std::string, std::size_t, std::less<>> table = {{"UI", 0}, {"Music", 1}, {"SFX", 2}};
    for (platform::AudioSource* source : sources) {
      // A source routed nowhere is a scene-data fault; the empty slot is
      // reported below.
      const platform::AudioMixerGroup* group = source->OutputAudioMixerGroup();
      if (group == nullptr) continue;
      const auto it = table.find(group->Name());
      if (it == table.end()) continue;
      if (m_audioSources[it->second]) {
        _WARN(".initialize(): Duplicated AudioSource[" + group->Name() + "]!");
        continue;
      }
      m_audioSources[it->second] = source;
    }
  }
  for (std::size_t i = 0; i < m_audioSources.size(); ++i) {
    if (!m_audioSources[i]) _ERR(std::string(".initialize(): AudioSource[") + ChannelName(i) + "] is null!");
  }
}

void OpalSoundManagerCore::PlayAudioByUI(platform::AudioClip* clip) {
  if (clip == nullptr) return _ERR(".PlayAudioByUI(): clip is null!");
  if (platform::AudioSource* source = Source(OpalAudioType::UI)) source->PlayOneShot(clip);
}

void OpalSoundManagerCore::PlayAudioByMusic(platform::AudioClip* clip) {
  if (clip == nullptr) return _ERR(".PlayAudioByMusic(): clip is null!");
  platform::AudioSource* source = Source(OpalAudioType::Music);
  if (source == nullptr) return;
  source->Stop();
  source->SetClip(clip);
  source->Play();
}

void OpalSoundManagerCore::PlayAudioBySFX(platform::AudioClip* clip) {
  if (clip == nullptr) return _ERR(".PlayAudioBySFX(): clip is null!");
  m_sfxClipTable.emplace_back(clip);
}

void OpalSoundManagerCore::StopAudio(OpalAudioType audioType) {
  if (platform::AudioSource* source = Source(audioType)) source->Stop();
}

// Effects beyond the newest five of a frame are dropped, not deferred.
void OpalSoundManagerCore::LateUpdate() {
  if (m_sfxClipTable.empty()) return;
  platform::AudioSource* source = Source(OpalAudioType::SFX);
  int played = 0;
  for (auto it = m_sfxClipTable.rbegin(); it != m_sfxClipTable.rend() && played < m_concurrencySFX; ++it) {
    platform::AudioClip* clip = it->Get();
    if (clip == nullptr) continue;
    if (source != nullptr) source->PlayOneShot(clip);
    ++played;
  }
  m_sfxClipTable.clear();
}

float OpalSoundManagerCore::logarithmicDbTransform(float volume) {
  constexpr float kLn90 = 4.4998097f;
  return 80.0f * std::log(1.0f + 89.0f * volume) / kLn90 - 80.0f;
}

float OpalSoundManagerCore::VolumeToDb(float vol) { return logarithmicDbTransform(std::clamp(vol, 0.0f, 1.0f)); }

void OpalSoundManagerCore::setVolume(OpalAudioType type, const char* op, const char* parameter, float vol) {
  const platform::AudioSource* source = Source(type);
  const platform::AudioMixerGroup* group = source != nullptr ? source->OutputAudioMixerGroup() : nullptr;
  platform::AudioMixer* mixer = group != nullptr ? group->Mixer() : nullptr;
  if (mixer == nullptr) return;
  if (!mixer->SetFloat(parameter, VolumeToDb(vol))) {
    _WARN(std::string(".") + op + "(): Not found " + parameter + ", AudioSource[" + ChannelName(Index(type)) + "]!");
  }
}

void OpalSoundManagerCore::SetUIVolume(float vol) { setVolume(OpalAudioType::UI, "SetUIVolume", "UIVolume", vol); }

void OpalSoundManagerCore::SetMusicVolume(float vol) {
  setVolume(OpalAudioType::Music, "SetMusicVolume", "MusicVolume", vol);
}

void OpalSoundManagerCore::SetSFXVolume(float vol) { setVolume(OpalAudioType::SFX, "SetSFXVolume", "SFXVolume", vol); }

void OpalSoundManagerCore::SetMasterVolume(float vol) {
  const float db = VolumeToDb(vol);
  for (std::size_t i = 0; i < m_audioSources.size(); ++i) {
    const platform::AudioSource* source = m_audioSources[i].Get();
    const platform::AudioMixerGroup* group = source != nullptr ? source->OutputAudioMixerGroup() : nullptr;
    platform::AudioMixer* mixer = group != nullptr ? group->Mixer() : nullptr;
    if (mixer == nullptr) continue;
    if (!mixer->SetFloat("MasterVolume", db)) {
      _WARN(std::string(".SetMasterVolume(), Not found MasterVolume AudioSource[") + ChannelName(i) + "]");
    }
  }
}
