#pragma once
// Seeded whole-stage plays compared frame by frame. A fast path of the frame
// (a parked wait, a short step) and the plain form it stands for must give
// the same stage: each test plays one seed both ways, takes a print of what
// the path could change after every turn frame, and compares the prints.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/match/logic/pomelo_autoplay.h"

namespace seeded_play {

struct PlayCase {
  const char* name;
  const char* scene;
  std::uint64_t seed;
};

inline void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

inline std::string CaseName(const ::testing::TestParamInfo<PlayCase>& info) { return info.param.name; }

// A frame's print: FNV-1a over the values mixed in.
class Print {
 public:
  void Mix(std::uint64_t value) {
    m_value ^= value;
    m_value *= 1099511628211ull;
  }
  std::uint64_t Value() const { return m_value; }

 private:
  std::uint64_t m_value = 1469598103934665603ull;
};

// Every cell's flags, row by row; a missing cell mixes a value no flags make.
inline void MixCells(Print& print, const pomelo_stage::CPomeloStage& stage) {
  for (int row = 0; row < stage.logic->RowNum; ++row) {
    for (int col = 0; col < stage.logic->ColNum; ++col) {
      const CGrid* cell = stage.board->Item(row, col);
      print.Mix(cell != nullptr ? ToBits(cell->Flags()) : 0xffffffffu);
    }
  }
}

// Opens the stage and plays its turns until the autoplay stops, calling
// `onFrame` after every turn frame. Returns the turns played; `failure` is
// empty when all went well.
template <class OnFrame>
int PlayTurns(pomelo_autoplay::Autoplay& play, std::string& failure, OnFrame&& onFrame) {
  if (!play.Open()) {
    failure = "open: " + play.Failure();
    return 0;
  }
  int turns = 0;
  while (play.BeginTurn()) {
    while (play.TurnFrame()) onFrame();
    if (!play.EndTurn()) break;
    ++turns;
  }
  failure = play.Failure();
  return turns;
}

// The same count of frames with the same print each, or the first frame
// where the two plays part.
inline ::testing::AssertionResult SameFrames(const std::vector<std::uint64_t>& played,
                                             const std::vector<std::uint64_t>& expected) {
  if (played.size() != expected.size()) {
    return ::testing::AssertionFailure() << "played " << played.size() << " frames, expected " << expected.size();
  }
  for (std::size_t frame = 0; frame < played.size(); ++frame) {
    if (played[frame] != expected[frame]) return ::testing::AssertionFailure() << "the plays part at frame " << frame;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace seeded_play
