// The sound manager: channel sources by mixer group, effects played late
// in the frame (newest five), volumes written in decibels.
#include "framework/app/media/opal_sound_manager.h"

#include <string>
#include <vector>

#include "tests/framework/app/fixture.h"

using platform::Audio;
using platform::AudioEvent;

namespace {

// Adds nothing to the core. Its name matters, though: the expected log lines begin with it.
class GameSound : public OpalSoundManagerCore {};

}  // namespace

class SoundManager : public FrameworkTest {
 protected:
  // The audio state is static and records events across tests. It is reset before and after each
  // one so that Played() counts this test's events alone.
  SoundManager() { Audio::Reset(); }
  ~SoundManager() override { Audio::Reset(); }

  void SetUp() override {
    FrameworkTest::SetUp();
    // UIVolume is left out on purpose of the exposed parameters, and Voice is a group without a
    // channel of its own; the tests below rely on both.
    mixer = &Audio::CreateMixer(world, "Mixer", {"UI", "Music", "SFX", "Voice"},
                                {{"MasterVolume", 0.0f}, {"MusicVolume", 0.0f}, {"SFXVolume", 0.0f}});
    for (int i = 0; i < 7; ++i) {
      auto& clip = world.CreateAsset<platform::AudioClip>();
      clip.SetName("clip" + std::to_string(i));
      clip.Set(1000, 1, 1000, std::string(2000, '\0'));
      clips.push_back(&clip);
    }
  }

  // Sources routed to the named groups, in this order, then the manager.
  GameSound& Make(const std::vector<std::string>& groups) {
    // The object stays inactive while the sources are added. The manager then initialises at
    // SetActive() and finds them all, whatever their number.
    platform::GameObject& o = world.CreateInactiveObject("Sound");
    for (const std::string& g : groups) {
      world.AddComponent<platform::AudioSource>(o).SetOutputAudioMixerGroup(mixer->FindGroup(g));
    }
    auto& manager = world.AddComponent<GameSound>(o);
    world.SetActive(o, true);
    return manager;
  }

  // Clip names played on one group, in the order they were played. Both ways of starting a clip
  // count, so a test need not know which one a channel uses.
  std::vector<std::string> Played(const std::string& group) const {
    std::vector<std::string> out;
    for (const AudioEvent& e : Audio::Silent().Events()) {
      if (e.group == group && (e.kind == AudioEvent::Kind::Play || e.kind == AudioEvent::Kind::PlayOneShot)) {
        out.push_back(e.clip);
      }
    }
    return out;
  }

  platform::AudioMixer* mixer = nullptr;
  std::vector<platform::AudioClip*> clips;
};

TEST_F(SoundManager, SevenEffectsInOneFramePlayTheNewestFive) {
  GameSound& sound = Make({"UI", "Music", "SFX"});
  // Queues clip0 to clip6. The late step plays from the newest back and stops after five, so clip0
  // and clip1 are dropped.
  for (platform::AudioClip* c : clips) sound.PlayAudioBySFX(c);
  EXPECT_TRUE(Played("SFX").empty());  // nothing before the late step
  runtime.Step();
  EXPECT_EQ(Played("SFX"), (std::vector<std::string>{"clip6", "clip5", "clip4", "clip3", "clip2"}));
  EXPECT_EQ(sound.PendingSFX(), 0u);
  runtime.Step();
  EXPECT_EQ(Played("SFX").size(), 5u);  // dropped, not deferred

  // Six requests for the same clip are not merged: five more plays are recorded, 5 + 5 = 10, and
  // the sixth is dropped.
  for (int i = 0; i < 6; ++i) sound.PlayAudioBySFX(clips[0]);
  runtime.Step();
  EXPECT_EQ(Played("SFX").size(), 10u);
}

TEST_F(SoundManager, VolumesFollowTheDecibelCurve) {
  struct Case {
    float vol;
    float db;
  };
  // Volumes outside 0 to 1 are clamped, so 2 gives 0 dB and -1 gives -80. The curve is steeper
  // than 20 * log10: half volume is -12.13 dB, not -6.02.
  for (const Case c : {Case{0.0f, -80.0f}, Case{1.0f, 0.0f}, Case{2.0f, 0.0f}, Case{-1.0f, -80.0f},
                       Case{0.5f, -12.13f}, Case{0.1f, -39.24f}}) {
    EXPECT_NEAR(OpalSoundManagerCore::VolumeToDb(c.vol), c.db, 0.01f) << c.vol;
  }
  GameSound& sound = Make({"UI", "Music", "SFX"});
  sound.SetMusicVolume(0.5f);
  float db = 0.0f;
  // Read back with no frame stepped: a volume reaches the mixer inside the setter.
  ASSERT_TRUE(mixer->GetFloat("MusicVolume", &db));
  EXPECT_NEAR(db, -12.13f, 0.01f);

  sound.SetUIVolume(0.5f);  // not exposed by this mixer
  EXPECT_TRUE(log.Contains("GameSound.SetUIVolume(): Not found UIVolume, AudioSource[UI]!"));
  sound.SetMasterVolume(0.1f);  // one mixer, three writes
  int writes = 0;
  // UI, Music and SFX are all routed to this one mixer, so setting the master volume writes the
  // same parameter three times.
  for (const AudioEvent& e : Audio::Silent().Events()) writes += e.parameter == "Mixer.MasterVolume" ? 1 : 0;
  EXPECT_EQ(writes, 3);
}

TEST_F(SoundManager, ChannelsComeFromTheGroupsOfTheSourcesOnItsObject) {
  // The order matters. Of the two SFX sources the first, at index 1, is kept and the other is
  // reported as a duplicate. Voice fills no channel, and with no UI source that channel is
  // reported as null.
  GameSound& sound = Make({"Voice", "SFX", "Music", "SFX"});
  EXPECT_EQ(log.Matching("Duplicated AudioSource[SFX]!").size(), 1u);
  EXPECT_EQ(log.Matching("] is null!"), (std::vector<std::string>{"[Opal] Sound.GameSound.initialize(): AudioSource[UI] is null!"}));
  EXPECT_EQ(sound.Source(OpalAudioType::SFX), sound.GetGameObject().GetComponents<platform::AudioSource>()[1]);

  // Music starts inside the call, unlike effects, so both plays are recorded without a step.
  sound.PlayAudioByMusic(clips[1]);
  sound.PlayAudioByMusic(clips[1]);  // restarts
  EXPECT_EQ(Played("Music"), (std::vector<std::string>{"clip1", "clip1"}));
  sound.StopAudio(OpalAudioType::Music);
  EXPECT_FALSE(sound.Source(OpalAudioType::Music)->IsPlaying());

  // A null clip is logged and not played, on the queued channel as well as on the direct one.
  sound.PlayAudioBySFX(nullptr);
  sound.PlayAudioByUI(nullptr);
  EXPECT_TRUE(log.Contains(".PlayAudioBySFX(): clip is null!"));
  EXPECT_TRUE(log.Contains(".PlayAudioByUI(): clip is null!"));
}

TEST_F(SoundManager, WithoutSourcesEveryChannelIsReportedUiFirst) {
  // An object without sources still gets its manager; the exact list fixes the reporting order UI,
  // Music, SFX.
  Make({});
  EXPECT_EQ(log.Matching("] is null!"),
            (std::vector<std::string>{"[Opal] Sound.GameSound.initialize(): AudioSource[UI] is null!",
                                      "[Opal] Sound.GameSound.initialize(): AudioSource[Music] is null!",
                                      "[Opal] Sound.GameSound.initialize(): AudioSource[SFX] is null!"}));
}
