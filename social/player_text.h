#pragma once
// Texts the players typed (nicknames, club names and descriptions, chat)
// and the relative times of the club lists.
#include <chrono>
#include <optional>
#include <string>

#include "platform/text/stamp.h"
#include "platform/ui/graphic.h"
#include "ui/common/player_label.h"


// A notice's text with its one placeholder "{0}" replaced by the name,
// literally: the text is never read as a format, so braces or numbered
// holes from the server stay as they are.
std::string FillNotice(const std::string& notice, const std::string& name);

// How long ago a stamp lies, as a key of the localisation table and its
// number ("ID_CLUB_TIME_TODAY" has none).
struct CRelativeTime {
  std::string key;
  std::optional<long long> value;
  bool operator==(const CRelativeTime&) const = default;
};
// Whole days: over a year in years, over four weeks in months of 28 days,
// over six days in weeks; under one day today.
CRelativeTime ClubLastSeen(platform::UtcStamp now, platform::UtcStamp stamp);
// Minutes under an hour, hours under a day, days beyond.
CRelativeTime ClubElapsed(platform::UtcStamp now, platform::UtcStamp stamp);
// The text of a relative time in the current language.
std::string RelativeTimeText(const CRelativeTime& t);
