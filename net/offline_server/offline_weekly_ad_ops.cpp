// The weekly challenge offline and the stage extras paid by a rewarded ad.
// No weekly challenge is kept offline: its information request ends
// without an answer (the town keeps its default record) and its start
// takes nothing. The ad extras pay and set the cooldowns that decide when
// the client offers them again.
#include "framework/foundation/opal_log.h"
#include "game/shell/weekly_report.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"

namespace {

constexpr auto kRetryADCooldown = std::chrono::hours(2);
constexpr auto kExtraRewardADCooldown = std::chrono::minutes(5);

std::uint32_t WeeklyBoosterBit(PointKind kind) {
  switch (kind) {
    case PointKind::BOOSTER_AIRPLANE:
    case PointKind::BOOSTER_MIRROR_BALL:
    case PointKind::BOOSTER_BOMB_MISSILE:
      return 1u << static_cast<std::uint32_t>(kind);
    default:
      return 0;
  }
}

}  // namespace

platform::Routine CPomeloProtocolWithDummy::GetWeeklyChallengeInfo(
    VoidDelegate<PomeloREQError, const CMyWeeklyChallengeInfo*>) {
  co_yield platform::WaitNextFrame{};
}

platform::Routine CPomeloProtocolWithDummy::StartWeeklyChallengeMatch(std::string, std::vector<PointKind> useBoosters,
                                                                      VoidDelegate<bool, ECODE, std::uint32_t> cb) {
  std::uint32_t bits = 0;
  for (const PointKind kind : useBoosters) bits += WeeklyBoosterBit(kind);
  co_yield durable();
  if (cb) cb(true, ECODE::HEART_LACK, bits);
  co_yield platform::WaitNextFrame{};
}

// The weekly challenge is not kept offline, but its clear report is
// checked as the server checks it: the total must be what the counters are
// worth, every counter within one stage's reach and the check value theirs.
platform::Routine CPomeloProtocolWithDummy::ClearMatchWeeklyChallenge(int idWeek, int totalScore,
                                                                      std::vector<int> scores,
                                                                      VoidDelegate<PomeloREQError> cb) {
  co_yield platform::WaitNextFrame{};
  const std::string fault = CheckWeeklyReport(totalScore, scores);
  if (!fault.empty()) {
    OpalLog::Error(std::string("[Pomelo] ") + kClassName + ".ClearMatchWeeklyChallenge(" + std::to_string(idWeek) +
                   "): Reject, " + fault + ".");
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE);
}

platform::Routine CPomeloProtocolWithDummy::RetryMatchRegularAD(VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  bool synced = false;
  if (requireDB("RetryMatchRegularAD")) co_yield syncPoints(synced);
  if (!synced) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  CDummyUserADInfo_DB& ad = DB().userADInfo;
  ad.m_matchBasicEndStamp = now() + kRetryADCooldown;
  m_client->MyADInfo().m_matchBasicEndStamp = ToUtcStamp(ad.m_matchBasicEndStamp);
  m_client->MyPoints().ClearDirty();
  __UPDATE_PM_ShowAD();
  save();
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE);
}

platform::Routine CPomeloProtocolWithDummy::StageClearExtraRewardAD(int, MatchStageDifficulty, int, CRewardInfo reward,
                                                                    VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  bool synced = false;
  if (requireDB("StageClearExtraRewardAD")) co_yield syncPoints(synced);
  if (!synced) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  CDummyDB& db = DB();
  std::uint32_t& gold = db.userInfo.Point(PointKind::GOLD);
  if (const CMatchPlayData* play = m_client->RunningPlay()) {
    const std::uint64_t sum = std::uint64_t{gold} + play->m_gainGoldPoint;
    gold = static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, std::numeric_limits<std::uint32_t>::max()));
  }
  // Every item of the reward is given (item UIDs start at 101); one that is
  // not in the item table is passed over with a line.
  grantReward("StageClearExtraRewardAD", reward);
  db.userADInfo.m_extraRewardEndStamp = now() + kExtraRewardADCooldown;
  m_client->MyADInfo().m_extraRewardEndStamp = ToUtcStamp(db.userADInfo.m_extraRewardEndStamp);
  UserPointContainer& points = m_client->MyPoints();
  points.ClearDirty();
  points.SetWithoutDirty(PointKind::GOLD, gold);
  points.SetWithoutDirty(PointKind::STORY, db.userInfo.Point(PointKind::STORY));
  __UPDATE_PM_ShowAD();
  save();
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE);
}
