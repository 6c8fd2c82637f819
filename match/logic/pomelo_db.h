#pragma once
// The game's board database: the engine's tables sized for the game's unit
// catalogue, typed live counts, and the goal hash of every unit type.
#include "match/logic/match_config.h"
#include "match_engine/flow/stage/match_db.h"

enum class MatchExtensionType : int { CHAIN = 0, ICE = 1, TURN = 2, ARMOR = 3 };
enum class MatchSkillType : int {
  AIRPLANE = 0, H_MISSILE = 1, V_MISSILE = 2, BOMB = 3, MIRROR_BALL = 4, TOUCH_BOMB = 5, POMELO = 6, TIRSA = 7,
  BELVA = 8, QUIBA = 9, KESTI = 10, RANGER_POMELO = 11, RANGER_TIRSA = 12, RANGER_BELVA = 13, RANGER_QUIBA = 14,
  RANGER_KESTI = 15
};
enum class MatchTileType : int {
  GRASS = 0, HONEY = 1, BUBBLE = 2, SUPER_BUBBLE = 3, COVER = 4, SUPER_COVER = 5, BUBBLE_TWO = 6, SUPER_BUBBLE_TWO = 7
};
enum class MatchPropType : int { STEAK = 0 };
enum class MatchSingleType : int { COOKIE = 0, NOTE = 1, BAT = 2, ASH = 3, MINI_ASH = 4, PAPRIKA = 5 };
enum class MatchTowerType : int { EXTENSION = 0, GRILL = 1 };
enum class MatchPointType : int { GOLD = 0, LUCKY_GOLD = 1 };
enum class MatchFusionType : int { AIRPLANE_AIRPLANE = 0 };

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

 protected:
  void initialize() override;
};
