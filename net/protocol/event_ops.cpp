// The event reward operations of the game server: the exchange event, the
// everyday event (free or bought with rubies), the roulette's spin and
// accumulated-point rewards, the cashback steps and the coupon code.
#include <memory>
#include <string>

#include "net/protocol/api_server.h"
#include "net/protocol/operation_state.h"
#include "net/protocol/protocol_game_root.h"
#include "net/protocol/protocol_with_server.h"

namespace {

using Root = ProtocolGameRoot;
using E = PomeloREQError;

APIServer* Server() { return APIServer::DInst(); }

// Free and bought rewards share this body and differ only in the flag sent, 0 or 1. Both mark the
// same uid as taken in the game root, after the reply's changes are applied. The handler captures
// uid by value because it runs later than the call that sets it up.
platform::Routine Everyday(std::uint32_t uid, bool isPurchase, VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoTakeEveryEvtRwdOutput>();
  Server()->DoTakeEveryEvtRwd(uid, isPurchase ? 1 : 0, CommonHandler(state, [uid](DoTakeEveryEvtRwdOutput& reply) {
    CPomeloProtocolWithServer::__UpdateChangeRes(reply.change_res);
    GameRoot().UpdateEverydayEventReward(uid, true);
  }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  // The error is read from the shared state after the wait has ended; an empty callback is allowed
  // here and simply gets no report.
  if (cb) cb(state->error);
}

}  // namespace

platform::Routine CPomeloProtocolWithServer::ExchangeReward(std::uint32_t uid, VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoTakeExchangeRwdOutput>();
  Server()->DoTakeExchangeRwd(uid, CommonHandler(state, [uid](DoTakeExchangeRwdOutput& reply) {
    __UpdateChangeRes(reply.change_res);
    // Counted down here; the whole map is the server's again at the next login.
    auto& limits = Root::GetExchangeEventInfo().m_exchangeLimitInfos;
    // A uid without an entry is left alone and a count of 0 stays 0, so 3 becomes 2 but the count
    // never drops below zero through this line.
    if (const auto it = limits.find(uid); it != limits.end() && it->second > 0) --it->second;
  }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

platform::Routine CPomeloProtocolWithServer::EverydayEventReward(std::uint32_t uid, VoidDelegate<PomeloREQError> cb) {
  return Everyday(uid, false, std::move(cb));
}

platform::Routine CPomeloProtocolWithServer::EverydayEventPurchase(std::uint32_t uid, VoidDelegate<PomeloREQError> cb) {
  return Everyday(uid, true, std::move(cb));
}

platform::Routine CPomeloProtocolWithServer::TakeRouletteReward(VoidDelegate<PomeloREQError, std::uint32_t> cb) {
  auto state = NewState<DoTakeRouletteRwdOutput>();
  // The handler and the routine share this value, because the reply is handled outside the
  // routine's own flow. It stays 0 when no reward was written, so the callback's receiver should
  // look at the error before using the id.
  auto picked = std::make_shared<std::uint32_t>(0);
  Server()->DoTakeRouletteRwd(CommonHandler(state, [picked](DoTakeRouletteRwdOutput& reply) {
    *picked = reply.id_lut_evt_rl_rwd;
    __UpdateChangeRes(reply.change_res);
  }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error, *picked);
}

platform::Routine CPomeloProtocolWithServer::TakeRouletteAccPoint(VoidDelegate<PomeloREQError, int> cb) {
  auto state = NewState<DoTakeRouletteAccOutput>();
  // Shared for the same reason as the roulette's picked id, and also 0 until a reply fills it.
  auto index = std::make_shared<int>(0);
  Server()->DoTakeRouletteAcc(CommonHandler(state, [index](DoTakeRouletteAccOutput& reply) {
    *index = reply.last_idx_acc;
    __UpdateChangeRes(reply.change_res);
    // The game root gets the very index that the callback reports, so the two agree once the
    // callback runs.
    GameRoot().SetRouletteEventLastIndex(*index);
  }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error, *index);
}

// The cashback state first, so a listener of the amounts already sees the
// new received list.
platform::Routine CPomeloProtocolWithServer::TakeCashbackReward(int uid, VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoTakeCashEvtRwdOutput>();
  Server()->DoTakeCashEvtRwd(uid, CommonHandler(state, [](DoTakeCashEvtRwdOutput& reply) {
    __UpdateCashBackData(reply.cash_evt_data);
    __UpdateChangeRes(reply.change_res);
  }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

// The coupon's reward arrives as mail; nothing is applied here.
platform::Routine CPomeloProtocolWithServer::UseCoupon(std::string couponCode,
                                                       VoidDelegate<std::string, PomeloREQError> cb) {
  auto state = NewState<DoUseCouponOutput>();
  auto storeError = std::make_shared<std::string>();
  // This handler is written out instead of using CommonHandler because the refusal's
  // gamebase_ecode must be kept beside the mapped error. It holds both shared objects by value, so
  // they live as long as the handler does. Each branch goes through Finish to record the outcome
  // for the waiting routine.
  Server()->DoUseCoupon(couponCode, [state, storeError](DoUseCouponOutput& reply) {
    if (reply.err_code != 0) {
      // An empty code leaves the string as it was, so the callback can get an empty text together
      // with an error.
      if (!reply.gamebase_ecode.empty()) *storeError = reply.gamebase_ecode;
      Finish(*state, reply, __GetREQError(reply));
      return;
    }
    Finish(*state, reply, E::NONE);
  });
  auto completed = Completed(state);
  co_yield std::move(completed);
  // The store's text comes first and the error second, the reverse of the roulette callbacks,
  // where the error leads.
  if (cb) cb(*storeError, state->error);
}
