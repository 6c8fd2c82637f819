#pragma once
// Headless autoplay of one of the game's own stages: every turn takes the hint
// search's move (a shuffle when there is none) until the mode decides, and
// checks after each settled turn that no block was lost or duplicated.
// Shared by the soak test and the benchmarks; knows nothing of the test
// framework: a failure is a text, empty when all is well.
#include <map>
#include <memory>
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
  // Moves made (swaps and shuffles) and how many of them ended with the
  // board settled and every block accounted for.
  int movesMade = 0;
  int movesSettled = 0;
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
  // In a runtime of its own, or in the host's (see `CStageHost`).
  explicit Autoplay(std::uint64_t seed, int turns = 20, const std::string& scene = "Stage_0001",
                    pomelo_stage::CStageHost* host = nullptr)
      : m_turns(turns), stage(optionsOf(seed, scene), host) {}

  bool Open() {
    if (!stage.Open()) return fail("the stage did not load");
    if (stage.StepUntilPlaying() < 0) return fail("the stage never played");
    stage.mode->SetRemainTurn(m_turns);
    return settle();
  }

  // One turn: the hinted swap (a shuffle when there is none), every frame
  // until the board settles, and the checks. False when no turn could be
  // played or a check failed.
  bool Step() {
    if (!BeginTurn()) return false;
    while (TurnFrame()) {
    }
    return EndTurn();
  }

  // The three steps of `Step`, for a benchmark that times the frames alone.
  // Makes the turn's move and starts waiting for the board to settle.
  bool BeginTurn() {
    if (Decided() || !m_result.failure.empty()) return false;
    // The decision waits for a board that stays still; no more moves.
    if (__MODE_::IsPendingResultDecision() || stage.mode->RemainTurn() <= 0) return false;
    if (++m_actions > 400) return fail("too many actions without a decision");
    ++m_result.movesMade;
    m_swapsOkBefore = stage.mode->SwapsOk();
    const CHintInfoPtr hint = PomeloDB::Ext()->GetHint();
    if (!hint) {
      ++m_result.shuffles;
      stage.mode->shuffleForUI();
      awaitSettle();
      return true;
    }
    CGrid* a = stage.board->Item(hint->m_point);
    CGrid* b = stage.board->Item(MatchPointHelper::Navigate(hint->m_point, hint->m_direction));
    MatchBlock* first = a != nullptr ? a->Block<MatchBlock>() : nullptr;
    MatchBlock* second = b != nullptr ? b->Block<MatchBlock>() : nullptr;
    if (first == nullptr || second == nullptr) return fail("a hint names an empty cell");
    stage.mode->SwapTo(first, second);
    awaitSettle();
    return true;
  }

  // Steps one frame of the turn; false once the board has settled, or
  // after 3000 frames.
  bool TurnFrame() {
    if (*m_settled || m_settleFrames >= kMaxSettleFrames) return false;
    stage.runtime.Step(1);
    ++m_result.frames;
    ++m_settleFrames;
    return !*m_settled;
  }

  bool EndTurn() {
    if (!checkSettled()) return false;
    ++m_result.movesSettled;
    if (stage.mode->SwapsOk() > m_swapsOkBefore) ++m_result.turnsPlayed;
    return true;
  }

  // True when the turn begun needs no frame: the board had settled already.
  bool Settled() const { return *m_settled; }
  const std::string& Failure() const { return m_result.failure; }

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

  static constexpr int kMaxSettleFrames = 3000;

  void awaitSettle() {
    m_settled = std::make_shared<bool>(false);
    m_settleFrames = 0;
    __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv4, [settled = m_settled] { *settled = true; });
  }

  bool checkSettled() {
    if (!*m_settled) return fail("the board did not settle");
    const std::string blocks = CheckBlocks(stage);
    return blocks.empty() || fail(blocks);
  }

  bool settle() {
    awaitSettle();
    while (TurnFrame()) {
    }
    return checkSettled();
  }

  bool fail(const std::string& why) {
    if (m_result.failure.empty()) m_result.failure = why;
    return false;
  }

  int m_turns;
  int m_actions = 0;
  int m_swapsOkBefore = 0;
  int m_settleFrames = 0;
  std::shared_ptr<bool> m_settled = std::make_shared<bool>(true);
  Result m_result;

 public:
  pomelo_stage::CPomeloStage stage;
};

}  // namespace pomelo_autoplay
