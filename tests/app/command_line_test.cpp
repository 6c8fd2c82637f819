// The game binary's options: what each takes, and every value refused.
#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "app/command_line.h"

// Hands argument lists, without a program name, to ParseCommandLine and checks its two outcomes: a
// result whose fields are compared one by one, or an empty result with a message in the error
// string. Most cases sit in tables with one command line per row, so a new option or rule usually
// means a new row. Rows that expect no seed need POMELO_SEED to be unset or empty, since the
// parser falls back to it; the test that sets the variable removes it at its end.
TEST(CommandLine, ParsesItsOptions) {
  struct Case {
    std::vector<std::string> args;
    int frames;
    // Optional, so that no seed given stays distinct from a seed of 0.
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    std::string contentDir;
    bool help;
  };
  // 600 is the frame count when none is given. 18446744073709551615 is 2^64 - 1, the largest seed
  // the type holds. The last row shows that help does not end the parsing: the 3 frames after -h
  // are still read.
  const std::vector<Case> cases = {
      {{}, 600, std::nullopt, "", "", false},
      {{"--frames", "12", "--seed", "7", "--data-dir", "/tmp/d", "--content", "c"}, 12, 7u, "/tmp/d", "c", false},
      {{"--content", "c", "--frames", "0"}, 0, std::nullopt, "", "c", false},
      {{"--seed", "18446744073709551615"}, 600, 18446744073709551615u, "", "", false},
      {{"--help"}, 600, std::nullopt, "", "", true},
      {{"-h", "--frames", "3"}, 3, std::nullopt, "", "", true},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto cl = ParseCommandLine(c.args, &error);
    // Must stop the test on failure, because the lines below dereference the result.
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->frames, c.frames);
    EXPECT_EQ(cl->seed, c.seed);
    EXPECT_EQ(cl->dataDir, c.dataDir);
    EXPECT_EQ(cl->contentDir, c.contentDir);
    EXPECT_EQ(cl->help, c.help);
    EXPECT_EQ(cl->stage, "");
  }
  std::string error;
  const auto stage = ParseCommandLine({"--stage", "Stage_0001"}, &error);
  ASSERT_TRUE(stage) << error;
  EXPECT_EQ(stage->stage, "Stage_0001");
}

TEST(CommandLine, RefusesBadValuesUnknownOptionsAndRepeats) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // "12x" must not be read as 12, and 99999999999 is all digits but too large for an int. A repeat
  // is refused even when both values agree, and -h counts as a repeat of --help, reported under
  // the long name.
  const std::vector<Case> cases = {
      {{"--frames", "-3"}, "--frames takes a whole number of frames, not -3"},
      {{"--frames", "12x"}, "--frames takes a whole number of frames, not 12x"},
      {{"--frames", ""}, "--frames takes a whole number of frames, not "},
      {{"--frames", "99999999999"}, "--frames takes a whole number of frames, not 99999999999"},
      {{"--seed"}, "--seed needs a value"},
      {{"--seed", "-1"}, "--seed takes a whole number, not -1"},
      {{"--fly"}, "unknown option --fly"},
      {{"frames"}, "unknown option frames"},
      {{"--content", ""}, "--content takes a folder, not an empty text"},
      {{"--data-dir", ""}, "--data-dir takes a folder, not an empty text"},
      {{"--content"}, "--content needs a value"},
      {{"--frames", "1", "--frames", "2"}, "--frames is given more than once"},
      {{"--seed", "1", "--content", "c", "--seed", "1"}, "--seed is given more than once"},
      {{"--data-dir", "a", "--data-dir", "b"}, "--data-dir is given more than once"},
      {{"--content", "a", "--content", "a"}, "--content is given more than once"},
      {{"--help", "-h"}, "--help is given more than once"},
      {{"--stage", "../Start"}, "--stage takes a stage scene name of letters, digits, '_' and '-', not \"../Start\""},
      {{"--stage", ""}, "--stage takes a stage scene name of letters, digits, '_' and '-', not \"\""},
      {{"--stage", "A", "--stage", "B"}, "--stage is given more than once"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseCommandLine(c.args, &error)) << c.error;
    // The whole message is compared, so a change of wording in the parser has to be made in this
    // table too.
    EXPECT_EQ(error, c.error);
  }
}

// $POMELO_SEED stands in for --seed, read by the same rule: a bad one is
// refused as a bad option is, and --seed wins over it.
TEST(CommandLine, TheEnvironmentsSeedIsReadAndRefusedAsTheOptionIs) {
  struct Case {
    const char* env;
    std::vector<std::string> args;
    std::optional<std::uint64_t> seed;  // none: refused with `error`
    std::string error;
  };
  // In the last row both sources are bad and the option's message is the one reported. The value "
  // 1" keeps its space in the message, hence the two spaces there.
  const std::vector<Case> cases = {
      {"", {}, std::nullopt, ""},
      {"42", {}, 42u, ""},
      {"18446744073709551615", {}, 18446744073709551615u, ""},
      {"42", {"--seed", "7"}, 7u, ""},
      {"abc", {}, std::nullopt, "$POMELO_SEED takes a whole number, not abc"},
      {"-5", {}, std::nullopt, "$POMELO_SEED takes a whole number, not -5"},
      {"100000000000000000000000", {}, std::nullopt, "$POMELO_SEED takes a whole number, not 100000000000000000000000"},
      {" 1", {}, std::nullopt, "$POMELO_SEED takes a whole number, not  1"},
      {"abc", {"--seed", "1e3"}, std::nullopt, "--seed takes a whole number, not 1e3"},
  };
  for (const Case& c : cases) {
    ::setenv("POMELO_SEED", c.env, 1);
    std::string error;
    const auto cl = ParseCommandLine(c.args, &error);
    // The expected message decides the branch, not the seed: the first row has neither, and an
    // empty variable must parse as no seed at all.
    if (c.error.empty()) {
      ASSERT_TRUE(cl) << c.env << ": " << error;
      EXPECT_EQ(cl->seed, c.seed) << c.env;
    } else {
      EXPECT_FALSE(cl) << c.env;
      EXPECT_EQ(error, c.error);
    }
  }
  ::unsetenv("POMELO_SEED");
}

// The drawing options: a window runs until closed unless frames are given;
// a screenshot is drawn offscreen, so it cannot be headless, and needs a
// frame to draw.
TEST(CommandLine, WindowHeadlessAndScreenshotOptions) {
  std::string error;
  const auto plain = ParseCommandLine({}, &error);
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->headless);
  // Tells the default 600 apart from a 600 that was typed.
  EXPECT_FALSE(plain->framesGiven);
  EXPECT_EQ(plain->frames, 600);
  EXPECT_TRUE(plain->screenshot.empty());
  const auto shot = ParseCommandLine({"--screenshot", "/tmp/s.png", "--frames", "30"}, &error);
  ASSERT_TRUE(shot) << error;
  EXPECT_EQ(shot->screenshot, "/tmp/s.png");
  EXPECT_EQ(shot->frames, 30);
  EXPECT_TRUE(shot->framesGiven);
  EXPECT_TRUE(ParseCommandLine({"--headless"}, &error)->headless);
  struct Bad {
    std::vector<std::string> args;
    const char* message;
  };
  // Zero frames are accepted on their own, as the first test shows, and refused only together with
  // a screenshot.
  for (const Bad& bad : {Bad{{"--screenshot"}, "needs a value"}, Bad{{"--screenshot", ""}, "takes a file name"},
                         Bad{{"--screenshot", "a.png", "--headless"}, "cannot go with --headless"},
                         Bad{{"--screenshot", "a.png", "--frames", "0"}, "at least one frame"}}) {
    // The string is shared with the parses above and the earlier rows, so old text left in it
    // could satisfy the search below.
    error.clear();
    EXPECT_FALSE(ParseCommandLine(bad.args, &error));
    EXPECT_NE(error.find(bad.message), std::string::npos) << error;
  }
}
