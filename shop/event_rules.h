#pragma once
// The open tests and row states of the passes, the exchange event, the
// everyday event, the game-item and booster purchases, and the season
// pass's claimable scores. Pure answers: the screens copy them onto their
// widgets and the town menu shows its buttons by them.
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/reward_records.h"
#include "game/shell/shop_table.h"
#include "game/shell/user_state_records.h"
#include "platform/text/stamp.h"
#include "shop/shop_rules.h"

namespace event_rules {

// The passes and the exchange event open from this match stage.
constexpr int kLockStage = 9;

// A running event (id not 0) whose end has not passed yet (an end equal to
// now still counts) at a stage of at least 9. The start is not tested.
bool EventOpen(std::uint32_t id, platform::UtcStamp end, int matchStage, platform::UtcStamp now);
// The once-a-day announcement: due when the event is open and now has
// reached the saved stamp; the caller then saves the next day change.
bool DailyDue(bool open, platform::UtcStamp stamp, platform::UtcStamp now);

// --- exchange event -------------------------------------------------------------------
struct ExchangeMarks {
  std::uint32_t left = 0;
  bool soldOut = false;
  bool active = false;
  bool inactive = false;
  bool interactable = false;
};
// `left` is the row's entry of the record (0 without one).
ExchangeMarks ExchangeRow(const CExchangeEventInfo& info, std::uint32_t rowUID, std::uint32_t balance,
                          std::uint32_t price);

// --- everyday event -------------------------------------------------------------------
enum class EverydayState : std::int32_t { Ing = 0, Reward = 1, Purchase = 2, Complete = 3 };
// Start included, end excluded.
bool EverydayOpen(const CEverydayEventScheduleInfo& schedule, platform::UtcStamp now);
// The current UTC hour and minute; the seconds are dropped.
std::chrono::seconds TimeOfDay(platform::UtcStamp now);
struct EverydayRow {
  EverydayState state = EverydayState::Ing;
  // When the row changes state next; kMinStamp for never.
  platform::UtcStamp next = platform::kMinStamp;
};
EverydayRow EverydayRowState(const CEverydayEventInfo& info, platform::UtcStamp now);
// Some event not taken whose window holds the current hour and minute.
bool EverydayHasReward(const CEverydayEventScheduleInfo& schedule, platform::UtcStamp now);
// "hh:mm ~ hh:mm" of a window in the device's zone (`offset` from UTC).
std::string EverydayWindowLabel(const CEverydayEventInfo& info, std::chrono::seconds offset);

// --- game items and boosters ----------------------------------------------------------
// The goods would pass the largest count the player may hold: its point
// amount plus what the player holds of that kind, and its item count plus
// one when the item is already owned, both summed in 64 bits.
bool GameItemCountRefused(const PersistentGameItemShopGoods& goods, std::uint32_t heldOfKind, bool itemOwned,
                          std::int64_t maxCount);
// The key a booster's name stands for: one leading "#" is dropped; a name
// without it is kept whole.
std::string_view BoosterNameKey(std::string_view name);

// --- season pass ----------------------------------------------------------------------
struct SeasonClaims {
  std::vector<int> basic;
  std::vector<int> paid;
};
// Every reached row above the claimed score of each track, in row order;
// the paid list only with the paid pass.
SeasonClaims SeasonClaimable(const std::vector<int>& scores, const CSeasonPassInfo& pass);
// A track's row states: reached rows up to the claimed score are Complete,
// the first reached one above it is Reward, every other row is Ing.
std::vector<shop_rules::PassRowState> SeasonTrackStates(const std::vector<int>& scores, int score, int claimed, bool owned);
// The form the server reads a score list in: "5_10", empty for none.
std::string JoinScores(const std::vector<int>& scores);

}  // namespace event_rules
