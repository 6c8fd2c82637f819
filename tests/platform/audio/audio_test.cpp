// Clips, the mixer and sources on the silent backend.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/audio/audio.h"
#include "platform/runtime/runtime.h"
#include "tests/platform/content/content_folder.h"
#include "tests/support/log_recorder.h"

using platform::Audio;
using platform::AudioEvent;

namespace {

std::string Wav(int frequency, int channels, int frames) { return ContentFolder::Wav(frequency, channels, frames); }

}  // namespace

// Audio is static state shared by the whole test process, so it is reset on both sides of each
// test. The constructor body runs after the members exist and the destructor body before they go,
// so both resets happen while the world is alive.
class AudioTest : public ::testing::Test {
 protected:
  AudioTest() { Audio::Reset(); }
  ~AudioTest() override { Audio::Reset(); }
  LogRecorder log;
  platform::Runtime runtime;
  // Must stay declared after runtime: members are initialised in declaration order.
  platform::World& world = runtime.GetWorld();
};

TEST_F(AudioTest, WaveFilesBecomeClips) {
  platform::AudioClip* clip = platform::LoadWavClip(world, Wav(22050, 2, 11025), "beep");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Samples(), 11025);
  // Samples counts frames per channel, so 11025 / 22050 Hz is 0.5 s even though two channels are
  // interleaved.
  EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
  EXPECT_EQ(platform::LoadWavClip(world, "RIFFxxxxWAVE", "bad"), nullptr);
  EXPECT_EQ(platform::LoadWavClip(world, Wav(22050, 1, 10).substr(0, 50), "cut"), nullptr);
  EXPECT_EQ(log.ErrorCount(), 2);
}

TEST_F(AudioTest, EightBitWaveSamplesAreWidenedToSixteenBits) {
  std::string eight = Wav(8000, 1, 0);
  // Same header with 8-bit samples: block align 1, 8 bits, three samples.
  eight[32] = 1;
  eight[34] = 8;
  eight[40] = 3;
  eight[4] = static_cast<char>(36 + 3);
  // The explicit length keeps the NUL byte, at which a plain literal would end.
  eight += std::string("\x00\x80\xff", 3);
  platform::AudioClip* clip = platform::LoadWavClip(world, eight, "old");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Samples(), 3);
  // Eight-bit WAVE samples are unsigned around 128 and the clip holds signed little-endian ones:
  // (0 - 128) * 256 = -32768 gives 00 80, 128 gives 0, and (255 - 128) * 256 = 32512 gives 00 7F.
  EXPECT_EQ(clip->Data(), std::string("\x00\x80\x00\x00\x00\x7f", 6));
  EXPECT_FLOAT_EQ(clip->Length(), 3.0f / 8000.0f);
}

TEST_F(AudioTest, SourcesPlayIntoTheirGroupAndTheMixerSetsOnlyExposedParameters) {
  platform::AudioMixer& mixer = Audio::CreateMixer(world, "Master", {"UI", "Music", "SFX"},
                                                   {{"MasterVolume", 0.0f}, {"SFXVolume", 0.0f}});
  platform::AudioClip* clip = platform::LoadWavClip(world, Wav(1000, 1, 500), "hit");
  platform::GameObject& o = world.CreateObject("Sound");
  auto& source = world.AddComponent<platform::AudioSource>(o);
  source.SetOutputAudioMixerGroup(Audio::FindGroup("Master/SFX"));
  source.SetClip(clip);

  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  source.PlayOneShot(clip, 0.5f);
  runtime.Step(31);  // past the clip's half second
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  source.Stop();
  source.Stop();

  EXPECT_TRUE(mixer.SetFloat("SFXVolume", -12.0f));
  // The group UI exists, but no parameter of this name was exposed, so the call is refused.
  EXPECT_FALSE(mixer.SetFloat("UIVolume", -12.0f));
  float v = 0.0f;
  EXPECT_TRUE(mixer.GetFloat("SFXVolume", &v));
  EXPECT_EQ(v, -12.0f);

  const auto& events = Audio::Silent().Events();
  // Play, PlayOneShot, Play, Stop and the accepted SetFloat. The clip's natural end, the second
  // Stop and the refused SetFloat leave no event.
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].kind, AudioEvent::Kind::Play);
  EXPECT_EQ(events[0].group, "SFX");
  EXPECT_EQ(events[1].kind, AudioEvent::Kind::PlayOneShot);
  EXPECT_EQ(events[1].value, 0.5f);
  EXPECT_EQ(events[3].kind, AudioEvent::Kind::Stop);
  EXPECT_EQ(events[4].parameter, "Master.SFXVolume");

  // An authored path finds the group by name alone too.
  EXPECT_EQ(Audio::FindGroup("Music"), mixer.FindGroup("Music"));
  // The part before the slash has to match a mixer, although a group Music exists.
  EXPECT_EQ(Audio::FindGroup("Other/Music"), nullptr);
}
