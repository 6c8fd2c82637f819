#pragma once
// Headless autoplay of one of the game's own stages: every turn takes the hint
// search's move (a shuffle when there is none) until the mode decides, and
// checks after each settled turn that no block was lost or duplicated.
// Shared by the soak test and the benchmarks; knows nothing of the test
// framework: a failure is a text, empty when all is well.
#include <map>
#include <set>
#include <string>
#include <utility>

#include "match_engine/board/match_directions.h"
#include "match_engine/flow/matching/hint_search.h"
#include "tests/match/logic/pomelo_stage_kit.h"

namespace pomelo_autoplay {

struct Result {
  bool decided = false;
  bool cleared = false;
  int turnsPlayed = 0;
  int shuffles = 0;
  long frames = 0;
  std::string failure;
};

// Every live block on its own cell, one block a cell, the board full at
// rest, and the database's colour counts equal to the bricks on the board.
inline std::string CheckBlocks(const pomelo_stage::CPomeloStage& stage) {
  const CBlockGroup& group = __LOGIC_::BlockGroup();
  std::set<std::pair<int, int>> cells;
  std::map<int, int> bricks;
  for (const auto& ref : group) {
    MatchBlock* block = ref.Get();
    if (block == nullptr) return "a destroyed block is still registered";
    CGrid* cell = block->Grid();
    if (cell == nullptr) return "a block has no cell";
    if (cell->Item(MatchUnitLayer::PLAYGROUND) != block) return "a block is not its cell's block at " + block->Point().ToString();
    if (!cells.insert({block->Point().m_row, block->Point().m_col}).second) return "two blocks on " + block->Point().ToString();
    if (block->UnitKind() == MatchUnitKind::BRICK) ++bricks[block->UnitType()];
  }
  if (group.Count() + stage.CellsOfOtherUnits() != stage.CellCount()) {
    return std::to_string(group.Count()) + " blocks and " + std::to_string(stage.CellsOfOtherUnits()) +
           " other cells on a board of " + std::to_string(stage.CellCount());
  }
  for (int type = 0; type < kBrickTypeCount; ++type) {
    const int live = bricks.count(type) != 0 ? bricks.at(type) : 0;
    if (PomeloDB::Ext()->Item(type) != live) return "colour " + std::to_string(type) + " miscounted";
  }
  return {};
}

class Autoplay {
 public:
  explicit Autoplay(std::uint64_t seed, int turns = 20, const std::string& scene = "Stage_0001")
      : m_turns(turns), stage(optionsOf(seed, scene)) {}

  bool Open() {
    if (!stage.Open()) return fail("the stage did not load");
    if (stage.StepUntilPlaying() < 0) return fail("the stage never played");
    stage.mode->SetRemainTurn(m_turns);
    return settle();
  }

  bool Step() {
    if (Decided() || !m_result.failure.empty()) return false;
    // The decision waits for a board that stays still; no more moves.
    if (__MODE_::IsPendingResultDecision() || stage.mode->RemainTurn() <= 0) return false;
    if (++m_actions > 400) return fail("too many actions without a decision");
    const CHintInfoPtr hint = PomeloDB::Ext()->GetHint();
    if (!hint) {
      ++m_result.shuffles;
      stage.mode->shuffleForUI();
      return settle();
    }
    CGrid* a = stage.board->Item(hint->m_point);
    CGrid* b = stage.board->Item(MatchPointHelper::Navigate(hint->m_point, hint->m_direction));
    MatchBlock* first = a != nullptr ? a->Block<MatchBlock>() : nullptr;
    MatchBlock* second = b != nullptr ? b->Block<MatchBlock>() : nullptr;
    if (first == nullptr || second == nullptr) return fail("a hint names an empty cell");
    const int okBefore = stage.mode->SwapsOk();
    stage.mode->SwapTo(first, second);
    if (!settle()) return false;
    if (stage.mode->SwapsOk() > okBefore) ++m_result.turnsPlayed;
    return true;
  }

  Result Run() {
    if (!Open()) return m_result;
    while (Step()) {
    }
    for (int i = 0; i < 3000 && !Decided() && m_result.failure.empty(); ++i) {
      stage.runtime.Step(1);
      ++m_result.frames;
    }
    m_result.decided = Decided();
    m_result.cleared = stage.mode->Results() > 0;
    if (!m_result.decided && m_result.failure.empty()) m_result.failure = "the stage ended without a decision";
    return m_result;
  }

  bool Decided() const { return stage.mode->IsDecided(); }

 private:
  static pomelo_stage::Options optionsOf(std::uint64_t seed, const std::string& scene) {
    pomelo_stage::Options options;
    options.seed = seed;
    options.scene = scene;
    return options;
  }

  bool settle() {
    auto settled = std::make_shared<bool>(false);
    __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv4, [settled] { *settled = true; });
    for (int frame = 0; frame < 3000 && !*settled; ++frame) {
      stage.runtime.Step(1);
      ++m_result.frames;
    }
    if (!*settled) return fail("the board did not settle");
    const std::string blocks = CheckBlocks(stage);
    return blocks.empty() || fail(blocks);
  }

  bool fail(const std::string& why) {
    if (m_result.failure.empty()) m_result.failure = why;
    return false;
  }

  int m_turns;
  int m_actions = 0;
  Result m_result;

 public:
  pomelo_stage::CPomeloStage stage;
};

}  // namespace pomelo_autoplay
