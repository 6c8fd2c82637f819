/*
 * Walks a reward in a fixed order (rubies, items, points) and gives each entry that has an icon
 * one row until the rows run out. Item kinds and the heart test come in through the lookups, so
 * the plan itself reads no game table; GameResultRowLookups supplies the lookups over the real
 * ones. The popup flag and its filter change only after a row was added, so an entry that found no
 * room leaves no mark on them.
 */
#include "match/screens/views/result_rows.h"

#include "framework/foundation/opal_log.h"
#include "game/shell/item_tables.h"
#include "game/shell/pomelo_game.h"
#include "platform/text/format.h"

namespace {

// Tests a range of enum values, both ends included, so it relies on the booster kinds being
// numbered in one block.
bool IsBoosterPoint(PointKind kind) {
  const auto k = static_cast<std::int32_t>(kind);
  return k >= static_cast<std::int32_t>(PointKind::BOOSTER_AIRPLANE) &&
         k <= static_cast<std::int32_t>(PointKind::BOOSTER_BOMB_MISSILE);
}

}  // namespace

ResultRowPlan PlanResultRows(const CRewardInfo& reward, std::size_t freeRows, const ResultRowLookups& lookups) {
  ResultRowPlan plan;
  std::size_t dropped = 0;
  // Counts an entry that finds no room instead of logging it, so that one line at the end covers
  // them all: with 2 free rows and 5 showable entries, 2 are kept and `dropped` ends at 3.
  const auto add = [&](ResultRowPlan::Row row) {
    if (plan.rows.size() >= freeRows) {
      ++dropped;
      return false;
    }
    plan.rows.push_back(std::move(row));
    return true;
  };
  if (reward.m_freeRuby > 0 && add({"T_GUI_Icon_Ruby", 0})) plan.showRewardUI = true;
  for (const RewardItemInfo& item : reward.m_items) {
    ItemKind kind{};
    if (!lookups.itemKind || !lookups.itemKind(item.UID, kind)) {
      OpalLog::Error(platform::Format("Stage reward: item[{0}] is not in the item table", item.UID));
      continue;
    }
    // The helper's tests take a whole item; only its id and kind are known here.
    PersistentItem probe;
    probe.ItemUID = item.UID;
    probe.Kind = kind;
    std::string sprite;
    bool marks = true;
    if (kind == ItemKind::EMBLEM) {
      sprite = "T_GUI_Reward_Emoticon";
    } else if (PersistentItemHelper::IsFurniture(probe)) {
      sprite = "T_GUI_Reward_Furniture";
    } else if (PersistentItemHelper::IsPlayerAvatar(probe)) {
      sprite = "T_GUI_Reward_Costume";
    } else if (kind == ItemKind::PASSIVE && lookups.isHeartPassive && lookups.isHeartPassive(item.UID)) {
      sprite = "T_GUI_Icon_Heart";
    } else if (kind == ItemKind::ASSIST || PersistentItemHelper::IsAssistant(probe)) {
      marks = false;
    } else {
      OpalLog::Error(platform::Format("Stage reward: item[{0}] of kind[{1}] has no result icon", item.UID,
                                      static_cast<int>(kind)));
      continue;
    }
    // A row carries either a sprite and id 0, or an empty sprite and the item's own id.
    if (!add({sprite, marks ? 0u : item.UID})) continue;
    if (marks) {
      plan.filter.insert(kind);
      plan.showRewardUI = true;
    }
  }
  for (const PointInfo& point : reward.m_points) {
    if (!IsBoosterPoint(point.Kind)) {
      OpalLog::Error(platform::Format("Stage reward: point kind[{0}] has no result icon",
                                      static_cast<int>(point.Kind)));
      continue;
    }
    if (add({"T_Icon_Reward_SkillBox", 0})) plan.showRewardUI = true;
  }
  if (dropped > 0) {
    OpalLog::Error(platform::Format("Stage reward: {0} entries beyond the {1} result rows are not shown", dropped,
                                    freeRows));
  }
  return plan;
}

ResultRowLookups GameResultRowLookups() {
  ResultRowLookups lookups;
  lookups.itemKind = [](std::uint32_t uid, ItemKind& kind) {
    const auto& table = PomeloGame::ItemTBL();
    // `kind` is written only when the item is found; a null table answers like an unknown item.
    if (!table) return false;
    const auto it = table->find(uid);
    if (it == table->end()) return false;
    kind = it->second.Kind;
    return true;
  };
  lookups.isHeartPassive = [](std::uint32_t uid) {
    const auto& table = PomeloGame::PassiveItemTBL();
    if (!table) return false;
    const auto it = table->find(uid);
    return it != table->end() && it->second.Type == PassiveItemType::HEART;
  };
  return lookups;
}
