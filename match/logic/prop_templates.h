#pragma once
// The stage templates of props and towers: the info components beside a
// template's `MatchUnitTemplate` that describe the prop (its kind, lives,
// a gift box's reward, a glass box's content) or the tower (its kind and
// three values), and the towers' spawn descriptions. Each info registers
// what its unit needs when the stage loads; content that cannot make its
// unit is refused then, with one line.
#include <cstdint>
#include <string>
#include <vector>

#include "match/logic/match_unit_template.h"
#include "match/logic/pomelo_db.h"
#include "match/logic/prop_box_reward.h"
#include "match_engine/flow/features/match_tower.h"

class CTowerExtSpawnInfo : public CTowerSpawnInfo {
 public:
  CTowerExtSpawnInfo(SpawnUnitFlag flags, int turn, MatchExtensionType ext, int extLife)
      : CTowerSpawnInfo(static_cast<int>(MatchTowerType::EXTENSION), flags), Turn(turn), Ext(ext), ExtLife(extLife) {}
  int Turn = 1;
  MatchExtensionType Ext = MatchExtensionType::CHAIN;
  int ExtLife = 1;
};

class CTowerGrillSpawnInfo : public CTowerSpawnInfo {
 public:
  CTowerGrillSpawnInfo(SpawnUnitFlag flags, int level)
      : CTowerSpawnInfo(static_cast<int>(MatchTowerType::GRILL), flags), Level(level) {}
  int Level = 5;
};

class MatchPropTemplateInfo : public platform::Component, public IMatchUnitTemplateInfo {
 public:
  MatchPropType m_type = MatchPropType::DELIVERY_BOX;
  int Life = 1;
  AFFECT_TYPE AffectType = AFFECT_TYPE::NONE;
  int AffectCount = 0;
  int RewardBoxID = 0;
  FIELDS(m_type, Life, AffectType, AffectCount, RewardBoxID)

  int UnitType() const override { return static_cast<int>(m_type); }
  MatchUnitLayer UnitLayer() const override { return MatchUnitLayer::PLAYGROUND; }
  std::string UnitTypeName() const override;
  void Awake() override;
};

class MatchTowerTemplateInfo : public platform::Component, public IMatchUnitTemplateInfo {
 public:
  MatchTowerType m_type = MatchTowerType::EXTENSION;
  int IntValue1 = 0;
  int IntValue2 = 0;
  int IntValue3 = 0;
  FIELDS(m_type, IntValue1, IntValue2, IntValue3)

  int UnitType() const override { return static_cast<int>(m_type); }
  MatchUnitLayer UnitLayer() const override { return MatchUnitLayer::PLAYGROUND; }
  std::string UnitTypeName() const override;
  void Awake() override;
  // The tower's description; none for a type without one.
  std::shared_ptr<CSpawnUnitInfo> SpawnInfo() const;
};

// The colours a brick glass box may hold, one bit per `MatchBrickType`.
class MatchPropBrickGlassBoxTmpInfo : public platform::Component {
 public:
  std::uint32_t m_brickFlags = 1;
  std::vector<CMatchBlockExtData> m_extensionInfos;
  FIELDS(m_brickFlags, m_extensionInfos)

  void Awake() override;
  // No colour to hold: the template places nothing.
  bool IsRefused() const { return m_refused; }
  // One of the set colours, uniformly.
  int PickColour() const;

 private:
  bool m_refused = false;
};

class MatchPropSkillGlassBoxTmpInfo : public platform::Component {
 public:
  MatchSkillType m_type = MatchSkillType::AIRPLANE;
  std::vector<CMatchBlockExtData> m_extensionInfos;
  FIELDS(m_type, m_extensionInfos)

  void Awake() override;
};

// The description a prop template gives its prop, or none when its
// content was refused.
std::shared_ptr<CSpawnUnitInfo> PropTemplateSpawnInfo(const platform::GameObject& templateObject);

void RegisterPropTemplateTypes();
