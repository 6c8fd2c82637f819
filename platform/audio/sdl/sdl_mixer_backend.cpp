/*
 * Plays sources on SDL2_mixer channels, with m_channels[i] describing device channel i. A play
 * finds or makes the clip's converted chunk, takes a free channel and sets up its fade; Apply then
 * works out that voice's gain, and Mix scales all voices together under a ceiling and sends the
 * volumes to the device. Update, run once a frame, clears ended voices and moves fades on. Methods
 * that change a gain or free a channel leave the final Mix to their caller, so several changes
 * reach the device as one.
 */
#include "platform/audio/sdl/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/core/clock.h"
#include "platform/core/log.h"

namespace platform {
namespace {

// SDL2_mixer has one device per process, so one backend may exist at a time: Open sets this and
// the destructor clears it.
bool g_deviceOpen = false;

struct ChunkFree {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

void PutLe(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A clip's samples as a WAVE file, which SDL2_mixer converts to the
// device's format as it loads it.
std::string WaveOf(const AudioClip& clip) {
  const auto channels = static_cast<std::uint32_t>(clip.Channels());
  const auto rate = static_cast<std::uint32_t>(clip.Frequency());
  const auto bytes = static_cast<std::uint32_t>(clip.Data().size());
  std::string out = "RIFF";
  out.reserve(44 + clip.Data().size());
  // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8, plus the samples, so
  // 100 bytes of samples give 136.
  PutLe(out, 36 + bytes, 4);
  out += "WAVEfmt ";
  // The format chunk: 16 bytes long, PCM, channels, rate, bytes per second, bytes per frame, bits
  // per sample. Stereo at 44100 has 176400 bytes per second and 4 per frame.
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);
  PutLe(out, channels, 2);
  PutLe(out, rate, 4);
  PutLe(out, rate * channels * 2, 4);
  PutLe(out, channels * 2, 2);
  PutLe(out, 16, 2);
  out += "data";
  PutLe(out, bytes, 4);
  out += clip.Data();
  return out;
}

// The loudest sample of 16-bit samples, of full scale.
float PeakOf(const std::string& samples) {
  int peak = 0;
  for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
    const auto low = static_cast<unsigned char>(samples[i]);
    const auto high = static_cast<unsigned char>(samples[i + 1]);
    const int v = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
    // Negated as an int, so -32768 becomes 32768 without overflow and counts as exactly full
    // scale.
    peak = std::max(peak, v < 0 ? -v : v);
  }
  return static_cast<float>(peak) / 32768.0f;
}

}  // namespace

// Holds the clip by id, which does not keep it alive; ChunkOf uses that to find entries whose clip
// is gone. `chunk` is null when the clip could not be loaded.
struct SdlMixerAudioBackend::Chunk {
  ObjectId clip;
  std::unique_ptr<Mix_Chunk, ChunkFree> chunk;
  float peak = 0.0f;
};

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open(const SdlMixerOptions& options) {
  if (g_deviceOpen) {
    Log::Error("[Platform] Audio: the sound device is open already");
    return nullptr;
  }
  // From here on each failure undoes the steps that succeeded before it, so a later Open starts
  // afresh.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("[Platform] Audio: no sound device (") + SDL_GetError() + "); the sound stays silent");
    return nullptr;
  }
  // A driver that lists no output device has none to open (and opening
  // ALSA's default there only prints the library's complaints).
  if (SDL_GetNumAudioDevices(0) == 0) {
    Log::Warning(std::string("[Platform] Audio: no sound device (the \"") + SDL_GetCurrentAudioDriver() +
                 "\" driver lists none); the sound stays silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // OGG decoding where the library has it; WAVE needs no decoder.
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(options.frequency, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Warning(std::string("[Platform] Audio: the sound device does not open (") + Mix_GetError() +
                 "); the sound stays silent");
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  g_deviceOpen = true;
  std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend(options));
  return backend;
}

SdlMixerAudioBackend::SdlMixerAudioBackend(const SdlMixerOptions& options) : m_options(options) {
  // The mixer answers how many channels it really has, and m_channels takes that size so that the
  // indices agree.
  const int channels = Mix_AllocateChannels(std::max(1, options.channels));
  m_channels.resize(static_cast<std::size_t>(channels));
  for (int i = 0; i < channels; ++i) Mix_Volume(i, 0);
  if (const char* driver = SDL_GetCurrentAudioDriver()) m_driver = driver;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
  // The order matters: voices are halted before their samples are freed, and chunks are freed
  // while the mixer is still open.
  Mix_HaltChannel(-1);
  m_chunks.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_deviceOpen = false;
}

float SdlMixerAudioBackend::GainOfDecibels(float db) {
  // Written as a negation so that NaN is silent too. Above the floor, -20 dB gives 0.1 and 0 dB
  // gives 1.
  if (!(db > -80.0f)) return 0.0f;
  return std::pow(10.0f, db / 20.0f);
}

// A group named Music follows the mixer's "MusicVolume" and "MasterVolume" together: -20 dB in
// both gives 0.01. A parameter the mixer does not expose changes nothing, and a source without a
// group plays at full gain.
float SdlMixerAudioBackend::GroupGain(const AudioMixerGroup* group) {
  const AudioMixer* mixer = group != nullptr ? group->Mixer() : nullptr;
  if (mixer == nullptr) return 1.0f;
  float gain = 1.0f;
  float db = 0.0f;
  if (mixer->GetFloat(group->Name() + "Volume", &db)) gain *= GainOfDecibels(db);
  if (mixer->GetFloat("MasterVolume", &db)) gain *= GainOfDecibels(db);
  return gain;
}

// The answer stays valid as m_chunks grows, since each chunk has its own allocation; it lasts
// until its clip is gone and another clip is loaded.
const SdlMixerAudioBackend::Chunk& SdlMixerAudioBackend::ChunkOf(const AudioClip& clip, const AudioSource& source) {
  for (const auto& c : m_chunks) {
    if (c->clip == clip.Id()) return *c;
  }
  // Chunks of clips that are gone are let go first (freeing one halts what
  // still plays it).
  std::erase_if(m_chunks, [](const std::unique_ptr<Chunk>& c) { return ResolveObject(c->clip) == nullptr; });
  auto chunk = std::make_unique<Chunk>();
  chunk->clip = clip.Id();
  std::string why;
  if (clip.Data().empty() || clip.Frequency() <= 0 || clip.Channels() <= 0) {
    why = "it holds no samples";
  } else {
    const std::string wave = WaveOf(clip);
    // Loading converts the samples into memory of the chunk's own, so `wave` may go afterwards;
    // the final 1 has the mixer close the stream.
    chunk->chunk.reset(Mix_LoadWAV_RW(SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size())), 1));
    if (!chunk->chunk) why = Mix_GetError();
    chunk->peak = PeakOf(clip.Data());
  }
  if (!why.empty()) {
    Log::Error("[Platform] Audio.Play(" + source.GetGameObject().Name() + "): clip \"" + clip.Name() +
               "\" does not play: " + why);
  }
  // A clip that failed is kept as well, so its error is logged once and not at each play.
  m_chunks.push_back(std::move(chunk));
  return *m_chunks.back();
}

bool SdlMixerAudioBackend::IsFaded(const AudioMixerGroup* group) const {
  if (group == nullptr) return false;
  return std::find(m_options.fadedGroups.begin(), m_options.fadedGroups.end(), group->Name()) !=
         m_options.fadedGroups.end();
}

float SdlMixerAudioBackend::FadeAt(const Channel& c, double now) {
  // A length of 0 marks a settled voice and avoids dividing by zero. Otherwise the level is
  // linear: from 0 to 1 over 2 seconds, it is 0.25 after half a second.
  if (c.fadeSeconds <= 0.0) return c.fadeTo;
  const double t = std::clamp((now - c.fadeStart) / c.fadeSeconds, 0.0, 1.0);
  return c.fadeFrom + (c.fadeTo - c.fadeFrom) * static_cast<float>(t);
}

void SdlMixerAudioBackend::Apply(int channel) {
  Channel& c = m_channels[static_cast<std::size_t>(channel)];
  // The source's volume is held to 0..1, but a group above 0 dB may lift the gain past 1; Mix
  // deals with the excess.
  c.gain = std::clamp(c.volume, 0.0f, 1.0f) * c.groupGain * FadeAt(c, Time::UnscaledTime());
}

void SdlMixerAudioBackend::Mix() {
  float sum = 0.0f;
  for (const Channel& c : m_channels) {
    // Assumes the worst case, all voices reaching their peaks at once. Should the sum be twice the
    // ceiling, the headroom is 0.5 and each voice is halved, which keeps their balance.
    if (c.busy) sum += c.gain * c.peak;
  }
  m_headroom = sum > kCeiling ? kCeiling / sum : 1.0f;
  // Rounded down, so the device's levels never add up to more than the
  // ceiling; a play alone under it keeps its level as rounded to the
  // nearest step.
  const auto volumeOf = [this](const Channel& c) {
    const float level = c.gain * m_headroom * static_cast<float>(MIX_MAX_VOLUME);
    return std::clamp(static_cast<int>(m_headroom < 1.0f ? std::floor(level) : std::lround(level)), 0, MIX_MAX_VOLUME);
  };
  // Lowers first and raises second: the device goes on mixing between these calls, and a voice
  // raised early would add to others still at their old, louder level.
  for (const bool lowering : {true, false}) {
    for (int i = 0; i < static_cast<int>(m_channels.size()); ++i) {
      Channel& c = m_channels[static_cast<std::size_t>(i)];
      if (!c.busy) continue;
      const int volume = volumeOf(c);
      // Skips volumes the device already has, and those that belong to the other pass.
      if (volume == c.deviceVolume || (volume < c.deviceVolume) != lowering) continue;
      c.deviceVolume = volume;
      Mix_Volume(i, volume);
    }
  }
}

// Frees the channel at once. The voices left get their headroom back at the caller's next Mix.
void SdlMixerAudioBackend::Release(int channel) {
  Mix_HaltChannel(channel);
  Mix_Volume(channel, 0);
  m_channels[static_cast<std::size_t>(channel)] = Channel{};
}

// Detaches the voice from its source, so that a later Play or Stop of that source does not find it
// and start the fade over. The channel stays busy until Update sees the fade end.
void SdlMixerAudioBackend::FadeOut(int channel, double now) {
  Channel& c = m_channels[static_cast<std::size_t>(channel)];
  const float level = FadeAt(c, now);
  if (m_options.fadeOutSeconds <= 0.0 || level <= 0.0f) {
    Release(channel);
    return;
  }
  // A voice not yet fully in leaves at the same pace, in a shorter time.
  c.source = {};
  // At level 0.4 with a fade-out of 2 seconds, the voice is gone in 0.8.
  c.fadeFrom = level;
  c.fadeTo = 0.0f;
  c.fadeStart = now;
  c.fadeSeconds = m_options.fadeOutSeconds * static_cast<double>(level);
}

void SdlMixerAudioBackend::Play(const AudioSource& source, const AudioClip& clip, bool oneShot, float volume) {
  const Chunk& chunk = ChunkOf(clip, source);
  // Comes before the source's old play is touched: a clip that cannot be loaded leaves that one
  // sounding.
  if (!chunk.chunk) return;
  const double now = Time::UnscaledTime();
  AudioMixerGroup* group = source.OutputAudioMixerGroup();
  const bool faded = !oneShot && IsFaded(group);
  if (!oneShot) {
    // The source's play before this one ends, or cross-fades out.
    for (int i = 0; i < static_cast<int>(m_channels.size()); ++i) {
      // One-shots and voices fading out carry an empty id, so they do not match and play on.
      if (!m_channels[static_cast<std::size_t>(i)].busy || m_channels[static_cast<std::size_t>(i)].source != source.Id()) {
        continue;
      }
      if (faded) {
        FadeOut(i, now);
      } else {
        Release(i);
      }
    }
  }
  int free = -1;
  for (int i = 0; i < static_cast<int>(m_channels.size()) && free < 0; ++i) {
    // Both are asked: an ended voice stays busy until Update clears it. The search follows the
    // release above, so a replay without a fade can reuse the channel it just gave up.
    if (!m_channels[static_cast<std::size_t>(i)].busy && Mix_Playing(i) == 0) free = i;
  }
  if (free < 0) {
    Log::Warning("[Platform] Audio.Play(" + source.GetGameObject().Name() + "): every channel is busy; \"" +
                 clip.Name() + "\" is not heard");
    return;
  }
  Channel& c = m_channels[static_cast<std::size_t>(free)];
  c.busy = true;
  c.source = oneShot ? ObjectId{} : source.Id();
  c.group = group;
  c.clipName = clip.Name();
  c.groupName = group != nullptr ? group->Name() : std::string();
  c.oneShot = oneShot;
  c.loop = !oneShot && source.Loop();
  c.volume = volume;
  c.groupGain = GroupGain(group);
  // A fade-in starts from silence; without one the voice is at full level from the start.
  c.fadeFrom = faded && m_options.fadeInSeconds > 0.0 ? 0.0f : 1.0f;
  c.fadeTo = 1.0f;
  c.fadeStart = now;
  c.fadeSeconds = faded ? m_options.fadeInSeconds : 0.0;
  c.peak = chunk.peak;
  // Matches the volume set on the next line; Mix compares against this to decide what to send.
  c.deviceVolume = 0;
  Mix_Volume(free, 0);
  Apply(free);
  // Runs before the channel starts, so the other voices have already made room and the first
  // samples sound at their proper level.
  Mix();
  if (Mix_PlayChannel(free, chunk.chunk.get(), c.loop ? -1 : 0) < 0) {
    Log::Error("[Platform] Audio.Play(" + source.GetGameObject().Name() + "): clip \"" + clip.Name() +
               "\" does not play: " + Mix_GetError());
    // The channel is given back, and the second Mix returns the headroom taken for this voice.
    c = Channel{};
    Mix();
    return;
  }
  // Has to follow the start, as starting a channel clears its pause. The new voice then waits for
  // the resume like the others.
  if (m_paused) Mix_Pause(free);
}

void SdlMixerAudioBackend::Stop(const AudioSource& source) {
  const double now = Time::UnscaledTime();
  for (int i = 0; i < static_cast<int>(m_channels.size()); ++i) {
    const Channel& c = m_channels[static_cast<std::size_t>(i)];
    if (!c.busy || c.source != source.Id()) continue;
    // Goes by the group the voice started in, even if the source has been routed elsewhere since.
    if (IsFaded(c.group.Get())) {
      FadeOut(i, now);
    } else {
      Release(i);
    }
  }
  Mix();
}

// Ignores the name and value: the mixer has stored the new value by now, and GroupGain reads all
// that applies to the voice from there.
void SdlMixerAudioBackend::SetParameter(const AudioMixer& mixer, std::string_view /*name*/, float /*value*/) {
  for (int i = 0; i < static_cast<int>(m_channels.size()); ++i) {
    Channel& c = m_channels[static_cast<std::size_t>(i)];
    const AudioMixerGroup* group = c.group.Get();
    if (!c.busy || group == nullptr || group->Mixer() != &mixer) continue;
    c.groupGain = GroupGain(group);
    Apply(i);
  }
  Mix();
}

void SdlMixerAudioBackend::Update() {
  if (m_paused) return;
  const double now = Time::UnscaledTime();
  for (int i = 0; i < static_cast<int>(m_channels.size()); ++i) {
    Channel& c = m_channels[static_cast<std::size_t>(i)];
    if (!c.busy) continue;
    // Paused channels still count as playing, so this is true of ended or halted ones.
    if (Mix_Playing(i) == 0) {
      c = Channel{};  // the clip ended
      continue;
    }
    if (c.fadeSeconds <= 0.0) continue;
    // Frame deltas add up with rounding; a microsecond short is the end.
    if (now - c.fadeStart + 1e-6 < c.fadeSeconds) {
      Apply(i);
    } else if (c.fadeTo <= 0.0f) {
      Release(i);
    } else {
      // Marks the voice as settled: FadeAt now answers exactly fadeTo, and Voices no longer
      // reports a fade.
      c.fadeSeconds = 0.0;
      Apply(i);
    }
  }
  // Runs even when no fade moved, so voices held down for one that has ended come back up.
  Mix();
}

void SdlMixerAudioBackend::SetPaused(bool paused) {
  // A repeated pause must not move m_pausedAt, or the resume would shift the fades by too little.
  if (paused == m_paused) return;
  m_paused = paused;
  const double now = Time::UnscaledTime();
  if (paused) {
    m_pausedAt = now;
    Mix_Pause(-1);
    return;
  }
  // Fades hold while paused: they go on from where they stood.
  for (Channel& c : m_channels) {
    // A fade begun at 10, paused at 11 and resumed at 15 now counts from 14, so it has still run
    // for 1 second.
    if (c.busy && c.fadeSeconds > 0.0) c.fadeStart += now - m_pausedAt;
  }
  Mix_Resume(-1);
}

std::vector<SdlMixerAudioBackend::Voice> SdlMixerAudioBackend::Voices() const {
  std::vector<Voice> out;
  for (int i = 0; i < static_cast<int>(m_channels.size()); ++i) {
    const Channel& c = m_channels[static_cast<std::size_t>(i)];
    if (!c.busy) continue;
    Voice v;
    v.channel = i;
    v.clip = c.clipName;
    v.group = c.groupName;
    v.oneShot = c.oneShot;
    v.loop = c.loop;
    v.gain = c.gain;
    v.deviceVolume = c.deviceVolume;
    v.peak = c.peak;
    // The direction of the fade tells the two apart; a settled voice keeps the default state.
    if (c.fadeSeconds > 0.0) v.state = c.fadeTo < c.fadeFrom ? VoiceState::FadingOut : VoiceState::FadingIn;
    out.push_back(std::move(v));
  }
  return out;
}

// When the device does not open, false is answered and the backend in use stays.
bool UseSoundDevice(const SdlMixerOptions& options) {
  std::unique_ptr<SdlMixerAudioBackend> backend = SdlMixerAudioBackend::Open(options);
  if (!backend) return false;
  Log::Info("[Platform] Audio: SDL2_mixer on the \"" + backend->Driver() + "\" driver");
  Audio::SetBackend(std::move(backend));
  return true;
}

}  // namespace platform
