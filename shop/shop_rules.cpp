/*
 * Turns table rows and a user's progress into small view structs, from the arguments alone and
 * with nothing kept between calls. ClothesTrack, Claimable and ClothesNextLevel settle the pass
 * first, complete before owned, and compare scores after that. ClothesTrack and ClothesNextLevel
 * count on the rows being in ascending order. UpdateStates changes an existing list of row states
 * in place after a claim.
 */
#include "shop/shop_rules.h"

#include <algorithm>
#include <chrono>

namespace shop_rules {

BuyLimitView BuyLimit(const PersistentBuyLimit* limit, const CStoreInfo& store) {
  BuyLimitView view;
  if (limit == nullptr) return view;
  view.hasLimit = true;
  view.limit = limit->Count;
  // No purchase record for this limit counts as zero bought.
  const auto it = store.BuyLimitInfos.find(limit->UID);
  const std::uint32_t bought = it == store.BuyLimitInfos.end() ? 0u : it->second.Count;
  // A limit of 0 is sold out with nothing bought, as 0 >= 0; remaining then keeps its 0.
  if (bought >= limit->Count) {
    view.soldOut = true;
    view.key = "#ID_SHOP_BUY_LIMIT_DEACTIVATE_MSG";
    return view;
  }
  view.remaining = limit->Count - bought;
  switch (limit->LimitType) {
    case BuyLimitType::ACCOUNT: view.key = "#ID_SHOP_BUY_LIMIT_ACTIVATE_ACCOUNT_MSG"; break;
    case BuyLimitType::MONTH: view.key = "#ID_SHOP_BUY_LIMIT_ACTIVATE_MONTH_MSG"; break;
    case BuyLimitType::DAY: view.key = "#ID_SHOP_BUY_LIMIT_ACTIVATE_DAY_MSG"; break;
    default: view.key.clear(); break;
  }
  return view;
}

namespace {
bool Current(std::uint32_t shownUID, const ClothesPassUser& user) {
  // Without the zero test, a user owning no pass would match a shown UID of 0.
  return user.ownedUID != 0 && user.ownedUID == shownUID;
}
}  // namespace

ClothesPassTrack ClothesTrack(std::uint32_t shownUID, const std::vector<int>& scores, const ClothesPassUser& user) {
  ClothesPassTrack track;
  const bool current = Current(shownUID, user);
  track.completePanel = user.complete;
  track.ingPanel = current;
  track.purchasePanel = !user.complete && !current;
  const int maxScore = scores.empty() ? 0 : scores.back();
  for (const int target : scores) {
    if (user.complete) {
      track.lineScores.push_back(maxScore);
      ++track.reachedCount;
      track.states.push_back(PassRowState::Complete);
      continue;
    }
    track.lineScores.push_back(current ? user.score : -1);
    // Only the first unclaimed row offers a reward; rows after it stay Ing and uncounted even when
    // reached. Rows 5, 10, 15 with score 15 and basicScore 5 give Complete, Reward, Ing and a
    // reachedCount of 2.
    if (track.hasReward || !current || user.score < target) {
      track.states.push_back(PassRowState::Ing);
      continue;
    }
    ++track.reachedCount;
    if (user.basicScore >= target) {
      track.states.push_back(PassRowState::Complete);
    } else {
      track.states.push_back(PassRowState::Reward);
      track.hasReward = true;
    }
  }
  return track;
}

std::vector<int> Claimable(std::uint32_t shownUID, const std::vector<int>& scores, const ClothesPassUser& user) {
  std::vector<int> out;
  if (user.complete || !Current(shownUID, user)) return out;
  for (const int s : scores) {
    // Rows 5, 10, 15 with basicScore 5 and score 12 give just 10; a basicScore of -1 also lets a
    // row at 0 in.
    if (user.basicScore < s && s <= user.score) out.push_back(s);
  }
  return out;
}

NextLevel ClothesNextLevel(std::uint32_t shownUID, const std::vector<int>& scores, const ClothesPassUser& user) {
  NextLevel next;
  const std::string rows = std::to_string(scores.size());
  if (user.complete) {
    next.text = rows;
    return next;
  }
  if (!Current(shownUID, user)) return next;
  std::size_t n = 0;
  while (n < scores.size() && scores[n] <= user.score) ++n;
  if (n < scores.size()) {
    next.text = std::to_string(n);
    next.showBuyScore = true;
  } else {
    next.text = rows;
  }
  return next;
}

void UpdateStates(std::vector<PassRowState>& states, const std::vector<int>& scores, int acc, int claimedMax) {
  const std::size_t n = std::min(states.size(), scores.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (acc < scores[i]) return;
    if (claimedMax < scores[i]) {
      states[i] = PassRowState::Reward;
      return;
    }
    states[i] = PassRowState::Complete;
  }
}

LineMark ClothesLineMark(int targetScore, int accScore, std::size_t subCount) {
  LineMark mark;
  // Target 10 gives level 2, with sub marks lit from 11, 12 and so on.
  mark.level = targetScore / 5;
  mark.main = accScore >= targetScore;
  for (std::size_t j = 0; j < subCount; ++j) mark.subs.push_back(accScore >= targetScore + static_cast<int>(j) + 1);
  return mark;
}

RemainTime Remaining(platform::UtcStamp now, platform::UtcStamp end) {
  using namespace std::chrono;
  RemainTime out;
  const std::int64_t left = std::max<std::int64_t>(0, (end - now).count());
  constexpr std::int64_t kHour = 3600;
  constexpr std::int64_t kDay = 24 * kHour;
  // 90000 seconds (25 hours) become 1 day, 86399 become 23 hours, and an end already past becomes
  // 1 hour, not 0.
  if (left >= kDay) {
    out.number = left / kDay;
    out.unitKey = "ID_MSG_DATE_TIME_DAYS";
  } else {
    out.number = std::max<std::int64_t>(1, left / kHour);
  }
  return out;
}

}  // namespace shop_rules
