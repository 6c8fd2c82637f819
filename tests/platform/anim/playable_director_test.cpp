// Timelines play their duration on the game clock, hold the last pose at
// their end, and rewind.
#include <gtest/gtest.h>

#include "platform/anim/playable_director.h"
#include "platform/runtime/runtime.h"

namespace {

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
  d.Stop();
  EXPECT_DOUBLE_EQ(d.Time(), 0.0);
  EXPECT_FALSE(d.IsPlaying());

  platform::PlayableDirector& empty = Make(0.0);
  empty.Play();
  EXPECT_FALSE(empty.IsPlaying());
}

}  // namespace
