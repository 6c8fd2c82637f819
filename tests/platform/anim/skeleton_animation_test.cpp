// Skeletal tracks: set and queue, empty entries with their mixes, events,
// loops, clearing, skins, and the component on the game clock.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/anim/anim_types.h"
#include "platform/anim/animation_curve.h"
#include "platform/anim/particle_system.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/object/clone.h"
#include "platform/runtime/runtime.h"
#include "tests/support/log_recorder.h"

using platform::AnimationState;
using platform::SkeletonAnimation;
using platform::SkeletonAnimationData;
using platform::SkeletonData;
using platform::TrackEntry;
using platform::TrackEntryPtr;

namespace {

// Checks skeletal animation from reading its data to the component that plays it. The data tests
// read, look up and refuse files; the state tests set and queue entries on numbered tracks,
// advance in frames of this length and compare the lines a Recorder collects from the state's
// start, complete, end and event signals. Further tests play the same scripts with the short steps
// on and off, or step a runtime so that the component updates its state and applies the pose late.
// The last ones cover loading by address, copies, particles, curves and the call record.
constexpr float kFrame = 1.0f / 60.0f;

// The numbers here carry the expectations of the tests below. Spawn lasts 1.0 s with keys at 0 and
// 0.5, idle 0.5 s with a key at 0.25, break 0.4 s without keys, and the default mix is 0.2 s.
// Changing one of them shifts loop ends, event counts and start times in many tests.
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
  // The listeners hold this recorder's address, so it must stay where it was made and the state
  // must raise nothing once it is gone. Lines are added in the order of the raises, which lets a
  // test compare whole sequences.
  explicit Recorder(AnimationState& state) {
    state.Start().Add([this](TrackEntry& e) { add("start", e); });
    state.Complete().Add([this](TrackEntry& e) { add("complete", e); });
    state.End().Add([this](TrackEntry& e) { add("end", e); });
    state.Event().Add([this](TrackEntry& e, const platform::SkeletonEvent& ev) {
      // An event line leaves out the track and joins the event's string and number: the sound key
      // of spawn reads "event spawn s4".
      lines.push_back("event " + e.AnimationName() + " " + ev.String() + std::to_string(ev.Int()));
    });
  }
  void add(const char* what, TrackEntry& e) {
    lines.push_back(std::string(what) + " " + std::to_string(e.TrackIndex()) + " " + e.AnimationName());
  }
  std::vector<std::string> lines;
};

// Steps whole frames until the time is covered, so a span that is no multiple of a frame is
// rounded up: 0.98 s takes 59 frames, which is 0.983 s. The slack of 1e-4 keeps the rounding of
// the summed floats from adding a frame to spans that do fit, such as 2 * kFrame.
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
  // A name that is not there answers null, and callers have to check for it.
  EXPECT_EQ(data->FindAnimation("nope"), nullptr);
}

// Clips are found by name however many there are (the lookup's table grows
// as they are added); a name added twice answers its first clip.
TEST(SkeletonDataTest, ClipsAreFoundByNameAmongManyAndATwiceAddedNameAnswersTheFirst) {
  SkeletonData data;
  EXPECT_EQ(data.FindAnimation("clip0"), nullptr) << "no clips";
  constexpr int kClips = 100;
  for (int i = 0; i < kClips; ++i) {
    SkeletonAnimationData clip;
    clip.name = "clip" + std::to_string(i);
    clip.duration = static_cast<float>(i);
    data.AddAnimation(clip);
    // Clip 5 is added a second time with another duration. The loop below expects 5.0 for it, so a
    // lookup that answered the later clip would fail there.
    if (i == 5) {
      clip.duration = 999.0f;
      data.AddAnimation(clip);
    }
  }
  for (int i = 0; i < kClips; ++i) {
    const SkeletonAnimationData* clip = data.FindAnimation("clip" + std::to_string(i));
    ASSERT_NE(clip, nullptr) << i;
    EXPECT_FLOAT_EQ(clip->duration, static_cast<float>(i)) << i;
  }
  // These names are near misses: empty, a bare prefix, one past the last number, another case and
  // a leading zero. The lookup must compare the whole name exactly.
  for (const char* missing : {"", "clip", "clip100", "Clip1", "clip01"}) {
    EXPECT_EQ(data.FindAnimation(missing), nullptr) << missing;
  }
}

TEST(SkeletonDataTest, ABadFileLoadsNothingAndNamesThePath) {
  struct Case {
    const char* json;
    const char* error;
  };
  // An error reads as the file, the JSON path of the fault and the reason. A fault at the root has
  // an empty path, hence the two colons in the first case. The out-of-range numbers are just past
  // what the fields hold: 1e39 is over the largest float, and 2147483648 is one more than the
  // largest 32-bit int.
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
    // A recorder per case makes the count of one error belong to that case alone.
    LogRecorder log;
    EXPECT_EQ(SkeletonData::Read(nlohmann::json::parse(c.json), "bad.json"), nullptr) << c.json;
    EXPECT_EQ(SkeletonData::LastError(), c.error);
    EXPECT_EQ(log.ErrorCount(), 1);
  }
}

TEST(SkeletonDataTest, AMalformedOrTooDeepFileLoadsNothingAndNamesTheFile) {
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "skeleton_bad.json";
  // The first text is 16 bytes long, so byte 17 is where more input was needed. The second nests
  // 600 arrays, and the reader gives up once the limit of 512 is passed.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"animations": [)", ": malformed JSON at byte 17"},
      {std::string(600, '[') + std::string(600, ']'), ": nested deeper than 512 levels at byte 512"},
  };
  for (const auto& [text, error] : cases) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before Load opens the file. Opening it again truncates it for the next case.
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
    // The catalogue lists assets of other types too; only skeletons can go through this reader.
    if (entry["type"] != "SkeletonData") continue;
    const auto data = SkeletonData::Load(root / entry["file"].get<std::string>());
    EXPECT_NE(data, nullptr) << SkeletonData::LastError();
    ++loaded;
  }
  // Without this the test would pass on a catalogue in which the loop found no skeleton at all.
  EXPECT_GT(loaded, 0);
}

TEST(AnimationStateTest, PlayThenEmptyRunsTheClipAndCompletesTheEmptyAfterIt) {
  AnimationState state(UnitData(), std::make_shared<platform::SkeletonCallLog>());
  Recorder rec(state);
  // The empty entry mixes for 0.2 s, but the clip queued behind it with delay 0 does not wait for
  // that. The first update ends the empty entry and starts the clip, whose key at time 0 fires in
  // the same update.
  state.SetEmptyAnimation(1, 0.2f);
  const auto clip = state.AddAnimation(1, "spawn", false, 0.0f);
  // The tail is due 1.0 s after the clip starts, which is also the clip's length, so both complete
  // around the same frame.
  const auto tail = state.AddEmptyAnimation(1, 0.0f, 1.0f);
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"start 1 <empty>"}));
  state.Update(kFrame);
  EXPECT_EQ(state.GetCurrent(1), clip) << "a clip queued after an empty entry starts at once";
  EXPECT_EQ(rec.lines,
            (std::vector<std::string>{"start 1 <empty>", "end 1 <empty>", "start 1 spawn", "event spawn s4"}));
  // 59 more frames leave the clip just short of its 1.0 s: the key at 0.5 has fired, but the
  // completion has not been raised.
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
  // 0.18 s rounds up to 11 frames, or 0.183 s, short of the 0.2 s mix. The two frames after it
  // pass the end.
  Advance(state, 0.18f);
  EXPECT_FALSE(entry->IsComplete());
  Advance(state, 2 * kFrame);
  EXPECT_TRUE(entry->IsComplete());
}

TEST(AnimationStateTest, LoopsCompleteAtEveryLoopEndAndQueueAfterTheNextOne) {
  AnimationState state(UnitData(), std::make_shared<platform::SkeletonCallLog>());
  Recorder rec(state);
  const auto loop = state.SetAnimation(0, "idle", true);
  // In 1.2 s the 0.5 s loop ends at 0.5 and 1.0, and its key falls at 0.25 and 0.75. The third
  // key, at 1.25, is still to come.
  Advance(state, 1.2f);
  EXPECT_EQ(std::count(rec.lines.begin(), rec.lines.end(), "complete 0 idle"), 2);
  EXPECT_EQ(std::count(rec.lines.begin(), rec.lines.end(), "event idle p7"), 2);
  // A delay of 0 behind a loop means the next loop end. The time stands at 1.2 s, so that is 1.5
  // s.
  const auto next = state.AddAnimation(0, "break", false, 0.0f);
  EXPECT_NEAR(next->Delay(), 1.5f, 1e-4f);
  // The time goes to 1.45 s, where the loop still plays, and then to 1.55 s, past the switch at
  // 1.5.
  Advance(state, 0.25f);
  EXPECT_EQ(state.GetCurrent(0), loop);
  Advance(state, 0.1f);
  EXPECT_EQ(state.GetCurrent(0), next);
  EXPECT_TRUE(loop->IsEnded());
}

// A loop without keys raises its completions at the same loop ends however
// its time moves: frame by frame, after a time edit back or forward, slowed,
// or beside a busy track.
TEST(AnimationStateTest, AKeylessLoopCompletesAtEveryLoopEndAfterEditsAndScales) {
  // The looping clip has no keys, so no event gives the state a reason to stop at the loop ends;
  // its completions alone must be placed right. The spawn clip is only there to keep another track
  // busy.
  const auto data = SkeletonData::Read(nlohmann::json::parse(R"({
    "name": "pulse", "skins": ["default"],
    "animations": [{"name": "pulse", "duration": 0.25}, {"name": "spawn", "duration": 1.0}]})"),
                                       "pulse.json");
  struct Case {
    const char* name;
    std::function<void(AnimationState&, const TrackEntryPtr&)> play;
    int completes;
  };
  const std::vector<Case> cases = {
      {"a second of frames", [](AnimationState& s, const TrackEntryPtr&) { Advance(s, 1.1f); }, 4},
      {"set back into the first loop",
       [](AnimationState& s, const TrackEntryPtr& e) {
         Advance(s, 0.6f);  // two loop ends
         e->SetTrackTime(0.2f);
         Advance(s, 0.1f);  // 0.25 again
       },
       3},
      {"set forward past two loop ends",
       [](AnimationState& s, const TrackEntryPtr& e) {
         Advance(s, 0.1f);
         // The edit itself raises nothing. The next update then finds the loop ends at 0.25 and
         // 0.5 behind it and raises both completions.
         e->SetTrackTime(0.6f);
         s.Update(kFrame);  // passes 0.25 and 0.5 in one update
         Advance(s, 0.2f);  // 0.75
       },
       3},
      {"at half speed",
       [](AnimationState& s, const TrackEntryPtr& e) {
         // The scale halves track time, so 1.1 s of clock reach 0.55 s and pass two loop ends.
         e->SetTimeScale(0.5f);
         Advance(s, 1.1f);  // 0.55 of track time
       },
       2},
      {"beside a clip on another track",
       [](AnimationState& s, const TrackEntryPtr&) {
         s.SetAnimation(1, "spawn", false);
         Advance(s, 1.1f);
       },
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnimationState state(data, std::make_shared<platform::SkeletonCallLog>());
    Recorder rec(state);
    const TrackEntryPtr loop = state.SetAnimation(0, "pulse", true);
    c.play(state, loop);
    // Whole lines are compared, so the completion of the clip on track 1 does not count toward the
    // loop on track 0.
    EXPECT_EQ(std::count(rec.lines.begin(), rec.lines.end(), "complete 0 pulse"), c.completes);
    EXPECT_TRUE(loop->IsComplete());
  }
}

TEST(AnimationStateTest, SetReplacesAndDropsTheQueueClearEndsTheTrack) {
  AnimationState state(UnitData(), std::make_shared<platform::SkeletonCallLog>());
  Recorder rec(state);
  const auto first = state.SetAnimation(2, "spawn", false);
  // This entry is dropped before its turn. It reads as ended though it never started, and neither
  // a start nor an end line is raised for it.
  const auto queued = state.AddAnimation(2, "idle", false, 0.3f);
  const auto second = state.SetAnimation(2, "break", false);
  EXPECT_TRUE(first->IsEnded());
  EXPECT_TRUE(queued->IsEnded());
  EXPECT_FALSE(queued->IsStarted());
  EXPECT_EQ(state.GetCurrent(2), second);
  state.ClearTrack(2);
  EXPECT_TRUE(second->IsEnded());
  EXPECT_EQ(state.GetCurrent(2), nullptr);
  // The end of the replaced entry comes before the start of the new one.
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"start 2 spawn", "end 2 spawn", "start 2 break", "end 2 break"}));
  LogRecorder log;
  // An unknown clip answers null and logs one line, so a caller that uses the entry has to check
  // it first.
  EXPECT_EQ(state.SetAnimation(0, "missing", false), nullptr);
  EXPECT_EQ(log.Count("no animation \"missing\""), 1);
}

// Queues short and long (past what a track holds inside itself) play in
// the order they were queued, each entry after the one before, and a
// replace drops every one still waiting.
TEST(AnimationStateTest, QueuesOfEveryLengthPlayInOrderAndAReplaceDropsThemAll) {
  // Clips alternate by position, which makes an entry played out of turn show up as a wrong name
  // in the lines.
  const auto nameOf = [](int i) { return std::string(i % 2 == 0 ? "idle" : "break"); };
  const auto length = [](const std::string& name) { return name == "idle" ? 0.5f : 0.4f; };
  for (const int queued : {1, 4, 5, 9}) {
    AnimationState state(UnitData(), std::make_shared<platform::SkeletonCallLog>());
    Recorder rec(state);
    state.SetAnimation(1, "break", false);
    std::vector<TrackEntryPtr> entries;
    for (int i = 0; i < queued; ++i) entries.push_back(state.AddAnimation(1, nameOf(i), false, 0.0f));
    // Into the middle entry: those before it played through, in order.
    const int playing = queued / 2;
    std::vector<std::string> want = {"start 1 break"};
    // Sums the time at which the middle entry starts: the first break, then the entries before the
    // middle. With five queued the middle is entry 2, and 0.4 + 0.5 + 0.4 = 1.3 s.
    float until = 0.4f;
    for (int i = 0; i <= playing; ++i) {
      const std::string before = i == 0 ? "break" : nameOf(i - 1);
      want.insert(want.end(), {"complete 1 " + before, "end 1 " + before, "start 1 " + nameOf(i)});
      if (i < playing) until += length(nameOf(i));
    }
    // A further 0.1 s lands inside the middle entry, which is at least 0.4 s long.
    Advance(state, until + 0.1f);
    std::vector<std::string> played;
    for (const std::string& line : rec.lines) {
      // Idle also raises its key. Only the order of starts, completions and ends matters here, so
      // lines that begin with "event" are left out.
      if (line.rfind("event", 0) != 0) played.push_back(line);
    }
    EXPECT_EQ(played, want) << queued;
    EXPECT_EQ(state.GetCurrent(1), entries[static_cast<std::size_t>(playing)]) << queued;
    state.SetAnimation(1, "spawn", false);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      EXPECT_TRUE(entries[i]->IsEnded()) << queued << ", entry " << i;
      // The entries up to the middle one had their start; those behind it were dropped while
      // waiting and end without one.
      EXPECT_EQ(entries[i]->IsStarted(), static_cast<int>(i) <= playing) << queued << ", entry " << i;
    }
    // The track takes a new queue after the drop, and plays it.
    const auto after = state.AddAnimation(1, "idle", false, 0.0f);
    // Spawn takes 1.0 s, so at 1.1 s the entry queued after it has just become current.
    Advance(state, 1.1f);
    EXPECT_EQ(state.GetCurrent(1), after) << queued;
  }
}

TEST(AnimationStateTest, ACallbackMaySetOnItsOwnTrack) {
  AnimationState state(UnitData(), std::make_shared<platform::SkeletonCallLog>());
  Recorder rec(state);
  // The listener runs inside the update that raises the completion, so the track is changed while
  // the state is working on it. The name check keeps the completions of idle from setting it anew.
  state.Complete().Add([&state](TrackEntry& e) {
    if (e.AnimationName() == "break") state.SetAnimation(0, "idle", true);
  });
  state.SetAnimation(0, "break", false);
  Advance(state, 0.5f);
  ASSERT_NE(state.GetCurrent(0), nullptr);
  EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "idle");
}

// Emptying a track in one step must leave what the two calls leave: the
// same entries, notes and later play, on a fresh track, on one that plays,
// and where a start listener sets on the track in between.
TEST(AnimationStateTest, SetEmptyThenQueueEmptyLeavesWhatTheTwoCallsLeave) {
  const platform::SkeletonRecordingOff quiet;
  struct Case {
    const char* name;
    std::function<void(AnimationState&)> before;
    bool setOnStart;  // a start listener sets "break" on track 1 when an empty entry starts there
  };
  const Case cases[] = {
      {"fresh", [](AnimationState&) {}, false},
      {"a clip plays and one is queued",
       [](AnimationState& s) {
         s.SetAnimation(1, "spawn", false);
         s.AddAnimation(1, "idle", true, 0.0f);
         Advance(s, 0.3f);
       },
       false},
      {"a listener sets in between", [](AnimationState&) {}, true},
  };
  // Turns an entry into text with its mix, delay and flags. A null entry has a text of its own, so
  // that an empty track or a missing answer can be compared as well.
  const auto describe = [](const TrackEntryPtr& e) {
    if (!e) return std::string("none");
    return e->AnimationName() + " mix " + std::to_string(e->MixDuration()) + " delay " + std::to_string(e->Delay()) +
           (e->IsStarted() ? " started" : "") + (e->IsComplete() ? " complete" : "") + (e->IsEnded() ? " ended" : "");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> seen[2];
    // Form 0 makes the two calls and form 1 the single one, each on a state of its own with the
    // same history.
    for (int form = 0; form < 2; ++form) {
      AnimationState state(UnitData(), std::make_shared<platform::SkeletonCallLog>());
      c.before(state);
      // The recorder joins after the setup, so its lines cover only the calls under comparison and
      // what follows from them.
      Recorder rec(state);
      if (c.setOnStart) {
        state.Start().Add([&state](TrackEntry& e) {
          // Setting break raises another start, but that entry is not empty, so the listener does
          // not go on calling itself.
          if (e.TrackIndex() == 1 && e.IsEmptyAnimation()) state.SetAnimation(1, "break", false);
        });
      }
      TrackEntryPtr answered;
      if (form == 0) {
        state.SetEmptyAnimation(1, 0.1f);
        answered = state.AddEmptyAnimation(1, 0.1f, 0.0f);
      } else {
        answered = state.SetEmptyThenQueueEmpty(1, 0.1f);
      }
      std::vector<std::string>& lines = seen[form];
      lines.push_back("answered " + describe(answered));
      lines.push_back("current " + describe(state.GetCurrent(1)) + " tracks " + std::to_string(state.TrackCount()));
      // 40 frames are 0.67 s, enough for the 0.1 s mixes and the 0.4 s break clip to run out in
      // both forms.
      for (int frame = 0; frame < 40; ++frame) {
        state.Update(kFrame);
        lines.push_back("current " + describe(state.GetCurrent(1)));
      }
      lines.insert(lines.end(), rec.lines.begin(), rec.lines.end());
    }
    EXPECT_EQ(seen[1], seen[0]);
  }
}

// Entries are reused once they have ended and nobody holds them; a reused
// one must read as new, and one still held must keep what it had.
TEST(AnimationStateTest, AnEndedEntryIsReusedOnlyWhenNobodyHoldsItAndReadsAsNew) {
  AnimationState state(UnitData(), std::make_shared<platform::SkeletonCallLog>());
  Recorder rec(state);
  auto old = state.SetAnimation(0, "spawn", true);
  // These values differ from those of a new entry, so that anything left over after the reuse
  // shows up in the checks below.
  old->SetTimeScale(3.0f);
  old->SetMixDuration(0.7f);
  old->SetAttachmentThreshold(0.5f);
  old->SetEventThreshold(0.5f);
  old->SetDrawOrderThreshold(0.5f);
  old->SetAnimationEnd(0.3f);
  Advance(state, 0.5f);
  ASSERT_TRUE(old->IsComplete());
  const TrackEntry* oldAddress = old.get();

  state.SetAnimation(0, "idle", false);
  ASSERT_TRUE(old->IsEnded());
  // The old entry has ended, but the handle in this test still holds it, so the state must take
  // another one.
  const auto whileHeld = state.SetAnimation(1, "idle", false);
  EXPECT_NE(whileHeld.get(), oldAddress) << "an entry someone holds is never handed out again";
  EXPECT_FLOAT_EQ(old->TimeScale(), 3.0f) << "a held entry keeps what it had";

  // Lets go of the last outside hold. The next entry the state needs can now be the old one.
  old.reset();
  // Drops the old playback's lines, so that the comparison at the end sees only what the reused
  // entry raises.
  rec.lines.clear();
  const auto reused = state.SetAnimation(2, "spawn", false);
  ASSERT_EQ(reused.get(), oldAddress) << "the ended entry nobody holds is reused";
  EXPECT_EQ(reused->TrackIndex(), 2);
  EXPECT_FALSE(reused->Loop());
  EXPECT_FLOAT_EQ(reused->TimeScale(), 1.0f);
  // The mix comes from the data's default of 0.2 again, not from the 0.7 set on the old playback.
  EXPECT_FLOAT_EQ(reused->MixDuration(), 0.2f) << "the data's default mix";
  EXPECT_FLOAT_EQ(reused->AttachmentThreshold(), 0.0f);
  EXPECT_FLOAT_EQ(reused->EventThreshold(), 0.0f);
  EXPECT_FLOAT_EQ(reused->DrawOrderThreshold(), 0.0f);
  EXPECT_FLOAT_EQ(reused->AnimationEnd(), -1.0f);
  EXPECT_FLOAT_EQ(reused->TrackTime(), 0.0f);
  EXPECT_FLOAT_EQ(reused->Delay(), 0.0f);
  EXPECT_TRUE(reused->IsStarted());
  EXPECT_FALSE(reused->IsComplete());
  EXPECT_FALSE(reused->IsEnded());
  state.Update(kFrame);
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"start 2 spawn", "event spawn s4"}))
      << "its key at 0 fires again: nothing of the old playback is left";
}

// An entry that plays once and has passed its end is held without raising
// anything; what is set or queued on its track afterwards plays in full.
// Game code may keep an entry after the skeleton that played it is gone.
TEST(AnimationStateTest, AnEntryKeptPastItsStateStaysUsableAndIsFreedByItsLastHold) {
  // Declared outside the block, so that the handle outlives the state in it.
  TrackEntryPtr kept;
  {
    AnimationState state(UnitData(), std::make_shared<platform::SkeletonCallLog>());
    kept = state.SetAnimation(0, "spawn", false);
    const TrackEntryPtr copy = kept;
    EXPECT_EQ(kept.use_count(), 4) << "the caller, its copy, the track and the state's list";
    Advance(state, 2.0f);  // done and held: its time runs with the state's clock
    EXPECT_NEAR(kept->TrackTime(), 2.0f, 1e-3f);
  }
  // The copy, the track and the state's list are gone, and this handle alone keeps the entry
  // alive.
  EXPECT_EQ(kept.use_count(), 1);
  EXPECT_NEAR(kept->TrackTime(), 2.0f, 1e-3f) << "its time stops where its state left it";
  kept->SetTrackTime(0.3f);  // its state is gone: nothing to tell
  EXPECT_FLOAT_EQ(kept->TrackTime(), 0.3f);
  // Moving hands the hold over without adding one, so the count stays at 1 and the source turns
  // null.
  TrackEntryPtr moved = std::move(kept);
  EXPECT_FALSE(kept);
  EXPECT_EQ(moved.use_count(), 1);
  moved = nullptr;  // frees it; the sanitizers see a leak or a double free
  EXPECT_EQ(moved, nullptr);
}

// A state's first entries are made together with it and the later ones one
// by one; whichever kind a caller keeps, it stays readable after its state
// and the last hold on each frees it, in any order (the sanitizers see a
// use after free or a leak).
TEST(AnimationStateTest, EntriesOfEveryKindOutliveTheirStateAndGoWithTheirLastHold) {
  constexpr int kHeld = 16;  // more than a state makes ready
  struct Order {
    const char* name;
    bool oddFirst;
    bool reverse;
  };
  for (const Order& order : {Order{"in order", false, false}, Order{"odd ones first", true, false},
                             Order{"last made first", false, true}}) {
    SCOPED_TRACE(order.name);
    const SkeletonData::Ptr data = UnitData();  // the clips the kept entries name
    std::vector<TrackEntryPtr> kept;
    {
      AnimationState state(data, std::make_shared<platform::SkeletonCallLog>());
      // A track for each clip means that nothing is replaced, so the state has to make 16 entries
      // and cannot reuse an ended one.
      for (int track = 0; track < kHeld; ++track) kept.push_back(state.SetAnimation(track, "spawn", false));
      Advance(state, 0.1f);
    }
    for (int track = 0; track < kHeld; ++track) {
      ASSERT_TRUE(kept[static_cast<std::size_t>(track)]);
      EXPECT_EQ(kept[static_cast<std::size_t>(track)].use_count(), 1);
      EXPECT_EQ(kept[static_cast<std::size_t>(track)]->TrackIndex(), track);
      EXPECT_EQ(kept[static_cast<std::size_t>(track)]->AnimationName(), "spawn");
    }
    if (order.reverse) std::reverse(kept.begin(), kept.end());
    if (order.oddFirst) {
      // Releases every second entry and then reads its neighbours, which would show it if freeing
      // one entry took others with it.
      for (std::size_t i = 1; i < kept.size(); i += 2) kept[i] = nullptr;
      for (std::size_t i = 0; i < kept.size(); i += 2) EXPECT_EQ(kept[i]->AnimationName(), "spawn");
    }
    for (TrackEntryPtr& entry : kept) entry = nullptr;
  }
}

TEST(AnimationStateTest, AHeldEntryRaisesNothingMoreAndItsTrackWakesForTheNextClip) {
  auto data = std::make_shared<SkeletonData>();
  data->SetName("late_key");
  // AddEvent answers the event's index, and the keys below refer to the event by it.
  const std::size_t fx = data->AddEvent({"fx", 7, 0.0f, "p"});
  // Built in code, a key may lie past its animation's end: it still fires.
  data->AddAnimation({"short", 0.25f, {{0.4f, fx}}});
  data->AddAnimation({"loop", 0.5f, {{0.25f, fx}}});
  AnimationState state(data, std::make_shared<platform::SkeletonCallLog>());
  Recorder rec(state);
  const auto once = state.SetAnimation(0, "short", false);
  Advance(state, 2.0f);
  EXPECT_EQ(std::count(rec.lines.begin(), rec.lines.end(), "complete 0 short"), 1);
  EXPECT_EQ(std::count(rec.lines.begin(), rec.lines.end(), "event short p7"), 1) << "the late key fires once";
  EXPECT_NEAR(once->TrackTime(), 2.0f, 1e-3f) << "a held entry's time keeps running";
  rec.lines.clear();
  // The time goes back to 0, so the end at 0.25 and the key at 0.4 lie ahead again. In the next
  // second both are raised once more, in that order.
  once->SetTrackTime(0.0f);
  Advance(state, 1.0f);
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"complete 0 short", "event short p7"}))
      << "a held entry set back plays its time again";

  // A held entry's time runs without the updates visiting it: edits count
  // from where it stands.
  const float heldAt = once->TrackTime();
  // The 0.5 s that follow count double and add 1.0 to the track time. The time already spent must
  // not be scaled again.
  once->SetTimeScale(2.0f);
  Advance(state, 0.5f);
  EXPECT_NEAR(once->TrackTime(), heldAt + 1.0f, 1e-3f) << "a new scale counts from the edit";
  const auto empty = state.SetEmptyAnimation(1, 0.25f);
  Advance(state, 1.0f);
  rec.lines.clear();
  // The entry has run for 1.0 s and completed at 0.25. The new end at 2.0 lies ahead of it, and
  // the 1.5 s below carry it to 2.5.
  empty->SetMixDuration(2.0f);
  Advance(state, 1.5f);
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"complete 1 <empty>"}))
      << "an empty entry given a longer mix completes again at its new end";

  // Setting a clip and queuing one must give the same lines here, because a clip that has played
  // out has no end left to wait for.
  const struct {
    const char* name;
    bool queue;
    std::vector<std::string> after;  // lines raised by the next 0.3 s
  } cases[] = {
      {"set", false, {"end 0 short", "start 0 loop", "event loop p7"}},
      {"queued", true, {"end 0 short", "start 0 loop", "event loop p7"}},
  };
  for (const auto& c : cases) {
    state.SetAnimation(0, "short", false);
    // One second is past both the end at 0.25 and the late key at 0.4, so the entry is held and
    // silent when the next clip comes.
    Advance(state, 1.0f);
    rec.lines.clear();
    if (c.queue) {
      const auto next = state.AddAnimation(0, "loop", true, 0.0f);
      EXPECT_NEAR(next->Delay(), state.GetCurrent(0)->TrackTime(), 1e-4f) << c.name << ": it starts at once";
    } else {
      state.SetAnimation(0, "loop", true);
    }
    // The loop passes its key at 0.25 but not its end at 0.5, so no completion is expected.
    Advance(state, 0.3f);
    EXPECT_EQ(rec.lines, c.after) << c.name;
  }
}

// The short steps (an entry that plays once and has no keys, stepped short
// of its end, only moves its time; an empty entry's time leaves the pose
// standing) must play every frame as the whole step does: the same notes,
// the same times to the bit, the same pose. Each script is played both ways
// with frame lengths that vary, a frame of no time among them.
namespace {

// The clips stand for the cases a short step could get wrong: no keys, a key exactly at the end
// (0.3 of 0.3), a key past the end (0.35 of 0.2), a loop with a key, a clip without keys used as a
// loop, and a clip of no length.
SkeletonData::Ptr StepData() {
  auto data = std::make_shared<SkeletonData>();
  data->SetName("steps");
  const std::size_t fx = data->AddEvent({"fx", 7, 0.0f, "p"});
  data->AddAnimation({"plain", 0.2f, {}});
  data->AddAnimation({"keyed", 0.3f, {{0.1f, fx}, {0.3f, fx}}});
  data->AddAnimation({"late", 0.2f, {{0.35f, fx}}});
  data->AddAnimation({"loop", 0.25f, {{0.1f, fx}}});
  data->AddAnimation({"quiet", 0.2f, {}});
  data->AddAnimation({"zero", 0.0f, {}});
  return data;
}

// A script acts on the state before a frame's update and may put entries in `kept` to edit them in
// later frames. The name also becomes part of the test's name, so it may hold only letters, digits
// and underscores.
struct StepScript {
  const char* name;
  // Called before each frame's update with the frame's number.
  std::function<void(AnimationState&, int frame, std::vector<TrackEntryPtr>& kept)> before;
};

// googletest finds this by its argument and prints the script's name when a test fails, instead of
// the bytes of the struct.
void PrintTo(const StepScript& c, std::ostream* os) { *os << c.name; }

// Writes the float's bit pattern. std::to_string on the float itself rounds to six decimals and
// would hide a difference in the last bits.
std::string Bits(float value) { return std::to_string(std::bit_cast<std::uint32_t>(value)); }

// Plays a script for 90 frames and answers a text line for each, with the notes raised, the
// current entries, the pose and the kept entries. Two runs that differ only in `shortSteps` must
// answer the same lines.
std::vector<std::string> PlayScript(const StepScript& script, bool shortSteps) {
  // The switch is static and shared by all states, so its old value is kept here and put back at
  // the end for the tests that follow.
  const bool was = AnimationState::s_shortSteps;
  AnimationState::s_shortSteps = shortSteps;
  const SkeletonData::Ptr data = StepData();
  const auto log = std::make_shared<platform::SkeletonCallLog>();
  AnimationState state(data, log);
  platform::Skeleton skeleton(data, log);
  Recorder rec(state);
  std::vector<TrackEntryPtr> kept;
  std::vector<std::string> frames;
  for (int frame = 0; frame < 90; ++frame) {
    script.before(state, frame, kept);
    // Frames 5, 16, 27 and so on take no time, and frames 3, 10, 17 and so on take two and a half.
    // Where both fit, as at frame 38, the frame of no time wins.
    const float delta = frame % 11 == 5 ? 0.0f : frame % 7 == 3 ? 2.5f * kFrame : kFrame;
    state.Update(delta);
    state.Apply(skeleton);
    std::string line = std::to_string(frame) + ":";
    for (const std::string& note : rec.lines) line += " [" + note + "]";
    // Emptied each frame, so that a note raised a frame early or late makes two lines differ.
    rec.lines.clear();
    for (int track = 0; track < state.TrackCount(); ++track) {
      if (const TrackEntryPtr current = state.GetCurrent(track)) {
        line += " t" + std::to_string(track) + "=" + current->AnimationName() + "@" + Bits(current->TrackTime()) +
                (current->IsComplete() ? "c" : "");
      }
    }
    for (const platform::SkeletonTrackPose& pose : skeleton.Pose()) {
      line += " p" + std::to_string(pose.track) + "=" + std::string(pose.animation) + "@" + Bits(pose.time);
    }
    // Kept entries are written even when no track plays them any more, so the time of an ended
    // entry is compared too. They are used without a null check, so a script must keep only
    // entries it really got.
    for (const TrackEntryPtr& entry : kept) line += " k@" + Bits(entry->TrackTime()) + (entry->IsEnded() ? "e" : "");
    frames.push_back(std::move(line));
  }
  AnimationState::s_shortSteps = was;
  return frames;
}

class ShortSteps : public ::testing::TestWithParam<StepScript> {};

TEST_P(ShortSteps, PlayEveryFrameAsTheWholeStep) {
  const std::vector<std::string> whole = PlayScript(GetParam(), false);
  const std::vector<std::string> brief = PlayScript(GetParam(), true);
  ASSERT_EQ(brief.size(), whole.size());
  // Stops at the first frame that differs. Later frames follow from it and would only repeat the
  // fault.
  for (std::size_t frame = 0; frame < whole.size(); ++frame) ASSERT_EQ(brief[frame], whole[frame]);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ShortSteps,
    ::testing::Values(
        // A unit's landing: empty, the clip, an empty mixing out behind it.
        StepScript{"ClipBetweenMixes",
                   [](AnimationState& s, int frame, std::vector<TrackEntryPtr>&) {
                     // Starts the landing anew at frames 0, 30 and 60, so the later rounds meet
                     // tracks that still hold entries.
                     if (frame % 30 != 0) return;
                     s.SetEmptyAnimation(3, 0.1f);
                     s.AddAnimation(3, "plain", false, 0.0f);
                     s.AddEmptyAnimation(3, 0.1f, 0.2f);
                     s.SetAnimation(4, "keyed", false);
                     // The empty entry is due at 0.3 s, the same moment as the clip's end and its
                     // last key.
                     s.AddEmptyAnimation(4, 0.0f, 0.3f);
                   }},
        // Every track emptied twice over, then clips set and queued on some.
        StepScript{"EmptiedTracksThenClips",
                   [](AnimationState& s, int frame, std::vector<TrackEntryPtr>& kept) {
                     if (frame == 0) {
                       for (int track = 0; track < 5; ++track) s.SetEmptyThenQueueEmpty(track, 0.0f);
                     }
                     if (frame == 4) kept.push_back(s.SetAnimation(2, "plain", false));
                     // Frame 4 has filled `kept` by now, so its last entry exists.
                     if (frame == 9) kept.back()->SetTimeScale(0.5f);
                     if (frame == 14) s.AddEmptyAnimation(2, 0.2f, 0.0f);
                     // This clip waits behind an empty entry that is long done, and its key lies
                     // past its own end.
                     if (frame == 20) s.AddAnimation(1, "late", false, 0.05f);
                     if (frame == 40) s.SetEmptyAnimation(0, 0.3f);
                   }},
        // Times, scales and mixes edited while the entries play and after.
        StepScript{"EditsWhilePlayingAndHeld",
                   [](AnimationState& s, int frame, std::vector<TrackEntryPtr>& kept) {
                     if (frame == 0) {
                       kept.push_back(s.SetAnimation(0, "late", false));
                       kept.push_back(s.SetEmptyAnimation(1, 0.15f));
                       kept.push_back(s.SetAnimation(2, "plain", false));
                     }
                     // 0.19 is just short of the clip's 0.2 s, so a following update crosses the
                     // end soon after the edit.
                     if (frame == 6) kept[2]->SetTrackTime(0.19f);
                     if (frame == 20) kept[0]->SetTrackTime(0.05f);
                     if (frame == 25) kept[1]->SetMixDuration(0.5f);
                     if (frame == 30) kept[2]->SetTrackTime(0.0f);
                     // With a negative scale the time runs backward from the 0 set one frame
                     // earlier; from frame 50 it runs forward again at double speed.
                     if (frame == 31) kept[2]->SetTimeScale(-1.0f);
                     if (frame == 50) kept[2]->SetTimeScale(2.0f);
                   }},
        // Loops with and without keys, a clip queued behind one, a clip of no length.
        StepScript{"LoopsAndAClipOfNoLength",
                   [](AnimationState& s, int frame, std::vector<TrackEntryPtr>&) {
                     if (frame == 0) {
                       s.SetAnimation(0, "quiet", true);
                       s.SetAnimation(1, "loop", true);
                     }
                     // Queued with delay 0 behind a loop without keys, so the switch has to fall
                     // on a loop end that raises no event.
                     if (frame == 10) s.AddAnimation(0, "plain", false, 0.0f);
                     if (frame == 12) s.SetAnimation(2, "zero", false);
                     if (frame == 13) s.AddEmptyAnimation(2, 0.1f, 0.0f);
                     // This scales the whole state, so the time of all its tracks runs faster from
                     // here on.
                     if (frame == 35) s.SetTimeScale(1.5f);
                     if (frame == 60) s.AddAnimation(1, "keyed", false, 0.1f);
                   }}),
    [](const ::testing::TestParamInfo<StepScript>& info) { return std::string(info.param.name); });

}  // namespace

class SkeletonComponentTest : public ::testing::Test {
 protected:
  // The recorder is declared before the runtime and so is destroyed after it.
  LogRecorder log;
  platform::Runtime runtime;
};

TEST_F(SkeletonComponentTest, PlaysOnTheGameClockAndAppliesThePoseLate) {
  SkeletonAnimation& anim = SkeletonAnimation::NewSkeletonAnimationGameObject(UnitData(), "Unit");
  ASSERT_TRUE(anim.IsValid());
  anim.GetAnimationState()->SetAnimation(0, "spawn", false);
  // 30 frames of 1/60 s put the clip at 0.5 s.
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

// The frame's late apply hands over the pose its update made. It must be the
// pose built from the state at that moment: the same as one built on the
// spot, and never one left stale by a call made between the two.
TEST_F(SkeletonComponentTest, TheLatePoseIsTheStateAsItStandsWhenApplied) {
  SkeletonAnimation& anim = SkeletonAnimation::NewSkeletonAnimationGameObject(UnitData(), "Unit");
  AnimationState& state = *anim.GetAnimationState();
  // Copies the pose out as text, because a later apply changes the skeleton's own pose and the
  // test compares before with after.
  const auto lines = [](const platform::Skeleton& skeleton) {
    std::vector<std::string> out;
    for (const auto& p : skeleton.Pose())
      out.push_back(std::to_string(p.track) + " " + std::string(p.animation) + " " + std::to_string(p.time));
    return out;
  };
  const auto shown = [&] { return lines(*anim.GetSkeleton()); };
  // Builds the pose afresh from the state as it stands, on a skeleton with its own call log, so
  // that the component's record and skeleton stay untouched.
  const auto builtNow = [&] {
    platform::Skeleton skeleton(anim.GetSkeletonData(), std::make_shared<platform::SkeletonCallLog>());
    state.Apply(skeleton);
    return lines(skeleton);
  };
  state.SetAnimation(0, "idle", true);
  state.SetEmptyAnimation(1, 0.5f);
  state.SetAnimation(2, "break", false);
  // Break ends at 0.4 s and spawn follows it. The clip on track 3 waits for 0.3 s, so both appear
  // in the pose during the 50 frames (0.83 s) below.
  state.AddAnimation(2, "spawn", false, 0.0f);
  state.AddAnimation(3, "spawn", false, 0.3f);
  for (int frame = 0; frame < 50; ++frame) {
    const int applied = anim.GetSkeleton()->ApplyCount();
    runtime.Step(1);
    // One step must bring exactly one apply, whichever way the pose was made.
    ASSERT_EQ(anim.GetSkeleton()->ApplyCount(), applied + 1);
    ASSERT_EQ(shown(), builtNow()) << "frame " << frame;
  }
  EXPECT_EQ(shown().size(), 3u) << "idle looping, spawn after break, the delayed spawn; the empty entry shows nothing";

  // A component made later updates after the skeleton and before its late apply.
  struct Between : platform::Component {
    std::function<void()> call;
    void Update() override {
      if (call) call();
      // Cleared after its one run, so an edit is made in a single frame and not again in later
      // ones.
      call = nullptr;
    }
  };
  auto& between = runtime.GetWorld().AddComponent<Between>(runtime.GetWorld().CreateObject("Between"));
  runtime.Step(1);
  const struct {
    const char* name;
    std::function<void()> call;
    // The edits come after the skeleton's update, so the pose must show the time just as it was
    // set, with nothing added: a clip set here stands at 0. An empty text means there is no line
    // to look for.
    std::string shows;  // a line the pose must hold
  } calls[] = {
      {"a clip set", [&] { state.SetAnimation(1, "break", false); }, "1 break " + std::to_string(0.0f)},
      {"a track time edited", [&] { state.GetCurrent(0)->SetTrackTime(0.1f); }, "0 idle " + std::to_string(0.1f)},
      {"a held clip's time set back", [&] { state.GetCurrent(2)->SetTrackTime(0.1f); },
       "2 spawn " + std::to_string(0.1f)},
      {"a track cleared", [&] { state.ClearTrack(1); }, ""},
      {"a clip queued to start at once", [&] { state.AddAnimation(4, "idle", true, 0.0f); },
       "4 idle " + std::to_string(0.0f)},
  };
  for (const auto& c : calls) {
    const std::vector<std::string> before = shown();
    between.call = c.call;
    runtime.Step(1);
    const std::vector<std::string> now = shown();
    EXPECT_EQ(now, builtNow()) << c.name;
    EXPECT_NE(now, before) << c.name;
    if (!c.shows.empty()) {
      EXPECT_NE(std::find(now.begin(), now.end(), c.shows), now.end()) << c.name;
    }
  }
}

// The pose names every track whose current entry plays a clip, in track
// order, whatever put the entry there or took it away: read against the
// tracks themselves after every frame of each sequence.
TEST_F(SkeletonComponentTest, ThePoseListsTheTracksThatPlayAClipAsTheTracksStand) {
  SkeletonAnimation& anim = SkeletonAnimation::NewSkeletonAnimationGameObject(UnitData(), "Unit");
  AnimationState& state = *anim.GetAnimationState();
  // What the skeleton shows, as track and clip without the time.
  const auto posed = [&] {
    std::vector<std::string> out;
    for (const auto& p : anim.GetSkeleton()->Pose()) out.push_back(std::to_string(p.track) + " " + std::string(p.animation));
    return out;
  };
  // What the tracks themselves say, read one by one from the state. Empty tracks and empty entries
  // are left out, as they show nothing in the pose.
  const auto playing = [&] {
    std::vector<std::string> out;
    for (int track = 0; track < state.TrackCount(); ++track) {
      const TrackEntryPtr current = state.GetCurrent(track);
      if (current && !current->IsEmptyAnimation()) out.push_back(std::to_string(track) + " " + current->AnimationName());
    }
    return out;
  };
  // The steps build on one another: each starts from the tracks as the step before left them, so
  // their order and frame counts belong together. The 0.2 s delay, for example, needs 12 of its 20
  // frames.
  const struct {
    const char* name;
    std::function<void()> call;
    std::vector<std::string> after;  // the pose once the frames have run
    int frames;
  } steps[] = {
      {"clips on three tracks", [&] {
         state.SetAnimation(3, "idle", true);
         state.SetAnimation(0, "break", false);
         state.SetAnimation(1, "spawn", false);
       }, {"0 break", "1 spawn", "3 idle"}, 1},
      {"an empty entry over a clip", [&] { state.SetEmptyAnimation(1, 0.0f); }, {"0 break", "3 idle"}, 1},
      {"a clip queued behind one that ends", [&] { state.AddAnimation(0, "spawn", false, 0.0f); },
       {"0 spawn", "3 idle"}, 30},
      {"an empty entry queued behind a clip", [&] { state.AddEmptyAnimation(0, 0.0f, 0.0f); }, {"3 idle"}, 70},
      {"a delayed clip on an empty track", [&] { state.AddAnimation(2, "break", false, 0.2f); },
       {"2 break", "3 idle"}, 20},
      {"a track cleared", [&] { state.ClearTrack(3); }, {"2 break"}, 1},
      {"the ended entries used again", [&] {
         state.SetAnimation(3, "spawn", false);
         state.SetAnimation(2, "idle", true);
       }, {"2 idle", "3 spawn"}, 5},
      {"every track cleared", [&] { state.ClearTracks(); }, {}, 1},
      {"a clip after them all", [&] { state.SetAnimation(4, "idle", true); }, {"4 idle"}, 1},
  };
  for (const auto& s : steps) {
    s.call();
    for (int frame = 0; frame < s.frames; ++frame) {
      runtime.Step(1);
      // Comparing after each frame also catches a list that is wrong only while one entry gives
      // way to the next.
      ASSERT_EQ(posed(), playing()) << s.name << ", frame " << frame;
    }
    EXPECT_EQ(posed(), s.after) << s.name;
  }
}

TEST_F(SkeletonComponentTest, ClearStateOnDisableEndsEveryTrack) {
  SkeletonAnimation& anim = SkeletonAnimation::NewSkeletonAnimationGameObject(UnitData(), "Unit");
  // The handle keeps the entry readable after the track has let go of it.
  const auto entry = anim.GetAnimationState()->SetAnimation(0, "idle", true);
  // Must be set before the component is disabled, since that is when the tracks are cleared.
  anim.SetClearStateOnDisable(true);
  runtime.GetWorld().SetEnabled(anim, false);
  EXPECT_TRUE(entry->IsEnded());
  EXPECT_EQ(anim.Calls().Count("SetSlotsToSetupPose"), 1);
}

TEST_F(SkeletonComponentTest, SkinsAreChosenByNameAndUnknownOnesAreRefused) {
  SkeletonAnimation& anim = SkeletonAnimation::NewSkeletonAnimationGameObject(UnitData(), "Unit");
  EXPECT_EQ(anim.GetSkeleton()->Skin(), "default");
  EXPECT_TRUE(anim.GetSkeleton()->SetSkin("life_2"));
  // A refused name changes nothing: the skin chosen before stays on.
  EXPECT_FALSE(anim.GetSkeleton()->SetSkin("life_9"));
  EXPECT_EQ(anim.GetSkeleton()->Skin(), "life_2");
  EXPECT_EQ(log.Count("no skin \"life_9\""), 1);
}

TEST_F(SkeletonComponentTest, WithoutDataItStaysInvalid) {
  auto& anim = runtime.GetWorld().AddComponent<SkeletonAnimation>(runtime.GetWorld().CreateObject("Bare"));
  anim.Initialize(false);
  EXPECT_FALSE(anim.IsValid());
  EXPECT_EQ(log.Count("has no skeleton data"), 1);
  // The component stays in the world without data, and its updates have to get through these
  // frames.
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
  // The object is made inactive, so that the address is in place before the component wakes and
  // loads by it.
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
  // This is the length in the shipped barrier file, so a change to that asset has to be followed
  // here.
  EXPECT_FLOAT_EQ(first.GetSkeletonData()->FindAnimation("break")->duration, 0.5f);
  SkeletonAnimation& second = wake("Assets/Contents/Local/Match/Anim/Barrier");
  // The same pointer is expected, not just equal contents.
  EXPECT_EQ(second.GetSkeletonData(), first.GetSkeletonData()) << "one shared copy";
  EXPECT_EQ(log.ErrorCount(), 0);

  const char* bad[] = {"Assets/Contents/Local/Match/Anim/Nothing", "Assets/Contents/Local/Boards/Barrier9x9"};
  for (const char* address : bad) {
    // The recorder lives through the whole test, so the errors are counted from here to show that
    // this address adds exactly one.
    const int errors = log.ErrorCount();
    SkeletonAnimation& anim = wake(address);
    EXPECT_FALSE(anim.IsValid()) << address;
    EXPECT_EQ(log.ErrorCount(), errors + 1) << address;
    EXPECT_EQ(log.Count("no skeleton data at \"" + std::string(address) + "\""), 1) << address;
  }
}

// A tree copy takes a skeleton's fields and, when the source read its data
// from the address they name, that data itself. Whatever the source, once
// awake the copy stands as one whose fields alone were copied would.
TEST(SkeletonByAddressTest, ACopyWakesAsAFieldCopyWouldAndCarriesOnlyDataReadFromItsAddress) {
  LogRecorder log;
  platform::RegisterAnimTypes();  // a tree copy makes its components by their registered types
  platform::RuntimeOptions options;
  options.contentDir = std::filesystem::path(POMELO_SOURCE_DIR) / "content";
  platform::Runtime runtime(options);
  platform::World& world = runtime.GetWorld();
  const std::string barrier = "Assets/Contents/Local/Match/Anim/Barrier";
  // Data that no address leads to, which tells what was set in code from what was read.
  const SkeletonData::Ptr own = UnitData();
  struct Case {
    const char* name;
    std::function<void(SkeletonAnimation&)> setUp;  // on the source, asleep
    bool wakeSource;
    std::function<void(SkeletonAnimation&)> thenOnSource;  // awake or not
    bool carried;  // the copy holds data before it wakes
  };
  const auto none = [](SkeletonAnimation&) {};
  // Data is carried only when the source read it from the address it still names. With data set in
  // code over an address the copy starts without any and reads the barrier when it wakes, although
  // the source plays the other data. With the address changed after the read, the loaded data no
  // longer belongs to the name and is left behind.
  const Case cases[] = {
      {"read from its address", [&](SkeletonAnimation& a) { a.SetSkeletonDataAddress(barrier); }, true, none, true},
      {"asleep: nothing read yet", [&](SkeletonAnimation& a) { a.SetSkeletonDataAddress(barrier); }, false, none,
       false},
      {"set in code, no address", [&](SkeletonAnimation& a) { a.SetSkeletonData(own); }, true, none, false},
      {"set in code over an address",
       [&](SkeletonAnimation& a) {
         a.SetSkeletonDataAddress(barrier);
         a.SetSkeletonData(own);
       },
       true, none, false},
      {"address changed after the read", [&](SkeletonAnimation& a) { a.SetSkeletonDataAddress(barrier); }, true,
       [](SkeletonAnimation& a) { a.SetSkeletonDataAddress("Assets/Contents/Local/Match/Anim/Nothing"); }, false},
      {"same address set again", [&](SkeletonAnimation& a) { a.SetSkeletonDataAddress(barrier); }, true,
       [&](SkeletonAnimation& a) { a.SetSkeletonDataAddress(barrier); }, true},
  };
  for (const Case& c : cases) {
    platform::GameObject& object = world.CreateInactiveObject("Unit");
    auto& source = world.AddComponent<SkeletonAnimation>(object);
    // Values other than the defaults, so that a field left out of the copy shows.
    source.SetTimeScale(0.5f);
    source.SetClearStateOnDisable(true);
    c.setUp(source);
    if (c.wakeSource) world.SetActive(object, true);
    c.thenOnSource(source);

    // Under an inactive shelf the copy stays asleep until the shelf wakes.
    platform::GameObject& shelf = world.CreateInactiveObject("Shelf");
    platform::GameObject& copied = platform::CloneTree(world, object, &shelf);
    ASSERT_NE(copied.GetComponent<SkeletonAnimation>(), nullptr) << c.name;
    auto& copy = *copied.GetComponent<SkeletonAnimation>();
    platform::GameObject& walked = world.CreateInactiveObject("Walked");
    auto& fields = world.AddComponent<SkeletonAnimation>(walked);
    // The yardstick: a fresh component that gets the source's fields and nothing more, and has to
    // read its data by address when it wakes.
    platform::CopyFields(source, fields, {});
    // Read before anything is woken, as waking may load the data and hide whether it was carried.
    EXPECT_EQ(copy.GetSkeletonData() != nullptr, c.carried) << c.name;
    if (c.carried) {
      EXPECT_EQ(copy.GetSkeletonData(), source.GetSkeletonData()) << c.name;
    }

    // The copy is switched on first but stays asleep under its inactive shelf. Switching on the
    // shelf then wakes it with its fields in place.
    world.SetActive(copied, true);
    world.SetActive(shelf, true);
    world.SetActive(walked, true);
    EXPECT_EQ(copy.SkeletonDataAddress(), fields.SkeletonDataAddress()) << c.name;
    EXPECT_EQ(copy.TimeScale(), fields.TimeScale()) << c.name;
    EXPECT_EQ(copy.ClearStateOnDisable(), fields.ClearStateOnDisable()) << c.name;
    EXPECT_EQ(copy.IsValid(), fields.IsValid()) << c.name;
    EXPECT_EQ(copy.GetSkeletonData(), fields.GetSkeletonData()) << c.name;
    if (copy.IsValid() && fields.IsValid()) {
      EXPECT_EQ(copy.GetSkeleton()->Skin(), fields.GetSkeleton()->Skin()) << c.name;
      EXPECT_EQ(copy.GetAnimationState()->TrackCount(), fields.GetAnimationState()->TrackCount()) << c.name;
    }
    // The copy's data, carried or read, is the one its own address reads.
    if (c.carried) {
      // Loading by the copy's address must answer the very same data, so a carried pointer cannot
      // differ from what a fresh read would give.
      EXPECT_EQ(copy.GetSkeletonData(), SkeletonAnimation::LoadByAddress(copy.SkeletonDataAddress())) << c.name;
    }
  }
}

TEST(ParticleSystemTest, PlaysForItsDurationStopsAndClearsWithChildren) {
  platform::Runtime runtime;
  platform::World& world = runtime.GetWorld();
  platform::GameObject& root = world.CreateObject("FX");
  auto& parent = world.AddComponent<platform::ParticleSystem>(root);
  // The child hangs under the parent's object, which is how Play and Stop on the parent reach it.
  auto& child = world.AddComponent<platform::ParticleSystem>(world.CreateObject("Spark", &root));
  parent.SetDuration(0.5f);
  child.SetLoop(true);
  parent.Play();
  EXPECT_TRUE(child.IsPlaying());
  // 31 frames are 0.517 s, just past the parent's 0.5 s.
  runtime.Step(31);
  EXPECT_FALSE(parent.IsPlaying()) << "a system that does not loop stops after its duration";
  EXPECT_TRUE(parent.HasParticles());
  EXPECT_TRUE(child.IsPlaying());
  parent.Stop();
  EXPECT_FALSE(child.IsPlaying());
  // With false only this system is cleared, so the child keeps its particles and its clear count
  // stays at 0.
  parent.Clear(false);
  EXPECT_FALSE(parent.HasParticles());
  EXPECT_TRUE(child.HasParticles());
  EXPECT_EQ(child.PlayCount(), 1);
  EXPECT_EQ(child.ClearCount(), 0);
}

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsAndHoldsTheEnds) {
  const auto linear = platform::AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
  // The line rises 4 over 2 s, so 0.5 s gives 1.0. Before the first key and after the last one the
  // end values hold.
  EXPECT_FLOAT_EQ(linear.Evaluate(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(linear.Evaluate(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(linear.Evaluate(3.0f), 4.0f);
  const auto ease = platform::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  // With flat ends the segment is 3t² - 2t³, which gives 0.028 at 0.1.
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f) << "an ease starts slowly";
  // A curve without keys answers 0.
  EXPECT_FLOAT_EQ(platform::AnimationCurve().Evaluate(0.3f), 0.0f);
}

// The call record reads back as the lines it always has: every call and
// every raise, with its numbers written to two places, in order; the
// oldest lines give way past the capacity.
TEST_F(SkeletonComponentTest, TheCallRecordReadsBackEveryCallAndRaiseInOrder) {
  SkeletonAnimation& anim = SkeletonAnimation::NewSkeletonAnimationGameObject(UnitData(), "Unit");
  AnimationState& state = *anim.GetAnimationState();
  const auto lines = [&] {
    const auto& got = anim.Calls().Lines();
    return std::vector<std::string>(got.begin(), got.end());
  };
  state.SetAnimation(0, "spawn", false);
  state.AddAnimation(0, "idle", true, 0.25f);
  // The record keeps the -0.50 as passed, but break starts no earlier than idle does. Idle starts
  // at 0.25 s, so the 0.4 s of break are over by 0.65 s, within the 40 frames stepped below.
  state.AddAnimation(0, "break", false, -0.5f);
  state.SetEmptyAnimation(1, 0.125f);
  // As a float -1.005 lies slightly nearer to zero, so two places give -1.00. The 0.125 above is
  // exact in binary and comes out as 0.12.
  state.AddEmptyAnimation(1, 0.2f, -1.005f);
  // The call is recorded although the clip does not exist; no start line follows it.
  state.SetAnimation(2, "missing", true);
  // The name is a temporary that is gone after this statement, so the record has to keep a text of
  // its own.
  state.SetAnimation(3, std::string("no clip of a name") + " made for the call", false);
  // On an empty track the entry becomes current and raises its start at the call, whatever its
  // delay.
  state.AddAnimation(12, "idle", false, 1234.5f);
  // Spawn gives way at 0.25 s, so its key at 0.5 never fires and only its key at 0 is in the
  // record.
  runtime.Step(40);
  state.ClearTrack(1);
  state.ClearTracks();
  anim.GetSkeleton()->SetSkin("life_1");
  anim.GetSkeleton()->SetSkin("life_9");
  anim.GetSkeleton()->SetSlotsToSetupPose();
  runtime.GetWorld().SetEnabled(anim, false);
  runtime.GetWorld().SetEnabled(anim, true);
  const std::vector<std::string> want = {
      "Initialize", "Enable", "SetAnimation 0 spawn once", "start 0 spawn", "AddAnimation 0 idle loop 0.25",
      "AddAnimation 0 break once -0.50", "SetEmptyAnimation 1 0.12", "start 1 <empty>",
      "AddEmptyAnimation 1 0.20 -1.00", "SetAnimation 2 missing loop",
      "SetAnimation 3 no clip of a name made for the call once", "AddAnimation 12 idle once 1234.50",
      "start 12 idle", "event 0 spawn sound", "end 1 <empty>", "start 1 <empty>", "complete 1 <empty>",
      "end 0 spawn", "start 0 idle", "end 0 idle", "start 0 break", "complete 0 break", "ClearTrack 1",
      "end 1 <empty>", "ClearTracks", "end 0 break", "end 12 idle", "SetSkin life_1", "SetSkin life_9",
      "SetSlotsToSetupPose", "Disable", "Enable"};
  EXPECT_EQ(lines(), want);
  // Count compares a line from end to end, so the text without "once" finds nothing.
  EXPECT_EQ(anim.Calls().Count("SetAnimation 0 spawn once"), 1);
  EXPECT_EQ(anim.Calls().Count("SetAnimation 0 spawn"), 0) << "whole lines only";

  anim.Calls().Clear();
  EXPECT_TRUE(lines().empty());
  // Three lines more than fit, so the first three are dropped and the oldest one left is number 3.
  // None of these tracks plays anything any more, so a call adds one line and no end note.
  const std::size_t over = platform::SkeletonCallLog::kCapacity + 3;
  for (std::size_t i = 0; i < over; ++i) state.ClearTrack(static_cast<int>(i));
  const std::vector<std::string> kept = lines();
  ASSERT_EQ(kept.size(), platform::SkeletonCallLog::kCapacity);
  EXPECT_EQ(kept.front(), "ClearTrack 3");
  EXPECT_EQ(kept.back(), "ClearTrack " + std::to_string(over - 1));

  // Names made up anew for every call still read back as they were given.
  LogRecorder quiet;
  // None of these clips exists, so a call leaves exactly one line. Of the five capacities written
  // only the last stays, which is why the first name read back is number 4 * kCapacity.
  for (std::size_t i = 0; i < 5 * platform::SkeletonCallLog::kCapacity; ++i)
    state.SetAnimation(1, "clip " + std::to_string(i), false);
  const std::vector<std::string> named = lines();
  ASSERT_EQ(named.size(), platform::SkeletonCallLog::kCapacity);
  for (std::size_t i = 0; i < named.size(); ++i) {
    ASSERT_EQ(named[i], "SetAnimation 1 clip " + std::to_string(4 * platform::SkeletonCallLog::kCapacity + i) + " once");
  }
}
