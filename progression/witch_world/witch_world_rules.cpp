/*
 * Turns the user's stage records, the refresh price table and the time left into plain values and
 * texts for the screens. The functions keep no state and take what they need as arguments.
 * `CurrentStage` rests on `LadderStates`, and both time texts rest on `AppendTwoDigits`.
 */
#include "progression/witch_world/witch_world_rules.h"

#include "platform/text/format.h"

namespace witch_world {

std::vector<StageState> LadderStates(const std::vector<CUserWitchStageInfo>& stages) {
  std::vector<StageState> out;
  out.reserve(stages.size());
  bool previousCleared = true;
  for (const CUserWitchStageInfo& s : stages) {
    if (s.m_clear) {
      out.push_back(StageState::Cleared);
    } else {
      out.push_back(previousCleared ? StageState::Current : StageState::Locked);
      // Closes the ladder for the uncleared stages that follow: cleared, cleared, open, open gives
      // Cleared, Cleared, Current, Locked. A cleared stage behind a gap still reads Cleared.
      previousCleared = false;
    }
  }
  return out;
}

std::optional<std::size_t> CurrentStage(const std::vector<CUserWitchStageInfo>& stages) {
  const std::vector<StageState> states = LadderStates(stages);
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i] == StageState::Current) return i;
  }
  return std::nullopt;
}

RefreshButton RefreshLayout(const std::vector<std::uint32_t>& prices, int used) {
  RefreshButton b;
  const int length = static_cast<int>(prices.size());
  if (used < 0) used = 0;
  // An empty table lands here too. The last price stays on show, or 0 without one, and the button
  // stays disabled.
  if (used >= length) {
    b.price = length > 0 ? prices.back() : 0;
    b.priceText = platform::Format("{0:#,##0}", b.price);
    b.toll = true;
    b.exhausted = true;
    return b;
  }
  b.price = prices[static_cast<std::size_t>(used)];
  b.enabled = true;
  if (b.price > 0) {
    b.priceText = platform::Format("{0:#,##0}", b.price);
    b.toll = true;
    // The first entry is left out of the total: with prices 0, 100, 200 and one refresh used this
    // reads "(2/2)", and with two used "(1/2)".
    b.countText = platform::Format("({0}/{1})", length - used, length - 1);
  } else {
    b.priceText = "0";
  }
  return b;
}

bool SoldOut(bool purchased, bool isItem, bool owned) { return purchased || (isItem && owned); }

namespace {

// A count of at least two digits, zero-padded, as "{0:00}" writes it;
// written by hand since the screens write the time every second and the
// text is short enough to stay in the string itself, so nothing is
// allocated.
void AppendTwoDigits(std::string& out, int value) {
  if (value < 0) out.push_back('-');
  // Negating as unsigned keeps the lowest `int` defined. Digits are gathered lowest first and
  // pushed in reverse: 5 is stored as '5', '0' and comes out as "05", while 123 stays "123".
  unsigned v = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (n < 2) digits[n++] = '0';
  while (n > 0) out.push_back(digits[--n]);
}

}  // namespace

std::string RemainText(int hours, int minutes, int seconds) {
  std::string out;
  AppendTwoDigits(out, hours);
  out.push_back(':');
  AppendTwoDigits(out, minutes);
  out.push_back(':');
  AppendTwoDigits(out, seconds);
  return out;
}

std::string RemainTextShort(int hours, int minutes) {
  std::string out;
  AppendTwoDigits(out, hours);
  out.push_back(':');
  AppendTwoDigits(out, minutes);
  return out;
}

}  // namespace witch_world
