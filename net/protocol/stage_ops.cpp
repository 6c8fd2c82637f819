// The stage operations of the game server: a regular stage (start with
// boosters, clear, fail, retries, the ad extra, the chapter close), a favour
// mission (start, result, retry, race ranking and its reward) and the weekly
// challenge (info, start, result).
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/opal_log.h"
#include "net/protocol/api_server.h"
#include "net/protocol/operation_state.h"
#include "net/protocol/packed_text.h"
#include "net/protocol/protocol_game_root.h"
#include "net/protocol/protocol_with_server.h"

namespace {

using Root = ProtocolGameRoot;

APIServer* Server() { return APIServer::DInst(); }

std::vector<PointInfo> DirtyPoints() { return Root::MyPoints().GetDirtyPoints().value_or(std::vector<PointInfo>{}); }

// A bought retry's reply: a granted one settles the dirty points it carried
// and leaves the gold the server counted.
template <class T>
ReplyHandler<T> RetryHandler(std::shared_ptr<ReqState<T>> state) {
  // The marks go first, then the gold is set without a mark of its own, so that the server's
  // figure does not go back to it as a local change.
  return CommonHandler(std::move(state), [](T& reply) {
    Root::MyPoints().ClearDirty();
    Root::MyPoints().SetWithoutDirty(PointKind::GOLD, reply.cur_gold_num);
  });
}

int Count(const std::map<int, int>& counts, PointKind kind) {
  const auto it = counts.find(static_cast<int>(kind));
  return it == counts.end() ? 0 : it->second;
}

}  // namespace

// ---- shared state ---------------------------------------------------------------

int CPomeloProtocolWithServer::ReadyBstSlot(PointKind kind) {
  // Every kind but the two named ones falls into slot 0, so the result is 0, 1 or 2 and can index
  // m_readyBst directly, also for a kind in the server's list that is not known here.
  if (kind == PointKind::BOOSTER_BOMB_MISSILE) return 1;
  if (kind == PointKind::BOOSTER_MIRROR_BALL) return 2;
  return 0;
}

void CPomeloProtocolWithServer::__ResetReadyBst() { m_readyBst = {0, 0, 0}; }

void CPomeloProtocolWithServer::__UseReadyBst(PointKind bstKind) {
  ++m_readyBst[static_cast<std::size_t>(ReadyBstSlot(bstKind))];
}

// Does two things with one list: returns the kinds as a bit set and leaves their tally in
// m_readyBst for __ConvertPlayData. For kinds 3, 3 and 5 the result is 8 + 32 = 40, with the
// repeated kind setting its bit once, while the tally rises by 3. The reset keeps the boosters of
// an earlier match out of the tally.
std::uint32_t CPomeloProtocolWithServer::countUsedBoosters(const std::string& usedBoosters) {
  __ResetReadyBst();
  std::uint32_t bits = 0;
  for (const std::int32_t kind : packed::DecodeI32List(usedBoosters)) {
    // A shift by the kind modulo 32, as the server's bit set has it, also
    // for a kind outside 0..31.
    bits |= 1u << (static_cast<std::uint32_t>(kind) & 31u);
    __UseReadyBst(static_cast<PointKind>(kind));
  }
  return bits;
}

// Writes the play counts as one joined list in which the place alone tells what a number is, so
// the order and the 27 places are part of the form. With no running record the play counts are 0,
// but the first three places still carry the booster tally of the last counted start.
std::string CPomeloProtocolWithServer::__ConvertPlayData() const {
  static const CMatchPlayData kNone{};
  const CMatchPlayData& d = CRunningMatchPlay::Record ? *CRunningMatchPlay::Record : kNone;
  const std::array<int, 27> fields{
      m_readyBst[0],
      m_readyBst[1],
      m_readyBst[2],
      Count(d.m_consumeBooster, PointKind::BOOSTER_ONE_HIT),
      Count(d.m_consumeBooster, PointKind::BOOSTER_SWAP),
      d.m_madeSkillAirplane,
      d.m_madeSkillBomb,
      d.m_madeSkillMissile,
      d.m_madeSkillMirrorBall,
      d.m_madeSkillFusion,
      d.m_brokenBrickRed,
      d.m_brokenBrickOrange,
      d.m_brokenBrickBlue,
      d.m_brokenBrickPink,
      d.m_brokenBrickPurple,
      d.m_brokenSkillAirplane,
      d.m_brokenSkillMissile,
      d.m_brokenFusionAirplane_Airplane,
      d.m_brokenFusionMissile_Airplane,
      d.m_brokenFusionMissile_Missile,
      d.m_brokenFusionBomb_Airplane,
      d.m_brokenFusionBomb_Missile,
      d.m_brokenSkillPomelo,
      d.m_brokenSkillTirsa,
      d.m_brokenSkillBelva,
      d.m_brokenSkillQuiba,
      d.m_brokenSkillKesti,
  };
  return packed::JoinI32(fields);
}

// Tells whether the current stage was already completed. With 40 completed, a current stage of 35
// is a jump and one of 41 is not.
bool CPomeloProtocolWithServer::RegularClearIsJump() {
  const CMyUserInfo& me = Root::MyUserInfo();
  // The exception is the stage right before MaxStageIndex: with both stages at 40 and a maximum of
  // 41 the clear is no jump, though the comparison below would call it one.
  if (me.CurrentMatchStage == me.CompletedMatchStage && me.CompletedMatchStage + 1 == Root::MaxStageIndex()) {
    return false;
  }
  return me.CompletedMatchStage >= me.CurrentMatchStage;
}

// ---- regular stage -----------------------------------------------------------

platform::Routine CPomeloProtocolWithServer::StartMatch(std::vector<PointKind> useBoosters, int stage, bool isJump,
                                                        VoidDelegate<bool, std::uint32_t> cb) {
  auto state = NewState<DoStartMatchOutput>();
  // Shared because the reply handler writes it while this routine waits, and the routine reads it
  // afterwards.
  auto bits = std::make_shared<std::uint32_t>(0);
  Server()->DoStartMatchRegular(useBoosters, stage, isJump,
                                CommonHandler(state, [this, bits](DoStartMatchOutput& reply) {
                                  __UpdateChangeRes(reply.change_res);
                                  *bits = countUsedBoosters(reply.used_boosters);
                                  __UpdateQueensBuff(reply.queens_buff_data);
                                }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  // Reset after a refused start too, so retries of an earlier match do not count towards the
  // result of the next one.
  m_retryMatchCnt = 0;
  const bool ok = state->error == PomeloREQError::NONE;
  if (cb) cb(ok, ok ? *bits : 0u);
}

platform::Routine CPomeloProtocolWithServer::ClearMatchRegular(int levelID, int difficulty, std::string, std::uint32_t,
                                                               CMatchPlayData playData,
                                                               VoidDelegate<PomeloREQError, int, int> cb) {
  const bool isJump = RegularClearIsJump();
  platform::Routine result =
      ResultMatch(true, false, levelID, isJump, difficulty, playData.m_consumedMagicSpheres, playData, std::move(cb));
  co_yield std::move(result);
}

// A failure goes through the same request as a clear, with level 0, NORMAL difficulty and no play
// data, so the remaining limit is sent as 0. The counts in the play text still come from the
// running record. The inner callback reduces the result to whether it ended without an error.
platform::Routine CPomeloProtocolWithServer::FailMatch(bool isAbort, std::string, std::uint32_t,
                                                       std::uint32_t consumeMagicSpheres, VoidDelegate<bool> cb) {
  VoidDelegate<PomeloREQError, int, int> inner = [cb](PomeloREQError error, int, int) {
    if (cb) cb(error == PomeloREQError::NONE);
  };
  platform::Routine result = ResultMatch(false, isAbort, 0, false, static_cast<int>(MatchStageDifficulty::NORMAL),
                                         consumeMagicSpheres, std::nullopt, std::move(inner));
  co_yield std::move(result);
}

platform::Routine CPomeloProtocolWithServer::ResultMatch(bool isClear, bool isAbort, int levelID, bool isJump,
                                                         int difficulty, std::uint32_t consumeMagicSpheres,
                                                         std::optional<CMatchPlayData> playData,
                                                         VoidDelegate<PomeloREQError, int, int> cb) {
  struct Outcome {
    int mysteryBox = 0;
    int star = 0;
  };
  auto state = NewState<DoResultMatchRegularOutput>();
  auto outcome = std::make_shared<Outcome>();
  const std::vector<PointInfo> points = DirtyPoints();
  const int remainLimit = isClear && playData ? playData->RemainLimit : 0;
  // The handler is written out here, as one error code needs an answer of its own. Each of its
  // paths has to call Finish, since the routine waits on this state below.
  Server()->DoResultMatchRegular(
      isClear, isAbort, points, levelID, isJump, difficulty, consumeMagicSpheres, remainLimit, m_retryMatchCnt,
      __ConvertPlayData(), [state, outcome, isClear](DoResultMatchRegularOutput& reply) {
        CMyUserInfo& me = Root::MyUserInfo();
        if (reply.err_code == static_cast<int>(ECODE::NOT_SAME_MATCH_STAGE)) {
          // The result is refused, yet a higher stage from the server is taken over so that the
          // local one catches up. The dirty marks stay, so the points can go with a later request.
          me.MatchStage = std::max(me.MatchStage, reply.match_stage);
          Finish(*state, reply, PomeloREQError::NOT_SAME_MATCH_STAGE);
          return;
        }
        if (reply.err_code != 0) {
          Finish(*state, reply, __GetREQError(reply));
          return;
        }
        Root::MyPoints().ClearDirty();
        if (isClear) {
          // The stage only rises: with 52 here and 50 in the reply it stays 52.
          me.MatchStage = std::max(me.MatchStage, reply.match_stage);
          outcome->mysteryBox = reply.id_lut_mys_box_rwd;
          outcome->star = reply.star;
          // A score of 0 or less leaves the stored one as it is; the same holds for the clothes
          // pass.
          if (reply.season_pass_score > 0) Root::SeasonPassInfo().m_score = reply.season_pass_score;
          if (reply.clothes_pass_score > 0) Root::ClothesPassInfo().m_score = reply.clothes_pass_score;
          GameRoot().UpdateMatchClubEventRankList(__ParseClubEventRank(reply.str_club_evt_rank));
        }
        // Set for a failure as well as a clear, so a lost match can also take the flag away.
        me.MysteryBox = reply.is_mysbox_next_play > 0;
        // The key is replaced before Finish, so it is in place when the waiting routine goes on
        // and its caller sends the next request.
        APIServer::S_KEY = reply.s_key;
        __UpdateChangeRes(reply.change_res);
        Finish(*state, reply, PomeloREQError::NONE);
      });
  auto completed = Completed(state);
  co_yield std::move(completed);
  const bool ok = state->error == PomeloREQError::NONE;
  // Box and star are 0 unless the result was accepted. An accepted failure gives zeros too, as the
  // handler fills the outcome only for a clear.
  if (cb) cb(state->error, ok ? outcome->mysteryBox : 0, ok ? outcome->star : 0);
}

platform::Routine CPomeloProtocolWithServer::RetryMatchRegular(VoidDelegate<PomeloREQError> cb) {
  const std::vector<PointInfo> points = DirtyPoints();
  // The count of bought retries rises only with a retry the server granted,
  // so a refused or lost one is not reported with the result.
  const int retry = m_retryMatchCnt + 1;
  auto state = NewState<DoRetryMatchRegularOutput>();
  Server()->DoRetryMatchRegular(retry, points, RetryHandler(state));
  auto completed = Completed(state);
  co_yield std::move(completed);
  // With one granted retry the request says 2. If it fails, the count stays 1 and the next attempt
  // says 2 again.
  if (state->error == PomeloREQError::NONE) m_retryMatchCnt = retry;
  if (cb) cb(state->error);
}

// A retry for an ad sends no points and leaves m_retryMatchCnt alone, so it does not show in the
// retry count of the result.
platform::Routine CPomeloProtocolWithServer::RetryMatchRegularAD(VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoRetryMatchRegularADOutput>();
  Server()->DoRetryMatchRegularAD(
      CommonHandler(state, [](DoRetryMatchRegularADOutput& reply) { __SetADData(reply.ad_town_data); }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

// The reward argument is not used: what changes for the player comes from change_res in the reply.
platform::Routine CPomeloProtocolWithServer::StageClearExtraRewardAD(int levelID, MatchStageDifficulty difficulty,
                                                                     int remainLimit, CRewardInfo,
                                                                     VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoResultMatchAdBonusOutput>();
  Server()->DoResultMatchAdBonus(levelID, remainLimit, difficulty,
                                 CommonHandler(state, [](DoResultMatchAdBonusOutput& reply) {
                                   __SetADData(reply.ad_town_data);
                                   __UpdateChangeRes(reply.change_res);
                                 }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

platform::Routine CPomeloProtocolWithServer::ClearChapter(VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoClearChapterOutput>();
  Server()->DoClearChapter(CommonHandler(
      state, [](DoClearChapterOutput& reply) { Root::MyUserInfo().ChapterID = reply.id_lut_chapter_clear; }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

// ---- favour mission --------------------------------------------------------------

void CPomeloProtocolWithServer::__FavorMissionUpdateLevel(NPCKind npcKind, int missionIdx) {
  CUserFavorMissionInfo& info = Root::MyFavorMissionInfo();
  // A stored mission of another kind is left as it is, since the index and the clear flag belong
  // to the stored kind alone.
  if (npcKind != info.m_kind) return;
  info.m_index = missionIdx;
  info.m_isClear = true;
}

platform::Routine CPomeloProtocolWithServer::StartMatch_FM(NPCKind kind, VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoStartMatchTimeScoreOutput>();
  Server()->DoStartMatchTimeScore(static_cast<std::int32_t>(kind),
                                  CommonHandler(state, [this](DoStartMatchTimeScoreOutput& reply) {
                                    __UpdateChangeRes(reply.change_res);
                                    // The bit set is not needed here, but the call is: it fills
                                    // the booster tally that the result sends. Without it the text
                                    // would carry the tally of an earlier match.
                                    countUsedBoosters(reply.used_boosters);
                                  }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  m_retryMatchCnt = 0;
  if (cb) cb(state->error);
}

platform::Routine CPomeloProtocolWithServer::ClearMatchTimeScore_FM(
    NPCKind kind, CMatchPlayData playData, std::uint32_t stageUID,
    VoidDelegate<PomeloREQError, std::vector<PointInfo>, bool> cb) {
  platform::Routine result =
      ResultMatchTimeScore_FM(true, false, kind, playData.m_score, playData.RemainLimit, stageUID, std::move(cb));
  co_yield std::move(result);
}

// The score reached is still reported, or 0 without a running record, while remaining time and
// stage id go out as 0. The inner callback drops the rewards and the top-score flag, which the
// handler fills only for a clear.
platform::Routine CPomeloProtocolWithServer::FailMatch_FM(bool isAbort, NPCKind kind, VoidDelegate<bool> cb) {
  const int score = CRunningMatchPlay::Record ? CRunningMatchPlay::Record->m_score : 0;
  VoidDelegate<PomeloREQError, std::vector<PointInfo>, bool> inner = [cb](PomeloREQError error,
                                                                          std::vector<PointInfo>, bool) {
    if (cb) cb(error == PomeloREQError::NONE);
  };
  platform::Routine result = ResultMatchTimeScore_FM(false, isAbort, kind, score, 0, 0, std::move(inner));
  co_yield std::move(result);
}

platform::Routine CPomeloProtocolWithServer::ResultMatchTimeScore_FM(
    bool isClear, bool isAbort, NPCKind npcKind, int matchScore, int remainTime, std::uint32_t stageUID,
    VoidDelegate<PomeloREQError, std::vector<PointInfo>, bool> cb) {
  struct Outcome {
    std::vector<PointInfo> rewards;
    bool topScore = false;
  };
  const std::vector<PointInfo> points = DirtyPoints();
  auto state = NewState<DoResultMatchTimeScoreOutput>();
  auto outcome = std::make_shared<Outcome>();
  Server()->DoResultMatchTimeScore(
      isClear, isAbort, static_cast<std::int32_t>(npcKind), matchScore, remainTime, stageUID, points,
      __ConvertPlayData(), [state, outcome, isClear, npcKind](DoResultMatchTimeScoreOutput& reply) {
        if (reply.err_code != 0) {
          Finish(*state, reply, __GetREQError(reply));
          return;
        }
        Root::MyPoints().ClearDirty();
        APIServer::S_KEY = reply.s_key;
        __UpdateChangeRes(reply.change_res);
        if (isClear) {
          __FavorMissionUpdateLevel(npcKind, reply.mission_idx);
          const std::array<std::uint32_t, 5> clays{reply.clay_1, reply.clay_2, reply.clay_3, reply.clay_4,
                                                   reply.clay_5};
          for (std::size_t i = 0; i < clays.size(); ++i) {
            if (clays[i] == 0) continue;
            // Relies on the clay kinds being five consecutive values from CLAY_1 on. With clay_3
            // at 4 and the others at 0 the list gets a single entry, CLAY_3 with 4. The list only
            // informs the callback; no balance is changed from it here.
            const auto kind = static_cast<PointKind>(static_cast<int>(PointKind::CLAY_1) + static_cast<int>(i));
            outcome->rewards.push_back(PointInfo{kind, clays[i]});
          }
          outcome->topScore = reply.is_top_score == 1;
        }
        Finish(*state, reply, PomeloREQError::NONE);
      });
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (state->error != PomeloREQError::NONE) *outcome = Outcome{};
  if (cb) cb(state->error, std::move(outcome->rewards), outcome->topScore);
}

platform::Routine CPomeloProtocolWithServer::RetryMatchTimeScore(VoidDelegate<PomeloREQError> cb) {
  co_yield platform::WaitForSeconds{m_latency};
  // Read after the wait, so point changes made during it are sent too.
  const std::vector<PointInfo> points = DirtyPoints();
  const int retry = m_retryMatchCnt + 1;
  auto state = NewState<DoRetryMatchTimeScoreOutput>();
  // This call takes the points before the retry number, the regular one the other way round.
  Server()->DoRetryMatchTimeScore(points, retry, RetryHandler(state));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (state->error == PomeloREQError::NONE) m_retryMatchCnt = retry;
  if (cb) cb(state->error);
}

std::vector<CFavorMissionRankingData> CPomeloProtocolWithServer::ParseFavorMissionRanking(const std::string& text) {
  std::vector<CFavorMissionRankingData> rows;
  int rank = 0;
  for (const std::string_view entry : packed::Split(text, "@")) {
    // Raised before the fields are checked, so a skipped entry uses up its rank: of three entries
    // with the second unreadable, the other two get ranks 1 and 3.
    ++rank;
    const std::vector<std::string_view> parts = packed::Split(entry, "_");
    // The count is tested before each access, so parts[3] is not read from a shorter entry. A name
    // holding "_" gives more than four parts and its entry is skipped.
    const auto score = parts.size() == 4 ? packed::ParseI32(parts[0]) : std::nullopt;
    const auto badge = parts.size() == 4 ? packed::ParseU32(parts[2]) : std::nullopt;
    const auto effect = parts.size() == 4 ? packed::ParseU32(parts[3]) : std::nullopt;
    if (!score || !badge || !effect) {
      // The rank stays the entry's place in the server's list.
      OpalLog::Warning("[Pomelo] CPomeloProtocolWithServer.RequestFavorMissionRank() - skipped ranking entry " +
                       std::to_string(rank) + ": expected score_name_badge_effect");
      continue;
    }
    rows.push_back({rank, std::string(parts[1]), *score, *badge, *effect});
  }
  return rows;
}

platform::Routine CPomeloProtocolWithServer::RequestFavorMissionRank(
    VoidDelegate<bool, const CFavorMissionRankingData*, std::vector<CFavorMissionRankingData>> cb) {
  auto state = NewState<DoGetFMRaceRankOutput>();
  Server()->DoGetFMRaceRank(CommonHandler(state));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (state->error != PomeloREQError::NONE || !state->reply) {
    if (cb) cb(false, nullptr, {});
    co_return;
  }
  const CMyUserInfo& me = Root::MyUserInfo();
  const auto& player = me.Loadout.Player;
  // The player's own row joins the reply's rank and score with the local nickname and loadout,
  // where places 7 and 8 fill badge and effect. It lives in this routine, so the callback has to
  // copy it rather than keep the pointer.
  const CFavorMissionRankingData mine{state->reply->my_rank, me.Nickname, state->reply->my_score, player[7], player[8]};
  if (cb) cb(true, &mine, ParseFavorMissionRanking(state->reply->str_all_rank));
}

platform::Routine CPomeloProtocolWithServer::CheckFMRankingReward(VoidDelegate<bool, FMRankType> cb) {
  struct Outcome {
    bool taken = false;
    FMRankType rank = FMRankType::ETC;
  };
  auto state = NewState<DoCheckFMRaceRwdOutput>();
  auto outcome = std::make_shared<Outcome>();
  Server()->DoCheckFMRaceRwd(CommonHandler(state, [outcome](DoCheckFMRaceRwdOutput& reply) {
    outcome->taken = reply.is_take_rwd == 1;
    outcome->rank = static_cast<FMRankType>(reply.rank_type);
    __UpdateChangeRes(reply.change_res);
  }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  // The callback gets no error: without an applied reply it sees the starting values, not taken
  // and ETC.
  if (cb) cb(outcome->taken, outcome->rank);
}

// ---- weekly challenge --------------------------------------------------------------

platform::Routine CPomeloProtocolWithServer::GetWeeklyChallengeInfo(
    VoidDelegate<PomeloREQError, const CMyWeeklyChallengeInfo*> cb) {
  auto state = NewState<CMyWeeklyChallengeInfoReply>();
  Server()->DoGetWeeklyChallengeInfo(CommonHandler(state));
  auto completed = Completed(state);
  co_yield std::move(completed);
  // Points into the reply held by `state`, which this routine keeps until the callback returns; it
  // is null when there was no reply. A callback that needs the data later has to copy it.
  const CMyWeeklyChallengeInfo* info = state->reply ? &*state->reply : nullptr;
  if (cb) cb(state->error, info);
}

platform::Routine CPomeloProtocolWithServer::StartWeeklyChallengeMatch(std::string pay,
                                                                       std::vector<PointKind> useBoosters,
                                                                       VoidDelegate<bool, ECODE, std::uint32_t> cb) {
  struct Outcome {
    ECODE code = ECODE::SUCCESS;
    std::uint32_t bits = 0;
  };
  auto state = NewState<DoStartMatchOutput>();
  auto outcome = std::make_shared<Outcome>();
  Server()->DoStartMatchWeeklyChallenge(pay, useBoosters, [this, state, outcome](DoStartMatchOutput& reply) {
    // Stored before the error branch, because the callback gets the server's own code besides the
    // success flag. The starting value is SUCCESS, so a caller has to go by the flag and not by
    // the code alone.
    outcome->code = static_cast<ECODE>(reply.err_code);
    if (reply.err_code != 0) {
      Finish(*state, reply, __GetREQError(reply));
      return;
    }
    __UpdateChangeRes(reply.change_res);
    outcome->bits = countUsedBoosters(reply.used_boosters);
    __UpdateQueensBuff(reply.queens_buff_data);
    Finish(*state, reply, PomeloREQError::NONE);
  });
  auto completed = Completed(state);
  co_yield std::move(completed);
  m_retryMatchCnt = 0;
  const bool ok = state->error == PomeloREQError::NONE;
  if (cb) cb(ok, outcome->code, ok ? outcome->bits : 0u);
}

platform::Routine CPomeloProtocolWithServer::ClearMatchWeeklyChallenge(int idWeek, int totalScore,
                                                                       std::vector<int> scores,
                                                                       VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoWeeklyChallengeResult>();
  // Copied into the element type the request takes; the total goes along as given and is not
  // compared with the scores.
  const std::vector<std::int32_t> sent(scores.begin(), scores.end());
  Server()->DoResultMatchWeeklyChallenge(idWeek, totalScore, sent, CommonHandler(state));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}
