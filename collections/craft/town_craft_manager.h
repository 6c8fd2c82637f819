#pragma once
// The town's keeper of the player's one craft: it sends the start, collect
// and finish-now requests, watches the clock once a second until the running
// craft is done, then raises the craft news card (once per slot) and the
// Craft red dot, tells the missions a craft was started, and keeps the
// recipe bookmarks in the per-user save file. The record itself is the
// protocol's to write.
#include <cstdint>
#include <optional>

#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/delegates.h"
#include "game/shell/item_tables.h"
#include "game/shell/reward_records.h"
#include "platform/routine/routine.h"

class TownCraftManager final : public OpalSingletonBehaviour<TownCraftManager> {
 public:
  CraftState GetCraftState() const { return m_state; }
  bool IsTiming() const { return m_craftCO.has_value(); }

  void StartCrafting();
  void StopCrafting();
  static std::optional<PersistentCraft> GetCraftingInfo(std::uint32_t slotUID);

  static bool HasBookmark(std::uint32_t uid);
  static void AddBookmark(std::uint32_t uid);
  static void RemoveBookmark(std::uint32_t uid);

  void StartCraft(std::uint32_t slotUID, VoidDelegate<bool> onEnd);
  void CraftReward(std::uint32_t slotUID, VoidDelegate<CRewardInfo, bool> onEnd);
  void CraftImmediate(std::uint32_t slotUID, VoidDelegate<bool> onEnd);

 protected:
  void initialize() override;

 private:
  platform::Routine co_crafting();
  void onComplete();
  static void notifyTownIssue();

  CraftState m_state = CraftState::None;
  std::optional<platform::RoutineHandle> m_craftCO;
};
