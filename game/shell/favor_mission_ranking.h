#pragma once
// The race ranking of favour missions as the protocol hands it to the ready
// popup, and the bands of the race's ranking reward.
#include <cstdint>
#include <string>

enum class FMRankType : std::int32_t {
  FIRST = 0,
  SECOND = 1,
  THIRD = 2,
  UNDER_50 = 3,
  UNDER_100 = 4,
  UNDER_10P = 5,
  UNDER_30P = 6,
  UNDER_60P = 7,
  ETC = 8,
};

// One row of the ranking.
struct CFavorMissionRankingData {
  int m_rank = 0;
  std::string m_name;
  int m_score = 0;
  std::uint32_t m_badgeUID = 0;
  std::uint32_t m_nameEffectUID = 0;

  bool operator==(const CFavorMissionRankingData&) const = default;
};
