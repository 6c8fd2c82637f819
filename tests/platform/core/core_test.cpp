// Type names, listener lists, the clock and the random source.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/listeners.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/type_name.h"

namespace demo {
template <class T>
struct CSaveGame {};
template <class A, class B>
struct CPair {};
struct Plain {};
}  // namespace demo

TEST(TypeName, PrintsGenericsWithTheirArity) {
  EXPECT_EQ(platform::TypeName<demo::Plain>(), "Plain");
  EXPECT_EQ(platform::TypeName<demo::CSaveGame<int>>(), "CSaveGame`1");
  using Pair = demo::CPair<int, std::map<int, int>>;
  EXPECT_EQ(platform::TypeName<Pair>(), "CPair`2");
  EXPECT_EQ(platform::PrintedTypeName("a::Outer<int>::Inner"), "Inner");
}

TEST(ListenerList, ARaiseWalksTheListAsItWasWhenItBegan) {
  platform::ListenerList<int> list;
  std::vector<std::string> calls;
  platform::ListenerList<int>::Id second = 0;
  list.Add([&](int) {
    calls.push_back("first");
    list.Remove(second);                                   // not reached yet: still called
    list.Add([&](int) { calls.push_back("added"); });      // first called by the next raise
  });
  second = list.Add([&](int) { calls.push_back("second"); });
  list.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  list.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(ListenerList, AListenerAddedTwiceIsCalledTwiceAndRemovedOnce) {
  platform::ListenerList<> list;
  int calls = 0;
  auto fn = [&] { ++calls; };
  list.Add(fn);
  const auto id = list.Add(fn);
  list.Raise();
  EXPECT_EQ(calls, 2);
  list.Remove(id);
  list.Raise();
  EXPECT_EQ(calls, 3);
}

// Changes made outside a raise change the list in place; a copy of the list
// and a raise nested in a raise still each see the list they began with.
TEST(ListenerList, ACopyAndANestedRaiseKeepTheListTheyBeganWith) {
  platform::ListenerList<int> list;
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_FALSE(list.Remove(7)) << "nothing to remove from an empty list";
  list.Raise(0);
  std::vector<std::string> calls;
  const auto a = list.Add([&](int n) { calls.push_back("a" + std::to_string(n)); });
  platform::ListenerList<int> copy = list;
  copy.Add([&](int n) { calls.push_back("copy" + std::to_string(n)); });
  EXPECT_TRUE(list.Remove(a));
  EXPECT_FALSE(list.Remove(a));
  list.Raise(1);
  copy.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a2", "copy2"}));
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(copy.Count(), 2u);

  calls.clear();
  bool nested = false;
  platform::ListenerList<int>::Id last = 0;
  list.Add([&](int n) {
    calls.push_back("outer" + std::to_string(n));
    if (nested) return;
    nested = true;
    list.Remove(last);  // the outer raise still reaches it
    list.Raise(n + 1);  // the inner one does not
  });
  last = list.Add([&](int n) { calls.push_back("last" + std::to_string(n)); });
  list.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"outer1", "outer2", "last1"}));
  EXPECT_EQ(list.Count(), 1u);
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
}

TEST(FrameClock, GameTimeFollowsTheScaleAndUnscaledDoesNot) {
  platform::FrameClock clock;
  clock.SetTimeScale(0.5);
  clock.BeginFrame(0.1);
  EXPECT_DOUBLE_EQ(clock.DeltaTime(), 0.05);
  EXPECT_DOUBLE_EQ(clock.GameTime(), 0.05);
  EXPECT_DOUBLE_EQ(clock.UnscaledTime(), 0.1);
  EXPECT_EQ(clock.FrameCount(), 1);
  const auto base = std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 50);
  clock.SetUtcNow(base);
  clock.BeginFrame(2.0);
  EXPECT_EQ(clock.UtcNow() - base, std::chrono::seconds(2));
}

TEST(Random, RangesAreHalfOpenAndSeedsRepeat) {
  platform::Random::Seed(42);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) {
    const int v = platform::Random::Range(3, 6);
    EXPECT_GE(v, 3);
    EXPECT_LT(v, 6);
    first.push_back(v);
  }
  platform::Random::Seed(42);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(platform::Random::Range(3, 6), first[static_cast<std::size_t>(i)]);
  EXPECT_EQ(platform::Random::Range(5, 5), 5);
  EXPECT_EQ(platform::Random::Range(5, 2), 5);
  EXPECT_EQ(platform::Random::SeedInUse(), 42u);
}

// The looks' draws never move the board's: the same seed gives the same
// board draws however many looks were drawn between them, the looks'
// stream is not the board's, and a stage starts the board's again from the
// seed in use, whatever was drawn before it.
TEST(Random, LooksNeverMoveTheBoardsDrawsAndAStageStartsFromTheSeed) {
  const auto boardDraws = [](int looksBetween) {
    platform::Random::Seed(7);
    std::vector<int> out;
    for (int i = 0; i < 20; ++i) {
      for (int k = 0; k < looksBetween; ++k) platform::Random::Looks().Range(0.0f, 1.0f);
      out.push_back(platform::Random::Range(0, 1000));
    }
    return out;
  };
  const std::vector<int> board = boardDraws(0);
  EXPECT_EQ(boardDraws(3), board);
  EXPECT_EQ(boardDraws(17), board);

  platform::Random::Seed(7);
  std::vector<int> looks;
  for (int i = 0; i < 20; ++i) looks.push_back(platform::Random::Looks().Range(0, 1000));
  EXPECT_NE(looks, board) << "the looks draw a stream of their own";

  platform::Random::Seed(7);
  for (int i = 0; i < 33; ++i) platform::Random::Range(0, 1000);
  platform::Random::StartStage();
  std::vector<int> stage;
  for (int i = 0; i < 20; ++i) stage.push_back(platform::Random::Range(0, 1000));
  EXPECT_EQ(stage, board) << "the stage's draws start from the seed";

  // Without a seed a stage goes on with the stream as it stands.
  platform::Random::SeedFromEnvironment();
  if (!platform::Random::SeedInUse()) {
    const std::mt19937_64 before = platform::Random::Engine();
    platform::Random::StartStage();
    EXPECT_EQ(platform::Random::Engine(), before);
  }
}

namespace {

// A line is on only at or above the lowest level kept and with a sink to
// take it; lines below the level reach no listener.
TEST(Log, IsOnNeedsTheLevelAndASink) {
  platform::Log::SetConsoleEnabled(false);
  EXPECT_FALSE(platform::Log::IsOn(platform::LogLevel::Info)) << "no console, file or listener";
  std::vector<std::string> lines;
  const std::uint32_t id =
      platform::Log::AddListener([&lines](platform::LogLevel, std::string_view text) { lines.emplace_back(text); });
  EXPECT_TRUE(platform::Log::IsOn(platform::LogLevel::Info));
  platform::Log::SetLevel(platform::LogLevel::Warning);
  EXPECT_FALSE(platform::Log::IsOn(platform::LogLevel::Info));
  EXPECT_TRUE(platform::Log::IsOn(platform::LogLevel::Error));
  platform::Log::Info("dropped");
  platform::Log::Warning("kept");
  platform::Log::SetLevel(platform::LogLevel::Info);
  platform::Log::Info("kept too");
  platform::Log::RemoveListener(id);
  platform::Log::SetConsoleEnabled(true);
  EXPECT_EQ(lines, (std::vector<std::string>{"kept", "kept too"}));
}

// Outside text inside a line (a key, a file name) cannot start a line of its
// own or move the terminal: every sink gets control characters escaped.
TEST(Log, ControlCharactersInALineAreEscapedForEverySink) {
  const std::string file = ::testing::TempDir() + "log_escape_" + std::to_string(::getpid()) + ".log";
  std::remove(file.c_str());
  platform::Log::SetConsoleEnabled(false);
  ASSERT_TRUE(platform::Log::SetFile(file));
  std::vector<std::string> lines;
  const std::uint32_t id =
      platform::Log::AddListener([&lines](platform::LogLevel, std::string_view text) { lines.emplace_back(text); });
  static constexpr char kForging[] = "[Platform] key \"\n[Pomelo] forged\" \r\t\x1b[2J\x7f\0end";
  platform::Log::Error(std::string(kForging, sizeof kForging - 1));
  platform::Log::Info("plain \xe3\x81\x82 text");
  platform::Log::RemoveListener(id);
  platform::Log::SetFile("");
  platform::Log::SetConsoleEnabled(true);
  const std::string escaped = "[Platform] key \"\\n[Pomelo] forged\" \\r\\t\\x1b[2J\\x7f\\x00end";
  EXPECT_EQ(lines, (std::vector<std::string>{escaped, "plain \xe3\x81\x82 text"}));
  std::ifstream in(file);
  std::vector<std::string> written;
  for (std::string line; std::getline(in, line);) written.push_back(line);
  ASSERT_EQ(written.size(), 2u) << "one line per write";
  EXPECT_TRUE(written[0].ends_with(escaped)) << written[0];
  std::remove(file.c_str());
}

// Characters that end a line for some readers or reorder what a terminal
// shows after them are escaped as well; the characters around them, and
// text that only looks like them, are written as they are.
TEST(Log, LineSeparatorsAndDirectionOverridesAreEscaped) {
  struct Case {
    const char* text;
    const char* written;
  };
  const Case cases[] = {
      {"a\xe2\x80\xa8[error] forged", "a\\u2028[error] forged"},           // line separator
      {"a\xe2\x80\xa9" "b", "a\\u2029b"},                                   // paragraph separator
      {"a\xc2\x85" "b", "a\\x85" "b"},                                          // next line (C1)
      {"\xc2\x9b" "2J", "\\x9b" "2J"},                                       // C1 control sequence introducer
      {"name \xe2\x80\xae" "exe.txt", "name \\u202eexe.txt"},               // right-to-left override
      {"\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad", "\\u202a\\u202b\\u202c\\u202d"},
      {"\xe2\x81\xa6x\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9", "\\u2066x\\u2067\\u2068\\u2069"},
      {"\xe2\x80\x94 dash, \xe2\x81\xa5, \xc2\xa0nbsp, \xc3\xa9", "\xe2\x80\x94 dash, \xe2\x81\xa5, \xc2\xa0nbsp, \xc3\xa9"},
      {"cut \xe2\x80", "cut \xe2\x80"},
  };
  std::vector<std::string> lines;
  platform::Log::SetConsoleEnabled(false);
  const std::uint32_t id =
      platform::Log::AddListener([&lines](platform::LogLevel, std::string_view text) { lines.emplace_back(text); });
  for (const Case& c : cases) platform::Log::Info(c.text);
  platform::Log::RemoveListener(id);
  platform::Log::SetConsoleEnabled(true);
  ASSERT_EQ(lines.size(), std::size(cases));
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], cases[i].written) << cases[i].written;
}

}  // namespace
