#pragma once
// The small texts of the daily rewards: a mail's time left, the town ad's
// count and countdown, and the HUD's gold drop.
#include <chrono>
#include <cstdint>
#include <string>

struct MailRemainTime {
  bool over = false;  // the mail has expired
  int value = 0;
  const char* unitKey = "";  // "ID_MSG_DATE_TIME_DAYS", "_HOURS" or "_MINUTES"
};

class RewardTexts {
 public:
  // Whole days when there is one, else whole hours when there is one, else
  // the minutes, at least 1; over once nothing remains.
  static MailRemainTime MailRemain(std::chrono::seconds remaining);
  // "{0}/{1}": views left of views per day.
  static std::string TownAdCount(int left, int perDay);
  // The hours, minutes and seconds parts of the wait, "00" each, whole days
  // left out (the wait never reaches a day).
  static std::string TownAdWait(std::chrono::seconds remaining);
  // "- #,##0".
  static std::string GoldDrop(std::uint32_t amount);
};
