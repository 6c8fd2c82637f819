// The season and clothes pass operations of the game server: the paid
// passes bought in the store and confirmed with their receipt, pass score
// bought with rubies, and pass rewards taken by their scores.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/protocol/api_server.h"
#include "net/protocol/operation_state.h"
#include "net/protocol/packed_text.h"
#include "net/protocol/protocol_game_root.h"
#include "net/protocol/protocol_with_server.h"

namespace {

using Root = ProtocolGameRoot;
using E = PomeloREQError;

APIServer* Server() { return APIServer::DInst(); }

// Shared between the waiting routine and the reply handler, so it lives until the last of them
// lets go of it. storeError stays empty unless the reply carries an error code.
template <class T>
struct PassPurchaseState {
  ReqState<T> request;
  std::string storeError;
};

// Builds the reply handler for both pass purchases. It only records the outcome; the pass data
// changes later, in the routine that waits for the request.
template <class T>
ReplyHandler<T> PassPurchaseHandler(std::shared_ptr<PassPurchaseState<T>> state) {
  return [state](T& reply) {
    if (reply.err_code != 0) {
      // Stored before Finish, so the routine that wakes on the completed request finds the store's
      // code already in place.
      state->storeError = reply.gamebase_ecode;
      Finish(state->request, reply, CPomeloProtocolWithServer::__GetREQError(reply));
      return;
    }
    Finish(state->request, reply, E::NONE);
  };
}

}  // namespace

// Sends the receipt, waits until the request is complete, applies the reply and reports through
// cb. The reply is applied here and not in the handler because the roulette update is a routine
// that has to be yielded, which the handler, an ordinary function, can't do.
platform::Routine CPomeloProtocolWithServer::PurchaseSeasonPass(std::uint32_t shopPackID, ServerPurchasableReceipt receipt,
                                                                VoidDelegate<std::string, PomeloREQError> cb) {
  auto state = std::make_shared<PassPurchaseState<DoPurchaseSeasonPassOutput>>();
  Server()->DoPurchaseSeasonPass(shopPackID, receipt, PassPurchaseHandler(state));
  platform::WaitUntil completed{[state] { return state->request.complete; }};
  co_yield std::move(completed);
  if (state->request.reply) {
    const DoPurchaseSeasonPassOutput& reply = *state->request.reply;
    APIServer::S_KEY = reply.s_key;
    Root::SeasonPassInfo().m_isPaidPass = true;
    __UpdateCashBackData(reply.cash_evt_data);
    platform::Routine roulette = GameRoot().Co_SetRouletteEventAccPoint(reply.roulette_acc_score);
    // Yielded ahead of the callback, so cb is not called before control comes back here.
    co_yield std::move(roulette);
  }
  // Runs with or without a reply, so the caller hears of failures too. After a reply with error
  // code 0 the store code is empty.
  if (cb) cb(state->storeError, state->request.error);
}

// Takes the same steps as the season pass purchase, but the reply names the pass that was bought,
// and its uid is written to the clothes pass data.
platform::Routine CPomeloProtocolWithServer::PurchaseClothesPass(std::uint32_t shopPackID,
                                                                 ServerPurchasableReceipt receipt,
                                                                 VoidDelegate<std::string, PomeloREQError> cb) {
  auto state = std::make_shared<PassPurchaseState<DoPurchaseClothesPassOutput>>();
  Server()->DoPurchaseClothesPass(shopPackID, receipt, PassPurchaseHandler(state));
  platform::WaitUntil completed{[state] { return state->request.complete; }};
  co_yield std::move(completed);
  if (state->request.reply) {
    const DoPurchaseClothesPassOutput& reply = *state->request.reply;
    APIServer::S_KEY = reply.s_key;
    CClothesPassInfo& pass = Root::ClothesPassInfo();
    pass.m_uid = reply.id_lut_evt_clothes;
    pass.m_basicScore = -1;
    __UpdateCashBackData(reply.cash_evt_data);
    platform::Routine roulette = GameRoot().Co_SetRouletteEventAccPoint(reply.roulette_acc_score);
    co_yield std::move(roulette);
  }
  if (cb) cb(state->storeError, state->request.error);
}

// Applies the reply inside the handler, before Finish, so cb already sees the new resources and
// score. With an error code neither is touched, and cb gets the error.
platform::Routine CPomeloProtocolWithServer::PurchaseSeasonPassScore(VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoPurchaseSeasonPassStepOutput>();
  Server()->DoPurchaseSeasonPassStep([state](DoPurchaseSeasonPassStepOutput& reply) {
    if (reply.err_code == 0) {
      __UpdateChangeRes(reply.change_res);
      // The reply holds the total, not the gain: with 300 stored and 400 in the reply, the score
      // becomes 400.
      Root::SeasonPassInfo().m_score = reply.acc_score;
      Finish(*state, reply, E::NONE);
      return;
    }
    Finish(*state, reply, __GetREQError(reply));
  });
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

// Keeps the order of the season version: resources, then score, then Finish.
platform::Routine CPomeloProtocolWithServer::PurchaseClothesPassScore(VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoPurchaseClothesPassStepOutput>();
  Server()->DoPurchaseClothesPassStep([state](DoPurchaseClothesPassStepOutput& reply) {
    if (reply.err_code == 0) {
      __UpdateChangeRes(reply.change_res);
      Root::ClothesPassInfo().m_score = reply.acc_score;
      Finish(*state, reply, E::NONE);
      return;
    }
    Finish(*state, reply, __GetREQError(reply));
  });
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

// Takes rewards of both tracks in one request. The lists hold the scores whose rewards are asked
// for.
platform::Routine CPomeloProtocolWithServer::TakeSeasonPassReward(std::optional<std::vector<int>> arrBasicScore,
                                                                  std::optional<std::vector<int>> arrPaidScore,
                                                                  VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoTakeSeasonPassRwdOutput>();
  // A list that was not given is sent as an empty one, so the request does not tell the two cases
  // apart.
  const std::vector<std::int32_t> basic = arrBasicScore.value_or(std::vector<int>{});
  const std::vector<std::int32_t> paid = arrPaidScore.value_or(std::vector<int>{});
  Server()->DoTakeSeasonPassRwd(basic, paid, [state](DoTakeSeasonPassRwdOutput& reply) {
    if (reply.err_code == 0) {
      __UpdateChangeRes(reply.change_res);
      CSeasonPassInfo& pass = Root::SeasonPassInfo();
      // The taken paid score moves only while the server says the paid
      // track is owned; the reply's score is not taken over.
      if (reply.is_paid_pass > 0) pass.m_paidScore = reply.paid_rwd_score;
      // Written on every successful reply, whatever the paid track does. With is_paid_pass 0 and
      // basic_rwd_score 20, the basic score becomes 20 and the paid one keeps its value.
      pass.m_basicScore = reply.basic_rwd_score;
      Finish(*state, reply, E::NONE);
      return;
    }
    Finish(*state, reply, __GetREQError(reply));
  });
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

// One list covers the request here, as the clothes pass call does not split scores into basic and
// paid.
platform::Routine CPomeloProtocolWithServer::TakeClothesPassReward(std::vector<int> arrScore,
                                                                   VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoTakeClothesPassRwdOutput>();
  // arrScore was passed by value, so moving from it leaves the caller's own list alone.
  const std::vector<std::int32_t> scores = std::move(arrScore);
  Server()->DoTakeClothesPassRwd(scores, [state](DoTakeClothesPassRwdOutput& reply) {
    if (reply.err_code == 0) {
      __UpdateChangeRes(reply.change_res);
      // Hands over the pass data of the reply as a whole, where the season version sets single
      // scores. It comes before Finish so that cb finds the new data.
      __SetClothesPass(reply.clothes_pass_data);
      Finish(*state, reply, E::NONE);
      return;
    }
    Finish(*state, reply, __GetREQError(reply));
  });
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}
