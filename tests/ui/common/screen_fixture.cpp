/*
 * Plays the server's side of the popups' operations as coroutines. Each logs its call, lets the
 * scripted number of frames pass, then calls back. Those with a queue take their answer before
 * waiting, so overlapping calls are answered in the order they started. State changes come before
 * the callback, which therefore sees them.
 */
#include "tests/ui/common/screen_fixture.h"

platform::Routine RecordingServer::UseCoupon(std::string code, VoidDelegate<std::string, PomeloREQError> cb) {
  calls.push_back({"UseCoupon", code});
  // An empty queue and a queued nullopt both give no answer, so a test can script silence between
  // two answers.
  std::optional<Coupon> a = pop(coupon);
  co_yield wait();
  if (a && cb) cb(a->code, a->error);
}

platform::Routine RecordingServer::PullMail(VoidDelegate<PomeloREQError> cb) {
  calls.push_back({"PullMail", ""});
  co_yield wait();
  if (cb) cb(PomeloREQError::NONE);
}

platform::Routine RecordingServer::TakeCashbackReward(int uid, VoidDelegate<PomeloREQError> cb) {
  calls.push_back({"TakeCashbackReward", std::to_string(uid)});
  std::optional<PomeloREQError> a = pop(cashback);
  co_yield wait();
  if (!a) co_return;
  if (*a == PomeloREQError::NONE) PomeloGame::MyUserInfo().RecvCashbackIndex.push_back(uid);
  if (cb) cb(*a);
}

platform::Routine RecordingServer::TakeRouletteReward(VoidDelegate<PomeloREQError, std::uint32_t> cb) {
  calls.push_back({"TakeRouletteReward", ""});
  std::optional<Roulette> a = pop(roulette);
  co_yield wait();
  if (!a) co_return;
  if (a->error == PomeloREQError::NONE) {
    UserPointContainer& points = PomeloGame::MyPoints();
    // One point per successful spin: 3 becomes 2, while an error leaves the balance alone.
    points.Set(PointKind::ROULETTE, points.Get(PointKind::ROULETTE) - 1);
  }
  if (cb) cb(a->error, a->uid);
}

platform::Routine RecordingServer::EquipItem(std::uint32_t itemUID, VoidDelegate<bool> cb) {
  calls.push_back({"EquipItem", std::to_string(itemUID)});
  std::optional<bool> a = pop(equip);
  co_yield wait();
  if (!a) co_return;
  if (*a && PomeloGame::ItemTBL()) {
    const auto row = PomeloGame::ItemTBL()->find(itemUID);
    // An item that is not in the table, or of another kind, gets -1: nothing is worn, yet the
    // callback still receives true.
    const int slot = row == PomeloGame::ItemTBL()->end()  ? -1
                     : row->second.Kind == ItemKind::EMBLEM ? 4
                     : row->second.Kind == ItemKind::FRAME  ? 6
                     : row->second.Kind == ItemKind::BADGE  ? 7
                     : row->second.Kind == ItemKind::NAME_EFFECT ? 8
                                                                 : -1;
    if (slot >= 0) PomeloGame::MyUserInfo().Loadout.Player[static_cast<std::size_t>(slot)] = itemUID;
  }
  if (cb) cb(*a);
}

platform::Routine RecordingServer::TakeRouletteAccPoint(VoidDelegate<PomeloREQError, int> cb) {
  calls.push_back({"TakeRouletteAccPoint", ""});
  std::optional<AccPoint> a = pop(accPoint);
  co_yield wait();
  if (!a) co_return;
  // Stores the scripted index as it stands, not as an increment.
  if (a->error == PomeloREQError::NONE) PomeloGame::FW()->SetRouletteEventLastIndex(a->lastIndex);
  if (cb) cb(a->error, a->lastIndex);
}

platform::Routine RecordingServer::wait() {
  // With answerFrames at 0 the loop yields no frame.
  for (int i = 0; i < answerFrames; ++i) co_yield platform::WaitNextFrame{};
}
