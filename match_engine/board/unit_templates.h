#pragma once
// Components placed in a stage scene that stand for what the scene stores:
// unit templates that build their unit when the stage sets them up, the
// tile description beside a tile template, helpers that are not units
// (holes, barriers, fairways, block makers), and the record of a booster
// use that the play mode hands to its listeners.
#include <string>

#include "framework/app/core/opal_component.h"
#include "framework/app/spawn/opal_auto_component.h"
#include "match_engine/board/grid_unit.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"

class IMatchUnitTemplateInfo {
 public:
  virtual ~IMatchUnitTemplateInfo() = default;
  virtual int UnitType() const = 0;
  virtual MatchUnitLayer UnitLayer() const = 0;
  virtual std::string UnitTypeName() const = 0;
};

// Marks the description beside a block template.
class IMatchBlockTemplateInfo {
 public:
  virtual ~IMatchBlockTemplateInfo() = default;
};

class IMatchBlockMaker {
 public:
  virtual ~IMatchBlockMaker() = default;
  virtual void ResetLimit() = 0;
};

// Builds one unit of `Kind` at `Point` when the stage sets it up. The build
// routines are the game's: they wait for the kind's pool, place the unit
// through the board, call its `OnDynamicSpawned` and destroy the template.
class MatchUnitTemplateBase : public OpalComponent {
 public:
  CPoint Point;
  MatchUnitKind Kind = MatchUnitKind::NONE;

 protected:
  void setup() final;

  virtual platform::Routine co_buildBrick() = 0;
  virtual platform::Routine co_buildSkill() = 0;
  virtual platform::Routine co_buildTile() = 0;
  virtual platform::Routine co_buildProp() = 0;
  virtual platform::Routine co_buildSingle() = 0;
  virtual platform::Routine co_buildTower() = 0;
};

// The tile description beside a tile template.
class MatchTileTemplateInfoBase : public platform::Component, public IMatchUnitTemplateInfo {
 public:
  int TileLife() const { return Life; }
  int TileMaxHP() const { return MaxHP; }

  int Life = 1;
  int MaxHP = 1;

  FIELDS(Life, MaxHP)
};

class MatchOtherTemplate : public OpalComponent {};
class MatchHoleTemplate : public MatchOtherTemplate {};
class MatchBarrierTemplateBase : public MatchOtherTemplate {};
class MatchAutoOtherTemplate : public OpalAutoComponent {};
class MatchBlockMakerBase : public MatchAutoOtherTemplate {};

// A booster use, as the mode hands it to its booster listeners.
class CMatchBoosterInfo {
 public:
  explicit CMatchBoosterInfo(int kind) : Kind(kind) {}
  virtual ~CMatchBoosterInfo() = default;

  int Kind;
};
