#pragma once
// The small records a block carries: the spawn infos of blocks and bricks
// with their extension descriptions, the record of one fired match shared
// by its bricks, the block's row and column group summary and its list of
// squares, and the manager of the block's extensions (armour-like layers
// that take a hit before the block does).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/delegates.h"
#include "match_engine/board/damage_info.h"
#include "match_engine/board/match_point.h"
#include "match_engine/board/pending_units.h"
#include "match_engine/flow/matching/match_group.h"

class MatchBlock;

enum class MatchBrickType : std::int32_t {
  BRICK_1 = 0,
  BRICK_2 = 1,
  BRICK_3 = 2,
  BRICK_4 = 3,
  BRICK_5 = 4,
  BRICK_6 = 5,
  BRICK_7 = 6,
};
constexpr int kBrickTypeCount = 7;
constexpr bool IsBrickType(int type) { return type >= 0 && type < kBrickTypeCount; }

// One extension of a block as stage data describes it.
struct CMatchBlockExtInfo {
  CMatchBlockExtInfo() = default;
  CMatchBlockExtInfo(int extType, int hp) : Type(extType), HP(hp) {}

  int Type = 0;
  int HP = 0;
};
using CMatchBlockExtInfos = std::vector<CMatchBlockExtInfo>;

class CBlockSpawnInfo : public CSpawnUnitInfo {
 public:
  CBlockSpawnInfo(MatchUnitKind unitKind, int unitType, SpawnUnitFlag flags, CMatchBlockExtInfos extInfos = {})
      : CSpawnUnitInfo(MatchUnitLayer::PLAYGROUND, unitKind, unitType, flags), m_extInfos(std::move(extInfos)) {}

  CMatchBlockExtInfos m_extInfos;
};

class CBrickSpawnInfo : public CBlockSpawnInfo {
 public:
  CBrickSpawnInfo(int brickType, SpawnUnitFlag flags, CMatchBlockExtInfos extInfos = {})
      : CBlockSpawnInfo(MatchUnitKind::BRICK, brickType, flags, std::move(extInfos)) {}
};

// One fired match, shared by reference by the blocks it took.
class CMatchingInfo {
 public:
  CMatchingInfo(const CPoint& origin, CDamageInfoPtr dmg) : m_origin(origin), m_dmg(std::move(dmg)) {}

  const CDamageInfoPtr& DmgInfo() const { return m_dmg; }
  bool IsMergeMove() const { return m_isMergeMove; }
  bool IsCube() const { return m_isCube; }
  void SetMergeMove(bool cube) {
    m_isCube = cube;
    m_isMergeMove = true;
  }

  CPoint m_origin;
  // The special piece to build; the first dying member that can carry it
  // takes it and clears the field.
  std::shared_ptr<CSpawnUnitInfo> m_spawnInfo;
  int m_orderNo = 0;
  std::shared_ptr<CTileSpawnInfo> m_paintTile;
  CDamageInfoPtr m_dmg;
  bool m_isMergeMove = false;
  bool m_isCube = false;
};
using CMatchingInfoPtr = std::shared_ptr<CMatchingInfo>;

// One extension layer; the game implements them.
class IMatchExtension {
 public:
  virtual ~IMatchExtension() = default;
  virtual int GoalHash() const = 0;
  virtual std::uint32_t ExtBit() const = 0;
  // True when the layer broke; `result` is the damage passed on to the
  // block (0 or less: none).
  virtual bool TakeDamage(const CDamageInfoPtr& dmg, int& result) = 0;
  virtual void Cleanup() = 0;
  virtual void OnChangedTurnSwitch(bool on) = 0;
  virtual void PostMarking() = 0;
  virtual void PreClearMarking() = 0;
  virtual void DoGesture(int gesture) = 0;
  virtual void ChangeHP(int hp) = 0;
};
using MatchExtensionBuilder = T_Delegate<std::shared_ptr<IMatchExtension>, MatchBlock*, int>;

// The start and extent of the group that holds a block.
struct CGroupInfo {
  void SetGroupInfo(const CMatchGroup& group) {
    StartIndex = group.StartIndex();
    Count = group.Count();
  }
  void Clear() {
    StartIndex = 0;
    Count = 0;
  }

  int StartIndex = 0;
  int Count = 0;
};

// The 2x2 squares a block belongs to.
class CCubeInfo {
 public:
  static constexpr int kCapacity = 4;

  bool IsEmpty() const { return m_count < 1; }
  int Count() const { return m_count; }
  int LastIndex() const { return m_lastIndex; }
  // The entry at an index below the capacity (even past the count).
  CubeType operator[](int index) const;
  void Push(CubeType cube);
  void RemoveAt(int index);
  // Count, last index and both group summaries to 0; the entries stay.
  void Clear();

  std::array<CubeType, kCapacity> m_cubes{CubeType::NONE, CubeType::NONE, CubeType::NONE, CubeType::NONE};
  int m_count = 0;
  int m_lastIndex = 0;
  CGroupInfo m_rowGroupInfo;
  CGroupInfo m_colGroupInfo;
};

// A block's extensions: one slot per extension type, the first live slot
// in type order takes a hit.
class CMatchBlockExtensionManager {
 public:
  explicit CMatchBlockExtensionManager(MatchBlock* owner);

  std::uint32_t ExtensionFlags() const { return m_extFlags; }
  bool HasExtension() const { return m_extFlags != 0; }

  // Ignored without records; refused when the block already has extensions.
  void InitExtensionData(const CMatchBlockExtInfos& infos);
  void ApplyExtensionData(const CMatchBlockExtInfos& infos);
  // The damage that reaches the block: 1 without extensions.
  int TakeDamage(const CDamageInfoPtr& dmg);
  void OnChangedTurnSwitch(bool on);
  void PostMarking();
  void PreClearMarking();
  void DoGesture(int gesture);
  // Cleans every extension up and clears BLOCK_EXTENSION on the cell.
  void Clear();

  const std::vector<std::shared_ptr<IMatchExtension>>& Extensions() const { return m_extensions; }

 private:
  void _applyExtensionData(const CMatchBlockExtInfos& infos);
  template <class Each>
  void forEachLive(const char* operation, Each each);
  void setCellFlag(bool on);

  std::uint32_t m_extFlags = 0;
  MatchBlock* m_owner;  // the block that holds this manager
  std::vector<std::shared_ptr<IMatchExtension>> m_extensions;
};
