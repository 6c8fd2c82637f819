#pragma once
// The stage's hole and barrier templates: components stored in the stage
// scene beside the board. Each registers the object template it needs when
// it is created, waits for its control when it starts, builds the real
// fixture at its cell, initialises it from its stored data and destroys
// its own object. On a stacked (milepost) board a wormhole's rows are
// taken into its own board's rows and the wormhole joins that board's
// group object.
#include <cstdint>

#include "match_engine/board/match_directions.h"
#include "match_engine/board/match_point.h"
#include "match_engine/board/unit_templates.h"
#include "match_engine/flow/features/match_barrier.h"
#include "match_engine/flow/features/match_hole.h"
#include "match_engine/flow/stage/engine_state.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"

enum class MatchHoleType : std::int32_t { WORM_HOLE = 0, WHITE_HOLE = 1, BLACK_HOLE = 2 };

// Which blocks a black hole swallows, as a stage stores it: brick colour
// bits, and one bit per skill type and per single type.
struct CMatchBlockMaskInfo {
  MatchBrickBit m_brickMask = MatchBrickBit::NONE;
  std::uint32_t m_skillMask = 0;
  std::uint32_t m_singleMask = 0;
  FIELDS(m_brickMask, m_skillMask, m_singleMask)

  CBlackHoleBlockMask ToBitMask() const;
};

class MatchWormholeTemplate final : public MatchHoleTemplate {
 public:
  static constexpr float m_worldDeployY = 0.0f;

  CardinalDirection m_blackHoleDir = CardinalDirection::SOUTH;
  CardinalDirection m_whiteHoleDir = CardinalDirection::NORTH;
  CPoint m_blackHolePoint;
  CPoint m_whiteHolePoint;
  std::int32_t m_milepostBoardIndex = -1;
  FIELDS(m_blackHoleDir, m_whiteHoleDir, m_blackHolePoint, m_whiteHolePoint, m_milepostBoardIndex)

  // The row of a stacked board's point within its own board: the remainder
  // of (row - start row) by (rows in view + 1), signed like the dividend.
  static int MilepostRow(int row, int startRow, int turnOnRowSize);

 protected:
  void initialize() override;
  void setup() override;

 private:
  platform::Routine co_buildWormhole();
};

class MatchBlackHoleTemplate final : public MatchHoleTemplate {
 public:
  static constexpr float m_worldDeployY = 0.0f;

  CPoint m_point;
  CMatchBlockMaskInfo m_blockMasks;
  CardinalDirection m_direction = CardinalDirection::SOUTH;
  FIELDS(m_point, m_blockMasks, m_direction)

 protected:
  void initialize() override;
  void setup() override;

 private:
  platform::Routine co_buildBlackHole();
};

class MatchBarrierTemplate final : public MatchBarrierTemplateBase {
 public:
  static constexpr float m_worldDeployY = 0.0f;

  CPoint m_point;
  BarrierType m_type = BarrierType::HORI;
  FIELDS(m_point, m_type)

 protected:
  void initialize() override;
  void setup() override;

 private:
  platform::Routine co_build();
};

void RegisterHoleTemplateTypes();
