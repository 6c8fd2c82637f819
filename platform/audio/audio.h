#pragma once
// Sound: clips, a mixer with named groups and exposed parameters (volumes
// in decibels), and audio sources routed to a group. What is heard is the
// backend's business: the SDL2_mixer backend (platform/audio/sdl) when a
// sound device opens, else the silent backend (the default, and the one
// every test runs on), which records every play and stop.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/object.h"

namespace platform {

class World;

// A clip's decoded sound. Never changed once made, so every clip read
// from one unchanged file (in any runtime of the process) holds the same
// one instead of a copy of its own.
struct WavSamples {
  int frequency = 0;
  int channels = 0;
  std::int64_t frames = 0;  // samples per channel
  std::string pcm;          // 16-bit signed little-endian PCM, frames interleaved
};

class AudioClip : public Object {
 public:
  int Frequency() const { return m_samples->frequency; }
  int Channels() const { return m_samples->channels; }
  std::int64_t Samples() const { return m_samples->frames; }
  float Length() const {
    return Frequency() > 0 ? static_cast<float>(Samples()) / static_cast<float>(Frequency()) : 0.0f;
  }
  const std::string& Data() const { return m_samples->pcm; }
  const std::shared_ptr<const WavSamples>& SharedSamples() const { return m_samples; }
  void Set(int frequency, int channels, std::int64_t samples, std::string data);
  void Set(std::shared_ptr<const WavSamples> samples);

 private:
  std::shared_ptr<const WavSamples> m_samples = NoSamples();
  static const std::shared_ptr<const WavSamples>& NoSamples();
};

// Decodes a RIFF/WAVE file of 8- or 16-bit PCM (8-bit samples are widened
// to 16 bits); answers "" or why it is not one.
std::string DecodeWav(std::string_view bytes, WavSamples& out);
// Reads a WAVE file into a clip asset named `name`; none when it is not
// one, with `error` saying why (nothing is logged: the caller names the
// file).
AudioClip* ReadWavClip(World& world, std::string_view bytes, std::string name, std::string* error);
// A clip asset named `name` holding samples decoded before.
AudioClip& MakeWavClip(World& world, std::shared_ptr<const WavSamples> samples, std::string name);
// The same, logging why a file is refused.
AudioClip* LoadWavClip(World& world, std::string_view bytes, std::string name);

class AudioMixer;

class AudioMixerGroup : public Object {
 public:
  AudioMixer* Mixer() const { return m_mixer.Get(); }

 private:
  friend class Audio;
  Ref<AudioMixer> m_mixer;
};

class AudioMixer : public Object {
 public:
  // Sets an exposed parameter; false when the mixer exposes no such name.
  bool SetFloat(std::string_view name, float value);
  bool GetFloat(std::string_view name, float* value) const;
  AudioMixerGroup* FindGroup(std::string_view name) const;
  std::vector<AudioMixerGroup*> Groups() const;

 private:
  friend class Audio;
  std::map<std::string, float, std::less<>> m_exposed;
  std::vector<Ref<AudioMixerGroup>> m_groups;
};

class AudioSource : public Component {
 public:
  AudioClip* Clip() const { return m_clip.Get(); }
  void SetClip(AudioClip* clip) { m_clip = clip; }
  // The group the source plays into: the one set by code, else the one its
  // authored "Mixer/Group" path names.
  AudioMixerGroup* OutputAudioMixerGroup() const;
  void SetOutputAudioMixerGroup(AudioMixerGroup* group) { m_output = group; }
  float Volume() const { return m_volume; }
  void SetVolume(float volume) { m_volume = volume; }
  bool Loop() const { return m_loop; }
  void SetLoop(bool loop) { m_loop = loop; }

  // Starts the clip from its beginning (a playing clip restarts).
  void Play();
  void Stop();
  // Plays a clip over whatever the source plays; Stop does not end it.
  void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
  bool IsPlaying() const;

  void Awake() override;
  void OnDisable() override;

 private:
  Ref<AudioClip> m_clip;
  Ref<AudioMixerGroup> m_output;
  std::string m_outputPath;
  float m_volume = 1.0f;
  bool m_loop = false;
  bool m_playOnAwake = false;
  bool m_playing = false;
  double m_startTime = 0.0;

 public:
  FIELDS(m_clip, m_outputPath, m_volume, m_loop, m_playOnAwake)
};

struct AudioEvent {
  enum class Kind : std::uint8_t { Play, PlayOneShot, Stop, SetParameter };
  Kind kind = Kind::Play;
  std::string source;     // the source's object name
  std::string clip;
  std::string group;      // output group, empty when none
  std::string parameter;  // SetParameter: "Mixer.Name"
  float value = 0.0f;     // volume, or the parameter's value
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Play(const AudioSource& source, const AudioClip& clip, bool oneShot, float volume) = 0;
  virtual void Stop(const AudioSource& source) = 0;
  virtual void SetParameter(const AudioMixer& mixer, std::string_view name, float value) = 0;
  // Once a frame (the runtime calls it after the draw listeners): fades
  // advance on the unscaled frame clock.
  virtual void Update() {}
  // The application was paused or resumed: what plays holds, then goes on.
  virtual void SetPaused(bool /*paused*/) {}
};

class SilentAudioBackend final : public AudioBackend {
 public:
  void Play(const AudioSource& source, const AudioClip& clip, bool oneShot, float volume) override;
  void Stop(const AudioSource& source) override;
  void SetParameter(const AudioMixer& mixer, std::string_view name, float value) override;
  const std::vector<AudioEvent>& Events() const { return m_events; }
  void Clear() { m_events.clear(); }

 private:
  std::vector<AudioEvent> m_events;
};

class Audio {
 public:
  static AudioBackend& Backend();
  // The silent backend, whether or not it is the one in use.
  static SilentAudioBackend& Silent();
  static void SetBackend(std::unique_ptr<AudioBackend> backend);

  // A mixer asset with the given groups and exposed parameters (their
  // starting values), known by name to sources' output paths.
  static AudioMixer& CreateMixer(World& world, std::string name, const std::vector<std::string>& groups,
                                 const std::map<std::string, float>& exposed);
  // "Mixer/Group", or a bare group name searched in every mixer.
  static AudioMixerGroup* FindGroup(std::string_view path);

  // Back to the silent backend with nothing recorded and no mixer known.
  static void Reset();
};

}  // namespace platform
