/*
 * Turns WAVE bytes into shared 16-bit samples and passes what sources and mixers do on to one
 * process-wide backend. A source keeps its own idea of playing, a flag and a start time on the
 * unscaled clock, and never asks the backend. Mixers register themselves in the shared state as
 * they are created, so that a source's authored path can be resolved by name when it plays.
 */
#include "platform/audio/audio.h"

#include <algorithm>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/object/world.h"

namespace platform {
namespace {

// `custom` wins while it is set; `silent` exists throughout, so there is a backend to answer with
// at any moment.
struct AudioState {
  std::unique_ptr<AudioBackend> custom;
  SilentAudioBackend silent;
  std::vector<Ref<AudioMixer>> mixers;
};

AudioState& State() {
  static AudioState state;
  return state;
}

// Goes from the highest byte down, shifting as it goes: bytes 44 AC (hex) give AC44, which is
// 44100. The caller checks that `width` bytes exist at `at`.
std::uint32_t ReadLe(std::string_view bytes, std::size_t at, int width) {
  std::uint32_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return v;
}

struct WavFormat {
  int channels = 0;
  int frequency = 0;
  int bits = 0;
};

}  // namespace

// One shared empty block, so that m_samples is never null and the getters can dereference it
// unchecked.
const std::shared_ptr<const WavSamples>& AudioClip::NoSamples() {
  static const std::shared_ptr<const WavSamples> none = std::make_shared<const WavSamples>();
  return none;
}

// Makes a new block instead of changing the held one, which other clips may share.
void AudioClip::Set(int frequency, int channels, std::int64_t samples, std::string data) {
  auto own = std::make_shared<WavSamples>();
  own->frequency = frequency;
  own->channels = channels;
  own->frames = samples;
  own->pcm = std::move(data);
  m_samples = std::move(own);
}

void AudioClip::Set(std::shared_ptr<const WavSamples> samples) { m_samples = samples ? std::move(samples) : NoSamples(); }

AudioClip* LoadWavClip(World& world, std::string_view bytes, std::string name) {
  std::string error;
  // Kept for the log line, as `name` is moved away before the outcome is known.
  const std::string shown = name;
  AudioClip* clip = ReadWavClip(world, bytes, std::move(name), &error);
  if (clip == nullptr) Log::Error("[Platform] LoadWavClip(" + shown + "): " + error);
  return clip;
}

std::string DecodeWav(std::string_view bytes, WavSamples& out) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return "not a WAVE file";
  WavFormat format;
  std::string_view data;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string_view id = bytes.substr(at, 4);
    const std::size_t size = ReadLe(bytes, at + 4, 4);
    const std::size_t body = at + 8;
    // The loop condition keeps `body` within the bytes, so this subtraction cannot wrap.
    if (size > bytes.size() - body) return "truncated chunk";
    // Offsets within the chunk body: encoding at 0, channels at 2, rate at 4, bits per sample at
    // 14. Chunks of other kinds are stepped over.
    if (id == "fmt " && size >= 16) {
      if (ReadLe(bytes, body, 2) != 1) return "not PCM";
      format.channels = static_cast<int>(ReadLe(bytes, body + 2, 2));
      format.frequency = static_cast<int>(ReadLe(bytes, body + 4, 4));
      format.bits = static_cast<int>(ReadLe(bytes, body + 14, 2));
    } else if (id == "data") {
      data = bytes.substr(body, size);
    }
    // Chunks are padded to an even length: a body of 5 bytes takes up 6.
    at = body + size + (size & 1);
  }
  // Also refuses a file with no format chunk, whose fields are still 0. `out` is untouched up to
  // here, so a refusal leaves it as it was.
  if (format.channels <= 0 || format.frequency <= 0 || (format.bits != 8 && format.bits != 16)) {
    return "unsupported format";
  }
  const std::size_t frameBytes = static_cast<std::size_t>(format.channels) * static_cast<std::size_t>(format.bits / 8);
  // A partial last frame is dropped: 10 bytes of 4-byte frames make 2 frames.
  const std::size_t frames = data.size() / frameBytes;
  std::string& pcm = out.pcm;
  pcm.clear();
  if (format.bits == 16) {
    pcm.assign(data.substr(0, frames * frameBytes));
  } else {
    // 8-bit WAVE samples are unsigned around 128.
    pcm.reserve(frames * frameBytes * 2);
    for (std::size_t i = 0; i < frames * frameBytes; ++i) {
      // Byte 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
      const auto v = static_cast<std::int16_t>((static_cast<int>(static_cast<unsigned char>(data[i])) - 128) * 256);
      const auto u = static_cast<std::uint16_t>(v);
      pcm += static_cast<char>(u & 0xFF);
      pcm += static_cast<char>(u >> 8);
    }
  }
  out.frequency = format.frequency;
  out.channels = format.channels;
  out.frames = static_cast<std::int64_t>(frames);
  return {};
}

AudioClip* ReadWavClip(World& world, std::string_view bytes, std::string name, std::string* error) {
  auto samples = std::make_shared<WavSamples>();
  if (std::string why = DecodeWav(bytes, *samples); !why.empty()) {
    *error = std::move(why);
    return nullptr;
  }
  return &MakeWavClip(world, std::move(samples), std::move(name));
}

AudioClip& MakeWavClip(World& world, std::shared_ptr<const WavSamples> samples, std::string name) {
  AudioClip& clip = world.CreateAsset<AudioClip>();
  clip.SetName(std::move(name));
  clip.Set(std::move(samples));
  return clip;
}

// The value is stored before the backend hears of it, because a backend may read it back through
// GetFloat instead of using the argument.
bool AudioMixer::SetFloat(std::string_view name, float value) {
  const auto it = m_exposed.find(name);
  if (it == m_exposed.end()) return false;
  it->second = value;
  Audio::Backend().SetParameter(*this, name, value);
  return true;
}

// Leaves `value` untouched when the name is not exposed.
bool AudioMixer::GetFloat(std::string_view name, float* value) const {
  const auto it = m_exposed.find(name);
  if (it == m_exposed.end()) return false;
  *value = it->second;
  return true;
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& g : m_groups) {
    if (g && g->Name() == name) return g.Get();
  }
  return nullptr;
}

std::vector<AudioMixerGroup*> AudioMixer::Groups() const {
  std::vector<AudioMixerGroup*> out;
  for (const auto& g : m_groups) {
    if (g) out.push_back(g.Get());
  }
  return out;
}

// The path is resolved anew at each call, so a mixer created after the source is still found.
AudioMixerGroup* AudioSource::OutputAudioMixerGroup() const {
  if (AudioMixerGroup* group = m_output.Get()) return group;
  return m_outputPath.empty() ? nullptr : Audio::FindGroup(m_outputPath);
}

void AudioSource::Awake() {
  if (m_playOnAwake) Play();
}

// Without a clip nothing changes, and an earlier play goes on.
void AudioSource::Play() {
  AudioClip* clip = m_clip.Get();
  if (clip == nullptr) return;
  m_playing = true;
  m_startTime = Time::UnscaledTime();
  Audio::Backend().Play(*this, *clip, false, m_volume);
}

// The flag outlives a clip that ran to its end, so the first Stop after a Play reaches the
// backend, and further ones do not.
void AudioSource::Stop() {
  const bool wasPlaying = m_playing;
  m_playing = false;
  if (wasPlaying) Audio::Backend().Stop(*this);
}

// Leaves m_playing and m_startTime alone, so IsPlaying does not see one-shots.
void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
  if (clip == nullptr) return;
  Audio::Backend().Play(*this, *clip, true, m_volume * volumeScale);
}

bool AudioSource::IsPlaying() const {
  if (!m_playing) return false;
  const AudioClip* clip = m_clip.Get();
  if (clip == nullptr) return false;
  // A clip of 1.5 seconds started at 10 plays until 11.5; a looping one until it is stopped. The
  // clock is the unscaled one, so slowed game time does not stretch this.
  return m_loop || Time::UnscaledTime() - m_startTime < clip->Length();
}

void AudioSource::OnDisable() { Stop(); }

namespace {

// Takes the group as resolved at this moment, by code or by path, and leaves clip, parameter and
// value to the caller.
AudioEvent EventOf(AudioEvent::Kind kind, const AudioSource& source) {
  AudioEvent e;
  e.kind = kind;
  e.source = source.GetGameObject().Name();
  if (const AudioMixerGroup* g = source.OutputAudioMixerGroup()) e.group = g->Name();
  return e;
}

}  // namespace

void SilentAudioBackend::Play(const AudioSource& source, const AudioClip& clip, bool oneShot, float volume) {
  AudioEvent e = EventOf(oneShot ? AudioEvent::Kind::PlayOneShot : AudioEvent::Kind::Play, source);
  e.clip = clip.Name();
  e.value = volume;
  m_events.push_back(std::move(e));
}

void SilentAudioBackend::Stop(const AudioSource& source) { m_events.push_back(EventOf(AudioEvent::Kind::Stop, source)); }

void SilentAudioBackend::SetParameter(const AudioMixer& mixer, std::string_view name, float value) {
  AudioEvent e;
  e.kind = AudioEvent::Kind::SetParameter;
  e.parameter = mixer.Name() + "." + std::string(name);
  e.value = value;
  m_events.push_back(std::move(e));
}

AudioBackend& Audio::Backend() {
  AudioState& s = State();
  if (s.custom) return *s.custom;
  return s.silent;
}

SilentAudioBackend& Audio::Silent() { return State().silent; }

// The former custom backend is destroyed here; null returns to the silent one.
void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) { State().custom = std::move(backend); }

AudioMixer& Audio::CreateMixer(World& world, std::string name, const std::vector<std::string>& groups,
                               const std::map<std::string, float>& exposed) {
  AudioMixer& mixer = world.CreateAsset<AudioMixer>();
  mixer.SetName(std::move(name));
  // Starting values go in without a call to the backend. SetFloat changes existing entries but
  // adds none, so this fixes the set of names.
  for (const auto& [param, value] : exposed) mixer.m_exposed.emplace(param, value);
  for (const std::string& g : groups) {
    AudioMixerGroup& group = world.CreateAsset<AudioMixerGroup>();
    group.SetName(g);
    group.m_mixer = &mixer;
    mixer.m_groups.emplace_back(&group);
  }
  auto& mixers = State().mixers;
  // Mixers that are gone are dropped as a new one joins, which keeps the list from growing with
  // each world made.
  mixers.erase(std::remove_if(mixers.begin(), mixers.end(), [](const Ref<AudioMixer>& m) { return m.IsNull(); }),
               mixers.end());
  mixers.emplace_back(&mixer);
  return mixer;
}

AudioMixerGroup* Audio::FindGroup(std::string_view path) {
  const std::size_t slash = path.find('/');
  // "Main/Music" looks for Music in Main alone; "Music" takes the first match in order of
  // creation. Just the first slash splits, so later ones belong to the group's name.
  const std::string_view mixerName = slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
  const std::string_view groupName = slash == std::string_view::npos ? path : path.substr(slash + 1);
  for (const auto& m : State().mixers) {
    const AudioMixer* mixer = m.Get();
    if (mixer == nullptr || (!mixerName.empty() && mixer->Name() != mixerName)) continue;
    if (AudioMixerGroup* g = mixer->FindGroup(groupName)) return g;
  }
  return nullptr;
}

void Audio::Reset() {
  AudioState& s = State();
  s.custom.reset();
  s.silent.Clear();
  s.mixers.clear();
}

}  // namespace platform
