#pragma once
// The unit templates of a stage scene: one object per cell that starts with
// a unit, carrying `MatchUnitTemplate` (point and kind) and the info
// components that describe the unit. Infos register their resources when
// created; the template waits for its controls, takes a unit, places it on
// its cell and destroys its own object.
#include <cstdint>
#include <string>
#include <vector>

#include "match/logic/pomelo_db.h"
#include "match_engine/board/unit_templates.h"
#include "match_engine/flow/block/block_records.h"
#include "platform/object/reflection.h"

// One extension of a stored block (the authored form of the engine's
// `CMatchBlockExtInfo`).
struct CMatchBlockExtData {
  int Type = 0;
  int HP = 0;
  FIELDS(Type, HP)
};
CMatchBlockExtInfos ToExtInfos(const std::vector<CMatchBlockExtData>& data);

class MatchBlockTemplateInfo : public platform::Component, public IMatchBlockTemplateInfo {
 public:
  std::vector<CMatchBlockExtData> m_extensionInfos;
  void Awake() override;
  FIELDS(m_extensionInfos)
};

class MatchBrickTemplateInfo : public platform::Component, public IMatchUnitTemplateInfo {
 public:
  MatchBrickType m_type = MatchBrickType::BRICK_1;
  std::uint32_t m_brickFlags = 0;
  bool m_useRandom = false;
  bool m_useMainType = false;

  int UnitType() const override { return static_cast<int>(m_type); }
  MatchUnitLayer UnitLayer() const override { return MatchUnitLayer::PLAYGROUND; }
  std::string UnitTypeName() const override;
  void Awake() override;
  FIELDS(m_type, m_brickFlags, m_useRandom, m_useMainType)
};

// A stored single obstacle. An ash also registers the mini ash it throws
// when it burns, so an ash placed without a steak or grill still has one.
class MatchSingleTemplateInfo : public platform::Component, public IMatchUnitTemplateInfo {
 public:
  MatchSingleType m_type = MatchSingleType::COOKIE;
  int Life = 1;

  int UnitType() const override { return static_cast<int>(m_type); }
  MatchUnitLayer UnitLayer() const override { return MatchUnitLayer::PLAYGROUND; }
  std::string UnitTypeName() const override;
  void Awake() override;
  FIELDS(m_type, Life)
};

// A stored floor tile, on the layer of its kind.
class MatchTileTemplateInfo : public MatchTileTemplateInfoBase {
 public:
  MatchTileType m_type = MatchTileType::GRASS;

  int UnitType() const override { return static_cast<int>(m_type); }
  MatchUnitLayer UnitLayer() const override;
  std::string UnitTypeName() const override;
  MatchTileType TileType() const { return m_type; }
  void Awake() override;
  FIELDS(Life, MaxHP, m_type)
};

class MatchUnitTemplate : public MatchUnitTemplateBase {
 public:
  FIELDS(Point, Kind)

  MatchUnitTemplate();
  ~MatchUnitTemplate() override;
  // Templates of the running stage that have not placed their unit yet;
  // the opening waits for them.
  static int PendingCount() { return s_pending; }
  // A new stage starts with none (templates of an abandoned stage go
  // with its scene).
  static void __ResetPending() { s_pending = 0; }

 protected:
  platform::Routine co_buildBrick() override;
  platform::Routine co_buildSkill() override;
  platform::Routine co_buildTile() override;
  platform::Routine co_buildProp() override;
  platform::Routine co_buildSingle() override;
  platform::Routine co_buildTower() override;

 private:
  // Places the unit, hands it its description, removes the template.
  void place(MatchGridUnit* unit, const std::shared_ptr<CSpawnUnitInfo>& info);
  CMatchBlockExtInfos extensions() const;

  static inline int s_pending = 0;
};
