#pragma once
// Gift-box rewards. A broken gift box draws one reward from its table of
// the reward asset by weight and delivers it to target cells (its own
// cell, the eight around it, or random cells of the visible window): a
// projectile flies to each target and, once it has landed and vanished, a
// job puts the unit there (a brick, skill or single, extensions on the
// block there, or a floor tile). The board stays unsettled until the last
// job has run. A box opened before the tables have loaded is opened when
// they arrive.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/app/core/opal_singleton.h"
#include "framework/app/resources/opal_resource.h"
#include "framework/foundation/time_stamp_jobs.h"
#include "match_engine/board/match_point.h"
#include "match_engine/flow/block/block_records.h"
#include "match_engine/flow/features/match_prop.h"
#include "match_engine/flow/features/projectile.h"
#include "platform/object/reflection.h"

enum class AFFECT_TYPE : int { NONE = 0, REPLACE = 1, AROUND = 2, BOARD = 3 };

// A gift box's description: its reward table and how it picks targets.
class CPropBoxSpawnInfo : public CPropSpawnInfo {
 public:
  CPropBoxSpawnInfo(int type, SpawnUnitFlag flags, int life, AFFECT_TYPE affectType, int affectCount, int rewardBoxID)
      : CPropSpawnInfo(type, flags, life), AffectType(affectType), AffectCount(affectCount), RewardBoxID(rewardBoxID) {}
  AFFECT_TYPE AffectType = AFFECT_TYPE::NONE;
  int AffectCount = 0;
  int RewardBoxID = 0;
};

enum class MatchBoxRewardKind : int { BRICK = 0, SKILL = 1, SINGLE = 2, BLOCK_EXT = 3, TILE = 4, NONE = 5 };

struct CPropBoxRewardInfo {
  MatchBoxRewardKind RewardKind = MatchBoxRewardKind::NONE;
  int UnitType = 0;
  int Weight = 0;
  int IntValue1 = 0;
  int IntValue2 = 0;
  int IntValue3 = 0;
  int IntValue4 = 0;
  int IntValue5 = 0;
  FIELDS(RewardKind, UnitType, Weight, IntValue1, IntValue2, IntValue3, IntValue4, IntValue5)
};

struct CPropBoxRewardTableInfo {
  int ID = 0;
  // Authored beside the weights; the draw uses the weights' own sum.
  int TotalWeight = 0;
  std::vector<CPropBoxRewardInfo> Rewards;
  FIELDS(ID, TotalWeight, Rewards)
};

// The reward tables: box id N is entry N - 1.
class MatchPropBoxRewardConfig : public platform::Component {
 public:
  std::vector<CPropBoxRewardTableInfo> m_infos;
  FIELDS(m_infos)
};

// The reward of a box: its table, its affect type and target count.
class RewardBoxComponent : public platform::Component {
 public:
  AFFECT_TYPE m_affectType = AFFECT_TYPE::NONE;
  int m_affectCount = 0;
  int m_rewardBoxID = 0;
  FIELDS(m_affectType, m_affectCount, m_rewardBoxID)

  // Takes the box's description; a reward id makes sure the manager exists.
  void Setup(const CPropBoxSpawnInfo& info);
  // Opens the box on its cell (and the other cells it covers).
  void Reward(const CPoint& point, const std::vector<CPoint>& fakePoints) const;
};

// Gives extensions to the block of a cell once the projectile bringing them
// has landed, and frees the block held for them (a gift box's reward, an
// extension tower's firing).
class CBlockExtensionJob final : public ITimeStampJob {
 public:
  // The hold on a block a projectile flies to.
  static constexpr int kPossessID = -2;

  CBlockExtensionJob(float stamp, const CPoint& point, CMatchBlockExtInfos extension)
      : m_timeStamp(stamp), m_point(point), m_extension(std::move(extension)) {}
  bool Run(float currentTime) override;

 private:
  float m_timeStamp;
  CPoint m_point;
  CMatchBlockExtInfos m_extension;
};

// Flies from the box's cell to a target cell at height 50 and vanishes
// there; the board stays unsettled from its launch until it has vanished.
class MatchPropRewardProjectile : public MatchProjectile {
 public:
  platform::Ref<platform::GameObject> m_projectile;
  bool m_isMoving = false;
  float m_elapsedTime = 0.0f;
  float m_lapTime = 1.0f;
  float m_vanishDelay = 0.0f;
  glm::vec3 m_startPos{0.0f};
  glm::vec3 m_targetPos{0.0f};
  // A template names the child shown while it flies.
  FIELDS(m_projectile)

  void Launch(const CPoint& start, const CPoint& target, float lapTime, float fireDelay, float vanishDelay);
  // Flights are drawn over the units, at the board's 64 pixels a cell.
  static constexpr std::int32_t kFlightSortingOrder = 15;
  static constexpr float kFlightPixelsPerUnit = 64.0f;
  // A projectile object with its visible child, inactive; the child shows
  // that sprite of the match atlas (none: nothing drawn).
  static MatchPropRewardProjectile* Make(const std::string& name, std::string_view sprite = {});

 protected:
  void onUpate() override;

 private:
  void fire();
  void arrive();
};

// A scene singleton of its own agent object, made by the first box that
// needs it.
class MatchPropRewardManager : public OpalSingleton<MatchPropRewardManager> {
 public:
  static MatchPropRewardManager* Ext() { return IsExist() ? Inst() : nullptr; }
  static constexpr const char* kObjectName = "MatchPropRewardAgent";
  static constexpr const char* kConfigAddress = "Assets/Contents/Remote/ScriptDatas/MatchPropBoxRewardCfg";

  // The scene's manager, created under its agent object when missing.
  static MatchPropRewardManager* Ensure();

  float REWARD_JOB_DELAY = 1.5f;

  void CheckUseResource(int rewardBoxID);
  void Reward(int rewardBoxID, const CPoint& point, const std::vector<CPoint>& fakePoints, AFFECT_TYPE affectType,
              int affectCount);

  bool IsLoaded() const { return m_loaded; }
  int WaitingBoxes() const { return static_cast<int>(m_waitingBoxes.size()); }
  // The cells the last opened box delivered to, in delivery order.
  const std::vector<CPoint>& LastTargets() const { return m_lastTargets; }
  const CPropBoxRewardInfo* LastReward() const { return m_lastReward; }
  // The reward a table gives for a draw below its weights' sum, or none.
  static const CPropBoxRewardInfo* PickReward(const CPropBoxRewardTableInfo& table, int draw);
  static int WeightSum(const CPropBoxRewardTableInfo& table);

  MatchPropRewardManager();

 protected:
  void initialize() override;
  void onDestroy() override;

 private:
  struct WaitingBox {
    int id;
    CPoint point;
    std::vector<CPoint> fakePoints;
    AFFECT_TYPE affectType;
    int affectCount;
  };

  void onLoaded();
  void registerResources(int index);
  const MatchPropBoxRewardConfig* config() const;
  void open(const WaitingBox& box);
  std::vector<CPoint> chooseTargets(const CPropBoxRewardInfo& reward, const WaitingBox& box);
  bool canAffect(const CPropBoxRewardInfo& reward, const CPoint& cell, const WaitingBox& box);
  void deliver(const CPropBoxRewardInfo& reward, const CPoint& from, const CPoint& target);

  std::shared_ptr<COpalPrefabT<MatchPropBoxRewardConfig>> m_cfgAsset;
  bool m_loaded = false;
  // Table indices whose resources wait for the asset; any id is kept.
  std::vector<int> m_rewardIDs;
  std::vector<WaitingBox> m_waitingBoxes;
  std::array<std::vector<CPoint>, 3> m_usedCells;
  std::vector<CPoint> m_lastTargets;
  const CPropBoxRewardInfo* m_lastReward = nullptr;
  std::array<CPoint, 8> m_offsets;
};

// The extensions a reward gives: chain (bit 1), ice (bit 2), turn (bit 4).
CMatchBlockExtInfos RewardExtensions(const CPropBoxRewardInfo& reward);

// The layer of a floor tile kind: grass and honey lie under the blocks,
// bubbles take a block's place, covers lie over it.
MatchUnitLayer TileLayerOf(int tileType);
