// The cut scene's sound, speed and figure tracks: each acts once as its
// clip begins, music keeps on through a gap unless its clip stops it, the
// speed blends with the clips' weights, a skeleton state clip without an
// animation fades its track out.
#include <gtest/gtest.h>

#include "framework/app/media/opal_sound_manager.h"
#include "platform/audio/audio.h"
#include "story/cutscene/cut_scene_tracks.h"
#include "story/cutscene/timeline_pauser.h"
#include "tests/game/shell/shell_fixture.h"

namespace {

using platform::Audio;
using platform::AudioEvent;

// SetUp builds a mixer, three clips and a sound manager; a test then makes a director, hangs
// tracks under it and plays it directly, with no cut-scene manager. Sound is checked through the
// events the silent audio output records. That record is global, so it is reset in the
// constructor, ahead of SetUp, and again in the destructor.
class Tracks : public ShellTest {
 protected:
  Tracks() { Audio::Reset(); }
  ~Tracks() override { Audio::Reset(); }

  void SetUp() override {
    mixer = &Audio::CreateMixer(world(), "Mixer", {"UI", "Music", "SFX"}, {});
    for (const char* name : {"tune_a", "tune_b", "click"}) {
      auto& clip = world().CreateAsset<platform::AudioClip>();
      clip.SetName(name);
      clip.Set(1000, 1, 1000, std::string(2000, '\0'));
      clips.push_back(&clip);
    }
    // The sources are attached and routed to their groups while the object is inactive, so the
    // sound manager finds all three in place when it starts.
    platform::GameObject& o = world().CreateInactiveObject("Sound");
    for (const char* g : {"UI", "Music", "SFX"}) {
      world().AddComponent<platform::AudioSource>(o).SetOutputAudioMixerGroup(mixer->FindGroup(g));
    }
    world().AddComponent<OpalSoundManagerCore>(o);
    o.SetActive(true);
    m_runtime.Step(1);
  }

  platform::PlayableDirector& Director(double duration) {
    platform::GameObject& o = world().CreateObject("Timeline");
    auto& d = world().AddComponent<platform::PlayableDirector>(o);
    d.m_duration = duration;
    return d;
  }
  // Puts the track on a child of the director's object. The caller fills in clips and binding
  // before Play.
  template <class T>
  T& Track(platform::PlayableDirector& d) {
    return world().AddComponent<T>(world().CreateObject("Track", &d.GetGameObject()));
  }
  // Clip names come back in the order they were recorded, so a comparison checks order and number
  // together.
  std::vector<std::string> Events(const std::string& group, AudioEvent::Kind kind) const {
    std::vector<std::string> out;
    for (const AudioEvent& e : Audio::Silent().Events()) {
      if (e.group == group && e.kind == kind) out.push_back(e.clip);
    }
    return out;
  }
  std::size_t Stops(const std::string& group) const { return Events(group, AudioEvent::Kind::Stop).size(); }

  platform::AudioMixer* mixer = nullptr;
  std::vector<platform::AudioClip*> clips;
};

TEST_F(Tracks, MusicStartsWithItsClipAndStopsOnlyAfterAStoppingClip) {
  auto& d = Director(6.0);
  auto& music = Track<PomeloBGMSoundTrack>(d);
  // The clips cover 0 to 2 s, 1 to 2.5 s and 3 to 4 s; the last value says whether the music stops
  // when the clip ends.
  music.m_clips = {{0.0, 2.0, 0, 1, clips[0], false}, {1.0, 1.5, 0, 1, clips[1], false},
                   {3.0, 1.0, 0, 1, clips[1], true}};
  d.Play();
  m_runtime.Step(90);  // 1.5 s: two clips overlap, the lower one decides
  EXPECT_EQ(Events("Music", AudioEvent::Kind::Play), std::vector<std::string>{"tune_a"});
  m_runtime.Step(36);  // 2.1 s: the gap after a clip that does not stop
  // The second clip lasts until 2.5 s, so this count and the one at 2.9 s lie on either side of
  // its end.
  const std::size_t inGap = Stops("Music");
  m_runtime.Step(48);  // 2.9 s
  EXPECT_EQ(Stops("Music"), inGap) << "the music goes on through the gap";
  m_runtime.Step(36);  // 3.5 s
  // tune_b is listed twice because the third clip starts it afresh, although the music had not
  // been stopped in the gap.
  EXPECT_EQ(Events("Music", AudioEvent::Kind::Play), (std::vector<std::string>{"tune_a", "tune_b", "tune_b"}));
  const std::size_t playing = Stops("Music");
  m_runtime.Step(60);  // 4.5 s: after the stopping clip
  EXPECT_EQ(Stops("Music"), playing + 1);
}

TEST_F(Tracks, AnInterfaceSoundPlaysOnceEvenWhileTheTimelineHoldsInsideIt) {
  auto& d = Director(5.0);
  auto& sounds = Track<PomeloUISoundTrack>(d);
  sounds.m_clips = {{0.5, 3.0, clips[2]}};
  platform::GameObject& p = world().CreateObject("Pauser");
  auto& pauser = world().AddComponent<TimelinePauser>(p);
  auto& pauses = Track<PauseTrack>(d);
  // The hold falls at 0.55 s, inside the sound's clip, which covers 0.5 to 0.6 s once it is
  // shortened.
  pauses.m_clips = {{0.55, 1.0}};
  pauses.m_binding = &pauser;
  // The pauser is given its director by hand, since no manager does it here.
  pauser.Setup(&d);
  d.Play();
  // Playing cuts the 3 s clip to 0.1 s. The value comes from a float, and 0.1f widened to double
  // is not equal to 0.1, hence the cast.
  EXPECT_DOUBLE_EQ(sounds.m_clips[0].duration, static_cast<double>(0.1f));
  m_runtime.Step(120);
  EXPECT_TRUE(pauser.IsPaused());
  EXPECT_EQ(Events("UI", AudioEvent::Kind::PlayOneShot), std::vector<std::string>{"click"});
}

TEST_F(Tracks, TheSpeedFollowsTheBlendAndReturnsAfterTheClip) {
  auto& d = Director(10.0);
  auto& speed = Track<PomeloTimelineSpeedTrack>(d);
  // The clip runs from 1 s to 4 s, blends in over its first second, has no blend out, and asks for
  // a speed of 2.
  speed.m_clips = {{1.0, 3.0, 1.0, 0.0, 2.0f}};
  d.Play();
  m_runtime.Step(30);  // 0.5 s: before the clip
  EXPECT_DOUBLE_EQ(d.RootSpeed(), 1.0);
  while (d.Time() < 1.5) m_runtime.Step(1);
  // Half weight gives 1 + 0.5 x (2 - 1) = 1.5. The loops wait on the director's time and not on a
  // frame count, because the speed changes how far a frame moves it.
  EXPECT_NEAR(d.RootSpeed(), 1.5, 0.05) << "halfway through the blend";
  while (d.Time() < 3.0) m_runtime.Step(1);
  EXPECT_NEAR(d.RootSpeed(), 2.0, 1e-6);
  while (d.Time() < 4.5) m_runtime.Step(1);
  EXPECT_DOUBLE_EQ(d.RootSpeed(), 1.0);
}

TEST_F(Tracks, ASkeletonStateClipWithoutAnimationFadesItsTrackOut) {
  auto data = std::make_shared<platform::SkeletonData>();
  data->SetDefaultMix(0.3f);
  auto& figure = platform::SkeletonAnimation::NewSkeletonAnimationGameObject(data, "Figure");
  // Both passes set 0.7 on the clip, but it counts only when customDuration is on; otherwise the
  // skeleton's default mix of 0.3 applies.
  for (const bool custom : {true, false}) {
    auto& d = Director(3.0);
    auto& states = Track<SkeletonStateTrack>(d);
    states.trackIndex = 1;
    states.m_binding = &figure;
    SkeletonStateClip clip;
    clip.start = 0.5;
    clip.duration = 1.0;
    clip.customDuration = custom;
    clip.mixDuration = 0.7f;
    states.m_clips = {clip};
    d.Play();
    // 40 frames are about 0.67 s, just past the clip's start at 0.5 s.
    m_runtime.Step(40);
    platform::TrackEntryPtr entry = figure.GetAnimationState()->GetCurrent(1);
    // Fading out leaves an empty animation on the track, so there has to be an entry to inspect.
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->IsEmptyAnimation());
    EXPECT_FLOAT_EQ(entry->MixDuration(), custom ? 0.7f : 0.3f);
  }
}

}  // namespace
