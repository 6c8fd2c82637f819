// The witch calendar server's answers, out of line: coroutines written in a
// header get a frame type in each file that includes it, which the
// optimised link reads as one type defined apart.
#include "tests/progression/witch_world_fixture.h"

#include <utility>

namespace witch_test {

platform::Routine WitchCalendarServer::RequestWitchWorldTime(VoidDelegate<bool> cb) {
  calls.push_back({"RequestWitchWorldTime", ""});
  co_yield platform::WaitNextFrame{};
  CUserWitchInfo& witch = PomeloGame::MyWitchInfo();
  if (open) {
    witch.SetOpen(CPomeloHelper::UtcNow() + openFor);
  } else {
    witch.State = WitchState::CLOSE;
    witch.m_remainStamp = CPomeloHelper::UtcNow() + 5h;
  }
  if (cb) cb(true);
}

platform::Routine WitchCalendarServer::RefreshWitchWorldShop(VoidDelegate<PomeloREQError> cb) {
  calls.push_back({"RefreshWitchWorldShop", ""});
  co_yield platform::WaitNextFrame{};
  PomeloGame::MyWitchInfo().Refresh += 1;
  if (cb) cb(PomeloREQError::NONE);
}

platform::Routine WitchCalendarServer::PurchaseWitchWorld(std::uint32_t shopID, VoidDelegate<PomeloREQError> cb) {
  calls.push_back({"PurchaseWitchWorld", std::to_string(shopID)});
  co_yield platform::WaitNextFrame{};
  for (const auto& g : PomeloGame::FW()->ShopTable()->WitchShopGoodsTbl) {
    if (g.UID != shopID) continue;
    UserPointContainer& points = PomeloGame::MyPoints();
    points.Set(PointKind::WITCH, points.Get(PointKind::WITCH) - g.Price);
  }
  if (cb) cb(PomeloREQError::NONE);
}

platform::Routine WitchCalendarServer::StartMatch_Witch(std::uint32_t uid, std::vector<PointKind> used, VoidDelegate<bool, std::uint32_t> cb) {
  calls.push_back({"StartMatch_Witch", std::to_string(uid)});
  boosters = std::move(used);
  co_yield platform::WaitNextFrame{};
  const platform::WaitUntil answered{[] { return !holdStart; }};
  co_yield answered;
  if (cb) cb(startOk, startOk ? 5u : 0u);
}

}  // namespace witch_test
