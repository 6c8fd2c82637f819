#pragma once
// What the result screen's reward rows show for a stage's first-clear
// reward, decided apart from the widgets: one row for free rubies, one per
// item and one per booster entry, each with its icon, and which item kinds
// the first-clear popup lists. The content is outside input: an item the
// item table does not know, a kind with no result icon, or more entries
// than the screen has rows are left out, each with one log line.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/shell/reward_records.h"
#include "game/shell/user_enums.h"

struct ResultRowPlan {
  struct Row {
    // The point-icon atlas's sprite; empty when the item shows its own icon.
    std::string sprite;
    // The item whose own icon the row shows (assistant and assist items).
    std::uint32_t ownIconItem = 0;
  };
  std::vector<Row> rows;  // rows 1 onward, row 0 being the gold row
  // Some row needs the first-clear popup.
  bool showRewardUI = false;
  // Kinds of the items the popup lists.
  std::set<ItemKind> filter;
};

struct ResultRowLookups {
  // The item's kind; false when the item table has no such item.
  std::function<bool(std::uint32_t uid, ItemKind& kind)> itemKind;
  // Whether a passive item is a heart; false for an unknown one.
  std::function<bool(std::uint32_t uid)> isHeartPassive;
};

// `freeRows` is the number of result rows beside the gold row.
ResultRowPlan PlanResultRows(const CRewardInfo& reward, std::size_t freeRows, const ResultRowLookups& lookups);

// The lookups over the game root's item tables.
ResultRowLookups GameResultRowLookups();
