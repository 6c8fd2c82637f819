#pragma once
// Moves a block's object between cells and decides where a falling block
// goes next. Three kinds of move: DEPLOY glides in fixed time to a given
// cell (a matched brick gliding to where its match merges), ONE_MOVE glides
// in fixed time to the cell the block already belongs to, and MOVE is a
// chained fall with speed and acceleration that, at the end of each leg,
// picks the next cell by the cell's slide rule, registers the wish with the
// board and carries the overshoot into the next cell once the board
// confirms it. A fall that ends keeps its speed through a short
// deceleration window, so a block that can fall again at once does not
// start slow.
//
// A block enters at most one new cell per frame: the next cell is
// registered in the pre-step and entered in the step of the same frame,
// and distance beyond the new leg is dropped.
#include <array>
#include <cstdint>
#include <glm/vec3.hpp>

#include "framework/foundation/delegates.h"
#include "match_engine/board/grid.h"
#include "match_engine/board/match_directions.h"
#include "platform/object/object.h"

class MatchBlock;

enum class MoveType : std::int32_t { DEPLOY = 0, ONE_MOVE = 1, MOVE = 2 };

// The drawing depth of a moving block: its height is -10 x depth.
enum class MatchMovementDepth : std::int32_t { DEPTH_1 = 0, DEPTH_2 = 1, DEPTH_3 = 2, DEPTH_4 = 3, DEPTH_5 = 4 };

class MatchBlockMovementCore : public platform::Component {
 public:
  using NextGridDelegate = NextMoveInfo (*)(const MatchBlockMovementCore& self, const CGrid& grid);
  using NextPointDelegate = CPoint (*)(const MatchBlockMovementCore& self, MatchBlock& block);

  void Awake() override;
  void Start() override;

  void DeployTo(const CPoint& point, MatchMovementDepth depth);
  void StartOneMove(MatchMovementDepth depth, float lapTime);
  void StartMove(MatchMovementDepth depth);
  // Ends the running move at its target at once.
  void Finish();
  // Resting, with the base speed; nothing else is cleared.
  void Reset();
  void SetOnStopMove(VoidDelegate<> listener) { m_onStopMove = std::move(listener); }
  bool IsMoving() const { return m_moving; }

  NextMoveInfo DetectNextGrid() const;
  // No cell the next-cell rules could send the block to is open, now or
  // after any wait on the pipelines: only a change of a cell on or around
  // the block's cell can make it move.
  bool IsHemmedIn() const;
  CPoint DetectNextPointForSkip() const;

  // The block's pre-step and step passes.
  void _PreRun();
  void _Run();
  // The slowing step of a resting block, taken for it at the start of a
  // pre-step pass (`CBlockGroup::PrePass`); its own pre-step later in the
  // same pass, if it wakes, does not take it again. False once the block no
  // longer slows down.
  bool SlowWhileResting();
  // Counts the pre-step passes that took resting blocks' slowing steps.
  static inline std::uint64_t s_prePasses = 1;

  MoveType CurrentMoveType() const { return m_moveType; }
  float CurrentSpeed() const { return m_currSpeed; }
  float Elapsed() const { return m_elapsed; }
  float Distance() const { return m_distance; }
  float RemainDecelerationSec() const { return m_remainDecelerationSec; }
  bool IsDecelerating() const { return m_decelerationFunctor != nullptr; }
  const NextMoveInfo& PendingNextMove() const { return m_nextMove; }
  const glm::vec3& TargetPos() const { return m_targetPos; }

 private:
  using StepFunc = void (MatchBlockMovementCore::*)();

  MatchBlock* owner() const;
  std::string prefix() const;
  glm::vec3 position() const;
  void setPosition(const glm::vec3& position);

  bool calculateVelocity(const glm::vec3& start, const glm::vec3& target, float lapTime);
  void readyToMove(MatchMovementDepth depth);
  void startDecelerate();
  void acelerateSpeed(float deltaTime);
  MatchDirection getMovingAnimType(const CPoint& origin, const CPoint& destination) const;
  void playMove(MatchDirection dir);

  void fixedStep();
  void chainedPreStep();
  void chainedStep();
  void decelerationStep();
  void stopMove();
  void endAtTarget();

  // The next-cell rules and skip rules, indexed by the slide rule.
  static const std::array<NextGridDelegate, 7>& __detectNextGridFuncTable();
  static const std::array<NextPointDelegate, 7>& __skip_detectNextPointFuncTable();

  platform::Ref<MatchBlock> m_ownerBlock;
  MoveType m_moveType = MoveType::DEPLOY;
  bool m_moving = false;
  float m_lapTime = 0.0f;
  glm::vec3 m_targetPos{0.0f};
  float m_elapsed = 0.0f;
  glm::vec3 m_vecVelocity{0.0f};
  float m_distance = 0.0f;
  float m_currSpeed = 0.0f;
  float m_acceleration = 0.0f;
  float m_maxSpeed = 0.0f;
  float m_remainDecelerationSec = 0.0f;
  float m_offsetPosY = 0.0f;
  MatchDirection m_animMovingType = MatchDirection::NONE;
  VoidDelegate<> m_onStopMove;
  NextMoveInfo m_nextMove;
  StepFunc m_preMoveFunctor = nullptr;
  StepFunc m_moveFunctor = nullptr;
  StepFunc m_decelerationFunctor = nullptr;
  // The pre-step pass (`s_prePasses`) whose slowing step was taken while
  // resting; 0 for none (the count starts above it).
  std::uint64_t m_slowedInPass = 0;
  bool m_notifyStop = false;

  friend struct MovementRules;
};

// The concrete component placed on block objects.
class MatchBlockMovement final : public MatchBlockMovementCore {};
