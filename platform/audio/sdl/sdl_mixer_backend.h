#pragma once
// The audio backend that is heard: SDL2_mixer on the default sound device.
// Every play takes a mixer channel; a channel's volume is the play's own
// volume times its group's gain (the mixer's "<Group>Volume" and
// "MasterVolume" parameters, in decibels) times its fade. Sources routed to
// a faded group (music) fade in when they start, fade out when they stop,
// and a play over a playing one cross-fades. Fades advance on the unscaled
// frame clock in `Update`, so they follow the game's frames, not the sound
// thread.
//
// SDL2_mixer adds the channels with saturation, so plays heard together
// (up to five effects a frame over the music) would clip. The backend keeps
// headroom instead: every channel's level is scaled by one shared factor
// that keeps the sum of the busy channels' peaks (each clip's loudest sample
// times its level) at or below `kCeiling`, so no mixed sample can reach full
// scale. One play alone keeps its level unless its own peak is over it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/object/ref.h"

namespace platform {

struct SdlMixerOptions {
  int frequency = 44100;
  int channels = 32;          // mixer channels: plays heard at once
  double fadeInSeconds = 0.5;
  double fadeOutSeconds = 0.5;
  std::vector<std::string> fadedGroups = {"Music"};
};

class SdlMixerAudioBackend final : public AudioBackend {
 public:
  enum class VoiceState : std::uint8_t { FadingIn, Playing, FadingOut };
  // What one busy channel plays, for tests and diagnostics.
  struct Voice {
    int channel = 0;
    std::string clip;
    std::string group;
    bool oneShot = false;
    bool loop = false;
    VoiceState state = VoiceState::Playing;
    float gain = 0.0f;  // the play's level, 0..1, before the headroom
    int deviceVolume = 0;  // what SDL2_mixer was given, 0..MIX_MAX_VOLUME
    float peak = 0.0f;  // the clip's loudest sample, 0..1 of full scale
  };

  // The most the busy channels' peaks may add up to, of full scale (-1 dB).
  static constexpr float kCeiling = 0.89f;

  // Opens the default sound device (SDL's audio driver as SDL_AUDIODRIVER
  // picks it); none, after one log line saying why, when SDL's audio or the
  // device does not open. One backend is open at a time.
  static std::unique_ptr<SdlMixerAudioBackend> Open(const SdlMixerOptions& options = {});
  ~SdlMixerAudioBackend() override;
  SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
  SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

  void Play(const AudioSource& source, const AudioClip& clip, bool oneShot, float volume) override;
  void Stop(const AudioSource& source) override;
  void SetParameter(const AudioMixer& mixer, std::string_view name, float value) override;
  void Update() override;
  void SetPaused(bool paused) override;

  bool Paused() const { return m_paused; }
  // The factor every channel's level is scaled by now, 0..1.
  float Headroom() const { return m_headroom; }
  std::vector<Voice> Voices() const;
  // The device's name as SDL reports its driver.
  const std::string& Driver() const { return m_driver; }

  // Linear gain of a decibel volume: 10^(dB/20), and exactly 0 at -80 dB
  // and below (the mute the volume settings write).
  static float GainOfDecibels(float db);
  // The gain a group's parameters give its plays; 1 without a group.
  static float GroupGain(const AudioMixerGroup* group);

 private:
  struct Chunk;
  struct Channel {
    bool busy = false;
    ObjectId source;  // the source whose main play this is; null for one-shots and fading leftovers
    Ref<AudioMixerGroup> group;
    std::string clipName;
    std::string groupName;
    bool oneShot = false;
    bool loop = false;
    float volume = 1.0f;     // the play's own volume
    float groupGain = 1.0f;  // from the group's parameters, kept until one changes
    // Fade from `fadeFrom` to `fadeTo` over `fadeSeconds` from `fadeStart`;
    // the channel halts when a fade to 0 ends.
    float fadeFrom = 1.0f;
    float fadeTo = 1.0f;
    double fadeStart = 0.0;
    double fadeSeconds = 0.0;
    float gain = 0.0f;
    float peak = 0.0f;
    int deviceVolume = 0;
  };

  explicit SdlMixerAudioBackend(const SdlMixerOptions& options);
  // The mixer chunk of a clip, made once; a failed one is remembered (its
  // error logged once) and answers a chunk without sound.
  const Chunk& ChunkOf(const AudioClip& clip, const AudioSource& source);
  bool IsFaded(const AudioMixerGroup* group) const;
  static float FadeAt(const Channel& c, double now);
  // Sets a channel's level from its volume, group and fade; `Mix` hands
  // the levels to the device.
  void Apply(int channel);
  // Works out the shared headroom factor and gives SDL2_mixer every busy
  // channel's volume, lowering ones first, so a mix between two calls is
  // never louder than the one before or after.
  void Mix();
  void Release(int channel);
  void FadeOut(int channel, double now);

  SdlMixerOptions m_options;
  std::string m_driver;
  std::vector<Channel> m_channels;
  std::vector<std::unique_ptr<Chunk>> m_chunks;
  bool m_paused = false;
  double m_pausedAt = 0.0;
  float m_headroom = 1.0f;
};

// SDL2_mixer when a sound device opens, else the silent backend stays.
// Answers whether the device is in use.
bool UseSoundDevice(const SdlMixerOptions& options = {});

}  // namespace platform
