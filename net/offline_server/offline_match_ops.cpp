// Regular and witch-world stages offline: the start takes a heart and the
// boosters, the clear gives the heart back and pays the stage's economy,
// the fail counts toward the mystery box. Every change is saved before the
// answer; the match flags and the retry count live in memory only.
#include <algorithm>
#include <limits>

#include "framework/foundation/opal_log.h"
#include "game/shell/item_tables.h"
#include "game/shell/match_mode_tables.h"
#include "game/shell/match_stage_contract.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/text/format.h"
#include "platform/text/stamp.h"

namespace {

// Adds in 64 bits and stops at the largest 32-bit value instead of wrapping round to a small
// count: 4294967290 plus 10 stores 4294967295.
std::uint32_t AddCapped(std::uint32_t stored, std::uint64_t amount) {
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(stored + amount, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

// Turns the callback of SyncPoints into a flag the calling routine can test after its co_yield.
// The callback writes through the reference, so the caller's variable must live until the sync
// ends. It is cleared first, so a sync that never answers reads as a failure.
platform::Routine CPomeloProtocolWithDummy::syncPoints(bool& synced) {
  synced = false;
  platform::Routine sync = SyncPoints(VoidDelegate<bool>([&synced](bool ok) { synced = ok; }));
  co_yield std::move(sync);
}

// --- start ------------------------------------------------------------------------------

bool CPomeloProtocolWithDummy::takeHeartAtStart() {
  // Picks one of three ways to pay for the match and leaves two flags that tell returnHeartAtClear
  // how to undo it. Both flags are set afresh here, so nothing carries over from an earlier match
  // that was not cleared. False means no heart was available.
  CDummyUserInfo_DB& user = DB().userInfo;
  const PomeloSharedData& data = shared();
  const DummyTime current = now();
  const DummyTime passive = user.PassiveItemStamps[static_cast<std::size_t>(PassiveItemType::HEART)];
  m_matchOverHeart = false;
  // The minimum date stands for no passive item, and the end moment itself still counts as
  // covered. A covered match takes no heart and leaves the timer alone.
  m_matchPassiveHeart = passive != kDummyMinTime && current <= passive;
  if (m_matchPassiveHeart) return true;
  std::uint32_t& hearts = user.Point(PointKind::HEART);
  // Hearts above the maximum do not come from charging, so one is taken without touching the
  // stamp: with a maximum of 5, 7 becomes 6.
  if (hearts > data.MAX_HEART) {
    m_matchOverHeart = true;
    --hearts;
    m_client->MyPoints().SetWithoutDirty(PointKind::HEART, hearts);
    return true;
  }
  const std::uint32_t charged = __calcChargeHeart();
  if (charged == 0) return false;
  const auto period = std::chrono::seconds(data.CHARGE_RATE);
  // The stamp is when the hearts will be full. From full hearts the wait starts now; otherwise the
  // full moment moves one period later, which keeps the progress of the heart now charging. With a
  // 600-second period, full in 900 seconds becomes full in 1500.
  user.HeartStamp = charged >= data.MAX_HEART ? current + period : user.HeartStamp + period;
  hearts = charged - 1;
  m_client->MyPoints().SetWithoutDirty(PointKind::HEART, hearts);
  m_client->HeartSetStamp(ToUtcStamp(user.HeartStamp));
  return true;
}

// Charges the stock for the chosen boosters and returns the accepted ones as a bit mask. Refused
// kinds are skipped without failing the start, so the result can hold fewer boosters than were
// asked for. It does not save; the caller must.
std::uint32_t CPomeloProtocolWithDummy::takeBoostersAtStart(const std::vector<PointKind>& useBoosters) {
  CDummyUserInfo_DB& user = DB().userInfo;
  std::uint32_t bits = 0;
  for (const PointKind kind : useBoosters) {
    std::uint32_t* stored = user.PointOf(kind);
    // A kind from the client that is no point kind, or one that has no bit,
    // is not a booster.
    if (stored == nullptr || static_cast<std::int32_t>(kind) >= 32 || *stored == 0) continue;
    // The range check has to come before the stamp lookup, as not every point kind need have a
    // passive type that fits the array.
    const auto type = static_cast<std::size_t>(PersistentItemHelper::ToPassiveType(kind));
    const bool passiveFree = type < kPassiveTypeCount && user.PassiveItemStamps[type] != kDummyMinTime;
    if (!passiveFree) {
      --*stored;
      m_client->MyPoints().SetWithoutDirty(kind, *stored);
    }
    // The bit position is the kind's own value, so a kind of value 5 sets 1 << 5, or 32. That is
    // why kinds of 32 and above were skipped.
    bits |= 1u << static_cast<std::uint32_t>(kind);
  }
  return bits;
}

platform::Routine CPomeloProtocolWithDummy::StartMatch(std::vector<PointKind> useBoosters, int, bool,
                                                       VoidDelegate<bool, std::uint32_t> cb) {
  // The boosters come by value because the routine suspends here and must own them when it
  // resumes.
  co_yield latency();
  // The order matters: takeHeartAtStart reads the database, so requireDB has to pass first.
  // Boosters are charged only once the heart is settled, so a refused start costs none.
  if (!requireDB("StartMatch") || !takeHeartAtStart()) {
    co_yield durable();
    if (cb) cb(false, 0);
    co_return;
  }
  std::uint32_t bits = 0;
  {
    const SaveBatch batch(*this);  // one write for the start and its mission count
    bits = takeBoostersAtStart(useBoosters);
    m_matchBoosterBits = bits;
    save();
    m_client->MyQueensBuffInfo() = calcQueensBuff();
    // payRetry uses this count as an index into the price list, so each new match has to begin at
    // the first price.
    m_retryMatchCnt = 0;
    __UPDATE_PM_MatchPlayBasic();
  }
  co_yield durable();
  if (cb) cb(true, bits);
}

// Shares the heart and booster steps with StartMatch, but counts no basic mission play and does
// not refresh the queens buff. With a single save there is nothing to batch.
platform::Routine CPomeloProtocolWithDummy::StartMatch_Witch(std::uint32_t, std::vector<PointKind> useBoosters,
                                                             VoidDelegate<bool, std::uint32_t> cb) {
  co_yield latency();
  if (!requireDB("StartMatch_Witch") || !takeHeartAtStart()) {
    co_yield durable();
    if (cb) cb(false, 0);
    co_return;
  }
  const std::uint32_t bits = takeBoostersAtStart(useBoosters);
  save();
  m_retryMatchCnt = 0;
  co_yield durable();
  if (cb) cb(true, bits);
}

// --- paid retries ---------------------------------------------------------------------------

platform::Routine CPomeloProtocolWithDummy::payRetry(const char* operation, const std::vector<std::uint32_t>& prices,
                                                     VoidDelegate<PomeloREQError> cb) {
  // Shared by the three retry operations. The price list is held by reference across suspensions,
  // so it must outlive this routine; the callers pass lists that belong to the shared data. Points
  // are synced before gold is read, so the price is checked against the synced amount.
  bool synced = false;
  co_yield syncPoints(synced);
  if (!synced) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  // The client offers as many retries as the list has prices and only when
  // its gold covers the price; anything else is refused, never wrapped.
  if (m_retryMatchCnt < 0 || static_cast<std::size_t>(m_retryMatchCnt) >= prices.size()) {
    logError(operation, platform::Format(" - Reject, no price for retry[{0}]", m_retryMatchCnt + 1));
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  std::uint32_t& gold = DB().userInfo.Point(PointKind::GOLD);
  // The count of retries already paid picks the price. With prices of 10 and 20, the first retry
  // costs 10, the second 20 and a third is refused above.
  const std::uint32_t price = prices[static_cast<std::size_t>(m_retryMatchCnt)];
  if (gold < price) {
    co_yield durable();
    if (cb) cb(PomeloREQError::NotEnoughGold);
    co_return;
  }
  gold -= price;
  // Advances only after the gold is taken, so a refused retry can be tried again at the same
  // price.
  ++m_retryMatchCnt;
  save();
  m_client->MyPoints().ClearDirty();
  m_client->MyPoints().SetWithoutDirty(PointKind::GOLD, gold);
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE);
}

platform::Routine CPomeloProtocolWithDummy::RetryMatchRegular(VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("RetryMatchRegular")) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  co_yield payRetry("RetryMatchRegular", shared().RetryPrice, std::move(cb));
}

platform::Routine CPomeloProtocolWithDummy::RetryMatchWitch(std::uint32_t, VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("RetryMatchWitch")) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  co_yield payRetry("RetryMatchWitch", shared().RetryPrice, std::move(cb));
}

// Uses its own price list but the same retry count as the other modes.
platform::Routine CPomeloProtocolWithDummy::RetryMatchTimeScore(VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("RetryMatchTimeScore")) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  co_yield payRetry("RetryMatchTimeScore", shared().RetryTimeScorePrice, std::move(cb));
}

// --- clear -------------------------------------------------------------------------------------

void CPomeloProtocolWithDummy::returnHeartAtClear() {
  // Reverses what takeHeartAtStart did, following its flags. A passive match took nothing and gets
  // nothing back, a surplus heart goes back without touching the timer, and a charged heart goes
  // back together with its charge period. The flag is dropped once used.
  CDummyUserInfo_DB& user = DB().userInfo;
  const PomeloSharedData& data = shared();
  std::uint32_t& hearts = user.Point(PointKind::HEART);
  if (m_matchPassiveHeart) {
    m_matchPassiveHeart = false;
    return;
  }
  if (m_matchOverHeart) {
    m_matchOverHeart = false;
    hearts = AddCapped(hearts, 1);
    m_client->MyPoints().SetWithoutDirty(PointKind::HEART, hearts);
    return;
  }
  const std::uint32_t charged = __calcChargeHeart();
  // With a maximum of 5, 3 charged hearts become 4 and the full moment comes one period nearer,
  // while 4 become 5 and the stamp turns to the minimum date, which means full. Adding in 64 bits
  // keeps the largest count from wrapping to 0.
  if (std::uint64_t{charged} + 1 < data.MAX_HEART) {
    hearts = charged + 1;
    user.HeartStamp -= std::chrono::seconds(data.CHARGE_RATE);
  } else {
    hearts = data.MAX_HEART;
    user.HeartStamp = kDummyMinTime;
  }
  m_client->MyPoints().SetWithoutDirty(PointKind::HEART, hearts);
  m_client->HeartSetStamp(ToUtcStamp(user.HeartStamp));
}

bool CPomeloProtocolWithDummy::reportMagicSpheres(const char* operation, const std::string& stampText,
                                                  std::uint32_t remain, std::uint32_t consumed) {
  // The stamp is text from the client: one that is not a date changes
  // nothing, so it can never read as "full" (the minimum date).
  const std::optional<platform::UtcStamp> stamp = platform::ParseEnUsStamp(stampText);
  if (!stamp) {
    logError(operation, " - Reject, the magic-sphere stamp is not a date");
    return false;
  }
  CDummyUserInfo_DB& user = DB().userInfo;
  user.MagicSphereStamp = ToDummyTime(*stamp);
  user.Point(PointKind::MAGIC_SPHERE) = remain;
  // The mission counter takes an int, so the unsigned count is capped first; a larger one would
  // turn negative in the cast.
  __UPDATE_PM_DecMagicSphere(static_cast<int>(std::min<std::uint32_t>(consumed, std::numeric_limits<int>::max())));
  m_client->MyPoints().SetWithoutDirty(PointKind::MAGIC_SPHERE, remain);
  m_client->MagicSphereSetStamp(*stamp);
  return true;
}

// Pays ruby, items and points into the stored account; saving is left to the caller. An item that
// is not in the table is logged and skipped, and the rest of the reward is still paid.
void CPomeloProtocolWithDummy::grantReward(const char* operation, const CRewardInfo& reward) {
  if (!reward.HasReward()) return;
  if (reward.m_freeRuby != 0) grantFreeRuby(reward.m_freeRuby);
  for (const RewardItemInfo& item : reward.m_items) {
    if (findItem(item.UID) == nullptr) {
      logError(operation, platform::Format(" - Reject, no item[{0}] in the item table", item.UID));
      continue;
    }
    __addUserItem(item.UID);
  }
  for (const PointInfo& point : reward.m_points) __applyPoint(point.Kind, point.Count);
}

// Gold goes only to the stored account here, and ClearMatchRegular copies it to the client at the
// end. Boosters reach the client at once.
void CPomeloProtocolWithDummy::grantMysteryBox(int index, std::uint32_t stageGold) {
  CDummyUserInfo_DB& user = DB().userInfo;
  const auto addBooster = [this, &user](PointKind kind) {
    std::uint32_t& stored = user.Point(kind);
    stored = AddCapped(stored, 1);
    m_client->MyPoints().SetWithoutDirty(kind, stored);
  };
  std::uint32_t& gold = user.Point(PointKind::GOLD);
  switch (index) {
    case 1:
      gold = AddCapped(gold, 100);
      break;
    case 2:
      gold = AddCapped(gold, 200);
      break;
    case 3:
      addBooster(PointKind::BOOSTER_ONE_HIT);
      break;
    case 4:
      addBooster(PointKind::BOOSTER_SWAP);
      break;
    default:
      // Any other index pays the stage's gold a second time: a stage worth 150 gives 300 in all.
      gold = AddCapped(gold, stageGold);
      break;
  }
}

// Refusals come first, then the heart and points, stage progress, its reward, the mystery box,
// stars and the buff tier, and last one batched save before the answer. Later steps read what
// earlier ones stored, so the order has to stay.
platform::Routine CPomeloProtocolWithDummy::ClearMatchRegular(int levelID, int difficulty,
                                                              std::string magicSpheresStamp,
                                                              std::uint32_t remainMagicSpheres,
                                                              CMatchPlayData playData,
                                                              VoidDelegate<PomeloREQError, int, int> cb) {
  co_yield latency();
  const auto refuse = [&cb] {
    if (cb) cb(PomeloREQError::Unknown, 0, 0);
  };
  if (!requireDB("ClearMatchRegular")) {
    co_yield durable();
    co_return refuse();
  }
  const PomeloSharedData& data = shared();
  // The stage and its difficulty come from the client: out of range, they
  // are refused before anything changes.
  if (levelID < 0 || difficulty < 0 || static_cast<std::size_t>(difficulty) >= data.MatchStageRewardInfo.size()) {
    logError("ClearMatchRegular", platform::Format(" - Reject, stage[{0}] difficulty[{1}]", levelID, difficulty));
    co_yield durable();
    co_return refuse();
  }
  bool synced = false;
  co_yield syncPoints(synced);
  if (!synced) {
    co_yield durable();
    co_return refuse();
  }

  CDummyDB& db = DB();
  CDummyUserInfo_DB& user = db.userInfo;
  const CMatchStageRewardInfo& info = data.MatchStageRewardInfo[static_cast<std::size_t>(difficulty)];
  // Gold, story points and stars all work from this value, so a negative remainder counts as 0 in
  // each of them.
  const int remain = std::max(0, playData.RemainLimit);
  returnHeartAtClear();
  // The result is ignored on purpose of the flow: a stamp that cannot be read leaves the spheres
  // as they were, and the clear is still paid.
  reportMagicSpheres("ClearMatchRegular", magicSpheresStamp, remainMagicSpheres, playData.m_consumedMagicSpheres);

  const std::uint32_t stageGold =
      CPomeloShared::CalcMatchRegularGold(remain, info.DefaultPoint, info.AddedTurnPoint) + playData.AddedAssistGold;
  user.Point(PointKind::GOLD) = AddCapped(user.Point(PointKind::GOLD), stageGold);
  user.Point(PointKind::STORY) =
      AddCapped(user.Point(PointKind::STORY), CPomeloShared::CalcMatchRegularStory(remain));

  // Kept from before the advance below, because the star list must be checked against the stage
  // the player had reached, not the one this clear opens.
  const int reached = user.MatchStage;
  if (user.MatchStage == levelID) ++user.MatchStage;
  const int maxStage = m_client->MaxStageIndex();
  // Holds progress on the last stage. With a maximum of 100, clearing stage 99 first gives 100 and
  // is put back to 99. A maximum of 0 gives 0, not -1.
  if (levelID + 1 >= maxStage) user.MatchStage = std::max(0, maxStage - 1);
  m_client->MyUserInfo().MatchStage = user.MatchStage;

  // Pays a stage reward once: with 12 rewarded and 13 reached, it pays and records 13. Replaying
  // an older stage moves neither number, so nothing is paid. The client's stage was updated just
  // above, before it is asked for the current reward.
  if (user.RecvRewardMatchStage < user.MatchStage) {
    user.RecvRewardMatchStage = user.MatchStage;
    if (const CRewardInfo* reward = m_client->CurrentStageReward()) grantReward("ClearMatchRegular", *reward);
  }

  int boxIndex = 0;
  if (user.MysteryBox) {
    // Opens a box earned before this clear. The table lookup below may set the flag again, and
    // that box waits for the next clear. An index of 0 in the answer means no box was opened.
    boxIndex = m_random->Range(0, 5) + 1;
    grantMysteryBox(boxIndex, stageGold);
    user.MysteryBox = false;
  }

  std::optional<PersistentBasicMatchTable> basic;
  co_yield offline_tables::Load(offline_tables::kBasicMatchTable, basic);
  if (basic && static_cast<std::size_t>(levelID) < basic->m_table.size()) {
    user.MysteryBox = basic->m_table[static_cast<std::size_t>(levelID)].m_difficulty != MatchStageDifficulty::NORMAL;
    m_client->MyUserInfo().MysteryBox = user.MysteryBox;
  }
  int stars = 0;
  std::optional<MatchRegularDataTable> regular;
  co_yield offline_tables::Load(offline_tables::kRegularDataTable, regular);
  if (regular && static_cast<std::size_t>(levelID) < regular->m_data.size()) {
    const CPersistentMatchRegularData& row = regular->m_data[static_cast<std::size_t>(levelID)];
    // With limits of 10 for three stars and 5 for two, a remainder of 7 gives two. A cleared stage
    // with a row gets at least one; 0 means no row was found.
    stars = remain >= row.m_Star3 ? 3 : remain >= row.m_Star2 ? 2 : 1;
  }
  // Only a stage the player had reached keeps its stars: the list stays one
  // entry per stage from the first, however far a client claims to be.
  if (levelID <= reached) {
    std::vector<int>& best = user.MatchStars;
    // Stages skipped by the growth get 0 stars. A list of 3 entries grows to 6 for stage 5, and a
    // worse replay never lowers the stored best.
    if (best.size() <= static_cast<std::size_t>(levelID)) best.resize(static_cast<std::size_t>(levelID) + 1, 0);
    best[static_cast<std::size_t>(levelID)] = std::max(best[static_cast<std::size_t>(levelID)], stars);
  }
  // The stored tier may grow past 3, since calcQueensBuff clamps what it reports. The upper check
  // avoids signed overflow, and FailMatch sets the tier back to 0.
  if (user.MatchStage >= data.LIMIT_STAGE_QUEENS_BUFF && db.QueensBuffTier < std::numeric_limits<int>::max()) {
    ++db.QueensBuffTier;
  }
  // The passes' table is loaded before the clear's write, so the passes'
  // scores go to the disk with it: one write and one wait for the device
  // per clear, not one for each pass after it.
  std::optional<PersistentSeasonPassTable> passes;
  if (seasonPassScores(difficulty) || clothesPassScores(difficulty)) {
    co_yield offline_tables::Load(offline_tables::kSeasonPassTable, passes);
  }
  {
    const SaveBatch batch(*this);  // one write for the clear, its mission counts, the club event and the passes
    __UPDATE_PM_MatchClearPlayData(playData);
    if (__UPDATE_ClubEvent(playData)) handClubEventRankToClient(true);
    __UPDATE_SeasonPass_MatchRegulaClear(difficulty, passes);
    __UPDATE_ClothesPass_MatchRegulaClear(difficulty, passes);
    save();
  }
  UserPointContainer& points = m_client->MyPoints();
  // Runs after all payments, so the client gets the final totals, including gold from the stage
  // and the box that was only stored until now.
  points.ClearDirty();
  for (const PointKind kind : {PointKind::GOLD, PointKind::STORY, PointKind::BOOSTER_ONE_HIT, PointKind::BOOSTER_SWAP}) {
    points.SetWithoutDirty(kind, user.Point(kind));
  }
  m_client->MyUserInfo().MatchStage = user.MatchStage;
  m_client->MyUserInfo().RecvRewardMatchStage = user.RecvRewardMatchStage;
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE, boxIndex, stars);
}

// The uid only selects the ladder entry to mark as cleared; the payment comes from the stage the
// client reports as running.
platform::Routine CPomeloProtocolWithDummy::ClearMatchRegular_Witch(std::uint32_t uid,
                                                                    VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  bool synced = false;
  // One flag covers both refusals: without a database the sync is not run and synced stays false.
  if (requireDB("ClearMatchRegular_Witch")) co_yield syncPoints(synced);
  if (!synced) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  CDummyDB& db = DB();
  returnHeartAtClear();
  // The clear pays the running stage's row; a negative count pays nothing.
  if (const PersistentWitchWorldData* row = m_client->RunningWitchStage(); row != nullptr && row->m_rewardCount > 0) {
    if (std::uint32_t* stored = db.userInfo.PointOf(PointKind::WITCH)) {
      *stored = static_cast<std::uint32_t>(std::min<std::uint64_t>(
          std::uint64_t{*stored} + static_cast<std::uint64_t>(row->m_rewardCount), std::numeric_limits<std::uint32_t>::max()));
    }
  }
  // Both the stored ladder and the client's copy, as a server's answer marks
  // the client's: the ladder the player comes back to shows the next stage.
  const auto markCleared = [uid](auto& stages) {
    // Marks the first entry with this uid and stops. A uid that is not in the list changes
    // nothing, and the clear still succeeds.
    for (CUserWitchStageInfo& stage : stages) {
      if (stage.m_witchUID != uid) continue;
      stage.m_clear = true;
      break;
    }
  };
  markCleared(db.userWitchInfo.m_stages);
  markCleared(m_client->MyWitchInfo().Stages);
  save();
  m_client->MyPoints().ClearDirty();
  m_client->MyPoints().SetWithoutDirty(PointKind::WITCH, db.userInfo.Point(PointKind::WITCH));
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE);
}

// --- fail ----------------------------------------------------------------------------------------

platform::Routine CPomeloProtocolWithDummy::FailMatch(bool, std::string magicSpheresStamp,
                                                      std::uint32_t remainMagicSpheres,
                                                      std::uint32_t consumeMagicSpheres, VoidDelegate<bool> cb) {
  co_yield latency();
  bool synced = false;
  if (requireDB("FailMatch")) co_yield syncPoints(synced);
  if (!synced) {
    co_yield durable();
    if (cb) cb(false);
    co_return;
  }
  CDummyDB& db = DB();
  CDummyUserInfo_DB& user = db.userInfo;
  // A report that is refused does not stop the fail from being counted.
  reportMagicSpheres("FailMatch", magicSpheresStamp, remainMagicSpheres, consumeMagicSpheres);
  user.MysteryBox = false;
  ++user.FailedMatchStageCnt;
  // With a count of 3, the first two fails only add up; the third starts again from 0 and grants a
  // box. The flag is cleared first, so any other fail loses a box still waiting.
  if (user.FailedMatchStageCnt >= static_cast<int>(shared().MYSTERY_BOX_COUNT)) {
    user.FailedMatchStageCnt = 0;
    user.MysteryBox = true;
  }
  db.QueensBuffTier = 0;
  save();
  m_client->MyUserInfo().MysteryBox = user.MysteryBox;
  co_yield durable();
  if (cb) cb(true);
}

// Syncs the points and reports whether that worked; no fail count, mystery box or buff tier is
// touched here.
platform::Routine CPomeloProtocolWithDummy::FailMatch_Witch(bool, VoidDelegate<bool> cb) {
  co_yield latency();
  bool synced = false;
  if (requireDB("FailMatch_Witch")) co_yield syncPoints(synced);
  co_yield durable();
  if (cb) cb(synced);
}

// --- story chapters ------------------------------------------------------------------------------

platform::Routine CPomeloProtocolWithDummy::ClearChapter(VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("ClearChapter")) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  CDummyUserInfo_DB& user = DB().userInfo;
  // Chapters advance one at a time from the stored one: from 4, only 5 can follow. If the table
  // has no such chapter, as after the last one, the answer is INVALID_CHAPTER_ID and nothing is
  // changed.
  const std::uint32_t next = user.ChapterID + 1;
  const std::vector<PersistentChapter>* chapters = m_client->ChapterTable();
  const bool known = chapters != nullptr && std::any_of(chapters->begin(), chapters->end(),
                                                        [next](const PersistentChapter& c) { return c.UID == next; });
  if (!known) {
    co_yield durable();
    if (cb) cb(PomeloREQError::INVALID_CHAPTER_ID);
    co_return;
  }
  user.ChapterID = next;
  m_client->MyUserInfo().ChapterID = next;
  save();
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE);
}
