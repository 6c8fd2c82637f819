#pragma once
// The shop's and the passes' arithmetic, apart from their screens: what a
// limited goods row shows, the reward track's row states, what can be
// claimed, and the remaining-time text. The screens only copy these
// answers onto their widgets.
#include <cstdint>
#include <string>
#include <vector>

#include "game/shell/shop_table.h"
#include "game/shell/user_state_records.h"
#include "platform/text/stamp.h"

namespace shop_rules {

// What a goods row with a buy limit shows.
struct BuyLimitView {
  bool hasLimit = false;  // no limit row: the row keeps its authored text and stays clickable
  bool soldOut = false;
  std::string key;        // "#ID_..." or empty
  std::uint32_t limit = 0;
  std::uint32_t remaining = 0;
};
// The purchases made are read from the store state; a count at or above the
// limit is sold out (a count above it never wraps into a large remainder).
BuyLimitView BuyLimit(const PersistentBuyLimit* limit, const CStoreInfo& store);

// The reward track's row state.
enum class PassRowState : std::int32_t { Ing = 0, Reward = 1, Complete = 2 };

struct ClothesPassUser {
  std::uint32_t ownedUID = 0;  // the pass bought in the group, 0 for none
  bool complete = false;       // the shown pass is among the completed ones
  int score = 0;
  int basicScore = 0;          // highest claimed score, -1 right after a purchase
};

struct ClothesPassTrack {
  bool purchasePanel = false;  // neither owned nor complete
  bool ingPanel = false;       // the owned pass
  bool completePanel = false;
  std::vector<PassRowState> states;  // one per row
  std::vector<int> lineScores;       // the accumulated score each line mark compares with
  int reachedCount = 0;
  bool hasReward = false;            // the get-all button shows
};
// `scores` are the shown pass's rows in ascending order.
ClothesPassTrack ClothesTrack(std::uint32_t shownUID, const std::vector<int>& scores, const ClothesPassUser& user);

// Scores of every reached and unclaimed row, in row order; empty when the
// shown pass is complete or not the owned one.
std::vector<int> Claimable(std::uint32_t shownUID, const std::vector<int>& scores, const ClothesPassUser& user);

// The next-level area: its text and whether the buy-score button shows.
struct NextLevel {
  std::string text;
  bool showBuyScore = false;
};
NextLevel ClothesNextLevel(std::uint32_t shownUID, const std::vector<int>& scores, const ClothesPassUser& user);

// After a claim up to `claimedMax`: walking the rows in order, a row above
// `acc` ends the walk, a row above `claimedMax` becomes Reward and ends it,
// every other row becomes Complete.
void UpdateStates(std::vector<PassRowState>& states, const std::vector<int>& scores, int acc, int claimedMax);

// A line mark: its level text, and which of its images light.
struct LineMark {
  int level = 0;
  bool main = false;
  std::vector<bool> subs;
};
LineMark ClothesLineMark(int targetScore, int accScore, std::size_t subCount);

// Time left as one number and its unit key: whole days from one day on,
// else whole hours, "1" under an hour. Whole days are kept whatever the
// hours beyond them.
struct RemainTime {
  std::int64_t number = 0;
  const char* unitKey = "ID_MSG_DATE_TIME_HOURS";
};
RemainTime Remaining(platform::UtcStamp now, platform::UtcStamp end);

}  // namespace shop_rules
