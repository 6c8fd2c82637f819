#pragma once
// The running stage's state, read by every engine and game class without
// being handed a reference: `__LOGIC_` (phase, the nothing-happened flag,
// the input lock, board, mode, live blocks, settle scheduler), `__MODE_`
// (the mode's progress flags) and `__GOAL_` (which unit types count as
// goals). A stage fills them while it is built and empties them when its
// logic component goes; tests reset them in their fixtures.
#include <array>
#include <cstdint>
#include <vector>

#include "framework/foundation/index_container.h"
#include "framework/foundation/ref_bool.h"
#include "match_engine/board/flag_ops.h"
#include "match_engine/board/match_board.h"
#include "match_engine/flow/stage/match_mode.h"
#include "match_engine/flow/stage/stabilizer.h"
#include "platform/object/object.h"

#include "match_engine/flow/stage/block_group.h"

class __LOGIC_ {
 public:
  enum class State : std::int32_t { INIT = 0, PLAY = 1, QUIT = 2 };

  // Cleared by anything busy during a frame; set by the settle scheduler.
  static inline bool InStabilization = true;
  static inline CRefBool LockUserInput;

  static bool IsPlaying() { return m__state == State::PLAY; }
  static bool IsQuit() { return m__state == State::QUIT; }
  static bool IsAllGridUnitsVanish() { return m__isAllGridUnitsVanish; }
  static float DecelerationSecOfBlock() { return m__decelerationSecOfBlock; }
  // The running board (owned by the stage's logic component), or none.
  static IMatchBoard* Board() { return m__board; }
  // The mode is asked for many times a frame; it is an interface of its
  // object, and the cast to it costs more than the rest of most callers, so
  // it is made once an object. The handle still says whether it lives.
  static IMatchMode* Mode() {
    const platform::Object* object = m__mode.GetObject();
    if (object != m__modeObject) {
      m__modeObject = object;
      m__modeCast = m__mode.Get();
    }
    return m__modeCast;
  }
  // Asked for by every block many times a frame: no guard of a function's
  // static in front of it.
  static CBlockGroup& BlockGroup() { return m__blockGroup; }
  static CMatchStabilizer& Stabilizer();

  static void Reset();
  static void SetBoard(IMatchBoard* board) { m__board = board; }
  static void SetMode(IMatchMode* mode) {
    m__mode = mode;
    m__modeObject = nullptr;
    m__modeCast = nullptr;
  }
  static void SetDecelerationSecOfBlock(float seconds) { m__decelerationSecOfBlock = seconds; }
  static void Play() { m__state = State::PLAY; }
  static void Quit() { m__state = State::QUIT; }
  static void AllGridUnitsVanish();
  static void VanishAllBlocks();
  static void Purge();

 private:
  static inline State m__state = State::INIT;
  static inline bool m__isAllGridUnitsVanish = false;
  static inline float m__decelerationSecOfBlock = 0.0f;
  static inline IMatchBoard* m__board = nullptr;
  static inline CBlockGroup m__blockGroup;
  static inline platform::Ref<IMatchMode> m__mode;
  // The object `m__mode` last resolved to, compared only, and its cast.
  static inline const platform::Object* m__modeObject = nullptr;
  static inline IMatchMode* m__modeCast = nullptr;
};

enum class MatchBrickBit : std::uint32_t {
  NONE = 0,
  BRICK_1 = 1,
  BRICK_2 = 2,
  BRICK_3 = 4,
  BRICK_4 = 8,
  BRICK_5 = 16,
  BRICK_6 = 32,
  BRICK_7 = 64,
};
template <>
struct MatchFlagEnum<MatchBrickBit> : std::true_type {};

class __MODE_ {
 public:
  static bool IsStarted() { return m__isStarted; }
  static bool IsCleared() { return m__isCleared; }
  static bool IsPendingResultDecision() { return m__isPendingResultDecision; }
  static bool IsTurnIntervalProcessing() { return m__isTurnIntervalProcessing; }

  static void Reset();
  static void Start() { m__isStarted = true; }
  static void Clear() { m__isCleared = true; }
  static void LockPendingResultDecision() { m__isPendingResultDecision = true; }
  static void UnlockPendingResultDecision() { m__isPendingResultDecision = false; }
  static void SetAssistBrickFlags(MatchBrickBit flags) { m__assistBricks = flags; }
  static void SetTurnIntervalProcessing(bool processing) { m__isTurnIntervalProcessing = processing; }
  // Every given colour is an assistant colour (an empty set: true).
  static bool IsAssistBrick(MatchBrickBit flags) { return HasAll(m__assistBricks, flags); }

 private:
  static inline MatchBrickBit m__assistBricks = MatchBrickBit::NONE;
  static inline bool m__isStarted = false;
  static inline bool m__isCleared = false;
  static inline bool m__isPendingResultDecision = false;
  static inline bool m__isTurnIntervalProcessing = false;
};

class __GOAL_ {
 public:
  using Row = std::vector<bool>;

  static Row& Extensions() { return m__table[0]; }
  static Row& Bricks() { return m__table[1]; }
  static Row& Skills() { return m__table[2]; }
  static Row& Tiles() { return m__table[3]; }
  static Row& Props() { return m__table[4]; }
  static Row& Singles() { return m__table[5]; }
  static Row& Towers() { return m__table[6]; }
  static Row& Fusions() { return m__table[7]; }
  // Whether units of that kind and type count toward a goal; a kind or
  // type outside the table does not.
  static bool IsGoal(MatchGoalKind kind, int type);
  static std::array<Row, kGoalKindCount>& Table() { return m__table; }

  // Rows by goal kind; rows past the eighth are ignored, missing rows stay
  // empty.
  static void __Config(const std::vector<Row>& rows);
  static void ClearTable();

 private:
  static inline std::array<Row, kGoalKindCount> m__table;
};

class CGoalHashHelper {
 public:
  static constexpr int ToGoalHash(MatchGoalKind kind, int type) { return static_cast<int>(kind) | (type << 4); }
  static constexpr int ToGoalHash(int brickType) { return brickType * 16 + 1; }
};
