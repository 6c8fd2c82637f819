// The SDL2_mixer backend on SDL's dummy sound driver: it opens and plays
// like a real device, so what each channel was given can be read back.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/audio/sdl/sdl_mixer_backend.h"
#include "platform/content/content_service.h"
#include "platform/runtime/runtime.h"
#include "tests/platform/content/content_folder.h"
#include "tests/support/log_recorder.h"

using platform::Audio;
using platform::SdlMixerAudioBackend;
using VoiceState = SdlMixerAudioBackend::VoiceState;

namespace {

// Silent mono 16-bit samples, long enough that the dummy driver (which
// plays in real time) never ends them during a test.
platform::AudioClip& Clip(platform::World& world, const char* name, int frames = 8000 * 20) {
  auto& clip = world.CreateAsset<platform::AudioClip>();
  clip.SetName(name);
  // Two bytes for each mono 16-bit frame: the default 160000 frames (20 s at 8000 Hz) take 320000
  // bytes.
  clip.Set(8000, 1, frames, std::string(static_cast<std::size_t>(frames) * 2, '\0'));
  return clip;
}

// A square wave of the given peak (of full scale), long enough to outlast
// a test.
platform::AudioClip& Loud(platform::World& world, const char* name, float peak) {
  constexpr int kFrames = 8000 * 20;
  // Scaled by 32767 so that the negated value also fits 16 bits: a peak of 1.0 gives +/-32767, and
  // 0.37 gives +/-12124.
  const auto high = static_cast<std::int16_t>(std::lround(peak * 32767.0f));
  std::string samples;
  samples.reserve(static_cast<std::size_t>(kFrames) * 2);
  for (int i = 0; i < kFrames; ++i) {
    // The sign flips every 20 frames, a 200 Hz wave at 8000 Hz. The unsigned copy lets the next
    // two lines split the sample into low byte first, then high byte, as the clip data expects.
    const auto v = static_cast<std::uint16_t>((i / 20) % 2 == 0 ? high : static_cast<std::int16_t>(-high));
    samples += static_cast<char>(v & 0xFF);
    samples += static_cast<char>(v >> 8);
  }
  auto& clip = world.CreateAsset<platform::AudioClip>();
  clip.SetName(name);
  clip.Set(8000, 1, kFrames, std::move(samples));
  return clip;
}

// Each test gets a freshly opened device installed as the Audio backend, one mixer with three
// groups, and a world to create sources in. Opening can fail and leave device null, which is why
// the tests begin by asserting it. Tests that start a second runtime still play through this same
// backend, because it belongs to Audio and not to a runtime.
class SdlMixer : public ::testing::Test {
 protected:
  SdlMixer() {
    // Has to be set before Open, because SDL picks its driver from the environment when audio
    // starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::Reset();
    std::unique_ptr<SdlMixerAudioBackend> opened = SdlMixerAudioBackend::Open(options);
    // Taken before the move below empties the unique_ptr. The raw pointer is good only while Audio
    // keeps this backend, so not after a Reset.
    device = opened.get();
    Audio::SetBackend(std::move(opened));
    mixer = &Audio::CreateMixer(world, "Master", {"UI", "Music", "SFX"},
                                {{"MasterVolume", 0.0f}, {"MusicVolume", 0.0f}, {"SFXVolume", 0.0f}});
  }
  // Gives the backend up again. Only one device can be open at a time, so the next test's Open
  // depends on it.
  ~SdlMixer() override { Audio::Reset(); }

  // Looks the group up in whatever mixer currently points at. Tests that create their own mixer in
  // another world replace that pointer and build their sources by hand, since this helper adds to
  // the fixture's world.
  platform::AudioSource& Source(const char* name, const char* group, platform::AudioClip* clip, bool loop) {
    auto& source = world.AddComponent<platform::AudioSource>(world.CreateObject(name));
    source.SetOutputAudioMixerGroup(mixer->FindGroup(group));
    source.SetClip(clip);
    source.SetLoop(loop);
    return source;
  }

  // The voices in channel order, and the volume SDL2_mixer holds for each.
  std::vector<SdlMixerAudioBackend::Voice> Voices() const { return device->Voices(); }
  // A volume of -1 makes Mix_Volume report the channel's volume, 0 to 128, without changing it.
  static int DeviceVolume(const SdlMixerAudioBackend::Voice& v) { return Mix_Volume(v.channel, -1); }

  LogRecorder log;
  platform::SdlMixerOptions options;
  // At 0.05 s a step, the 0.5 s music fade takes exactly ten steps, which the step counts in the
  // tests below rely on.
  platform::Runtime runtime{platform::RuntimeOptions{.fixedDelta = 0.05}};
  platform::World& world = runtime.GetWorld();
  SdlMixerAudioBackend* device = nullptr;  // owned by Audio
  platform::AudioMixer* mixer = nullptr;
};

// Reads the bytes unchanged, in binary mode. A file that cannot be opened yields an empty string
// here, so the failure shows up only where the content is used.
std::string ReadShipped(const char* file) {
  std::ifstream in(std::string(POMELO_SOURCE_DIR) + "/content/" + file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(DecibelGain, FollowsTwentyLogTenAndMutesAtMinusEighty) {
  struct Case {
    float db;
    float gain;
  };
  // The gain is 10^(dB / 20), so -6 dB gives 0.501. Just above the limit, -79.9 dB still gives
  // about 0.000101; at -80 dB the formula would give 0.0001, but the result is cut to zero.
  for (const Case c : {Case{0.0f, 1.0f}, Case{-6.0f, 0.501f}, Case{-20.0f, 0.1f}, Case{-40.0f, 0.01f},
                       Case{-79.9f, 0.000101f}, Case{-80.0f, 0.0f}, Case{-144.0f, 0.0f}}) {
    // The tolerance is mostly relative. A fixed 0.001 would let the -79.9 dB case pass with a gain
    // of zero.
    EXPECT_NEAR(SdlMixerAudioBackend::GainOfDecibels(c.db), c.gain, 0.001f * c.gain + 1e-7f) << c.db << " dB";
  }
  // Compared exactly, since the loop's tolerance would still accept a tiny gain that is not zero.
  EXPECT_EQ(SdlMixerAudioBackend::GainOfDecibels(-80.0f), 0.0f) << "mute is silence, not a whisper";
}

TEST_F(SdlMixer, OpensOnTheDummyDriverOnceAtATime) {
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->Driver(), "dummy");
  // The fixture already holds the device, so a second Open returns null with one log line and
  // leaves the installed backend in place.
  EXPECT_EQ(SdlMixerAudioBackend::Open(), nullptr);
  EXPECT_EQ(log.Count("[Platform] Audio: the sound device is open already"), 1);
  EXPECT_EQ(&Audio::Backend(), device);
}

TEST_F(SdlMixer, EffectsPlayAtTheirSourceVolumeTimesTheirGroupAndMasterGain) {
  ASSERT_NE(device, nullptr);
  platform::AudioSource& sfx = Source("Sfx", "SFX", &Clip(world, "hit"), true);
  platform::AudioSource& music = Source("Music", "Music", &Clip(world, "song"), true);
  sfx.SetVolume(0.5f);
  sfx.Play();
  music.Play();
  // Twenty steps are 1 s, twice the fade, so from here on the music's gain depends on the mixer
  // alone.
  runtime.Step(20);  // the music has faded in
  struct Case {
    float sfxDb;
    float masterDb;
    float sfxGain;  // the music keeps 1 x master
  };
  // The gains multiply: with both parameters at -6 dB, 0.5 * 0.501 * 0.501 is about 0.1256. A mute
  // on either the group or the master silences the effect.
  for (const Case c : {Case{0.0f, 0.0f, 0.5f}, Case{-6.0f, 0.0f, 0.2506f}, Case{-6.0f, -6.0f, 0.1256f},
                       Case{-20.0f, 0.0f, 0.05f}, Case{-80.0f, 0.0f, 0.0f}, Case{0.0f, -80.0f, 0.0f}}) {
    // Both parameters are set in each case so that nothing carries over from the one before. No
    // step follows: a change has to reach voices that are already playing at once.
    ASSERT_TRUE(mixer->SetFloat("SFXVolume", c.sfxDb));
    ASSERT_TRUE(mixer->SetFloat("MasterVolume", c.masterDb));
    const auto voices = Voices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0].group, "SFX");
    EXPECT_NEAR(voices[0].gain, c.sfxGain, 0.001f) << c.sfxDb << " / " << c.masterDb;
    // These clips are all zeros and so have no peak to make room for, which leaves the device
    // volume at the plain gain: 0.2506 * 128 = 32.08 becomes 32, and 0.05 * 128 = 6.4 becomes 6.
    EXPECT_EQ(DeviceVolume(voices[0]), static_cast<int>(std::lround(c.sfxGain * 128.0f)));
    const float masterGain = c.masterDb <= -80.0f ? 0.0f : std::pow(10.0f, c.masterDb / 20.0f);
    EXPECT_NEAR(voices[1].gain, masterGain, 0.001f);
  }
  EXPECT_EQ(log.ErrorCount(), 0);
}

// What the device is given never adds up to full scale: the loudest moment
// a mix can have is the sum of each busy channel's peak at its volume.
TEST_F(SdlMixer, PlaysHeardTogetherKeepHeadroomAndALoneQuietOneKeepsItsLevel) {
  ASSERT_NE(device, nullptr);
  // Uses the volumes read back from the mixer, not the computed gains, so the rounding to whole
  // steps of 128 is part of what gets checked.
  const auto loudest = [&] {
    float sum = 0.0f;
    for (const auto& v : Voices()) sum += static_cast<float>(DeviceVolume(v)) / 128.0f * v.peak;
    return sum;
  };
  platform::AudioClip& bang = Loud(world, "bang", 1.0f);
  platform::AudioSource& alone = Source("Alone", "SFX", &bang, true);
  alone.Play();
  ASSERT_EQ(Voices().size(), 1u);
  // 113 / 128 is about 0.88 of full scale. Effects have no fade-in, so the volume can be read
  // right after Play.
  EXPECT_EQ(DeviceVolume(Voices()[0]), 113) << "a full-scale clip alone is brought under the ceiling";
  alone.Stop();
  ASSERT_TRUE(Voices().empty());

  platform::AudioSource& music = Source("Music", "Music", &Loud(world, "song", 0.37f), true);
  music.Play();
  runtime.Step(20);  // faded in
  ASSERT_EQ(Voices().size(), 1u);
  // At a peak of 0.37 the full volume of 128 is already under the ceiling, so nothing is scaled
  // down.
  EXPECT_EQ(DeviceVolume(Voices()[0]), 128) << "a quiet play alone keeps its level";
  EXPECT_FLOAT_EQ(device->Headroom(), 1.0f);

  // A frame's five effects of a full-scale clip, and a button over them.
  platform::AudioSource& sfx = Source("Sfx", "SFX", &bang, false);
  // One-shots from one source pile up instead of replacing each other, so each takes a channel of
  // its own.
  for (int i = 0; i < 5; ++i) sfx.PlayOneShot(&bang, 1.0f);
  Source("Button", "UI", &Loud(world, "click", 0.6f), false).Play();
  // Five bangs, the click and the music. Unscaled, their peaks would add up to 5 * 1.0 + 0.6 +
  // 0.37 = 5.97 times full scale.
  ASSERT_EQ(Voices().size(), 7u);
  // Checked before any step, so the music that was already playing must have been turned down when
  // the effects started.
  EXPECT_LE(loudest(), SdlMixerAudioBackend::kCeiling);
  EXPECT_GT(loudest(), SdlMixerAudioBackend::kCeiling - 0.05f) << "headroom, not silence";
  for (const auto& v : Voices()) {
    // One common headroom factor applies to all voices, which keeps their balance. The device
    // takes whole volume steps, hence the tolerance of 1/128.
    EXPECT_NEAR(static_cast<float>(DeviceVolume(v)) / 128.0f, v.gain * device->Headroom(), 1.0f / 128.0f) << v.clip;
  }
  runtime.Step(1);
  EXPECT_LE(loudest(), SdlMixerAudioBackend::kCeiling) << "each frame keeps it";
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(SdlMixer, MusicFadesInFadesOutAndCrossFadesOnTheFrameClock) {
  ASSERT_NE(device, nullptr);
  platform::AudioClip& first = Clip(world, "town");
  platform::AudioClip& second = Clip(world, "shop");
  platform::AudioSource& music = Source("Music", "Music", &first, true);
  music.Play();
  auto voices = Voices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].state, VoiceState::FadingIn);
  // The fade starts from silence and moves only with the frame clock, so before the first step the
  // gain is exactly zero.
  EXPECT_EQ(voices[0].gain, 0.0f);
  EXPECT_TRUE(voices[0].loop);
  runtime.Step(5);  // 0.25 s of the 0.5 s fade
  EXPECT_NEAR(Voices()[0].gain, 0.5f, 0.01f);
  // Half of the fade is half of the volume: 0.25 / 0.5 * 128 = 64.
  EXPECT_EQ(DeviceVolume(Voices()[0]), 64);
  runtime.Step(5);
  voices = Voices();
  EXPECT_EQ(voices[0].state, VoiceState::Playing);
  EXPECT_EQ(voices[0].gain, 1.0f);

  // A new track over the playing one: the old leaves as the new comes in.
  music.Stop();
  // The fading voice keeps the clip it began with, so changing the source's clip does not touch
  // it. That is why town and shop are both listed below.
  music.SetClip(&second);
  music.Play();
  runtime.Step(5);
  voices = Voices();
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_EQ(voices[0].clip, "town");
  EXPECT_EQ(voices[0].state, VoiceState::FadingOut);
  EXPECT_NEAR(voices[0].gain, 0.5f, 0.01f);
  EXPECT_EQ(voices[1].clip, "shop");
  EXPECT_EQ(voices[1].state, VoiceState::FadingIn);
  EXPECT_NEAR(voices[1].gain, 0.5f, 0.01f);
  runtime.Step(5);
  voices = Voices();
  // The second quarter of a second completes both fades, and the old voice leaves the list once it
  // is silent.
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].clip, "shop");

  // Playing again without a stop restarts the track through a cross-fade too.
  music.Play();
  // The same clip is in both voices: the one fading out and the restarted one fading in.
  EXPECT_EQ(Voices().size(), 2u);
  runtime.Step(10);
  EXPECT_EQ(Voices().size(), 1u);

  music.Stop();
  runtime.Step(5);
  // Stop on music begins a fade, so the voice is still listed at half gain after 0.25 s and gone
  // after 0.5 s.
  EXPECT_NEAR(Voices()[0].gain, 0.5f, 0.01f);
  runtime.Step(5);
  EXPECT_TRUE(Voices().empty());
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(SdlMixer, OneShotsOutliveStopAndEffectsStopAtOnce) {
  ASSERT_NE(device, nullptr);
  platform::AudioClip& loop = Clip(world, "engine");
  platform::AudioClip& ping = Clip(world, "ping");
  platform::AudioSource& sfx = Source("Sfx", "SFX", &loop, true);
  sfx.SetVolume(0.8f);
  ASSERT_TRUE(mixer->SetFloat("SFXVolume", -6.0f));
  sfx.Play();
  sfx.PlayOneShot(&ping, 0.5f);
  sfx.PlayOneShot(&ping, 0.5f);
  auto voices = Voices();
  ASSERT_EQ(voices.size(), 3u);
  EXPECT_EQ(voices[0].state, VoiceState::Playing) << "effects do not fade";
  EXPECT_TRUE(voices[1].oneShot);
  // A one-shot plays once even though its source is set to loop.
  EXPECT_FALSE(voices[1].loop);
  // Source volume, the one-shot's own scale and the group gain multiply: 0.8 * 0.5 * 0.501 is
  // about 0.2.
  EXPECT_NEAR(voices[1].gain, 0.8f * 0.5f * 0.501f, 0.001f);
  sfx.Stop();
  voices = Voices();
  // Stop removes the looping engine voice without a fade. Both pings stay, because one-shots are
  // not tied to the source's playing state.
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_EQ(voices[0].clip, "ping");
  EXPECT_EQ(voices[1].clip, "ping");

  // A clip that ends frees its channel.
  platform::AudioSource& blip = Source("Blip", "UI", &Clip(world, "blip", 8), false);
  blip.Play();
  EXPECT_EQ(Voices().size(), 3u);
  // The device uses up samples in real time, which stepping the runtime does not advance, so the
  // test really has to wait here. The two pings last 20 s and are still playing afterwards.
  SDL_Delay(300);
  runtime.Step(1);
  EXPECT_EQ(Voices().size(), 2u);
}

TEST_F(SdlMixer, PauseHoldsEveryChannelAndItsFade) {
  ASSERT_NE(device, nullptr);
  platform::AudioSource& music = Source("Music", "Music", &Clip(world, "town"), true);
  platform::AudioSource& sfx = Source("Sfx", "SFX", &Clip(world, "hit"), true);
  music.Play();
  sfx.Play();
  // Five steps bring the music halfway through its fade before the pause.
  runtime.Step(5);
  runtime.Pause(true);
  EXPECT_TRUE(device->Paused());
  for (const auto& v : Voices()) EXPECT_EQ(Mix_Paused(v.channel), 1) << v.clip;
  // A full second of steps, longer than the rest of the fade, so a fade that ignored the pause
  // would be finished by now.
  runtime.Step(20);
  EXPECT_NEAR(Voices()[0].gain, 0.5f, 0.01f) << "the fade stood still";
  runtime.Pause(false);
  EXPECT_FALSE(device->Paused());
  for (const auto& v : Voices()) EXPECT_EQ(Mix_Paused(v.channel), 0) << v.clip;
  // Only the remaining 0.25 s is needed after resuming: the fade goes on from where it stood and
  // does not start over.
  runtime.Step(5);
  EXPECT_EQ(Voices()[0].gain, 1.0f);
  EXPECT_EQ(Voices().size(), 2u);
}

TEST_F(SdlMixer, AClipWithoutSamplesLogsOneLineAndPlaysNothing) {
  ASSERT_NE(device, nullptr);
  // Set is not called on this clip, so it holds no samples.
  auto& empty = world.CreateAsset<platform::AudioClip>();
  empty.SetName("missing");
  platform::AudioSource& sfx = Source("Sfx", "SFX", &empty, false);
  sfx.Play();
  sfx.PlayOneShot(&empty);
  runtime.Step(2);
  EXPECT_TRUE(Voices().empty());
  // Play and PlayOneShot are both refused, yet the same clip is reported only once, and stepping
  // adds no further line.
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_EQ(log.Count("[Platform] Audio.Play(Sfx): clip \"missing\" does not play: it holds no samples"), 1);
  // The device goes on with the next clip.
  sfx.SetClip(&Clip(world, "hit"));
  sfx.Play();
  EXPECT_EQ(Voices().size(), 1u);
}

// Clips as the content names them: a file that is missing or is no WAVE
// file gives one error line naming it and no clip; the shipped music plays.
TEST_F(SdlMixer, ClipsComeFromTheCatalogueAndABadOneLogsOneLine) {
  ASSERT_NE(device, nullptr);
  ContentFolder folder("sdl-clips");
  folder.Add("Sounds/Fine", "AudioClip", "fine.wav", std::string(ReadShipped("sounds/ui_button.wav")));
  folder.Add("Sounds/Gone", "AudioClip", "gone.wav", "RIFF");
  folder.Add("Sounds/Noise", "AudioClip", "noise.wav", "not a sound at all");
  folder.Save();
  // Removed only after Save, so the catalogue still lists the file and the load fails on reading
  // it.
  std::filesystem::remove(folder.Content() / "gone.wav");
  // The fixture's runtime has no such content folder, so a second one is started. Its sources need
  // a mixer and objects from its own world.
  platform::Runtime own{platform::RuntimeOptions{.contentDir = folder.Content()}};
  platform::World& w = own.GetWorld();
  mixer = &Audio::CreateMixer(w, "Master", {"UI", "Music", "SFX"}, {{"MasterVolume", 0.0f}});
  auto& source = w.AddComponent<platform::AudioSource>(w.CreateObject("Ui"));
  source.SetOutputAudioMixerGroup(mixer->FindGroup("UI"));
  struct Case {
    const char* address;
    const char* error;  // none: the clip loads and plays
  };
  for (const Case c : {Case{"Sounds/Fine", nullptr}, Case{"Sounds/Gone", "gone.wav: cannot be read"},
                       Case{"Sounds/Noise", "noise.wav: not a WAVE file"}}) {
    // The log is cleared so that the error count below belongs to this case alone.
    log.Clear();
    const platform::LoadHandle load = own.Content().Load<platform::AudioClip>(c.address);
    // Loading finishes over several steps. The limit of five turns a load that never ends into a
    // failed check instead of a hang.
    for (int i = 0; i < 5 && !own.Content().IsDone(load); ++i) own.Step();
    auto* clip = own.Content().ResultAs<platform::AudioClip>(load);
    source.SetClip(clip);
    // Also called with a null clip when the load failed. That must add no error of its own, since
    // exactly one line is expected below.
    source.Play();
    if (c.error == nullptr) {
      ASSERT_NE(clip, nullptr) << own.Content().Error(load);
      EXPECT_EQ(log.ErrorCount(), 0);
      ASSERT_EQ(Voices().size(), 1u);
      EXPECT_EQ(Voices()[0].group, "UI");
    } else {
      EXPECT_EQ(clip, nullptr);
      EXPECT_EQ(log.ErrorCount(), 1) << c.address;
      EXPECT_EQ(log.Count(c.error), 1) << (log.Lines().empty() ? "" : log.Lines().back());
    }
    own.Content().Release(load);
  }
  // The button sound from the first case is still the one voice: releasing its load did not end
  // it, and playing a null clip neither replaced it nor added another.
  EXPECT_EQ(Voices().size(), 1u);
}

TEST_F(SdlMixer, TheShippedMusicLoopsOnTheMusicGroup) {
  ASSERT_NE(device, nullptr);
  platform::Runtime shipped{platform::RuntimeOptions{.contentDir = std::string(POMELO_SOURCE_DIR) + "/content"}};
  platform::World& w = shipped.GetWorld();
  // The starting value of an exposed parameter counts without a SetFloat call, which is where the
  // gain of 0.501 below comes from. No master parameter is exposed, so the master adds no change.
  mixer = &Audio::CreateMixer(w, "Master", {"Music"}, {{"MusicVolume", -6.0f}});
  const platform::LoadHandle load =
      shipped.Content().Load<platform::AudioClip>("Assets/Contents/Remote/Sounds/BGM_Town1/BGM_Town1.ogg");
  for (int i = 0; i < 5 && !shipped.Content().IsDone(load); ++i) shipped.Step();
  auto* clip = shipped.Content().ResultAs<platform::AudioClip>(load);
  ASSERT_NE(clip, nullptr) << shipped.Content().Error(load);
  auto& music = w.AddComponent<platform::AudioSource>(w.CreateObject("Music"));
  music.SetOutputAudioMixerGroup(mixer->FindGroup("Music"));
  music.SetClip(clip);
  music.SetLoop(true);
  music.Play();
  // Enough steps to bring the music through its fade, so the voice is checked in its steady state.
  shipped.Step(60);
  const auto voices = Voices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_TRUE(voices[0].loop);
  EXPECT_EQ(voices[0].state, VoiceState::Playing);
  EXPECT_NEAR(voices[0].gain, 0.501f, 0.001f);
  EXPECT_EQ(log.ErrorCount(), 0);
}

// A plain test without the fixture, because it needs Audio to start with no sound device
// installed. It therefore resets Audio itself, before and after.
TEST(SoundDevice, WithoutADeviceTheSilentBackendStays) {
  LogRecorder log;
  Audio::Reset();
  // An unknown driver name makes opening fail as it would on a machine without sound. The failure
  // leaves the silent backend installed and does not block the later attempt with a working
  // driver.
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  EXPECT_FALSE(platform::UseSoundDevice());
  EXPECT_EQ(&Audio::Backend(), &Audio::Silent());
  EXPECT_EQ(log.Count("the sound stays silent"), 1);

  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_TRUE(platform::UseSoundDevice());
  EXPECT_NE(&Audio::Backend(), &Audio::Silent());
  EXPECT_EQ(log.Count("[Platform] Audio: SDL2_mixer on the \"dummy\" driver"), 1);
  Audio::Reset();
  EXPECT_EQ(&Audio::Backend(), &Audio::Silent());
  // A missing sound device is reported in the log, but not as an error.
  EXPECT_EQ(log.ErrorCount(), 0);
}
