// Timelines play their duration on the game clock, hold the last pose at
// their end, and rewind.
#include <gtest/gtest.h>

#include "platform/anim/playable_director.h"
#include "platform/runtime/runtime.h"

namespace {

// Checks playable directors on the game clock, first alone and then with tracks on child objects.
// A test makes a director with a duration, plays it, steps the runtime and reads its time; the
// timeline tests below reuse this fixture and add a recording track, groups and signals. Play
// starts the graph, evaluations hand the tracks the time and their clips' weights, and reaching
// the end or calling Stop ends the graph.
class Director : public ::testing::Test {
 protected:
  platform::PlayableDirector& Make(double duration) {
    auto& d = runtime.GetWorld().AddComponent<platform::PlayableDirector>(runtime.GetWorld().CreateObject("Open"));
    d.m_duration = duration;
    return d;
  }
  platform::Runtime runtime;  // 1/60 s a frame
};

TEST_F(Director, PlaysItsDurationThenStopsAtTheEnd) {
  platform::PlayableDirector& d = Make(0.5);
  d.Play();
  EXPECT_TRUE(d.IsPlaying());
  // 29 frames are 0.483 s, still short of 0.5; the thirtieth reaches the end.
  runtime.Step(29);
  EXPECT_TRUE(d.IsPlaying());
  runtime.Step(1);
  EXPECT_FALSE(d.IsPlaying());
  EXPECT_DOUBLE_EQ(d.Time(), 0.5);
  // Playing again from the end starts over.
  d.Play();
  EXPECT_DOUBLE_EQ(d.Time(), 0.0);
  EXPECT_EQ(d.PlayCount(), 2);
}

TEST_F(Director, RewindPauseAndEmptyTimelines) {
  platform::PlayableDirector& d = Make(1.0);
  // A time past the end is held to the duration, so 5.0 reads back as 1.0.
  d.SetTime(5.0);
  EXPECT_DOUBLE_EQ(d.Time(), 1.0);
  d.SetTime(0.0);
  d.Evaluate();
  d.Play();
  runtime.Step(6);
  d.Pause();
  const double held = d.Time();
  runtime.Step(6);
  EXPECT_DOUBLE_EQ(d.Time(), held);
  // Stop rewinds to 0, while Pause keeps the time and a natural end stays at the duration.
  d.Stop();
  EXPECT_DOUBLE_EQ(d.Time(), 0.0);
  EXPECT_FALSE(d.IsPlaying());

  platform::PlayableDirector& empty = Make(0.0);
  // A timeline of no length is over as soon as it is played.
  empty.Play();
  EXPECT_FALSE(empty.IsPlaying());
}

}  // namespace

// Tracks on the director's children run at every evaluation with each
// clip's weight; the graph lives from the first play to the stop.
#include "platform/anim/timeline.h"

namespace {

// A clip's weight climbs from 0 to 1 over easeIn seconds from its start; with an easeIn of 0 it is
// 1 at once.
struct Clip {
  double start = 0.0;
  double duration = 0.0;
  double easeIn = 0.0;
  FIELDS(start, duration, easeIn)
};

class Recorder : public platform::TimelineTrackT<Clip> {
 public:
  FIELDS(m_trackName, m_clips)
  void OnGraphStart(platform::PlayableDirector&) override { ++starts; }
  void OnGraphStop(platform::PlayableDirector&) override { ++stops; }
  // The weights come as a span, which does not own its floats, so they are copied to be read after
  // the call.
  void ProcessFrame(platform::PlayableDirector&, double time, std::span<const float> w) override {
    times.push_back(time);
    weights.assign(w.begin(), w.end());
  }
  int starts = 0;
  int stops = 0;
  std::vector<double> times;
  std::vector<float> weights;
};

class Timeline : public Director {
 protected:
  // Without a parent the track hangs on the director's own object, which makes it a root track.
  Recorder& AddTrack(platform::PlayableDirector& d, std::vector<Clip> clips, platform::GameObject* parent = nullptr) {
    platform::GameObject& o = runtime.GetWorld().CreateObject("Track", parent != nullptr ? parent : &d.GetGameObject());
    auto& track = runtime.GetWorld().AddComponent<Recorder>(o);
    track.m_clips = std::move(clips);
    return track;
  }
};

TEST_F(Timeline, TracksRunWithClipWeightsWhileTheGraphLives) {
  platform::PlayableDirector& d = Make(2.0);
  // The first clip runs from 0.5 to 1.5 s, the second from 1.5 to 1.75 s. At 0.75 s the first
  // weighs (0.75 - 0.5) / 0.5 = 0.5; at 1.55 s only the second counts.
  Recorder& track = AddTrack(d, {{0.5, 1.0, 0.5}, {1.5, 0.25, 0.0}});
  d.Play();
  EXPECT_EQ(track.starts, 1);
  runtime.Step(45);  // 0.75 s: halfway through the first clip's ease-in
  EXPECT_NEAR(track.weights[0], 0.5f, 0.02f);
  EXPECT_EQ(track.weights[1], 0.0f);
  runtime.Step(48);  // 1.55 s
  EXPECT_NEAR(track.weights[0], 0.0f, 1e-6);
  EXPECT_EQ(track.weights[1], 1.0f);
  int stopped = 0;
  d.Stopped().Add([&](platform::PlayableDirector&) { ++stopped; });
  // These frames carry the clock to 2.2 s, past the end, yet the last time handed to the track is
  // held at 2.0.
  runtime.Step(40);
  EXPECT_FALSE(d.IsPlaying());
  EXPECT_EQ(stopped, 1) << "reaching the end stops the graph";
  EXPECT_EQ(track.stops, 1);
  EXPECT_DOUBLE_EQ(track.times.back(), 2.0) << "the last pose is the end";
}

TEST_F(Timeline, TheRootSpeedScalesTimeAndZeroHoldsWhilePlaying) {
  platform::PlayableDirector& d = Make(10.0);
  AddTrack(d, {});
  d.Play();
  d.SetRootSpeed(2.0);
  // Half a second at speed 2 gives 1.0 s of timeline time.
  runtime.Step(30);
  EXPECT_NEAR(d.Time(), 1.0, 1e-9);
  d.SetRootSpeed(0.0);
  runtime.Step(30);
  EXPECT_NEAR(d.Time(), 1.0, 1e-9);
  EXPECT_TRUE(d.IsPlaying());
  d.Stop();
  EXPECT_DOUBLE_EQ(d.RootSpeed(), 1.0);
}

TEST_F(Timeline, GroupTracksRunButAreNotRootTracks) {
  platform::PlayableDirector& d = Make(1.0);
  Recorder& root = AddTrack(d, {});
  platform::GameObject& group = runtime.GetWorld().CreateObject("Group", &d.GetGameObject());
  runtime.GetWorld().AddComponent<platform::TimelineGroupTrack>(group);
  Recorder& inner = AddTrack(d, {}, &group);
  EXPECT_EQ(d.RootTracks(), (std::vector<platform::TimelineTrack*>{&root}));
  EXPECT_EQ(d.Tracks().size(), 2u);
  // An evaluation without a play still runs the tracks, those inside a group included.
  d.Evaluate();
  EXPECT_EQ(inner.times.size(), 1u);
}

TEST_F(Timeline, SignalsAreSentOnceEachInTimeOrderEvenOverAJump) {
  platform::PlayableDirector& d = Make(3.0);
  platform::GameObject& o = runtime.GetWorld().CreateObject("Signals", &d.GetGameObject());
  auto& track = runtime.GetWorld().AddComponent<platform::SignalTrack>(o);
  auto& receiver = runtime.GetWorld().AddComponent<platform::SignalReceiver>(runtime.GetWorld().CreateObject("Receiver"));
  track.m_binding = &receiver;
  // The markers are listed out of order on purpose: the signals must follow their times, not their
  // places here.
  track.m_markers = {{2.0, "late"}, {0.5, "early"}, {1.0, "middle"}};
  std::vector<std::string> heard;
  for (const char* name : {"early", "middle", "late"}) receiver.AddReaction(name, [&](const std::string& s) { heard.push_back(s); });
  d.Play();
  runtime.Step(40);  // 0.67 s
  EXPECT_EQ(heard, std::vector<std::string>{"early"});
  d.SetTime(2.5);
  // The jump from 0.67 to 2.5 s crosses the markers at 1.0 and 2.0, and both are sent by this one
  // evaluation.
  d.Evaluate();
  EXPECT_EQ(heard, (std::vector<std::string>{"early", "middle", "late"}));
  runtime.Step(10);
  EXPECT_EQ(heard.size(), 3u);
}

}  // namespace
