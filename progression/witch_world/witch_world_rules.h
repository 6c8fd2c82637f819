#pragma once
// The witch world's screen rules, apart from the screens: the state of each
// stage of the ladder, the refresh button of the shop over the refresh
// price table, when a shop offer reads sold out, and the texts of the time
// left.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/user_state_records.h"

namespace witch_world {

enum class StageState { Cleared, Locked, Current };

// One state per stage, in play order: a stage is current when it is not
// cleared and every stage before it is; at most one is current.
std::vector<StageState> LadderStates(const std::vector<CUserWitchStageInfo>& stages);
// The index of the current stage; none when every stage is cleared.
std::optional<std::size_t> CurrentStage(const std::vector<CUserWitchStageInfo>& stages);

// The refresh button after `used` refreshes over a price table (entry k is
// the gold price of the refresh after k refreshes, 0 free; its length is
// how many a window allows). An empty table allows none.
struct RefreshButton {
  std::uint32_t price = 0;
  std::string priceText;
  bool toll = false;      // the paid look (else the free look)
  bool enabled = false;
  bool exhausted = false;  // the disabled decorations
  // "(left/paid)" with paid refreshes; none leaves the text as it was.
  std::optional<std::string> countText;
};
RefreshButton RefreshLayout(const std::vector<std::uint32_t>& prices, int used);

// An item offer reads sold out once bought or when the player owns the
// item already; a point offer only once bought.
bool SoldOut(bool purchased, bool isItem, bool owned);

// "hh:mm:ss" and the town button's "hh:mm".
std::string RemainText(int hours, int minutes, int seconds);
std::string RemainTextShort(int hours, int minutes);

// The time a label shows, written only when it changes: the world's
// manager reports the time left every frame, and formatting it each frame
// made every frame of the screens allocate.
class CShownRemainTime {
 public:
  // Whether (hours, minutes, seconds) differs from what is shown; it is
  // what is shown from then on.
  bool Changed(int hours, int minutes, int seconds) {
    if (m_shown && hours == m_hours && minutes == m_minutes && seconds == m_seconds) return false;
    m_shown = true;
    m_hours = hours;
    m_minutes = minutes;
    m_seconds = seconds;
    return true;
  }

 private:
  bool m_shown = false;
  int m_hours = 0;
  int m_minutes = 0;
  int m_seconds = 0;
};

}  // namespace witch_world
