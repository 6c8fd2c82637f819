// Skeletal tracks: set and queue, empty entries with their mixes, events,
// loops, clearing, skins, and the component on the game clock.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/anim/animation_curve.h"
#include "platform/anim/particle_system.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/runtime/runtime.h"
#include "tests/support/log_recorder.h"

using platform::AnimationState;
using platform::SkeletonAnimation;
using platform::SkeletonData;
using platform::TrackEntry;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

SkeletonData::Ptr UnitData() {
  return SkeletonData::Read(nlohmann::json::parse(R"({
    "name": "unit", "defaultMix": 0.2, "skins": ["default", "life_1", "life_2"],
    "events": [{"name": "sound", "int": 4, "string": "s"}, {"name": "fx", "int": 7, "string": "p"}],
    "animations": [
      {"name": "spawn", "duration": 1.0, "events": [{"time": 0.0, "name": "sound"}, {"time": 0.5, "name": "fx"}]},
      {"name": "idle", "duration": 0.5, "events": [{"time": 0.25, "name": "fx"}]},
      {"name": "break", "duration": 0.4}]})"),
                            "unit.json");
}

// What the state raises, as "start 0 spawn" lines.
struct Recorder {
  explicit Recorder(AnimationState& state) {
    state.Start().Add([this](TrackEntry& e) { add("start", e); });
    state.Complete().Add([this](TrackEntry& e) { add("complete", e); });
    state.End().Add([this](TrackEntry& e) { add("end", e); });
    state.Event().Add([this](TrackEntry& e, const platform::SkeletonEvent& ev) {
      lines.push_back("event " + e.AnimationName() + " " + ev.String() + std::to_string(ev.Int()));
    });
  }
  void add(const char* what, TrackEntry& e) {
    lines.push_back(std::string(what) + " " + std::to_string(e.TrackIndex()) + " " + e.AnimationName());
  }
  std::vector<std::string> lines;
};

void Advance(AnimationState& state, float seconds) {
  for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) state.Update(kFrame);
}

}  // namespace

TEST(SkeletonDataTest, ReadsSkinsEventsAndAnimations) {
  const auto data = UnitData();
  ASSERT_NE(data, nullptr) << SkeletonData::LastError();
  EXPECT_EQ(data->DefaultSkin(), "default");
  EXPECT_TRUE(data->HasSkin("life_2"));
  ASSERT_NE(data->FindAnimation("spawn"), nullptr);
  EXPECT_FLOAT_EQ(data->FindAnimation("spawn")->duration, 1.0f);
  ASSERT_EQ(data->FindAnimation("spawn")->events.size(), 2u);
  EXPECT_EQ(data->FindEvent("fx")->intValue, 7);
  EXPECT_EQ(data->FindAnimation("nope"), nullptr);
}

TEST(SkeletonDataTest, ABadFileLoadsNothingAndNamesThePath) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {R"({"skins": []})", "bad.json: : missing \"animations\""},
      {R"({"animations": [{"name": "a"}]})", "bad.json: /animations/0: missing \"duration\""},
      {R"({"animations": [{"name": "a", "duration": -1}]})", "bad.json: /animations/0/duration: below 0"},
      {R"({"animations": [{"name": "a", "duration": 1, "events": [{"time": 0, "name": "x"}]}]})",
       "bad.json: /animations/0/events/0/name: unknown event \"x\""},
      {R"({"events": [{"name": "x"}], "animations": [{"name": "a", "duration": 1,
           "events": [{"time": 2, "name": "x"}]}]})",
       "bad.json: /animations/0/events/0/time: outside the animation"},
      {R"({"animations": [{"name": "a", "duration": 1}, {"name": "a", "duration": 2}]})",
       "bad.json: /animations/1/name: \"a\" defined twice"},
      {R"({"animations": [{"name": "a", "duration": "1"}]})",
       "bad.json: /animations/0/duration: expected a number, found string"},
      {R"({"animations": [{"name": 7, "duration": 1}]})", "bad.json: /animations/0/name: not a string"},
      {R"({"defaultMix": 1e39, "animations": []})",
       "bad.json: /defaultMix: 1e+39 is outside -3.4028234663852886e+38..3.4028234663852886e+38"},
      {R"({"events": [{"name": "x", "int": 2147483648}], "animations": []})",
       "bad.json: /events/0/int: 2147483648 is outside -2147483648..2147483647"},
      {R"({"events": [{"name": "x", "int": 1.5}], "animations": []})",
       "bad.json: /events/0/int: expected an integer, found number"},
  };
  for (const Case& c : cases) {
    LogRecorder log;
    EXPECT_EQ(SkeletonData::Read(nlohmann::json::parse(c.json), "bad.json"), nullptr) << c.json;
    EXPECT_EQ(SkeletonData::LastError(), c.error);
    EXPECT_EQ(log.ErrorCount(), 1);
  }
}

TEST(SkeletonDataTest, AMalformedOrTooDeepFileLoadsNothingAndNamesTheFile) {
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "skeleton_bad.json";
  const std::pair<std::string, std::string> cases[] = {
      {R"({"animations": [)", ": malformed JSON at byte 17"},
      {std::string(600, '[') + std::string(600, ']'), ": nested deeper than 512 levels at byte 512"},
  };
  for (const auto& [text, error] : cases) {
    std::ofstream(file) << text;
    LogRecorder log;
    EXPECT_EQ(SkeletonData::Load(file), nullptr);
    EXPECT_EQ(SkeletonData::LastError(), file.string() + error);
    EXPECT_EQ(log.ErrorCount(), 1);
  }
}

TEST(SkeletonDataTest, EveryCatalogueSkeletonLoads) {
  const std::filesystem::path root = std::filesystem::path(POMELO_SOURCE_DIR) / "content";
  std::ifstream in(root / "catalog.json");
  const nlohmann::json catalog = nlohmann::json::parse(in);
  int loaded = 0;
  for (const auto& entry : catalog["entries"]) {
    if (entry["type"] != "SkeletonData") continue;
    const auto data = SkeletonData::Load(root / entry["file"].get<std::string>());
    EXPECT_NE(data, nullptr) << SkeletonData::LastError();
    ++loaded;
  }
  EXPECT_GT(loaded, 0);
}

TEST(AnimationStateTest, PlayThenEmptyRunsTheClipAndCompletesTheEmptyAfterIt) {
  AnimationState state(UnitData(), std::make_shared<platform::SkeletonCallLog>());
  Recorder rec(state);
  state.SetEmptyAnimation(1, 0.2f);
  const auto clip = state.AddAnimation(1, "spawn", false, 0.0f);
  const auto tail = state.AddEmptyAnimation(1, 0.0f, 1.0f);
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"start 1 <empty>"}));
  state.Update(kFrame);
  EXPECT_EQ(state.GetCurrent(1), clip) << "a clip queued after an empty entry starts at once";
  EXPECT_EQ(rec.lines,
            (std::vector<std::string>{"start 1 <empty>", "end 1 <empty>", "start 1 spawn", "event spawn s4"}));
  Advance(state, 0.98f);
  EXPECT_FALSE(clip->IsComplete());
  EXPECT_EQ(rec.lines.back(), "event spawn p7");
  Advance(state, 2 * kFrame);
  EXPECT_TRUE(clip->IsComplete());
  EXPECT_TRUE(tail->IsComplete()) << "an empty entry of mix 0 completes as it starts";
  EXPECT_EQ(state.GetCurrent(1), tail);
  EXPECT_EQ(rec.lines.back(), "complete 1 <empty>");
}

TEST(AnimationStateTest, AnEmptyEntryCompletesAfterItsMix) {
  AnimationState state(UnitData(), std::make_shared<platform::SkeletonCallLog>());
  const auto entry = state.SetEmptyAnimation(0, 0.2f);
  Advance(state, 0.18f);
  EXPECT_FALSE(entry->IsComplete());
  Advance(state, 2 * kFrame);
  EXPECT_TRUE(entry->IsComplete());
}

TEST(AnimationStateTest, LoopsCompleteAtEveryLoopEndAndQueueAfterTheNextOne) {
  AnimationState state(UnitData(), std::make_shared<platform::SkeletonCallLog>());
  Recorder rec(state);
  const auto loop = state.SetAnimation(0, "idle", true);
  Advance(state, 1.2f);
  EXPECT_EQ(std::count(rec.lines.begin(), rec.lines.end(), "complete 0 idle"), 2);
  EXPECT_EQ(std::count(rec.lines.begin(), rec.lines.end(), "event idle p7"), 2);
  const auto next = state.AddAnimation(0, "break", false, 0.0f);
  EXPECT_NEAR(next->Delay(), 1.5f, 1e-4f);
  Advance(state, 0.25f);
  EXPECT_EQ(state.GetCurrent(0), loop);
  Advance(state, 0.1f);
  EXPECT_EQ(state.GetCurrent(0), next);
  EXPECT_TRUE(loop->IsEnded());
}

TEST(AnimationStateTest, SetReplacesAndDropsTheQueueClearEndsTheTrack) {
  AnimationState state(UnitData(), std::make_shared<platform::SkeletonCallLog>());
  Recorder rec(state);
  const auto first = state.SetAnimation(2, "spawn", false);
  const auto queued = state.AddAnimation(2, "idle", false, 0.3f);
  const auto second = state.SetAnimation(2, "break", false);
  EXPECT_TRUE(first->IsEnded());
  EXPECT_TRUE(queued->IsEnded());
  EXPECT_FALSE(queued->IsStarted());
  EXPECT_EQ(state.GetCurrent(2), second);
  state.ClearTrack(2);
  EXPECT_TRUE(second->IsEnded());
  EXPECT_EQ(state.GetCurrent(2), nullptr);
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"start 2 spawn", "end 2 spawn", "start 2 break", "end 2 break"}));
  LogRecorder log;
  EXPECT_EQ(state.SetAnimation(0, "missing", false), nullptr);
  EXPECT_EQ(log.Count("no animation \"missing\""), 1);
}

TEST(AnimationStateTest, ACallbackMaySetOnItsOwnTrack) {
  AnimationState state(UnitData(), std::make_shared<platform::SkeletonCallLog>());
  Recorder rec(state);
  state.Complete().Add([&state](TrackEntry& e) {
    if (e.AnimationName() == "break") state.SetAnimation(0, "idle", true);
  });
  state.SetAnimation(0, "break", false);
  Advance(state, 0.5f);
  ASSERT_NE(state.GetCurrent(0), nullptr);
  EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "idle");
}

class SkeletonComponentTest : public ::testing::Test {
 protected:
  LogRecorder log;
  platform::Runtime runtime;
};

TEST_F(SkeletonComponentTest, PlaysOnTheGameClockAndAppliesThePoseLate) {
  SkeletonAnimation& anim = SkeletonAnimation::NewSkeletonAnimationGameObject(UnitData(), "Unit");
  ASSERT_TRUE(anim.IsValid());
  anim.GetAnimationState()->SetAnimation(0, "spawn", false);
  runtime.Step(30);
  const auto& pose = anim.GetSkeleton()->Pose();
  ASSERT_EQ(pose.size(), 1u);
  EXPECT_EQ(pose[0].animation, "spawn");
  EXPECT_NEAR(pose[0].time, 0.5f, 1e-3f);
  runtime.GetWorld().SetEnabled(anim, false);
  runtime.Step(30);
  EXPECT_NEAR(anim.GetSkeleton()->Pose()[0].time, 0.5f, 1e-3f) << "a disabled skeleton does not advance";
  EXPECT_EQ(anim.Calls().Count("Disable"), 1);
}

TEST_F(SkeletonComponentTest, ClearStateOnDisableEndsEveryTrack) {
  SkeletonAnimation& anim = SkeletonAnimation::NewSkeletonAnimationGameObject(UnitData(), "Unit");
  const auto entry = anim.GetAnimationState()->SetAnimation(0, "idle", true);
  anim.SetClearStateOnDisable(true);
  runtime.GetWorld().SetEnabled(anim, false);
  EXPECT_TRUE(entry->IsEnded());
  EXPECT_EQ(anim.Calls().Count("SetSlotsToSetupPose"), 1);
}

TEST_F(SkeletonComponentTest, SkinsAreChosenByNameAndUnknownOnesAreRefused) {
  SkeletonAnimation& anim = SkeletonAnimation::NewSkeletonAnimationGameObject(UnitData(), "Unit");
  EXPECT_EQ(anim.GetSkeleton()->Skin(), "default");
  EXPECT_TRUE(anim.GetSkeleton()->SetSkin("life_2"));
  EXPECT_FALSE(anim.GetSkeleton()->SetSkin("life_9"));
  EXPECT_EQ(anim.GetSkeleton()->Skin(), "life_2");
  EXPECT_EQ(log.Count("no skin \"life_9\""), 1);
}

TEST_F(SkeletonComponentTest, WithoutDataItStaysInvalid) {
  auto& anim = runtime.GetWorld().AddComponent<SkeletonAnimation>(runtime.GetWorld().CreateObject("Bare"));
  anim.Initialize(false);
  EXPECT_FALSE(anim.IsValid());
  EXPECT_EQ(log.Count("has no skeleton data"), 1);
  runtime.Step(2);
}

// A template names its skeleton data by catalogue address; the copy made
// from it loads the data as it wakes, and skeletons naming one address
// share one copy.
TEST(SkeletonByAddressTest, ATemplatesAddressLoadsSharedDataAndABadOneIsOneErrorLine) {
  LogRecorder log;
  platform::RuntimeOptions options;
  options.contentDir = std::filesystem::path(POMELO_SOURCE_DIR) / "content";
  platform::Runtime runtime(options);
  platform::World& world = runtime.GetWorld();
  const auto wake = [&](const std::string& address) -> SkeletonAnimation& {
    platform::GameObject& object = world.CreateInactiveObject("Unit");
    auto& anim = world.AddComponent<SkeletonAnimation>(object);
    anim.SetSkeletonDataAddress(address);
    world.SetActive(object, true);
    return anim;
  };
  SkeletonAnimation& first = wake("Assets/Contents/Local/Match/Anim/Barrier");
  ASSERT_TRUE(first.IsValid());
  ASSERT_NE(first.GetSkeletonData()->FindAnimation("break"), nullptr);
  EXPECT_FLOAT_EQ(first.GetSkeletonData()->FindAnimation("break")->duration, 0.5f);
  SkeletonAnimation& second = wake("Assets/Contents/Local/Match/Anim/Barrier");
  EXPECT_EQ(second.GetSkeletonData(), first.GetSkeletonData()) << "one shared copy";
  EXPECT_EQ(log.ErrorCount(), 0);

  const char* bad[] = {"Assets/Contents/Local/Match/Anim/Nothing", "Assets/Contents/Local/Boards/Barrier9x9"};
  for (const char* address : bad) {
    const int errors = log.ErrorCount();
    SkeletonAnimation& anim = wake(address);
    EXPECT_FALSE(anim.IsValid()) << address;
    EXPECT_EQ(log.ErrorCount(), errors + 1) << address;
    EXPECT_EQ(log.Count("no skeleton data at \"" + std::string(address) + "\""), 1) << address;
  }
}

TEST(ParticleSystemTest, PlaysForItsDurationStopsAndClearsWithChildren) {
  platform::Runtime runtime;
  platform::World& world = runtime.GetWorld();
  platform::GameObject& root = world.CreateObject("FX");
  auto& parent = world.AddComponent<platform::ParticleSystem>(root);
  auto& child = world.AddComponent<platform::ParticleSystem>(world.CreateObject("Spark", &root));
  parent.SetDuration(0.5f);
  child.SetLoop(true);
  parent.Play();
  EXPECT_TRUE(child.IsPlaying());
  runtime.Step(31);
  EXPECT_FALSE(parent.IsPlaying()) << "a system that does not loop stops after its duration";
  EXPECT_TRUE(parent.HasParticles());
  EXPECT_TRUE(child.IsPlaying());
  parent.Stop();
  EXPECT_FALSE(child.IsPlaying());
  parent.Clear(false);
  EXPECT_FALSE(parent.HasParticles());
  EXPECT_TRUE(child.HasParticles());
  EXPECT_EQ(child.PlayCount(), 1);
  EXPECT_EQ(child.ClearCount(), 0);
}

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsAndHoldsTheEnds) {
  const auto linear = platform::AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
  EXPECT_FLOAT_EQ(linear.Evaluate(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(linear.Evaluate(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(linear.Evaluate(3.0f), 4.0f);
  const auto ease = platform::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f) << "an ease starts slowly";
  EXPECT_FLOAT_EQ(platform::AnimationCurve().Evaluate(0.3f), 0.0f);
}
