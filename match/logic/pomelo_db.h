#pragma once
// The game's board database: the engine's tables sized for the game's unit
// catalogue, typed live counts, and the goal hash of every unit type.
#include <vector>

#include "match/logic/match_config.h"
#include "match_engine/flow/stage/match_db.h"

enum class MatchExtensionType : int { CHAIN = 0, ICE = 1, TURN = 2, ARMOR = 3 };
enum class MatchSkillType : int {
  AIRPLANE = 0, H_MISSILE = 1, V_MISSILE = 2, BOMB = 3, MIRROR_BALL = 4, TOUCH_BOMB = 5, POMELO = 6, TIRSA = 7,
  BELVA = 8, QUIBA = 9, KESTI = 10, POMELO_RANGER = 11, TIRSA_RANGER = 12, BELVA_RANGER = 13, QUIBA_RANGER = 14,
  KESTI_RANGER = 15
};
enum class MatchTileType : int {
  GRASS = 0, HONEY = 1, BUBBLE = 2, SUPER_BUBBLE = 3, COVER = 4, SUPER_COVER = 5, BUBBLE_TWO = 6, SUPER_BUBBLE_TWO = 7
};
enum class MatchPropType : int {
  STEAK = 0, DELIVERY_BOX = 1, STONE = 2, GIFT_BOX = 3, MIDDLE_STONE_V = 4, MIDDLE_STONE_H = 5, BIG_THREAD = 6,
  BIG_THREAD_BASKET = 7, BRICK_GLASS_BOX = 8, GOLD_NOTE = 9, SKILL_GLASS_BOX = 10, BIG_STONE = 11
};
enum class MatchSingleType : int { COOKIE = 0, NOTE = 1, BAT = 2, ASH = 3, MINI_ASH = 4, PAPRIKA = 5 };
enum class MatchTowerType : int { EXTENSION = 0, GRILL = 1 };
enum class MatchPointType : int { GOLD = 0, LUCKY_GOLD = 1 };
enum class MatchFusionType : int {
  AIRPLANE_AIRPLANE = 0, H_MISSILE_AIRPLANE = 1, H_MISSILE_H_MISSILE = 2, V_MISSILE_AIRPLANE = 3,
  V_MISSILE_H_MISSILE = 4, V_MISSILE_V_MISSILE = 5, BOMB_AIRPLANE = 6, BOMB_H_MISSILE = 7, BOMB_V_MISSILE = 8,
  BOMB_BOMB = 9, MIRROR_BALL_MIRROR_BALL = 10
};
constexpr int kFusionTypeCount = 11;
constexpr int kSkillTypeCount = 16;

// A unit type's goal hash: type x 16 + the goal kind's code; points carry
// the no-goal code 9.
class CHashType {
 public:
  static constexpr int Of(MatchExtensionType t) { return static_cast<int>(t) * 16 + 0; }
  static constexpr int Of(MatchBrickType t) { return static_cast<int>(t) * 16 + 1; }
  static constexpr int Of(MatchSkillType t) { return static_cast<int>(t) * 16 + 2; }
  static constexpr int Of(MatchTileType t) { return static_cast<int>(t) * 16 + 3; }
  static constexpr int Of(MatchPropType t) { return static_cast<int>(t) * 16 + 4; }
  static constexpr int Of(MatchSingleType t) { return static_cast<int>(t) * 16 + 5; }
  static constexpr int Of(MatchTowerType t) { return static_cast<int>(t) * 16 + 6; }
  static constexpr int Of(MatchFusionType t) { return static_cast<int>(t) * 16 + 7; }
  static constexpr int Of(MatchPointType t) { return static_cast<int>(t) * 16 + 9; }
};

class CGrid;

// How a two-cell middle stone stands: lying over two columns or standing
// over two rows.
enum class StandDirection : int { HORIZONTAL = 0, VERTICAL = 1 };

// The place of one middle stone: its anchor cell (the lower cell of a
// standing stone, the left one of a lying stone) and its other cell.
struct CMiddleStonePoint {
  CMiddleStonePoint(CGrid* origin, CGrid* side, StandDirection direction)
      : m_originGrid(origin), m_sideGrid(side), m_direction(direction) {}
  CGrid* m_originGrid;
  CGrid* m_sideGrid;
  StandDirection m_direction;
};

class PomeloDB : public MatchDB {
 public:
  // None when the stage has no database; a database of another class is a
  // set-up fault, logged.
  static PomeloDB* Ext();

  int operator[](MatchExtensionType t) const { return Item(MatchGoalKind::EXTENSION, static_cast<int>(t)); }
  int operator[](MatchSkillType t) const { return Item(MatchGoalKind::SKILL, static_cast<int>(t)); }
  int operator[](MatchTileType t) const { return Item(MatchGoalKind::TILE, static_cast<int>(t)); }
  int operator[](MatchPropType t) const { return Item(MatchGoalKind::PROP, static_cast<int>(t)); }
  int operator[](MatchSingleType t) const { return Item(MatchGoalKind::SINGLE, static_cast<int>(t)); }

  // Appends up to `count` free places for a middle stone, each on a plain
  // brick whose neighbour (above or to the right) is free or holds a block
  // the goals do not need; no two places share a cell. True when any was
  // found.
  bool FindMiddleStonePoint(int count, std::vector<CMiddleStonePoint>& points);

 protected:
  void initialize() override;
};
