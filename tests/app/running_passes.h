#pragma once
// The passes as a running one reaches the client: a season pass and a
// bought clothes pass with time left, for the town's HUD to show their
// buttons the next time its menu is made.
#include <chrono>

#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"

namespace running_passes {

// A season pass running two more days, nothing scored or taken yet.
inline void RunSeasonPass() {
  CSeasonPassInfo& pass = PomeloGame::SeasonPassInfo();
  pass.m_uid = 1;
  pass.m_endStamp = CPomeloHelper::UtcNow() + std::chrono::hours(48);
  pass.m_score = 0;
  pass.m_basicScore = -1;
  pass.m_paidScore = -1;
}

// The first clothes pass of group 1 bought, 30 hours left, its first
// reward's score passed by two points.
inline void BuyClothesPass() {
  CClothesPassInfo info;
  info.m_groupID = 1;
  info.m_uid = 11;
  info.m_endStamp = CPomeloHelper::UtcNow() + std::chrono::hours(30);
  info.m_score = 12;
  info.m_basicScore = 5;
  PomeloGame::FW()->SetClothesPassInfo(info);
}

}  // namespace running_passes
