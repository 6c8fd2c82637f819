/*
 * Plain value records that start out as zero or NONE. All but CBuyLimitInfo compare member by
 * member and list their members in FIELDS, so a new member has to be added to that list as well.
 */
#pragma once
// The small value records of amounts, items and rewards that the user's
// state, the content tables and the protocol all share.
#include <cstdint>
#include <vector>

#include "game/shell/user_enums.h"
#include "platform/object/reflection.h"

struct PointInfo {
  PointInfo() = default;
  PointInfo(PointKind kind, std::uint32_t count) : Kind(kind), Count(count) {}

  PointKind Kind = PointKind::NONE;
  std::uint32_t Count = 0;

  bool operator==(const PointInfo&) const = default;
  FIELDS(Kind, Count)
};

struct RewardItemInfo {
  RewardItemInfo() = default;
  RewardItemInfo(std::uint32_t uid, std::uint32_t count) : UID(uid), Count(count) {}

  std::uint32_t UID = 0;
  std::uint32_t Count = 0;

  bool operator==(const RewardItemInfo&) const = default;
  FIELDS(UID, Count)
};

struct ItemInfo {
  ItemInfo() = default;
  // Explicit, so a bare number does not turn into an item unnoticed.
  explicit ItemInfo(std::uint32_t uid) : UID(uid) {}

  std::uint32_t UID = 0;

  bool operator==(const ItemInfo&) const = default;
  FIELDS(UID)
};

struct CRewardInfo {
  std::vector<RewardItemInfo> m_items;
  std::vector<PointInfo> m_points;
  std::uint32_t m_freeRuby = 0;

  // Looks at whether entries exist, not at their counts: one item entry with Count 0 still makes
  // this true.
  bool HasReward() const { return !m_items.empty() || !m_points.empty() || m_freeRuby != 0; }

  bool operator==(const CRewardInfo&) const = default;
  FIELDS(m_items, m_points, m_freeRuby)
};

// Made from a shop UID alone, it starts with a Count of 0.
struct CBuyLimitInfo {
  CBuyLimitInfo() = default;
  explicit CBuyLimitInfo(std::uint32_t shopUID) : UID(shopUID) {}

  std::uint32_t UID = 0;
  std::uint32_t Count = 0;
};
