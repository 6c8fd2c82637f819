/*
 * Decides from the records, counts and time passed in which events are open, how their rows look
 * and which goods or scores may be taken. Nothing here reads the clock or changes a record. The
 * row state and the reward check share TimeOfDay and Holds, so they agree on when a window is
 * open. Window times are seconds from UTC midnight, and only the label shifts them to the device's
 * zone.
 */
#include "shop/event_rules.h"

#include <cstdio>

namespace event_rules {

using platform::UtcStamp;
using std::chrono::seconds;

bool EventOpen(std::uint32_t id, UtcStamp end, int matchStage, UtcStamp now) {
  return id != 0 && !(end < now) && matchStage >= kLockStage;
}

bool DailyDue(bool open, UtcStamp stamp, UtcStamp now) { return open && !(now < stamp); }

ExchangeMarks ExchangeRow(const CExchangeEventInfo& info, std::uint32_t rowUID, std::uint32_t balance,
                          std::uint32_t price) {
  ExchangeMarks marks;
  const auto it = info.m_exchangeLimitInfos.find(rowUID);
  marks.left = it == info.m_exchangeLimitInfos.end() ? 0u : it->second;
  marks.soldOut = marks.left == 0;
  // A sold-out row returns before the balance is compared, so it is not clickable even when the
  // player could pay.
  if (marks.soldOut) {
    marks.inactive = true;
    return marks;
  }
  const bool affordable = balance >= price;
  marks.active = affordable;
  marks.interactable = affordable;
  marks.inactive = !affordable;
  return marks;
}

bool EverydayOpen(const CEverydayEventScheduleInfo& schedule, UtcStamp now) {
  return schedule.m_startStamp <= now && now < schedule.m_endStamp;
}

seconds TimeOfDay(UtcStamp now) {
  const auto day = std::chrono::floor<std::chrono::days>(now);
  // 13:45:30 gives 49500 seconds, that is 13:45:00.
  return std::chrono::floor<std::chrono::minutes>(now - day);
}

namespace {
bool Holds(const CEverydayEventInfo& info, seconds t) { return info.m_start <= t && t < info.m_end; }
}  // namespace

EverydayRow EverydayRowState(const CEverydayEventInfo& info, UtcStamp now) {
  EverydayRow row;
  if (info.m_isReward) {
    row.state = EverydayState::Complete;
    return row;
  }
  const seconds t = TimeOfDay(now);
  const UtcStamp today = std::chrono::floor<std::chrono::days>(now);
  // With a window of 12:00 to 14:00, 11:59 is Ing with next at 12:00, 13:59:59 is Reward with next
  // at 14:00, and 14:00 is Purchase, which like Complete leaves next at kMinStamp.
  if (Holds(info, t)) {
    row.state = EverydayState::Reward;
    row.next = today + info.m_end;
  } else if (info.m_end <= t) {
    row.state = EverydayState::Purchase;
  } else {
    row.state = EverydayState::Ing;
    row.next = today + info.m_start;
  }
  return row;
}

bool EverydayHasReward(const CEverydayEventScheduleInfo& schedule, UtcStamp now) {
  const seconds t = TimeOfDay(now);
  for (const auto& [uid, info] : schedule.m_events) {
    if (!info.m_isReward && Holds(info, t)) return true;
  }
  return false;
}

std::string EverydayWindowLabel(const CEverydayEventInfo& info, seconds offset) {
  const auto hhmm = [offset](seconds utc) {
    constexpr std::int64_t kDay = 24 * 3600;
    // Adding kDay keeps a negative sum in range: 02:00 UTC at an offset of -5 hours is -10800
    // seconds, which becomes 75600 and shows as 21:00.
    std::int64_t s = ((utc + offset).count() % kDay + kDay) % kDay;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60));
    return std::string(buf);
  };
  return hhmm(info.m_start) + " ~ " + hhmm(info.m_end);
}

bool GameItemCountRefused(const PersistentGameItemShopGoods& goods, std::uint32_t heldOfKind, bool itemOwned,
                          std::int64_t maxCount) {
  // Reaching maxCount exactly is allowed: with a limit of 99, 89 held plus 10 passes and 90 plus
  // 10 is refused.
  if (goods.Point.Count != 0 &&
      static_cast<std::int64_t>(heldOfKind) + static_cast<std::int64_t>(goods.Point.Count) > maxCount) {
    return true;
  }
  if (goods.Item.UID != 0 && goods.Item.Count != 0 &&
      (itemOwned ? 1 : 0) + static_cast<std::int64_t>(goods.Item.Count) > maxCount) {
    return true;
  }
  return false;
}

std::string_view BoosterNameKey(std::string_view name) {
  if (!name.empty() && name.front() == '#') name.remove_prefix(1);
  return name;
}

SeasonClaims SeasonClaimable(const std::vector<int>& scores, const CSeasonPassInfo& pass) {
  SeasonClaims claims;
  // With scores 5, 10, 15, m_score 10, m_basicScore 5 and m_paidScore 0, basic gets 10 and, with
  // the paid pass, paid gets 5 and 10.
  for (const int s : scores) {
    if (pass.m_basicScore < s && s <= pass.m_score) claims.basic.push_back(s);
    if (pass.m_isPaidPass && pass.m_paidScore < s && s <= pass.m_score) claims.paid.push_back(s);
  }
  return claims;
}

std::vector<shop_rules::PassRowState> SeasonTrackStates(const std::vector<int>& scores, int score, int claimed,
                                                       bool owned) {
  using shop_rules::PassRowState;
  std::vector<PassRowState> states(scores.size(), PassRowState::Ing);
  if (!owned) return states;
  for (std::size_t i = 0; i < scores.size(); ++i) {
    if (scores[i] > score) continue;
    if (scores[i] <= claimed) {
      states[i] = PassRowState::Complete;
      continue;
    }
    states[i] = PassRowState::Reward;
    // Stopping here leaves at most one Reward per track: scores 5, 10, 15 with score 15 and
    // claimed 5 give Complete, Reward, Ing.
    break;
  }
  return states;
}

std::string JoinScores(const std::vector<int>& scores) {
  std::string out;
  for (const int s : scores) {
    if (!out.empty()) out += '_';
    out += std::to_string(s);
  }
  return out;
}

}  // namespace event_rules
