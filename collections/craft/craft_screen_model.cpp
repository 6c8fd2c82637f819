/*
 * Joins the content tables with the player's state to make the recipe rows, then orders them and
 * picks the opening selection. Building follows each recipe to its slots and each slot to its
 * reward, leaving the rows in table order; sorting turns rows into order keys and leaves the
 * decision to CraftRules. Nothing is cached here, so a result is a snapshot that ages once points,
 * items or the craft record change. Selection returns indices into the list it is given, so sort
 * first and select afterwards.
 */
#include "collections/craft/craft_screen_model.h"

#include <algorithm>
#include <chrono>

#include "collections/craft/craft_rules.h"
#include "collections/craft/town_craft_manager.h"
#include "framework/foundation/localization/localization_system.h"
#include "game/shell/full_set_manager.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "platform/text/format.h"
#include "ui/common/ui_helper.h"

namespace {

// Table texts name their key with or without the leading '#'.
std::string Localized(const std::string& text) {
  const std::string key = !text.empty() && text.front() == '#' ? text.substr(1) : text;
  // Without the localization system the bare key itself is returned, so a label still shows
  // something.
  return LocalizationSystemCore::__IsExist() ? LocalizationSystemCore::FW()->GetLocalizedText(key) : key;
}

// Without a game the stage is 0, which locks every recipe whose unlock stage is above 0.
int PlayerStage() { return PomeloGame::__IsExist() ? PomeloGame::MyUserInfo().MatchStage : 0; }

// 0 stands for no running craft; the callers below test for it.
std::uint32_t CraftingSlot() { return PomeloGame::__IsExist() ? PomeloGame::MyCraftInfo().SlotUID : 0; }

bool Owns(std::uint32_t itemUID) {
  return PomeloGame::__IsExist() && PomeloGame::MyUserInfo().Items.contains(itemUID);
}

// The separate flag matters because Sort passes recipe 0 when nothing is crafting: without it, a
// row with UID 0 would match and move up.
CraftOrderKey KeyOf(const CCraftPieceInfo& row, std::uint32_t craftingRecipe, bool hasCraftingRecipe) {
  CraftOrderKey key;
  key.craftType = row.m_craftType;
  key.bookmarked = TownCraftManager::HasBookmark(row.m_craftUID);
  key.crafting = hasCraftingRecipe && row.m_craftUID == craftingRecipe;
  key.unlockStage = row.m_unlockStage;
  key.slotCount = static_cast<int>(row.m_slotInfos.size());
  key.hasItemCount = row.m_hasItemCount;
  key.name = row.m_name;
  return key;
}

}  // namespace

bool CraftScreenModel::IsLocked(int unlockStage) { return PlayerStage() < unlockStage; }

std::string CraftScreenModel::FullSetText(std::uint32_t itemUID) {
  if (!FullSetManager::__IsExist()) return {};
  const CFullSetInfo* set = FullSetManager::FW()->GetInfoByItemUID(itemUID);
  if (set == nullptr) return {};
  std::string out;
  for (const CPersistentFullSetAbilityData& ability : set->m_persistentData.m_abilities) {
    // The localized text is itself the format that takes the ability's value. Each line ends in a
    // newline, the last one too.
    const std::string format = Localized("ID_ABILITY_TOTAL_CRAFT_" + platform::EnumToString(ability.m_type)) + "\n";
    out += platform::Format(format, ability.m_value);
  }
  return out;
}

std::vector<CCraftPieceInfo> CraftScreenModel::BuildPieceInfos(const platform::SpriteAtlas* pointAtlas,
                                                               const platform::SpriteAtlas* itemAtlas) {
  std::vector<CCraftPieceInfo> rows;
  if (!PomeloGame::__IsExist() || !PomeloGame::CraftTBL()) return rows;
  const auto& slots = PomeloGame::CraftSlotTBL();
  const auto& rewards = PomeloGame::CraftSlotRewardTBL();
  for (const PersistentCraft& recipe : *PomeloGame::CraftTBL()) {
    CCraftPieceInfo row;
    row.m_craftUID = recipe.UID;
    row.m_unlockStage = recipe.UnlockStage;
    row.m_name = Localized(recipe.Name);
    // The type that stays when none of the recipe's slots can be resolved.
    row.m_craftType = static_cast<int>(CraftType::Item);
    for (const std::uint32_t slotUID : recipe.Slots) {
      // Without these tables the recipe still gets its row, only with no slots.
      if (!slots || !rewards) break;
      const auto slot = slots->find(slotUID);
      // Skipped slots leave no gap, so an index into m_slotInfos need not match the position in
      // recipe.Slots.
      if (slot == slots->end()) continue;
      const auto reward = rewards->find(slot->second.SlotRewardUID);
      if (reward == rewards->end()) continue;
      CCraftSlotInfo info;
      info.m_slotUID = slotUID;
      if (slot->second.CraftType == CraftType::Point) {
        if (pointAtlas != nullptr) info.m_itemSprite = CPomeloUIHelper::GetRewardSkillBoxSprite(*pointAtlas);
      } else {
        // Only the reward's first item stands for the slot, in its icon, its ownership and its
        // full-set text.
        info.m_itemUID = reward->second.Items.empty() ? 0 : reward->second.Items.front().UID;
        if (itemAtlas != nullptr) info.m_itemSprite = CPomeloUIHelper::GetItemSpriteAtlas(*itemAtlas, info.m_itemUID);
        info.m_hasItem = Owns(info.m_itemUID);
        // The first slot that yields a text wins; later slots do not replace it.
        if (row.m_fullSetText.empty()) row.m_fullSetText = FullSetText(info.m_itemUID);
      }
      if (info.m_hasItem) ++row.m_hasItemCount;
      // Written for each resolved slot, so the last one decides the row's type.
      row.m_craftType = static_cast<int>(slot->second.CraftType);
      row.m_slotInfos.push_back(std::move(info));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

void CraftScreenModel::Sort(std::vector<CCraftPieceInfo>& rows) {
  // The craft record holds a slot, while rows are matched by recipe, hence this lookup. Slot 0
  // finds no recipe, and then no row is marked as crafting.
  const auto crafting = TownCraftManager::GetCraftingInfo(CraftingSlot());
  const std::uint32_t recipe = crafting ? crafting->UID : 0;
  // Read once, so that all comparisons of one sort use the same stage.
  const int stage = PlayerStage();
  std::stable_sort(rows.begin(), rows.end(), [&](const CCraftPieceInfo& a, const CCraftPieceInfo& b) {
    return CraftRules::Before(KeyOf(a, recipe, crafting.has_value()), KeyOf(b, recipe, crafting.has_value()), stage);
  });
}

std::pair<int, int> CraftScreenModel::ProcSelect(const std::vector<CCraftPieceInfo>& rows) {
  if (rows.empty()) return {-1, -1};
  // If the crafting slot is in none of the rows, the search falls through to the default choice
  // below.
  if (const std::uint32_t crafting = CraftingSlot(); crafting != 0) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const auto& slots = rows[r].m_slotInfos;
      for (std::size_t s = 0; s < slots.size(); ++s) {
        if (slots[s].m_slotUID == crafting) return {static_cast<int>(r), static_cast<int>(s)};
      }
    }
  }
  // The comparison is strict: at player stage 5, a second row unlocked at 4 is chosen, while one
  // unlocked at 5 leaves the first row selected.
  const int row = rows.size() > 1 && rows[1].m_unlockStage < PlayerStage() ? 1 : 0;
  // The slot is -1 when the chosen row has none, so callers must check it before indexing.
  return {row, rows[static_cast<std::size_t>(row)].m_slotInfos.empty() ? -1 : 0};
}

bool CraftScreenModel::CanStart(const CCraftSlotInfo& slot) {
  if (!PomeloGame::__IsExist() || slot.m_hasItem || CraftingSlot() != 0) return false;
  const auto& slots = PomeloGame::CraftSlotTBL();
  if (!slots) return false;
  const auto it = slots->find(slot.m_slotUID);
  if (it == slots->end()) return false;
  // One cost the player cannot meet is enough to refuse; a slot without costs passes.
  for (const PointInfo& cost : it->second.CraftPoints) {
    if (PomeloGame::MyPoints().Get(cost.Kind) < cost.Count) return false;
  }
  // The server refuses a locked recipe; the list alone kept its slots out
  // of reach, and a selection that fell on one could still be started.
  const auto recipe = TownCraftManager::GetCraftingInfo(slot.m_slotUID);
  // A slot that belongs to no known recipe has no unlock stage to fail and is not held back here.
  return !recipe || !IsLocked(recipe->UnlockStage);
}

std::uint32_t CraftScreenModel::ImmediatePrice() {
  if (!PomeloGame::__IsExist()) return 1;
  // Negative once the end has passed, which the price rule turns into 1.
  const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(PomeloGame::MyCraftInfo().EndStamp -
                                                                                CPomeloHelper::UtcNow());
  const PomeloSharedData* shared = PomeloGame::SharedData();
  // The fallbacks apply when the shared data is absent: 150 s left then makes 3 blocks of 60 s, a
  // price of 300.
  const int blockSec = shared != nullptr ? shared->CraftImmediateSec : 60;
  const std::uint32_t blockPrice = shared != nullptr ? shared->CraftImmediatePrice : 100;
  return CraftRules::ImmediatePrice(remaining, blockSec, blockPrice);
}
