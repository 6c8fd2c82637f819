#pragma once
// Spawn balancers: asked by a spawner before its own draw, a balancer makes
// a unit the stage's goals still need, with a small chance and only while
// the board is short of it. One per brick colour, skill or single type, and
// a multi balancer that serves a list of entries in turn.
#include <memory>
#include <vector>

#include "framework/app/spawn/opal_auto_component.h"
#include "match/logic/match_unit_template.h"
#include "match_engine/flow/block/match_brick.h"

enum class HookBlockKind : int { BRICK = 0, SKILL = 1, SINGLE = 2 };

class MatchHookBalancerBase : public MatchBlockHook {
 public:
  int m_probability = 10;
  bool m_relationGoal = true;
  int m_liveCount = 1;
  std::vector<CMatchBlockExtData> m_extensions;

  void Awake() override;
  MatchBlock* Hook(const CPoint& point) override;
  int GoalHash() const { return m_goalHash; }

 protected:
  virtual HookBlockKind kind() const = 0;
  virtual int type() const = 0;
  virtual int hp() const { return 1; }

  int m_goalHash = 0;
  std::shared_ptr<CSpawnUnitInfo> m_spawnInfo;
};

class MatchHookBrickBalancer final : public MatchHookBalancerBase {
 public:
  MatchBrickType m_type = MatchBrickType::BRICK_1;
  FIELDS(m_probability, m_relationGoal, m_liveCount, m_type, m_extensions)

 protected:
  HookBlockKind kind() const override { return HookBlockKind::BRICK; }
  int type() const override { return static_cast<int>(m_type); }
};

class MatchHookSkillBalancer final : public MatchHookBalancerBase {
 public:
  int m_type = 0;
  FIELDS(m_probability, m_relationGoal, m_liveCount, m_type, m_extensions)

 protected:
  HookBlockKind kind() const override { return HookBlockKind::SKILL; }
  int type() const override { return m_type; }
};

class MatchHookSingleBalancer final : public MatchHookBalancerBase {
 public:
  int m_type = 1;
  int m_hp = 1;
  FIELDS(m_probability, m_relationGoal, m_liveCount, m_type, m_hp, m_extensions)

 protected:
  HookBlockKind kind() const override { return HookBlockKind::SINGLE; }
  int type() const override { return m_type; }
  int hp() const override { return m_hp; }
};

struct CHookBlockInfo {
  bool m_relationGoal = true;
  int m_liveCount = 1;
  HookBlockKind m_blockKind = HookBlockKind::BRICK;
  int m_blockType = 0;
  int m_hp = 1;
  std::vector<CMatchBlockExtData> m_extensions;
  FIELDS(m_relationGoal, m_liveCount, m_blockKind, m_blockType, m_hp, m_extensions)
};

class MatchHookMultiBalancer final : public MatchBlockHook {
 public:
  struct CHookData {
    CHookBlockInfo m_info;
    MatchGoalKind m_goalKind = MatchGoalKind::BRICK;
    int m_goalHash = 0;
    std::shared_ptr<CSpawnUnitInfo> m_spawnInfo;
  };

  int m_probability = 10;
  std::vector<CHookBlockInfo> m_hookBlockInfos;
  FIELDS(m_probability, m_hookBlockInfos)

  void Awake() override;
  MatchBlock* Hook(const CPoint& point) override;
  int EntryCount() const { return static_cast<int>(m_hookTable.size()); }
  int StartIndex() const { return m_startIndex; }
  const std::vector<CHookData>& Table() const { return m_hookTable; }

 private:
  int back(int index) const { return index == 0 ? static_cast<int>(m_hookTable.size()) - 1 : index - 1; }
  std::vector<CHookData> m_hookTable;
  int m_startIndex = -1;
};

// Shared by the balancers: registers the type with a pool, and makes one
// unit of it at a point when fewer than `liveCount` stand on the board.
namespace balancer_detail {
MatchGoalKind GoalKindOf(HookBlockKind kind);
void RegisterPooled(HookBlockKind kind, int type, const std::vector<CMatchBlockExtData>& extensions);
std::shared_ptr<CSpawnUnitInfo> SpawnInfoOf(HookBlockKind kind, int type, int hp,
                                             const std::vector<CMatchBlockExtData>& extensions);
int LiveCount(HookBlockKind kind, int type);
MatchBlock* Make(HookBlockKind kind, int type, int liveCount, const CPoint& point,
                 const std::shared_ptr<CSpawnUnitInfo>& info);
}  // namespace balancer_detail
