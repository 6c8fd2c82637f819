#pragma once
// When a cash package is on sale, and the five promotions the town entry
// asks one after another: their conditions in order and the mark each
// leaves when it fires. Pure answers over the tables and the player's
// counts, so the screens and the town entry only apply them.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/shell/shop_table.h"
#include "game/shell/user_state_records.h"
#include "platform/text/stamp.h"

namespace promotion_rules {

// What the sale test reads: the package table, the server's sale windows
// and the store's purchase counts.
struct SaleContext {
  const PersistentShopData* table = nullptr;
  const std::vector<CCashPackageInfo>* windows = nullptr;
  const CStoreInfo* store = nullptr;
};

// On sale: a window with start < now < end (both strict) and, when the
// package has a buy limit, a remaining count other than 0. A count bought
// beyond the limit leaves a negative remainder, which still sells.
bool OnSale(const PersistentCashPackageGoods* goods, const SaleContext& ctx, platform::UtcStamp now);
// The first package of the tag in table order, on sale or not.
bool TagOnSale(CashPackageTag tag, const SaleContext& ctx, platform::UtcStamp now);

enum class Promotion : int { Heart = 0, MagicSphere, Novice, FavorMission, Challenge, Count };
constexpr int kMaxMatchCheck = 10;

// The player's side of the triggers; a fired trigger writes its mark here.
struct PromotionState {
  int savedFailCount = 0;          // saved across runs, capped at 10 by the fail views
  int realFailCount = 0;           // this run's failed or abandoned stages
  std::uint32_t magicSpheres = 0;  // MAGIC_SPHERE points
  std::uint32_t favorMissions = 0; // FAVOR_MISSION points
  // Offered again from these instants on (MagicSphere, Novice, FavorMission, Challenge).
  std::array<platform::UtcStamp, 4> stamps{platform::kMinStamp, platform::kMinStamp, platform::kMinStamp,
                                           platform::kMinStamp};
};
// Index into `stamps` of a stamped promotion; -1 for the heart promotion.
int StampIndex(Promotion p);

// Asks one trigger: the conditions in order, the first failing one ends
// with false and nothing changed. True applies the mark: the heart one
// clears the saved count, a stamped one moves its stamp to `changeDate`.
bool Fire(Promotion p, PromotionState& state, const SaleContext& ctx, platform::UtcStamp now,
          platform::UtcStamp changeDate);

// The popup a fired promotion opens: one package, or two side by side.
struct PromotionPopup {
  bool multi = false;
  CashPackageTag tag1 = CashPackageTag::None;
  CashPackageTag tag2 = CashPackageTag::None;
};
PromotionPopup PopupOf(Promotion p);
const char* NameOf(Promotion p);

// The town menu's package dot: nullopt leaves it as it is (no table), else
// whether some package in an open window has not been seen. Buy limits
// play no part.
std::optional<bool> RedDot(const SaleContext& ctx, const std::optional<std::vector<std::uint32_t>>& seen,
                           platform::UtcStamp now);
bool IsUnseen(const std::optional<std::vector<std::uint32_t>>& seen, std::uint32_t uid);

}  // namespace promotion_rules
