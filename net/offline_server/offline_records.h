#pragma once
// The user records that only the offline protocol answers.
#include <cstdint>
#include <string>
#include <vector>

// A user as others see them.
struct UserPB_DB {
  std::string Nickname;
  std::uint32_t Emblem = 0;
  std::uint32_t ClubID = 0;  // not filled offline
};

// The user's own amounts and progress.
struct UserPP_DB {
  std::uint32_t FreeRuby = 0;
  std::uint32_t Ruby = 0;
  std::vector<std::uint32_t> Points;  // by PointKind
  int MatchStage = 0;
  int RecvRewardMatchStage = 0;
  bool MysterBox = false;
};

struct Item_DB {
  bool Temp = false;
};
