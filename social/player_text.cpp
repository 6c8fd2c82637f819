/*
 * Fills a name into a notice and turns the gap between two stamps into a localisation key with an
 * optional number, which RelativeTimeText then looks up for display.
 */
#include "social/player_text.h"

#include "framework/foundation/localization/localization_system.h"

std::string FillNotice(const std::string& notice, const std::string& name) {
  static constexpr std::string_view kHole = "{0}";
  std::string out;
  out.reserve(notice.size() + name.size());
  std::size_t from = 0;
  for (std::size_t at = notice.find(kHole); at != std::string::npos; at = notice.find(kHole, from)) {
    out.append(notice, from, at - from);
    out.append(name);
    // The search resumes in the notice, not in the output, so a name that itself holds "{0}" is
    // not filled again.
    from = at + kHole.size();
  }
  out.append(notice, from, std::string::npos);
  return out;
}

CRelativeTime ClubLastSeen(platform::UtcStamp now, platform::UtcStamp stamp) {
  const long long d = std::chrono::duration_cast<std::chrono::days>(now - stamp).count();
  // At 365 days this still gives 365 / 28 = 13 months, at 28 days 4 weeks. A stamp ahead of now
  // falls through to today.
  if (d > 365) return {"ID_CLUB_TIME_YEAR", d / 365};
  if (d > 28) return {"ID_CLUB_TIME_MONTH", d / 28};
  if (d > 6) return {"ID_CLUB_TIME_WEEK", d / 7};
  if (d < 1) return {"ID_CLUB_TIME_TODAY", std::nullopt};
  return {"ID_CLUB_TIME_DAY", d};
}

CRelativeTime ClubElapsed(platform::UtcStamp now, platform::UtcStamp stamp) {
  // Clamped so that a stamp ahead of now reads as 0 minutes.
  const long long m = std::max<long long>(0, std::chrono::duration_cast<std::chrono::minutes>(now - stamp).count());
  if (m < 60) return {"ID_CLUB_TIME_MINUTE", m};
  if (m < 24 * 60) return {"ID_CLUB_TIME_HOUR", m / 60};
  return {"ID_CLUB_TIME_DAY", m / (24 * 60)};
}

std::string RelativeTimeText(const CRelativeTime& t) {
  if (!LocalizationSystemCore::__IsExist()) return t.key;
  if (!t.value) return LocalizationSystemCore::FW()->GetLocalizedText(t.key);
  const LocArgs args{LocValue(static_cast<int>(*t.value))};
  return LocalizationSystemCore::FW()->GetLocalizedText(t.key, &args);
}
