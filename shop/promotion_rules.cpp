/*
 * Decides when a promotion may pop up, which package tags its popup carries and whether unseen
 * packages light a red dot. The sale checks go from a tag to its goods, then to a time window and
 * a buy limit, using only the context and time passed in. Fire() changes the state only when it
 * returns true, so a refused promotion can be tried again with its counters and stamps intact.
 */
#include "shop/promotion_rules.h"

#include <algorithm>

namespace promotion_rules {

namespace {

// The first window with the uid wins; a missing list gives null like a missing uid, and callers
// treat both as not open.
const CCashPackageInfo* WindowOf(std::uint32_t uid, const SaleContext& ctx) {
  if (ctx.windows == nullptr) return nullptr;
  for (const CCashPackageInfo& w : *ctx.windows) {
    if (w.m_uid == uid) return &w;
  }
  return nullptr;
}

// Both ends are excluded: a window from 100 to 200 is open at 150 but closed at exactly 100 or
// 200.
bool Open(const CCashPackageInfo& w, platform::UtcStamp now) { return w.m_startStamp < now && now < w.m_endStamp; }

}  // namespace

bool OnSale(const PersistentCashPackageGoods* goods, const SaleContext& ctx, platform::UtcStamp now) {
  if (goods == nullptr) return false;
  const CCashPackageInfo* window = WindowOf(goods->UID, ctx);
  if (window == nullptr || !Open(*window, now)) return false;
  const PersistentBuyLimit* limit = ctx.table != nullptr ? ctx.table->GetBuyLimit(goods->UID) : nullptr;
  // Goods without a limit row can be bought without end while their window is open.
  if (limit == nullptr) return true;
  std::int64_t remaining = limit->Count;
  if (ctx.store != nullptr) {
    const auto it = ctx.store->BuyLimitInfos.find(goods->UID);
    // No store entry leaves the full limit. A limit of 3 with 1 recorded leaves 2; with 3 recorded
    // it leaves 0 and the sale is over.
    if (it != ctx.store->BuyLimitInfos.end()) remaining -= it->second.Count;
  }
  return remaining != 0;
}

bool TagOnSale(CashPackageTag tag, const SaleContext& ctx, platform::UtcStamp now) {
  if (ctx.table == nullptr) return false;
  return OnSale(ctx.table->GetCashPackageGoodsByTag(tag), ctx, now);
}

// Gives the slot in state.stamps. Heart has none and gets -1, as it is paced by its fail count
// instead.
int StampIndex(Promotion p) {
  switch (p) {
    case Promotion::MagicSphere: return 0;
    case Promotion::Novice: return 1;
    case Promotion::FavorMission: return 2;
    case Promotion::Challenge: return 3;
    default: return -1;
  }
}

bool Fire(Promotion p, PromotionState& state, const SaleContext& ctx, platform::UtcStamp now,
          platform::UtcStamp changeDate) {
  if (p == Promotion::Heart) {
    if (state.savedFailCount < kMaxMatchCheck) return false;
    if (!TagOnSale(CashPackageTag::Heart, ctx, now)) return false;
    // Starts the count afresh, so the next heart promotion needs kMaxMatchCheck saved fails again.
    state.savedFailCount = 0;
    return true;
  }
  const int index = StampIndex(p);
  if (index < 0) return false;
  if (now < state.stamps[static_cast<std::size_t>(index)]) return false;
  CashPackageTag tag = CashPackageTag::None;
  switch (p) {
    case Promotion::MagicSphere:
      if (state.magicSpheres != 0) return false;
      tag = CashPackageTag::MagicSphere;
      break;
    case Promotion::Novice:
      // Unlike savedFailCount, this count is only read here; the stamp alone spaces out repeats.
      if (state.realFailCount < 1) return false;
      tag = CashPackageTag::Novice;
      break;
    case Promotion::FavorMission:
      if (state.favorMissions != 0) return false;
      tag = CashPackageTag::FavorMission;
      break;
    case Promotion::Challenge:
      if (state.realFailCount < 1) return false;
      tag = CashPackageTag::Challenge;
      break;
    default: return false;
  }
  if (!TagOnSale(tag, ctx, now)) return false;
  // Blocks this promotion until now reaches changeDate; the other slots are untouched.
  state.stamps[static_cast<std::size_t>(index)] = changeDate;
  return true;
}

PromotionPopup PopupOf(Promotion p) {
  switch (p) {
    case Promotion::Heart: return {true, CashPackageTag::Heart, CashPackageTag::Item};
    case Promotion::MagicSphere: return {false, CashPackageTag::MagicSphere, CashPackageTag::None};
    case Promotion::Novice: return {true, CashPackageTag::Novice, CashPackageTag::MatchBasic};
    case Promotion::FavorMission: return {false, CashPackageTag::FavorMission, CashPackageTag::None};
    case Promotion::Challenge: return {false, CashPackageTag::Challenge, CashPackageTag::None};
    default: return {};
  }
}

const char* NameOf(Promotion p) {
  switch (p) {
    case Promotion::Heart: return "Heart";
    case Promotion::MagicSphere: return "MagicSphere";
    case Promotion::Novice: return "Novice";
    case Promotion::FavorMission: return "FavorMission";
    case Promotion::Challenge: return "Challenge";
    default: return "None";
  }
}

bool IsUnseen(const std::optional<std::vector<std::uint32_t>>& seen, std::uint32_t uid) {
  // With no seen list at all, every package counts as unseen.
  return !seen || std::find(seen->begin(), seen->end(), uid) == seen->end();
}

std::optional<bool> RedDot(const SaleContext& ctx, const std::optional<std::vector<std::uint32_t>>& seen,
                           platform::UtcStamp now) {
  // An empty result means there are no goods to judge, which differs from false, where goods exist
  // but none is both open and unseen.
  if (ctx.table == nullptr || ctx.table->CashPackageGoodsTbl.empty()) return std::nullopt;
  for (const PersistentCashPackageGoods& goods : ctx.table->CashPackageGoodsTbl) {
    const CCashPackageInfo* window = WindowOf(goods.UID, ctx);
    if (window != nullptr && Open(*window, now) && IsUnseen(seen, goods.UID)) return true;
  }
  return false;
}

}  // namespace promotion_rules
