#pragma once
// "Assets/Contents/Remote/ScriptDatas/MysteryBoxTable": what a mystery box
// drawn by a clear holds, one row per box the server can draw (its answer
// names the row, 1-based). The success view reads it to show the box.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/reward_records.h"
#include "platform/object/reflection.h"

enum class MysteryBoxRewardKind : std::int32_t { ITEM = 0, POINT = 1, DOUBLE_POINT = 2 };

struct CPersistentMysteryBoxReward {
  MysteryBoxRewardKind m_kind = MysteryBoxRewardKind::POINT;
  PointInfo Point;
  RewardItemInfo Item;

  bool operator==(const CPersistentMysteryBoxReward&) const = default;
  FIELDS(m_kind, Point, Item)
};

struct CPersistentMysteryBoxData {
  CPersistentMysteryBoxReward m_reward;
  FIELDS(m_reward)
};

struct PersistentMysteryBoxTable {
  static constexpr const char* kAddress = "Assets/Contents/Remote/ScriptDatas/MysteryBoxTable";
  std::vector<CPersistentMysteryBoxData> m_mysteryBoxData;
  FIELDS(m_mysteryBoxData)
};

// The reward of the answer's 1-based row; none for 0, a row beyond the
// table, or no table.
std::optional<CPersistentMysteryBoxReward> MysteryBoxRewardOf(const PersistentMysteryBoxTable* table, int index);
