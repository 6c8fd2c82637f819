// The season and clothes passes offline: buying a pass or a tier's score,
// taking tier rewards, and the score a regular clear earns. Every reward
// taken is checked against the record: a tier must lie above what was taken
// and within the score earned, so no tier pays twice or early.
#include <algorithm>
#include <type_traits>

#include "framework/foundation/opal_log.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "platform/text/format.h"

namespace {

// The tiers [first, last] a claim names, checked against the record: above
// the tier already taken, within the score earned, in order.
bool ClaimWithin(const std::vector<int>& scores, int taken, int earned) {
  // Only the ends of the list are compared. With 10 taken and 35 earned, a claim of 20, 30 passes:
  // 20 is above 10 and 30 is within 35. A claim of 10, 20 fails because 10 is already taken, and
  // 30, 40 fails because 40 is not earned. An empty list is refused first, as front and back need
  // an element.
  return !scores.empty() && scores.front() <= scores.back() && scores.front() > taken && scores.back() <= earned;
}

}  // namespace

// A tier pays one thing only, in the order free rubies, item, points. A row with both 50 free
// rubies and an item gives just the rubies. Nothing is saved here; the claim that calls it saves
// once after its last tier.
void CPomeloProtocolWithDummy::grantTier(const RewardItemInfo& item, const PointInfo& point, std::uint32_t freeRuby) {
  if (freeRuby != 0) {
    grantFreeRuby(freeRuby);
  } else if (item.UID != 0) {
    __addUserItem(item.UID);
  } else if (point.Kind != PointKind::NONE) {
    __applyPoint(point.Kind, point.Count);
  }
}

platform::Routine CPomeloProtocolWithDummy::PurchaseSeasonPass(std::uint32_t shopID, ServerPurchasableReceipt receipt,
                                                               VoidDelegate<std::string, PomeloREQError> cb) {
  co_yield latency();
  // A missing database becomes a null shop, and a null shop becomes null goods, so the one test on
  // goods below covers all three cases before DB() is touched.
  const PersistentShopData* shop = requireDB("PurchaseSeasonPass") ? m_client->ShopTable() : nullptr;
  const PersistentSeasonPassShopGoods* goods = shop == nullptr ? nullptr : shop->GetSeasonPassGoodsByShopUID(shopID);
  // The refusal's line, or none once the pass is bought.
  const std::string refused = [&]() -> std::string {
    if (goods == nullptr) {
      return platform::Format("[Pomelo] {0}.PurchaseSeasonPass() invalid Goods shopID[{1}]", kClassName, shopID);
    }
    CDummySeasonPassInfo_DB& season = DB().userSeasonPassInfo;
    // The goods must belong to the season the record is on; goods of another season are refused
    // even when the shop still lists them.
    if (goods->SeasonPassUID != season.m_uid) {
      return platform::Format("[Pomelo] {0}.PurchaseSeasonPass() invalid seasonPassID[{1}]", kClassName,
                              goods->SeasonPassUID);
    }
    // A pass ending exactly now has already ended. seasonPassScores draws the line at the same
    // point, scoring only while the end lies after now.
    if (season.m_endStamp <= now()) {
      return platform::Format("[Pomelo] {0}.PurchaseSeasonPass() EndTime seasonPassID[{1}]", kClassName,
                              goods->SeasonPassUID);
    }
    // The record and the client's copy are set together, so the paid lane opens on screen without
    // a reload. TakeSeasonPassReward tests the record's flag, not the client's.
    season.m_isPaidPass = true;
    m_client->SeasonPassInfo().m_isPaidPass = true;
    save();
    return {};
  }();
  if (!refused.empty()) OpalLog::Error(refused);
  // An empty line is the mark of success, so every refusal above has to return some text.
  const PomeloREQError result = refused.empty() ? PomeloREQError::NONE : PomeloREQError::Unknown;
  co_yield durable();
  // Settled only after the purchase is durable: were the receipt consumed first, a stop in between
  // could lose the goods along with the receipt. On a refusal settleReceipt leaves it alone.
  settleReceipt(receipt, result);
  if (cb) cb(std::string(), result);
}

platform::Routine CPomeloProtocolWithDummy::PurchaseClothesPass(std::uint32_t shopID, ServerPurchasableReceipt receipt,
                                                                VoidDelegate<std::string, PomeloREQError> cb) {
  co_yield latency();
  const PersistentShopData* shop = requireDB("PurchaseClothesPass") ? m_client->ShopTable() : nullptr;
  const PersistentSeasonPassShopGoods* goods = shop == nullptr ? nullptr : shop->GetSeasonPassGoodsByShopUID(shopID);
  if (goods == nullptr) {
    OpalLog::Error(platform::Format("[Pomelo] {0}.PurchaseClothesPass() invalid Goods shopID[{1}]", kClassName, shopID));
    co_yield durable();
    if (cb) cb(std::string(), PomeloREQError::Unknown);
    co_return;
  }
  CDummyClothesPassInfo_DB& clothes = DB().userClothesPassInfo;
  // A nonzero uid means a clothes pass is in progress, and only one can be held.
  // TakeClothesPassReward sets it back to 0 when the last tier is taken, which is what allows the
  // next purchase.
  if (clothes.m_uid != 0) {
    OpalLog::Error(platform::Format("[Pomelo] {0}.PurchaseClothesPass() Err... Duplicate purchase not allowed UID[{1}]",
                                    kClassName, clothes.m_uid));
    co_yield durable();
    if (cb) cb(std::string(), PomeloREQError::Unknown);
    co_return;
  }
  // Only the uid changes here; the score and the taken tier are put back to their starting values
  // when a pass completes.
  clothes.m_uid = goods->SeasonPassUID;
  m_client->ClothesPassInfo().m_uid = clothes.m_uid;
  save();
  co_yield durable();
  settleReceipt(receipt, PomeloREQError::NONE);
  if (cb) cb(std::string(), PomeloREQError::NONE);
}

// The next tier's score for the ruby price of one tier. The price is taken
// at once, before the table loads, so two purchases in flight cannot both
// spend the same rubies; it is given back when no tier is left.
template <class TRow>
platform::Routine CPomeloProtocolWithDummy::purchasePassScore(const char* noMoreLine,
                                                              std::uint32_t price, bool season,
                                                              VoidDelegate<PomeloREQError> cb) {
  // This is the only check before payRuby, so it must stay ahead of the payment. On this path
  // nothing has been taken yet.
  if (!isRubyPayable(price)) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  CDummyUserInfo_DB& user = DB().userInfo;
  // The split has to be worked out before payRuby changes the balances. For a price of 50 with 30
  // free rubies, 30 come from the free ones and 20 from the paid ones, and a refund returns each
  // part to where it came from.
  const std::uint32_t fromFree = std::min(user.FreeRubyPoint, price);
  const std::uint32_t fromPaid = price - fromFree;
  payRuby(price);
  std::optional<PersistentSeasonPassTable> table;
  co_yield offline_tables::Load(offline_tables::kSeasonPassTable, table);
  // The record is looked up again after the load instead of reusing the earlier reference, so the
  // uid and score are those of now, not of before the suspension.
  CDummyUserInfo_DB& after = DB().userInfo;
  // The season flag picks the record and TRow picks the reward table, so callers must pass a
  // matching pair: season rows with true, clothes rows with false.
  const std::uint32_t uid = season ? DB().userSeasonPassInfo.m_uid : DB().userClothesPassInfo.m_uid;
  int& score = season ? DB().userSeasonPassInfo.m_score : DB().userClothesPassInfo.m_score;
  std::vector<TRow> rows;
  if (table) {
    // The two lookups return different row types, and only one fits the rows vector. With an
    // ordinary if, both branches would have to compile and the other assignment could not.
    if constexpr (std::is_same_v<TRow, CPersistenSeasonPassRewardData>) {
      rows = table->GetSeasonPassRewardDatas(uid);
    } else {
      rows = table->GetClothesPassRewardDatas(uid);
    }
  }
  // Finds the first row above the current score, relying on rows in rising score order. With rows
  // 10, 20, 30 and a score of 15 it stops at 20, which becomes the new score. A score equal to a
  // row's counts as reached, so 20 leads to 30.
  std::size_t reached = 0;
  while (reached < rows.size() && rows[reached].m_score <= score) ++reached;
  // Also true when the table failed to load or holds nothing for this uid: there are no rows then,
  // and the price goes back in the same way.
  if (reached == rows.size()) {
    after.FreeRubyPoint += fromFree;
    after.RubyPoint += fromPaid;
    OpalLog::Error(std::string("[Pomelo] ") + kClassName + "." + noMoreLine + "() no more rewards");
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  refreshRubyDisplay();
  // Writes through the reference into the season or clothes record. The score jumps to the tier's
  // own value, so partial progress is absorbed rather than added on top: 15 becomes 20, not 25.
  score = rows[reached].m_score;
  if (season) {
    m_client->SeasonPassInfo().m_score = score;
  } else {
    m_client->ClothesPassInfo().m_score = score;
  }
  save();
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE);
}

platform::Routine CPomeloProtocolWithDummy::PurchaseSeasonPassScore(VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("PurchaseSeasonPassScore")) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  // The inner routine waits for durability and calls the callback on each of its paths, so nothing
  // may answer again after it.
  co_yield purchasePassScore<CPersistenSeasonPassRewardData>("PurchaseSeasonPassScore", shared().PurchaseScorePriceSeasonPass, true, cb);
}

platform::Routine CPomeloProtocolWithDummy::PurchaseClothesPassScore(VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("PurchaseClothesPassScore")) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  co_yield purchasePassScore<CPersistenClothesPassRewardData>("PurchaseClothesPass", shared().PurchaseScorePriceClothesPass, false, cb);
}

platform::Routine CPomeloProtocolWithDummy::TakeSeasonPassReward(std::optional<std::vector<int>> arrBasicScore,
                                                                 std::optional<std::vector<int>> arrPaidScore,
                                                                 VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("TakeSeasonPassReward")) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  std::optional<PersistentSeasonPassTable> table;
  // The table loads before any reference into the record is taken. From here an accepted claim
  // runs to its save without suspending, so the record cannot change between the checks and the
  // grants.
  co_yield offline_tables::Load(offline_tables::kSeasonPassTable, table);
  CDummySeasonPassInfo_DB& season = DB().userSeasonPassInfo;
  // An absent list and an empty one both mean that this lane is not claimed; front and back are
  // read only when the flag is true.
  const bool basic = arrBasicScore && !arrBasicScore->empty();
  const bool paid = arrPaidScore && !arrPaidScore->empty();
  // A plain lambda cannot suspend, so each refusal yields durable itself before calling this.
  // Holding the callback by reference works because it lives in the routine's own frame.
  const auto refuse = [&cb](const std::string& line) {
    OpalLog::Error(line);
    if (cb) cb(PomeloREQError::Unknown);
  };
  // Every check comes before any grant: a refused claim gives nothing.
  if (paid && !season.m_isPaidPass) {
    co_yield durable();
    co_return refuse(std::string("[Pomelo] ") + kClassName + ".TakeSeasonPassReward() not buying pass");
  }
  std::vector<CPersistenSeasonPassRewardData> basicRows, paidRows;
  if (basic) {
    const int first = arrBasicScore->front(), last = arrBasicScore->back();
    // The rows come from the table by score range, so the client names scores and never the
    // rewards themselves.
    if (table) basicRows = table->GetSeasonPassRewardDatas(season.m_uid, first, last);
    if (basicRows.empty()) {
      co_yield durable();
      co_return refuse(platform::Format(
          "[Pomelo] {0}.TakeSeasonPassReward() empty basic Data... uid [{1}] minScore[{2}] maxScore[{3}]", kClassName,
          season.m_uid, first, last));
    }
    // The basic and paid lanes each remember how far they were taken, but both are held to the
    // same earned score.
    if (!ClaimWithin(*arrBasicScore, season.m_basicScore, season.m_score)) {
      co_yield durable();
      co_return refuse(platform::Format(
          "[Pomelo] {0}.TakeSeasonPassReward() - Reject, basic tiers [{1}..{2}] taken to [{3}] score [{4}]",
          kClassName, first, last, season.m_basicScore, season.m_score));
    }
  }
  if (paid) {
    const int first = arrPaidScore->front(), last = arrPaidScore->back();
    if (table) paidRows = table->GetSeasonPassRewardDatas(season.m_uid, first, last);
    if (paidRows.empty()) {
      co_yield durable();
      co_return refuse(platform::Format(
          "[Pomelo] {0}.TakeSeasonPassReward() empty paid Data... uid[{1}] minScore[{2}] maxScore[{3}]", kClassName,
          season.m_uid, first, last));
    }
    if (!ClaimWithin(*arrPaidScore, season.m_paidScore, season.m_score)) {
      co_yield durable();
      co_return refuse(platform::Format(
          "[Pomelo] {0}.TakeSeasonPassReward() - Reject, paid tiers [{1}..{2}] taken to [{3}] score [{4}]", kClassName,
          first, last, season.m_paidScore, season.m_score));
    }
  }
  // For a lane that is not claimed the rows are empty, so the loop needs no test; the line that
  // moves the taken mark does, because it reads the claim's last score.
  for (const CPersistenSeasonPassRewardData& row : basicRows) grantTier(row.m_basicItem, row.m_basicPoint, row.m_basicFreeRuby);
  // The last claimed score becomes the new taken mark. After a claim of 10, 20 the mark is 20, and
  // the next claim must start above it.
  if (basic) season.m_basicScore = arrBasicScore->back();
  for (const CPersistenSeasonPassRewardData& row : paidRows) grantTier(row.m_paidItem, row.m_paidPoint, row.m_paidFreeRuby);
  if (paid) season.m_paidScore = arrPaidScore->back();
  m_client->SeasonPassInfo().m_basicScore = season.m_basicScore;
  m_client->SeasonPassInfo().m_paidScore = season.m_paidScore;
  save();
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE);
}

platform::Routine CPomeloProtocolWithDummy::TakeClothesPassReward(std::vector<int> arrScore,
                                                                  VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("TakeClothesPassReward")) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  std::optional<PersistentSeasonPassTable> table;
  co_yield offline_tables::Load(offline_tables::kSeasonPassTable, table);
  CDummyClothesPassInfo_DB& clothes = DB().userClothesPassInfo;
  const std::uint32_t uid = clothes.m_uid;
  // Zeros stand in for an empty claim so that the refusal line can still be logged; the lookup
  // below is skipped for it, which leaves the rows empty.
  const int first = arrScore.empty() ? 0 : arrScore.front();
  const int last = arrScore.empty() ? 0 : arrScore.back();
  std::vector<CPersistenClothesPassRewardData> rows;
  if (table && !arrScore.empty()) rows = table->GetClothesPassRewardDatas(uid, first, last);
  if (rows.empty()) {
    OpalLog::Error(platform::Format(
        "[Pomelo] {0}.TakeClothesPassReward() empty reward data... uid[{1}] rewardedScore[{2}] maxScore[{3}]",
        kClassName, uid, first, last));
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  // The clothes pass has a single lane, so m_basicScore is its only taken mark.
  if (!ClaimWithin(arrScore, clothes.m_basicScore, clothes.m_score)) {
    OpalLog::Error(platform::Format(
        "[Pomelo] {0}.TakeClothesPassReward() - Reject, tiers [{1}..{2}] taken to [{3}] score [{4}]", kClassName,
        first, last, clothes.m_basicScore, clothes.m_score));
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  // Kept as the game has it: the pass completes on the top score of the
  // whole clothes table, not of this pass.
  const int top = table->m_clothesPassRewardTable.back().m_score;
  // The table may be read just above because rows are filled only from a loaded table, and an
  // empty result has already returned.
  for (const CPersistenClothesPassRewardData& row : rows) grantTier(row.m_item, row.m_point, row.m_freeRuby);
  if (last == top) {
    // A uid is listed once as complete, even if the same pass is bought and finished again.
    if (std::find(clothes.m_completeUIDs.begin(), clothes.m_completeUIDs.end(), uid) == clothes.m_completeUIDs.end()) {
      clothes.m_completeUIDs.push_back(uid);
    }
    // Clearing the uid ends the pass and lets PurchaseClothesPass sell another. The taken mark
    // goes to -1, not 0, because a claim must start above it and a tier at score 0 would otherwise
    // be refused.
    clothes.m_uid = 0;
    clothes.m_score = 0;
    clothes.m_basicScore = -1;
  } else {
    clothes.m_basicScore = last;
  }
  // The client's whole pass info is rebuilt from the record, since completion changes several
  // fields at once.
  m_client->ClothesPassInfo() = clothes.ToPassInfo();
  save();
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE);
}

bool CPomeloProtocolWithDummy::seasonPassScores(int difficulty) const {
  // Reads through m__dummyDB without a test, so a database must be loaded before this is asked.
  const CDummySeasonPassInfo_DB& record = m__dummyDB->Data.userSeasonPassInfo;
  // Needs a season, an end still ahead, and a difficulty that indexes the score table. The sign is
  // tested before the cast, which would turn -1 into a huge index.
  return record.m_uid != 0 && record.m_endStamp > now() && difficulty >= 0 &&
         static_cast<std::size_t>(difficulty) < SEASONPASS_SCORE_BY_DIFFICULTY.size();
}

bool CPomeloProtocolWithDummy::clothesPassScores(int difficulty) const {
  const CDummyClothesPassInfo_DB& record = m__dummyDB->Data.userClothesPassInfo;
  // Beyond the season's conditions it needs a group id and a pass in hand, so clears between two
  // clothes passes earn nothing.
  return record.m_groupID != 0 && record.m_uid != 0 && record.m_endStamp > now() && difficulty >= 0 &&
         static_cast<std::size_t>(difficulty) < SEASONPASS_SCORE_BY_DIFFICULTY.size();
}

void CPomeloProtocolWithDummy::__UPDATE_SeasonPass_MatchRegulaClear(
    int difficulty, const std::optional<PersistentSeasonPassTable>& table) {
  // This and the clothes counterpart change the record and the client's copy but do not save; the
  // caller has to.
  if (!seasonPassScores(difficulty) || !table || table->m_seasonPassRewardTable.empty()) return;
  CDummySeasonPassInfo_DB& season = DB().userSeasonPassInfo;
  const int top = table->m_seasonPassRewardTable.back().m_score;
  // Adds the difficulty's score up to the top tier without ever lowering a score. With a top of
  // 100, 95 plus 10 stops at 100, while a score already at 120 stays at 120 because the cap is the
  // larger of the two.
  season.m_score = std::min(season.m_score + SEASONPASS_SCORE_BY_DIFFICULTY[static_cast<std::size_t>(difficulty)],
                            std::max(top, season.m_score));
  m_client->SeasonPassInfo().m_score = season.m_score;
}

void CPomeloProtocolWithDummy::__UPDATE_ClothesPass_MatchRegulaClear(
    int difficulty, const std::optional<PersistentSeasonPassTable>& table) {
  if (!clothesPassScores(difficulty) || !table || table->m_clothesPassRewardTable.empty()) return;
  CDummyClothesPassInfo_DB& clothes = DB().userClothesPassInfo;
  // The cap is the last row of the whole clothes table, the same row TakeClothesPassReward uses to
  // decide completion.
  const int top = table->m_clothesPassRewardTable.back().m_score;
  clothes.m_score = std::min(clothes.m_score + SEASONPASS_SCORE_BY_DIFFICULTY[static_cast<std::size_t>(difficulty)],
                             std::max(top, clothes.m_score));
  m_client->ClothesPassInfo().m_score = clothes.m_score;
}
