/*
 * Moves a block's object between cells in two passes and finds the cell it heads for next. The
 * start methods set the target, the velocity and the step functions. In a chained fall _PreRun()
 * advances the block and, on arrival, announces the next cell to the board; _Run() then has the
 * board confirm it and carries on or stops. A single move runs in _Run() alone, for a fixed time.
 * Next cells come from rule tables indexed by the cell's move type. The speed outlives a landing
 * for a short time, so a fall that soon resumes keeps its pace.
 */
#include "match_engine/flow/block/block_movement.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "framework/foundation/opal_log.h"
#include "match_engine/board/barrier_helpers.h"
#include "match_engine/board/board_space.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/block/match_block.h"
#include "platform/core/clock.h"
#include "platform/core/type_name.h"
#include "platform/text/format.h"

namespace {

using F = MatchGridFlag;

// Compared with a squared length: 1e-6 stands for a distance of 0.001.
constexpr float kZeroVelocitySq = 1e-6f;
// Below this length the direction is left at zero instead of dividing by next to nothing.
constexpr float kNormaliseMin = 1e-5f;
constexpr float kStandingDistance = 1e-4f;

float DeltaTime() { return static_cast<float>(platform::Time::DeltaTime()); }

const CBoardSpace& Space() { return CBoardSpace::Current(); }

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

std::string VectorText(const glm::vec3& v) { return platform::Format("({0:F2}, {1:F2}, {2:F2})", v.x, v.y, v.z); }

// Deeper moves lie lower: a depth of value 2 gives a height of -20.
float HeightOf(MatchMovementDepth depth) { return -10.0f * static_cast<float>(static_cast<std::int32_t>(depth)); }

}  // namespace

// The next-cell rules of a chained fall and the next-point rules of a skip
// move, by slide rule.
struct MovementRules {
  enum class Side { CW, CCW };

  // What the falling rules share about one cell. It refers to the cell and is built anew for each
  // question, since neighbours change between passes.
  struct Slide {
    const CGrid& cell;   // C, the block's cell
    MatchMilepost m;     // its gravity direction
    const CGrid* ahead;  // F, the forward cell inside the window
  };

  static IMatchBoard* Board() { return __LOGIC_::Board(); }

  static Slide Make(const CGrid& cell) {
    IMatchBoard* board = Board();
    const CPoint forward = MatchPointHelper::Navigate(cell.Point(), cell.Milepost());
    return {cell, cell.Milepost(), board != nullptr ? board->Area(forward) : nullptr};
  }

  // The barrier on the way out of this cell counts as well as the state of the cell ahead.
  static bool Forward(const Slide& s) {
    return CBarrierHelper::OUT(s.cell.BarrierFlags(), s.m) && s.ahead != nullptr && s.ahead->IsMovable(s.m);
  }

  // Call only after Forward(s) answered true: the cell ahead is not tested for null here.
  static NextMoveInfo ForwardMove(const Slide& s) { return {s.m, s.ahead->Point()}; }

  static MatchMilepost Diagonal(const Slide& s, Side side) {
    return side == Side::CW ? MilepostHelper::CW(s.m) : MilepostHelper::CCW(s.m);
  }

  // T, the cell the slide on that side would enter, or none.
  static const CGrid* Candidate(const Slide& s, Side side) {
    IMatchBoard* board = Board();
    if (board == nullptr) return nullptr;
    const MatchMilepost d = Diagonal(s, side);
    if (!CBarrierHelper::OUT(s.cell.BarrierFlags(), d)) return nullptr;
    const CGrid* target = board->Area(MatchPointHelper::Navigate(s.cell.Point(), d));
    if (target == nullptr) return nullptr;
    // One step from gravity is the diagonal; a second step the same way is the cell beside.
    // Barriers around the cells beside and ahead can close the corner even when the diagonal cell
    // itself is open.
    const MatchMilepost besideDir = side == Side::CW ? MilepostHelper::CW(d) : MilepostHelper::CCW(d);
    const CGrid* beside = board->Area(MatchPointHelper::Navigate(s.cell.Point(), besideDir));
    const bool blocked =
        side == Side::CW ? s.cell.IsBlockedBarrier_CW(beside, s.ahead) : s.cell.IsBlockedBarrier_CCW(beside, s.ahead);
    if (blocked || !target->IsMovable(d)) return nullptr;
    return target;
  }

  // A strong slide does not need the block's own cell to be a top cell. A target with a blocked
  // pipeline is enough; otherwise it must be top-over, with a flow on the matching side.
  static bool Strong(const Slide& s, const CGrid& target, Side side) {
    if (target.IsPipelineBlocked()) return true;
    if (!target.IsTopOver()) return false;
    // The sides are mirrored: a block that leaves clockwise comes into the target from its
    // counter-clockwise side.
    const bool flowIn = side == Side::CW ? target.IsFlowIn_CCWs() : target.IsFlowIn_CWs();
    const bool flowOut = side == Side::CW ? s.cell.IsFlowOut_CWs() : s.cell.IsFlowOut_CCWs();
    return flowIn || flowOut;
  }

  static NextMoveInfo SlideTo(const Slide& s, Side side, const CGrid& target) {
    return {Diagonal(s, side), target.Point()};
  }

  // Forward wins whenever it is open. A slide that is not strong still passes when the target is
  // top-over and this cell is a top cell.
  static NextMoveInfo OneSide(const CGrid& cell, Side side) {
    const Slide s = Make(cell);
    if (Forward(s)) return ForwardMove(s);
    const CGrid* target = Candidate(s, side);
    if (target == nullptr) return NextMoveInfo::Blank;
    if (Strong(s, *target, side) || (target->IsTopOver() && cell.IsTop())) return SlideTo(s, side, *target);
    return NextMoveInfo::Blank;
  }

  // Stricter than OneSide() about the target, which must be flow-blocked and top-over; whether
  // this cell is a top cell does not matter.
  static NextMoveInfo CrossSide(const CGrid& cell, Side side) {
    const Slide s = Make(cell);
    if (Forward(s)) return ForwardMove(s);
    const CGrid* target = Candidate(s, side);
    if (target != nullptr && target->IsFlowBlockedAndTopOver()) return SlideTo(s, side, *target);
    return NextMoveInfo::Blank;
  }

  static NextMoveInfo Forward(const MatchBlockMovementCore&, const CGrid& cell) {
    const Slide s = Make(cell);
    return Forward(s) ? ForwardMove(s) : NextMoveInfo::Blank;
  }
  static NextMoveInfo ForwardCCW(const MatchBlockMovementCore&, const CGrid& cell) { return OneSide(cell, Side::CCW); }
  static NextMoveInfo ForwardCW(const MatchBlockMovementCore&, const CGrid& cell) { return OneSide(cell, Side::CW); }

  static NextMoveInfo ForwardBoth(const MatchBlockMovementCore&, const CGrid& cell) {
    const Slide s = Make(cell);
    if (Forward(s)) return ForwardMove(s);
    const CGrid* cw = Candidate(s, Side::CW);
    const CGrid* ccw = Candidate(s, Side::CCW);
    // Strong slides on both sides come before weak ones, and clockwise comes first within each.
    // With both diagonals open and only the counter-clockwise one strong, the block goes
    // counter-clockwise.
    if (cw != nullptr && Strong(s, *cw, Side::CW)) return SlideTo(s, Side::CW, *cw);
    if (ccw != nullptr && Strong(s, *ccw, Side::CCW)) return SlideTo(s, Side::CCW, *ccw);
    if (!cell.IsTop()) return NextMoveInfo::Blank;
    if (cw != nullptr && cw->IsTopOver()) return SlideTo(s, Side::CW, *cw);
    if (ccw != nullptr && ccw->IsTopOver()) return SlideTo(s, Side::CCW, *ccw);
    return NextMoveInfo::Blank;
  }

  static NextMoveInfo CrossCCW(const MatchBlockMovementCore&, const CGrid& cell) { return CrossSide(cell, Side::CCW); }
  static NextMoveInfo CrossCW(const MatchBlockMovementCore&, const CGrid& cell) { return CrossSide(cell, Side::CW); }

  static NextMoveInfo CrossBoth(const MatchBlockMovementCore&, const CGrid& cell) {
    const Slide s = Make(cell);
    if (Forward(s)) return ForwardMove(s);
    // Clockwise is tried first, so it wins when both sides qualify.
    for (const Side side : {Side::CW, Side::CCW}) {
      const CGrid* target = Candidate(s, side);
      if (target != nullptr && target->IsFlowBlockedAndTopOver()) return SlideTo(s, side, *target);
    }
    return NextMoveInfo::Blank;
  }

  // Neither the forward cell nor a diagonal cell is open: every rule answers
  // Blank whatever the pipelines say.
  static bool HemmedIn(const CGrid& cell) {
    const Slide s = Make(cell);
    if (Forward(s)) return false;
    // This type has no slides, so a closed forward cell settles it.
    if (cell.MoveType() == MatchMoveType::FORWARD) return true;
    return Candidate(s, Side::CW) == nullptr && Candidate(s, Side::CCW) == nullptr;
  }

  // ---- skip moves ------------------------------------------------------------

  // Not marked for skip on the playground layer; off the board counts as marked.
  static bool Free(const CPoint& point) {
    IMatchBoard* board = Board();
    return board != nullptr && !board->IsMarkedForSkip(point, F::LAYER_PLAYGROUND);
  }

  // `out` is written only on success. The cell is looked up with Item(), not with the windowed
  // Area() that the falling rules use.
  static bool ForwardFree(const CGrid& cell, CPoint& out) {
    IMatchBoard* board = Board();
    const CPoint forward = MatchPointHelper::Navigate(cell.Point(), cell.Milepost());
    if (board != nullptr && board->Item(forward) != nullptr && Free(forward)) {
      out = forward;
      return true;
    }
    return false;
  }

  static bool DiagonalFree(const CGrid& cell, Side side, CPoint& out) {
    IMatchBoard* board = Board();
    if (board == nullptr) return false;
    const MatchMilepost d =
        side == Side::CW ? MilepostHelper::CW(cell.Milepost()) : MilepostHelper::CCW(cell.Milepost());
    const CPoint point = MatchPointHelper::Navigate(cell.Point(), d);
    const CGrid* target = board->Item(point);
    // A diagonal cell that is switched on and has entries is refused; one that is off, or on
    // without entries, may be taken if it is not marked.
    if (target == nullptr || !(!target->IsTurnON() || !target->HasEntries()) || !Free(point)) return false;
    out = point;
    return true;
  }

  static bool ForwardHasCell(const CGrid& cell) {
    IMatchBoard* board = Board();
    return board != nullptr && board->Item(MatchPointHelper::Navigate(cell.Point(), cell.Milepost())) != nullptr;
  }

  static CPoint SkipForward(const MatchBlockMovementCore&, MatchBlock& block) {
    const CGrid& cell = *block.Grid();
    const CPoint forward = MatchPointHelper::Navigate(cell.Point(), cell.Milepost());
    return Free(forward) ? forward : CPoint::Invalid;
  }

  static CPoint SkipSide(MatchBlock& block, Side side) {
    const CGrid& cell = *block.Grid();
    CPoint out;
    if (ForwardFree(cell, out)) return out;
    // With a cell ahead, a visible block waits for it to come free. It slides only when there is
    // no cell ahead or the block is out of sight.
    if (ForwardHasCell(cell) && block.IsInVisibleArea()) return CPoint::Invalid;
    if (DiagonalFree(cell, side, out)) return out;
    return CPoint::Invalid;
  }

  static CPoint SkipCCW(const MatchBlockMovementCore&, MatchBlock& block) { return SkipSide(block, Side::CCW); }
  static CPoint SkipCW(const MatchBlockMovementCore&, MatchBlock& block) { return SkipSide(block, Side::CW); }

  static CPoint SkipBoth(const MatchBlockMovementCore&, MatchBlock& block) {
    const CGrid& cell = *block.Grid();
    CPoint out;
    if (ForwardFree(cell, out)) return out;
    if (ForwardHasCell(cell) && block.IsInVisibleArea()) return CPoint::Invalid;
    if (DiagonalFree(cell, Side::CW, out)) return out;
    // Tried only after clockwise failed; the order decides when both diagonals are free.
    if (DiagonalFree(cell, Side::CCW, out)) return out;
    return CPoint::Invalid;
  }
};

const std::array<MatchBlockMovementCore::NextGridDelegate, 7>& MatchBlockMovementCore::__detectNextGridFuncTable() {
  // The slots follow the numeric values of the cell's move type, which DetectNextGrid() uses as
  // the index. A new move type needs a slot in both tables.
  static const std::array<NextGridDelegate, 7> table{
      &MovementRules::Forward,  &MovementRules::ForwardCCW, &MovementRules::ForwardCW, &MovementRules::ForwardBoth,
      &MovementRules::CrossCCW, &MovementRules::CrossCW,    &MovementRules::CrossBoth};
  return table;
}

const std::array<MatchBlockMovementCore::NextPointDelegate, 7>&
MatchBlockMovementCore::__skip_detectNextPointFuncTable() {
  // Same index as the falling table. Skip moves do not look at flows, so the cross types in slots
  // 4 to 6 repeat the rules of slots 1 to 3.
  static const std::array<NextPointDelegate, 7> table{
      &MovementRules::SkipForward, &MovementRules::SkipCCW, &MovementRules::SkipCW,  &MovementRules::SkipBoth,
      &MovementRules::SkipCCW,     &MovementRules::SkipCW,  &MovementRules::SkipBoth};
  return table;
}

// ---- component --------------------------------------------------------------------

void MatchBlockMovementCore::Awake() {
  m_ownerBlock = GetGameObject().GetComponent<MatchBlock>();
  m_currSpeed = MatchBlock::__BlockSpeed;
  m_acceleration = MatchBlock::__BlockAcceleration;
  m_maxSpeed = MatchBlock::__BlockMaxSpeed;
  m_decelerationFunctor = nullptr;
}

void MatchBlockMovementCore::Start() {
  // Reads the shared settings again, as they may have changed since Awake(); the current speed is
  // left as it is.
  m_acceleration = MatchBlock::__BlockAcceleration;
  m_maxSpeed = MatchBlock::__BlockMaxSpeed;
}

MatchBlock* MatchBlockMovementCore::owner() const {
  // Falls back to a lookup while the cached reference is empty, for instance before Awake(). The
  // answer can still be null, so callers test it.
  if (MatchBlock* block = m_ownerBlock.Get()) return block;
  return GetGameObject().GetComponent<MatchBlock>();
}

std::string MatchBlockMovementCore::prefix() const {
  return GetGameObject().Name() + "." + platform::TypeName(typeid(*this));
}

glm::vec3 MatchBlockMovementCore::position() const { return GetGameObject().WorldPosition(); }

void MatchBlockMovementCore::setPosition(const glm::vec3& position) { GetGameObject().SetWorldPosition(position); }

// ---- starting moves ----------------------------------------------------------------

bool MatchBlockMovementCore::calculateVelocity(const glm::vec3& start, const glm::vec3& target, float lapTime) {
  // A difference in height is logged but does not stop the move.
  if (start.y != target.y) {
    const MatchBlock* block = owner();
    OpalLog::Error("[Opal] " + prefix() + ".calculateVelocity(" + VectorText(start) + ", " + VectorText(target) +
                   "): " + (block != nullptr ? block->Point() : CPoint::Invalid).ToString() + ", Invalid pos!");
  }
  const glm::vec3 delta = target - start;
  // Already there: the time is set to the full lap, so the next fixedStep() ends the move in the
  // usual way, with its callback if it has one.
  if (glm::dot(delta, delta) <= kZeroVelocitySq) {
    m_vecVelocity = glm::vec3(0.0f);
    m_elapsed = lapTime;
    return false;
  }
  // Covers the way in exactly the lap time, which must be above zero: 4 units in 0.5 seconds give
  // 8 per second.
  m_vecVelocity = delta / lapTime;
  m_elapsed = 0.0f;
  return true;
}

void MatchBlockMovementCore::readyToMove(MatchMovementDepth depth) {
  m_offsetPosY = HeightOf(depth);
  glm::vec3 pos = position();
  pos.y = m_offsetPosY;
  setPosition(pos);
}

MatchDirection MatchBlockMovementCore::getMovingAnimType(const CPoint& origin, const CPoint& destination) const {
  return MatchPointHelper::ToDirection(origin, destination);
}

void MatchBlockMovementCore::playMove(MatchDirection dir) {
  MatchBlock* block = owner();
  if (block == nullptr || block->Grid() == nullptr) return;
  if (HasAny(block->Grid()->Flags(), F::TURNOFF | F::NOT_SWAP_REF)) return;
  if (IMatchBlockAnimController* anim = block->BlockAnimCTRL()) anim->PlayMove(dir);
}

// The target is the given point, not the block's own. No move animation is played, and the end is
// not reported through the stop callback.
void MatchBlockMovementCore::DeployTo(const CPoint& point, MatchMovementDepth depth) {
  if (MatchBlock* block = owner()) block->WakeUp();  // a move asked of a resting block
  if (m_moving || !point.IsValid()) {
    OpalLog::Error("[Opal] --- " + prefix() + ".DeployTo(" + point.ToString() + "): Already move[" +
                   TrueFalse(m_moving) + "] or Invalid point!");
    return;
  }
  m_moveType = MoveType::DEPLOY;
  m_moving = true;
  m_lapTime = MatchBlock::__BlockMoveLapTime;
  m_preMoveFunctor = nullptr;
  m_moveFunctor = &MatchBlockMovementCore::fixedStep;
  m_notifyStop = false;
  m_decelerationFunctor = nullptr;
  m_targetPos = Space().PointToWorld(point);
  // The object drops to its depth after the velocity is worked out, so the offset does not count
  // as part of the way.
  if (calculateVelocity(position(), m_targetPos, m_lapTime)) readyToMove(depth);
}

// The block must already stand on its new cell: the target is its own point, and the object
// travels there from wherever it is drawn.
void MatchBlockMovementCore::StartOneMove(MatchMovementDepth depth, float lapTime) {
  MatchBlock* block = owner();
  if (block != nullptr) block->WakeUp();  // a move asked of a resting block
  if (m_moving || block == nullptr || !block->Point().IsValid()) {
    OpalLog::Error("[Opal] --- " + prefix() + ".StartOneMove(" + platform::EnumToString(depth) +
                   "): Reject, Already moving[" + TrueFalse(m_moving) + "] or Invalid point!");
    return;
  }
  m_moveType = MoveType::ONE_MOVE;
  m_moving = true;
  m_lapTime = lapTime;
  m_preMoveFunctor = nullptr;
  m_moveFunctor = &MatchBlockMovementCore::fixedStep;
  m_notifyStop = true;
  m_decelerationFunctor = nullptr;
  m_targetPos = Space().PointToWorld(block->Point());
  const glm::vec3 current = position();
  // The current height is replaced by 0, so an offset left from a depth does not count as
  // distance.
  if (!calculateVelocity({current.x, 0.0f, current.z}, m_targetPos, lapTime)) return;
  readyToMove(depth);
  // `current` was read before the drop in height and still gives the cell the object comes from.
  m_animMovingType = getMovingAnimType(Space().WorldToPoint(current), block->Point());
  playMove(m_animMovingType);
}

void MatchBlockMovementCore::StartMove(MatchMovementDepth depth) {
  MatchBlock* block = owner();
  if (block != nullptr) block->WakeUp();  // a move asked of a resting block
  if (m_moving || block == nullptr || !block->Point().IsValid()) {
    OpalLog::Error(platform::Format("[Opal] --- {0}.StartMove({1}): Reject, Already moving[{2}] or Invalid {3}!",
                                    prefix(), depth, TrueFalse(m_moving),
                                    block != nullptr ? block->Point() : CPoint::Invalid));
    return;
  }
  m_moveType = MoveType::MOVE;
  m_moving = true;
  // A chained fall needs both passes: the first one travels and announces, the second one
  // confirms.
  m_preMoveFunctor = &MatchBlockMovementCore::chainedPreStep;
  m_moveFunctor = &MatchBlockMovementCore::chainedStep;
  m_notifyStop = true;
  m_decelerationFunctor = nullptr;
  m_targetPos = Space().PointToWorld(block->Point());
  const glm::vec3 current = position();
  const glm::vec3 delta{m_targetPos.x - current.x, 0.0f, m_targetPos.z - current.z};
  // Here m_elapsed is a distance travelled, not a time, and m_vecVelocity is a direction of length
  // 1. The speed is applied in each step, so it can change on the way.
  m_distance = glm::length(delta);
  m_vecVelocity = m_distance > kNormaliseMin ? delta / m_distance : glm::vec3(0.0f);
  m_nextMove = NextMoveInfo::Blank;
  if (m_distance <= kStandingDistance) {
    // Standing on the target already: the next pre-step counts as an arrival and looks for the
    // next cell at once.
    m_elapsed = m_distance;
    m_animMovingType = MatchDirection::NONE;
    return;
  }
  m_elapsed = 0.0f;
  readyToMove(depth);
  m_animMovingType = getMovingAnimType(Space().WorldToPoint(current), block->Point());
  playMove(m_animMovingType);
}

// ---- ending moves -------------------------------------------------------------------

void MatchBlockMovementCore::endAtTarget() {
  m_moving = false;
  setPosition({m_targetPos.x, 0.0f, m_targetPos.z});
}

// The move is closed before the callback runs, so the callback can start another one without being
// rejected as already moving.
void MatchBlockMovementCore::stopMove() {
  endAtTarget();
  startDecelerate();
  if (m_onStopMove) m_onStopMove();
}

// Jumps to the target of the current step. A chained fall keeps its speed for a while, as after a
// normal stop, and a deploy move ends without the callback.
void MatchBlockMovementCore::Finish() {
  if (!m_moving) return;
  endAtTarget();
  if (m_moveType == MoveType::MOVE) startDecelerate();
  if (m_moveType != MoveType::DEPLOY && m_onStopMove) m_onStopMove();
}

// Unlike Finish(), leaves the object where it is and calls nobody; the kept speed is lost.
void MatchBlockMovementCore::Reset() {
  m_moving = false;
  m_decelerationFunctor = nullptr;
  m_currSpeed = MatchBlock::__BlockSpeed;
}

// ---- the passes -----------------------------------------------------------------------

void MatchBlockMovementCore::_PreRun() {
  if (m_moving) {
    if (m_preMoveFunctor != nullptr) (this->*m_preMoveFunctor)();
    return;
  }
  // A resting block only counts down its kept speed. The pass mark stops the countdown from
  // running twice when SlowWhileResting() has already done it in this pass.
  if (m_decelerationFunctor != nullptr && m_slowedInPass != s_prePasses) (this->*m_decelerationFunctor)();
}

bool MatchBlockMovementCore::SlowWhileResting() {
  if (m_moving || m_decelerationFunctor == nullptr) return false;
  m_slowedInPass = s_prePasses;
  (this->*m_decelerationFunctor)();
  // True while there is still time to count down, so the caller knows whether to ask again.
  return m_decelerationFunctor != nullptr;
}

void MatchBlockMovementCore::_Run() {
  if (m_moving && m_moveFunctor != nullptr) (this->*m_moveFunctor)();
}

void MatchBlockMovementCore::fixedStep() {
  const float dt = DeltaTime();
  m_elapsed += dt;
  // The last step jumps to the target instead of overshooting: with a lap of 0.1 and steps of 0.04
  // the block travels at 0.04 and 0.08 and is placed at 0.12.
  if (m_elapsed < m_lapTime) {
    setPosition(position() + m_vecVelocity * dt);
    return;
  }
  endAtTarget();
  if (m_notifyStop && m_onStopMove) m_onStopMove();
}

void MatchBlockMovementCore::acelerateSpeed(float deltaTime) {
  // Capped at the maximum: from 9 with acceleration 20, a step of 0.1 seconds would give 11, but a
  // maximum of 10 holds it at 10.
  if (m_currSpeed < m_maxSpeed) m_currSpeed = std::min(m_currSpeed + m_acceleration * deltaTime, m_maxSpeed);
}

void MatchBlockMovementCore::chainedPreStep() {
  const float dt = DeltaTime();
  m_nextMove = NextMoveInfo::Blank;
  // This step uses the speed from before the acceleration; the gain counts from the next one.
  const float step = dt * m_currSpeed;
  m_elapsed += step;
  acelerateSpeed(dt);
  // On arrival the object is not moved here. The distance beyond the cell stays in m_elapsed, and
  // chainedStep() spends it on the next cell.
  if (m_elapsed < m_distance) {
    setPosition(position() + m_vecVelocity * step);
    return;
  }
  MatchBlock* block = owner();
  // A hole ends the chain, so that the resting state can notify it.
  if (block == nullptr || block->Grid() == nullptr || block->Grid()->IsFlagON(F::B_HOLE)) {
    stopMove();
    return;
  }
  m_nextMove = DetectNextGrid();
  IMatchBoard* board = __LOGIC_::Board();
  if (!m_nextMove.IsValid() || board == nullptr) {
    m_nextMove = NextMoveInfo::Blank;
    stopMove();
    return;
  }
  // Only a wish so far: the board confirms or refuses it in chainedStep().
  board->ApplyingMoveBlock(m_nextMove);
}

void MatchBlockMovementCore::chainedStep() {
  if (!m_nextMove.IsValid()) return;
  IMatchBoard* board = __LOGIC_::Board();
  MatchBlock* block = owner();
  const NextMoveInfo next = m_nextMove;
  // Cleared before the board is asked, so one wish is never confirmed twice.
  m_nextMove = NextMoveInfo::Blank;
  if (board == nullptr || block == nullptr || !board->ConfirmMoveBlock(next)) {
    stopMove();
    return;
  }
  setPosition({m_targetPos.x, m_offsetPosY, m_targetPos.z});
  // Read before _MoveTo(), which gives the block its new point.
  const MatchDirection dir = getMovingAnimType(block->Point(), next.m_goal);
  if (dir != m_animMovingType) {
    m_animMovingType = dir;
    const CGrid* cell = block->Grid();
    if (cell != nullptr && !HasAny(cell->Flags(), F::TURNOFF | F::NOT_SWAP_REF)) {
      if (IMatchBlockAnimController* anim = block->BlockAnimCTRL()) anim->ChangeMoving(dir);
    }
  }
  board->_MoveTo(next.m_goal, block);
  // Carries the overshoot into the next cell, so the pace does not stutter at borders: 1.2
  // travelled over a distance of 1 leaves 0.2.
  m_elapsed -= m_distance;
  const glm::vec3 newTarget = Space().PointToWorld(next.m_goal);
  const glm::vec3 delta = newTarget - m_targetPos;
  m_distance = glm::length(delta);
  m_vecVelocity = m_distance > kNormaliseMin ? delta / m_distance : glm::vec3(0.0f);
  // One step covers at most one more cell. If 1.5 is left for a distance of 1, the rest of 0.5 is
  // dropped, and the next pre-step arrives at once.
  if (m_elapsed > m_distance) {
    OpalLog::Warning(platform::Format("[Opal] --- {0}.procMove(): {1} over speed[{2} < {3} ]!", prefix(),
                                      block->Point(), m_distance, m_elapsed));
    m_elapsed = m_distance;
  }
  setPosition(position() + m_vecVelocity * m_elapsed);
  // Updated last: the lines above still need the old target as the start of this leg.
  m_targetPos = newTarget;
}

// ---- deceleration ---------------------------------------------------------------------

void MatchBlockMovementCore::startDecelerate() {
  // The speed is not touched here. StartMove() drops the countdown, so a fall that starts again in
  // time goes on at the speed it had.
  m_remainDecelerationSec = __LOGIC_::DecelerationSecOfBlock();
  m_decelerationFunctor = &MatchBlockMovementCore::decelerationStep;
}

void MatchBlockMovementCore::decelerationStep() {
  const float dt = DeltaTime();
  m_remainDecelerationSec -= dt;
  // The speed does not fall bit by bit: it still grows up to the maximum during the countdown and
  // drops to the base speed in one go when the time is up.
  if (m_remainDecelerationSec <= 0.0f) {
    m_currSpeed = MatchBlock::__BlockSpeed;
    m_decelerationFunctor = nullptr;
    return;
  }
  acelerateSpeed(dt);
}

// ---- next cells -------------------------------------------------------------------------

NextMoveInfo MatchBlockMovementCore::DetectNextGrid() const {
  const MatchBlock* block = owner();
  const CGrid* cell = block != nullptr ? block->Grid() : nullptr;
  if (cell == nullptr) {
    OpalLog::Error("[Opal] --- " + prefix() + "._detectNextGrid(): m_ownerBlock.Grid is null!");
    return NextMoveInfo::Blank;
  }
  const auto moveType = static_cast<std::int32_t>(cell->MoveType());
  if (!IsValidMoveType(moveType)) {
    OpalLog::Error("[Opal] " + prefix() + "._detectNextGrid(): " + cell->Point().ToString() + "Invalid movetype[" +
                   std::to_string(moveType) + "]!");
    return NextMoveInfo::Blank;
  }
  // Tested after the move type, so an invalid type is logged even on a cell that does not move.
  if (cell->IsDontMove()) return NextMoveInfo::Blank;
  return __detectNextGridFuncTable()[static_cast<std::size_t>(moveType)](*this, *cell);
}

bool MatchBlockMovementCore::IsHemmedIn() const {
  const MatchBlock* block = owner();
  const CGrid* cell = block != nullptr ? block->Grid() : nullptr;
  // Without a cell the answer is false, so the block is not taken for stuck and DetectNextGrid()
  // gets to log the error.
  if (cell == nullptr) return false;
  const auto moveType = static_cast<std::int32_t>(cell->MoveType());
  if (!IsValidMoveType(moveType)) return false;  // logs every time it is asked
  if (cell->IsDontMove()) return true;
  return MovementRules::HemmedIn(*cell);
}

CPoint MatchBlockMovementCore::DetectNextPointForSkip() const {
  MatchBlock* block = owner();
  const CGrid* cell = block != nullptr ? block->Grid() : nullptr;
  if (cell == nullptr) {
    OpalLog::Error("[Opal] --- " + prefix() + "._skip_detectNextPoint(): m_ownerBlock.Grid is null!");
    return CPoint::Invalid;
  }
  const auto moveType = static_cast<std::int32_t>(cell->MoveType());
  if (!IsValidMoveType(moveType)) {
    OpalLog::Error("[Opal] " + prefix() + "._skip_detectNextPoint(): " + cell->Point().ToString() +
                   "Invalid movetype[" + std::to_string(moveType) + "]!");
    return CPoint::Invalid;
  }
  // A white hole replaces the neighbour rules: while its point is marked, the block waits and does
  // not try the cells around it.
  if (cell->WhiteHolePoint().IsValid()) {
    return MovementRules::Free(cell->WhiteHolePoint()) ? cell->WhiteHolePoint() : CPoint::Invalid;
  }
  if (cell->IsEndMilepost()) return CPoint::Invalid;
  // A visible block on a frozen, switched-off cell stays; out of sight, skip_s() removes it before
  // it asks here.
  if (HasAll(cell->Flags(), F::TURNOFF | F::FREEZE_REF) && block->IsInVisibleArea()) return CPoint::Invalid;
  return __skip_detectNextPointFuncTable()[static_cast<std::size_t>(moveType)](*this, *block);
}
