// The witch world of the game server: its opening times, stage and shop
// data, the shop's refresh and purchase, an exam stage's start, retry,
// clear and failure, and the reward for catching a witch in town.
#include <memory>
#include <string>
#include <vector>

#include "net/protocol/packed_text.h"
#include "net/protocol/social_op_support.h"

using namespace social_ops;

namespace {

using E = PomeloREQError;
using Root = ProtocolGameRoot;

std::vector<PointInfo> DirtyPoints() { return Root::MyPoints().GetDirtyPoints().value_or(std::vector<PointInfo>{}); }

// The common tail of several operations below. The shared state is passed by value, so it lives in
// this routine's frame until the callback has the error.
template <class T>
platform::Routine AwaitError(std::shared_ptr<ReqState<T>> state, VoidDelegate<PomeloREQError> cb) {
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

// One buy-limit entry "uid_count" set or added.
void PatchBuyLimit(const std::string& entry) {
  // No entry in the reply means the stored limits stay as they are.
  if (entry.empty()) return;
  const auto limits = packed::DecodeU32PairList(entry, "PurchaseWitchWorld");
  if (limits.empty()) return;
  // try_emplace finds the limit of this uid or adds a new one, and the count then replaces the old
  // one instead of being added to it. "120_3" leaves uid 120 with a count of 3. Only the first
  // pair is used.
  CBuyLimitInfo& info = Root::MyStoreInfo().BuyLimitInfos.try_emplace(limits.front().first, limits.front().first)
                            .first->second;
  info.Count = limits.front().second;
}

}  // namespace

void CPomeloProtocolWithServer::__UpdateWitchExamShopGoods(const std::string& text, int refreshNum) {
  std::vector<CUserWitchShopInfo> shop;
  for (const packed::WitchOfferEntry& e : packed::DecodeWitchOffers(text)) shop.emplace_back(e.shop, e.purchased);
  CUserWitchInfo& witch = Root::MyWitchInfo();
  // The new list replaces the shop as a whole, so offers missing from the text disappear. An entry
  // that does not decode is missing too.
  witch.Shop = std::move(shop);
  witch.Refresh = refreshNum;
}

platform::Routine CPomeloProtocolWithServer::RequestWitchWorldTime(VoidDelegate<bool> cb) {
  auto state = NewState<DoGetExamTimeOutput>();
  Server()->DoGetExamTime(
      Applying(state, [](DoGetExamTimeOutput& reply) { __UpdateWitchExamTime(reply.exam_time_data); }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error == E::NONE);
}

platform::Routine CPomeloProtocolWithServer::GetWitchWorldInfo(VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoGetExamDataOutput>();
  Server()->DoGetExamData(Applying(state, [](DoGetExamDataOutput& reply) {
    std::vector<CUserWitchStageInfo> stages;
    int index = 0;
    for (const std::uint32_t id : packed::DecodeU32List(reply.exam_stage_data_s)) {
      // The reply tells only how many stages are cleared, so the first ones in the list count as
      // cleared: ids 11, 12 and 13 with a number of 2 give true, true and false. The order of the
      // list therefore matters.
      stages.emplace_back(id, index++ < reply.clear_stage_num);
    }
    Root::MyWitchInfo().Stages = std::move(stages);
    __UpdateWitchExamShopGoods(reply.exam_shop_pack_data_s, reply.exam_shop_refresh_num);
    // Set last, when stages and shop are both filled.
    Root::MyWitchInfo().m_recv = true;
  }));
  platform::Routine wait = AwaitError(state, std::move(cb));
  co_yield std::move(wait);
}

platform::Routine CPomeloProtocolWithServer::RefreshWitchWorldShop(VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoRefreshExamShopOutput>();
  Server()->DoRefreshExamShop(Applying(state, [](DoRefreshExamShopOutput& reply) {
    // The refresh number is counted up here from the stored one, 4 becoming 5, while
    // GetWitchWorldInfo takes it from the reply. The sum is formed before the call overwrites
    // Refresh.
    __UpdateWitchExamShopGoods(reply.exam_shop_pack_data_s, Root::MyWitchInfo().Refresh + 1);
  }));
  platform::Routine wait = AwaitError(state, std::move(cb));
  co_yield std::move(wait);
}

// The shop purchase with no point changes: the marks are cleared all the
// same, the session key renewed, the changes and the offer's limit applied.
platform::Routine CPomeloProtocolWithServer::PurchaseWitchWorld(std::uint32_t shopID, VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoPurchaseShopOutput>();
  Server()->DoPurchaseShop(shopID, std::nullopt, {}, Applying(state, [](DoPurchaseShopOutput& reply) {
                             Root::MyPoints().ClearDirty();
                             // Replaced inside the handler, so the new key is stored before
                             // AwaitError reports to a caller that may send the next request.
                             APIServer::S_KEY = reply.s_key;
                             __UpdateChangeRes(reply.change_res);
                             PatchBuyLimit(reply.buy_lmt_s);
                           }));
  platform::Routine wait = AwaitError(state, std::move(cb));
  co_yield std::move(wait);
}

platform::Routine CPomeloProtocolWithServer::TouchTownWitch(int tableIndex, VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoTakeCatchWitchRwdOutput>();
  Server()->DoTakeCatchWitchRwd(tableIndex, Applying(state, [](DoTakeCatchWitchRwdOutput& reply) {
                                  // The remaining count comes from the reply instead of being
                                  // lowered here, so repeated touches do not let it drift.
                                  Root::MyUserInfo().RemainWitchCount = reply.remain_catch_num;
                                }));
  platform::Routine wait = AwaitError(state, std::move(cb));
  co_yield std::move(wait);
}

platform::Routine CPomeloProtocolWithServer::StartMatch_Witch(std::uint32_t uid, std::vector<PointKind> useBoosters,
                                                              VoidDelegate<bool, std::uint32_t> cb) {
  auto state = NewState<DoStartMatchExamOutput>();
  auto bits = std::make_shared<std::uint32_t>(0);
  // countUsedBoosters also fills the tally that __ConvertPlayData sends with the result, so the
  // call matters even when the caller ignores the bits.
  Server()->DoStartMatchExam(useBoosters, uid, Applying(state, [this, bits](DoStartMatchExamOutput& reply) {
                               __UpdateChangeRes(reply.change_res);
                               *bits = countUsedBoosters(reply.used_boosters);
                             }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  // Also reset after a refused start.
  m_retryMatchCnt = 0;
  const bool ok = state->error == E::NONE;
  if (cb) cb(ok, ok ? *bits : 0u);
}

platform::Routine CPomeloProtocolWithServer::RetryMatchWitch(std::uint32_t, VoidDelegate<PomeloREQError> cb) {
  const std::vector<PointInfo> points = DirtyPoints();
  // As for a regular stage: only a granted retry is counted.
  const int retry = m_retryMatchCnt + 1;
  auto state = NewState<DoRetryMatchExamOutput>();
  Server()->DoRetryMatchExam(retry, points, Applying(state, [](DoRetryMatchExamOutput& reply) {
                               // The marks are cleared before the gold is set, and the gold is set
                               // without a mark, as it is the server's own figure.
                               Root::MyPoints().ClearDirty();
                               Root::MyPoints().SetWithoutDirty(PointKind::GOLD, reply.cur_gold_num);
                             }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (state->error == E::NONE) m_retryMatchCnt = retry;
  if (cb) cb(state->error);
}

platform::Routine CPomeloProtocolWithServer::ClearMatchRegular_Witch(std::uint32_t uid, VoidDelegate<PomeloREQError> cb) {
  platform::Routine result = ResultMatchRegular_Witch(true, false, uid, std::move(cb));
  co_yield std::move(result);
}

// The uid of 0 is only sent along; the handler looks for a stage by uid on a clear alone.
platform::Routine CPomeloProtocolWithServer::FailMatch_Witch(bool isAbort, VoidDelegate<bool> cb) {
  VoidDelegate<PomeloREQError> inner = [cb](PomeloREQError error) {
    if (cb) cb(error == E::NONE);
  };
  platform::Routine result = ResultMatchRegular_Witch(false, isAbort, 0, std::move(inner));
  co_yield std::move(result);
}

platform::Routine CPomeloProtocolWithServer::ResultMatchRegular_Witch(bool isClear, bool isAbort, std::uint32_t uid,
                                                                      VoidDelegate<PomeloREQError> cb) {
  const std::vector<PointInfo> points = DirtyPoints();
  // Sent for a failure as well, unlike the regular stage, which sends 0 then; without a running
  // record it is 0 here too.
  const int remainLimit = CRunningMatchPlay::Record ? CRunningMatchPlay::Record->RemainLimit : 0;
  auto state = NewState<DoResultMatchExamOutput>();
  Server()->DoResultMatchExam(isClear, isAbort, uid, remainLimit, points, m_retryMatchCnt, __ConvertPlayData(),
                              Applying(state, [isClear, uid](DoResultMatchExamOutput& reply) {
                                Root::MyPoints().ClearDirty();
                                APIServer::S_KEY = reply.s_key;
                                // Points and key are settled for both outcomes, since the server
                                // took the result; the changes and the stage mark belong to a
                                // clear.
                                if (!isClear) return;
                                __UpdateChangeRes(reply.change_res);
                                // Marks the first stage with this uid and stops. An unknown uid,
                                // or a list not yet fetched, changes nothing.
                                for (CUserWitchStageInfo& stage : Root::MyWitchInfo().Stages) {
                                  if (stage.m_witchUID != uid) continue;
                                  stage.m_clear = true;
                                  break;
                                }
                              }));
  platform::Routine wait = AwaitError(state, std::move(cb));
  co_yield std::move(wait);
}
