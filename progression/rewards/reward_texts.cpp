/*
 * Turns durations and amounts into what the labels need: a number with a localization key for
 * mails, finished strings for the rest.
 */
#include "progression/rewards/reward_texts.h"

#include <algorithm>

#include "platform/text/format.h"

MailRemainTime RewardTexts::MailRemain(std::chrono::seconds remaining) {
  const long long s = remaining.count();
  if (s <= 0) return {true, 0, "ID_MSG_DATE_TIME_OVER"};
  // One of a unit reads "1 hour", not "1 hours": the unit's key then ends
  // without its "S" ("ID_MSG_DATE_TIME_HOUR").
  const auto of = [](long long n, const char* one, const char* many) {
    return MailRemainTime{false, static_cast<int>(n), n == 1 ? one : many};
  };
  // The largest whole unit wins and the remainder is dropped: 90000 s gives 1 day, 7199 s gives 1
  // hour.
  if (s >= 86400) return of(s / 86400, "ID_MSG_DATE_TIME_DAY", "ID_MSG_DATE_TIME_DAYS");
  if (s >= 3600) return of(s / 3600, "ID_MSG_DATE_TIME_HOUR", "ID_MSG_DATE_TIME_HOURS");
  // 45 s would give 0 minutes, so it is raised to 1.
  return of(std::max<long long>(s / 60 % 60, 1), "ID_MSG_DATE_TIME_MINUTE", "ID_MSG_DATE_TIME_MINUTES");
}

std::string RewardTexts::TownAdCount(int left, int perDay) { return platform::Format("{0}/{1}", left, perDay); }

std::string RewardTexts::TownAdWait(std::chrono::seconds remaining) {
  // A wait already past reads 00:00:00; 3725 s reads 01:02:05.
  const long long s = std::max<long long>(remaining.count(), 0);
  return platform::Format("{0:00}:{1:00}:{2:00}", s / 3600 % 24, s / 60 % 60, s % 60);
}

std::string RewardTexts::GoldDrop(std::uint32_t amount) { return platform::Format("{0:- #,##0}", amount); }
