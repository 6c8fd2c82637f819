#pragma once
// Headless autoplay: plays a whole stage of the stage kit by taking the hint
// search's move every turn, the way a patient player would, until the mode
// decides the stage. Shared by the soak test and the benchmarks, so it knows
// nothing of the test framework: every check answers a failure text, empty
// when all is well.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "match_engine/board/match_directions.h"
#include "match_engine/flow/matching/hint_search.h"
#include "stage_kit.h"

namespace autoplay {

struct Options {
  std::string boardFile = "boards/plain_9x9.json";
  std::uint64_t seed = 1;
  int turns = 30;
  // A turn that does not settle in this many frames is a stuck board.
  int maxFramesPerTurn = 3000;
  // Swaps, shuffles and cancels allowed before the stage counts as stuck.
  int maxActions = 400;
};

struct Result {
  bool decided = false;
  int turnsPlayed = 0;
  int cancels = 0;
  int shuffles = 0;
  long frames = 0;
  std::string failure;
};

// Every registered block stands on its own cell, no cell holds two, every
// block object is registered, and the database's colour counts equal the
// bricks on switched-on cells.
inline std::string CheckBlocks(const stage_kit::CTestStage& stage) {
  const CBlockGroup& group = __LOGIC_::BlockGroup();
  std::set<std::pair<int, int>> cells;
  std::map<int, int> bricks;
  for (const auto& ref : group) {
    MatchBlock* block = ref.Get();
    if (block == nullptr) return "a destroyed block is still registered";
    CGrid* cell = block->Grid();
    if (cell == nullptr) return UnitName(block) + " has no cell";
    if (cell->Item(MatchUnitLayer::PLAYGROUND) != block) return UnitName(block) + " is not its cell's block";
    if (!cells.insert({block->Point().m_row, block->Point().m_col}).second) {
      return "two blocks on " + block->Point().ToString();
    }
    if (cell->IsTurnON() && block->UnitKind() == MatchUnitKind::BRICK) ++bricks[block->UnitType()];
  }
  if (stage_kit::TestBrick::s_live != group.Count()) {
    return std::to_string(stage_kit::TestBrick::s_live) + " block objects for " + std::to_string(group.Count()) +
           " registered blocks";
  }
  for (int type = 0; type < kBrickTypeCount; ++type) {
    const int live = bricks.count(type) != 0 ? bricks.at(type) : 0;
    if (stage.db->Item(type) != live) {
      return "colour " + std::to_string(type) + ": database " + std::to_string(stage.db->Item(type)) + ", board " +
             std::to_string(live);
    }
  }
  return {};
}

inline stage_kit::StageOptions StageOf(const Options& options) {
  stage_kit::StageOptions stage;
  stage.boardFile = options.boardFile;
  stage.spawnerRows = {0};
  stage.templates = true;
  stage.seed = options.seed;
  // Refills reuse vanished bricks, as the game's pools do: the soak then also
  // checks that a reused brick never stays on two cells or goes missing.
  stage.poolBricks = true;
  return stage;
}

// One stage, played turn by turn.
class Autoplay {
 public:
  static constexpr int kSpecialSkill = 1;
  static constexpr int kWaitingSpecials = 8;

  explicit Autoplay(const Options& options) : m_options(options), stage(StageOf(options)) {}

  // Opens the stage: the first colours, the mode's turns, play.
  bool Open() {
    if (stage.board == nullptr || stage.mode == nullptr) return fail("the stage did not build");
    stage.mode->remainTurn = m_options.turns;
    // A four or more makes a special piece, which later swaps fire or mix;
    // its description is one, shared by every piece it makes.
    stage.mode->onBrickAction = [special = std::make_shared<CSkillSpawnInfo>(kSpecialSkill, SpawnUnitFlag::NONE)](
                                    MatchBrick* brick) {
      if (HasAny(brick->Decision(), MatchingType::FOUR | MatchingType::FIVE | MatchingType::CROSS)) {
        brick->SetSpawnUnit(special);
      }
    };
    // The pieces a busy cascade has out at once wait from the start.
    stage.builder->WarmSkillPool(kSpecialSkill, kWaitingSpecials);
    if (!stage.Play()) return fail("the opening colours never resolved");
    return settle();
  }

  // One action of the player: the hinted swap, or a shuffle when the
  // board has no move. False once the stage is decided or has failed.
  bool Step() {
    if (Decided() || !m_result.failure.empty()) return false;
    if (stage.mode->remainTurn <= 0) {
      awaitDecision();
      return false;
    }
    if (++m_actions > m_options.maxActions) return fail("too many actions without a decision");
    const CHintInfoPtr hint = stage.db->GetHint();
    if (!hint) {
      ++m_result.shuffles;
      stage.mode->shuffleForUI();
      return settle();
    }
    MatchBlock* first = blockAt(hint->m_point);
    if (hint->m_order == HintOrder::SKILL) {
      if (first == nullptr) return fail("a skill hint on an empty cell");
      const int turnsBefore = stage.mode->turnsUsed;
      stage.mode->OnDoubleClickedSkill(first);
      if (!settle()) return false;
      if (stage.mode->turnsUsed > turnsBefore) ++m_result.turnsPlayed;
      return true;
    }
    MatchBlock* second = blockAt(MatchPointHelper::Navigate(hint->m_point, hint->m_direction));
    if (first == nullptr || second == nullptr) return fail("a hint names an empty cell: " + hint->m_point.ToString());
    const int okBefore = stage.mode->swapsOk;
    const int cancelsBefore = stage.mode->swapsCancelled;
    if (first->UnitKind() == MatchUnitKind::SKILL && second->UnitKind() == MatchUnitKind::SKILL) {
      stage.mode->Mix(first, second, false);
    } else if (!stage.mode->Swap(first, second)) {
      return fail("the hinted swap was refused at " + hint->m_point.ToString());
    }
    if (!settle()) return false;
    if (stage.mode->swapsCancelled > cancelsBefore) ++m_result.cancels;
    if (stage.mode->swapsOk > okBefore) ++m_result.turnsPlayed;
    return true;
  }

  Result Run() {
    if (!Open()) return m_result;
    while (Step()) {
    }
    m_result.decided = Decided();
    if (!m_result.decided && m_result.failure.empty()) m_result.failure = "the stage ended without a decision";
    return m_result;
  }

  bool Decided() const { return stage.mode->fails + stage.mode->results > 0; }
  const Result& Current() const { return m_result; }

 private:
  MatchBlock* blockAt(const CPoint& point) const {
    CGrid* cell = stage.board->Item(point);
    return cell != nullptr ? cell->Block<MatchBlock>() : nullptr;
  }

  // Runs frames until the board has stayed still for a whole frame with no
  // turn work left (the settle scheduler's last queued level), then checks
  // that no block was lost or doubled. The mode's hint check and its
  // decision come after that level, so they never hold this check up.
  bool settle() {
    auto settled = std::make_shared<bool>(false);
    __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv4, [settled] { *settled = true; });
    for (int frame = 1; frame <= m_options.maxFramesPerTurn && !*settled; ++frame) stepFrame();
    if (!*settled) return fail("the board did not settle");
    const std::string blocks = CheckBlocks(stage);
    if (!blocks.empty()) return fail(blocks);
    return true;
  }

  // The turns are spent: the mode's decision runs at the scheduler's last
  // level, once the board has stayed still.
  bool awaitDecision() {
    for (int frame = 1; frame <= m_options.maxFramesPerTurn && !Decided(); ++frame) stepFrame();
    return Decided() || fail("the last turn was spent but the mode never decided");
  }

  void stepFrame() {
    if (aroundFrame) aroundFrame(true);
    stage.runtime.Step(1);
    if (aroundFrame) aroundFrame(false);
    ++m_result.frames;
  }

  bool fail(const std::string& why) {
    if (m_result.failure.empty()) m_result.failure = why;
    return false;
  }

  Options m_options;
  Result m_result;
  int m_actions = 0;

 public:
  stage_kit::CTestStage stage;
  // Called right before (true) and right after (false) every frame the
  // harness runs; benchmarks time and count frames through it.
  std::function<void(bool)> aroundFrame;
};

}  // namespace autoplay
