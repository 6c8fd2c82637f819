// The popups' and stages' operations for an implementation that does not serve them:
// each ends on the next frame with its failure value, logged once, so a
// screen waiting behind the busy indicator is always answered.
#include "framework/foundation/opal_log.h"
#include "net/protocol/pomelo_protocol.h"

namespace {

// The yield comes first, so the callback cannot run inside the call that makes the routine; the
// log line and the answer follow on resumption. Both parameters must outlive that wait: `answer`
// is held by value in the coroutine's frame, but `operation` is only a pointer, so callers have to
// pass a string literal or other text that stays alive. `answer` is called without a check and
// must hold a function.
platform::Routine Unserved(const char* operation, std::function<void()> answer) {
  co_yield platform::WaitNextFrame{};
  OpalLog::Warning(std::string("[Pomelo] IPomeloProtocol.") + operation + "() - not served by this protocol");
  answer();
}

}  // namespace

// A plain function, not a coroutine: it hands back the routine made by Unserved. The lambda copies
// `cb` because the parameter is gone once this function returns, before the answer is due; a
// capture by reference would dangle.
platform::Routine IPomeloProtocol::UseCoupon(std::string, VoidDelegate<std::string, PomeloREQError> cb) {
  return Unserved("UseCoupon", [cb] {
    // An empty callback is allowed: the operation is still logged and only the answer is dropped.
    // The text is empty, so the error alone tells the result.
    if (cb) cb(std::string(), PomeloREQError::Unknown);
  });
}

platform::Routine IPomeloProtocol::PullMail(VoidDelegate<PomeloREQError> cb) {
  return Unserved("PullMail", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine IPomeloProtocol::TakeCashbackReward(int, VoidDelegate<PomeloREQError> cb) {
  return Unserved("TakeCashbackReward", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine IPomeloProtocol::TakeRouletteReward(VoidDelegate<PomeloREQError, std::uint32_t> cb) {
  return Unserved("TakeRouletteReward", [cb] {
    // The 0 only fills the second argument; Unknown in the first is what marks the failure.
    if (cb) cb(PomeloREQError::Unknown, 0);
  });
}

platform::Routine IPomeloProtocol::TakeRouletteAccPoint(VoidDelegate<PomeloREQError, int> cb) {
  return Unserved("TakeRouletteAccPoint", [cb] {
    if (cb) cb(PomeloREQError::Unknown, 0);
  });
}

platform::Routine IPomeloProtocol::StartMatch(std::vector<PointKind>, int, bool, VoidDelegate<bool, std::uint32_t> cb) {
  return Unserved("StartMatch", [cb] {
    // This callback carries no error code, so false is the whole failure signal and the 0 must not
    // be taken for a real value.
    if (cb) cb(false, 0);
  });
}

platform::Routine IPomeloProtocol::ClearMatchRegular(int, int, std::string, std::uint32_t, CMatchPlayData,
                                                     VoidDelegate<PomeloREQError, int, int> cb) {
  return Unserved("ClearMatchRegular", [cb] {
    if (cb) cb(PomeloREQError::Unknown, 0, 0);
  });
}

platform::Routine IPomeloProtocol::FailMatch(bool, std::string, std::uint32_t, std::uint32_t, VoidDelegate<bool> cb) {
  return Unserved("FailMatch", [cb] {
    if (cb) cb(false);
  });
}

platform::Routine IPomeloProtocol::RetryMatchRegular(VoidDelegate<PomeloREQError> cb) {
  return Unserved("RetryMatchRegular", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine IPomeloProtocol::RetryMatchRegularAD(VoidDelegate<PomeloREQError> cb) {
  return Unserved("RetryMatchRegularAD", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine IPomeloProtocol::StageClearExtraRewardAD(int, MatchStageDifficulty, int, CRewardInfo,
                                                           VoidDelegate<PomeloREQError> cb) {
  return Unserved("StageClearExtraRewardAD", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine IPomeloProtocol::ClearChapter(VoidDelegate<PomeloREQError> cb) {
  return Unserved("ClearChapter", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine IPomeloProtocol::StartMatch_FM(NPCKind, VoidDelegate<PomeloREQError> cb) {
  return Unserved("StartMatch_FM", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine IPomeloProtocol::ClearMatchTimeScore_FM(NPCKind, CMatchPlayData, std::uint32_t,
                                                          VoidDelegate<PomeloREQError, std::vector<PointInfo>, bool> cb) {
  return Unserved("ClearMatchTimeScore_FM", [cb] {
    // The braces take their type from the callback's signature and arrive as an empty point list,
    // so a receiver that loops over it does nothing.
    if (cb) cb(PomeloREQError::Unknown, {}, false);
  });
}

platform::Routine IPomeloProtocol::FailMatch_FM(bool, NPCKind, VoidDelegate<bool> cb) {
  return Unserved("FailMatch_FM", [cb] {
    if (cb) cb(false);
  });
}

platform::Routine IPomeloProtocol::RetryMatchTimeScore(VoidDelegate<PomeloREQError> cb) {
  return Unserved("RetryMatchTimeScore", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine IPomeloProtocol::RequestFavorMissionRank(
    VoidDelegate<bool, const CFavorMissionRankingData*, std::vector<CFavorMissionRankingData>> cb) {
  return Unserved("RequestFavorMissionRank", [cb] {
    // The pointer is null here, so a receiver has to test the bool before reading through it; the
    // list is empty.
    if (cb) cb(false, nullptr, {});
  });
}

platform::Routine IPomeloProtocol::CheckFMRankingReward(VoidDelegate<bool, FMRankType> cb) {
  return Unserved("CheckFMRankingReward", [cb] {
    // ETC is a filler for the rank argument and means nothing while the bool is false.
    if (cb) cb(false, FMRankType::ETC);
  });
}

platform::Routine IPomeloProtocol::GetWeeklyChallengeInfo(VoidDelegate<PomeloREQError, const CMyWeeklyChallengeInfo*> cb) {
  return Unserved("GetWeeklyChallengeInfo", [cb] {
    // Null goes with the error: the receiver must check the code before it uses the info.
    if (cb) cb(PomeloREQError::Unknown, nullptr);
  });
}

platform::Routine IPomeloProtocol::StartWeeklyChallengeMatch(std::string, std::vector<PointKind>,
                                                             VoidDelegate<bool, ECODE, std::uint32_t> cb) {
  return Unserved("StartWeeklyChallengeMatch", [cb] {
    // Both the bool and the ECODE report the failure, so a receiver that looks at either one sees
    // it.
    if (cb) cb(false, ECODE::FAIL, 0);
  });
}

platform::Routine IPomeloProtocol::ClearMatchWeeklyChallenge(int, int, std::vector<int>, VoidDelegate<PomeloREQError> cb) {
  return Unserved("ClearMatchWeeklyChallenge", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine IPomeloProtocol::EquipItem(std::uint32_t, VoidDelegate<bool> cb) {
  return Unserved("EquipItem", [cb] {
    if (cb) cb(false);
  });
}
