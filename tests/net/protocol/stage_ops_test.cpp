// The stage operations against a scripted server on 127.0.0.1: what each
// sends, in which key order, and what its reply changes in the user's state.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/net/protocol/server_ops_fixture.h"

namespace {

using namespace server_ops;

const std::string kStart = kPrefix + "MATCH/C_StartMatchRegular.php";
const std::string kResult = kPrefix + "MATCH/C_ResultMatchRegular.php";
const std::string kRetry = kPrefix + "MATCH/C_RetryMatchRegular.php";
const std::string kRetryAD = kPrefix + "MATCH/C_RetryMatchRegularAD.php";

// Wraps the callback style of the protocol calls: the callback fills an optional that is also
// handed to Run, and the helper returns its value.
class StageOps : public MatchOpsTest {
 protected:
  // If the callback never fills the optional, the result is false with no bits, so a test
  // expecting a successful start fails instead of reading an empty optional.
  std::pair<bool, std::uint32_t> Start(std::vector<PointKind> boosters, int stage, bool jump) {
    std::optional<std::pair<bool, std::uint32_t>> got;
    Run(protocol.StartMatch(std::move(boosters), stage, jump, [&](bool ok, std::uint32_t bits) { got.emplace(ok, bits); }),
        got);
    return got.value_or(std::pair<bool, std::uint32_t>{});
  }
  // Unknown stands for a callback that never came, which keeps a lost reply from passing as NONE.
  E Retry() {
    std::optional<E> got;
    Run(protocol.RetryMatchRegular([&](E e) { got = e; }), got);
    return got.value_or(E::Unknown);
  }
};

TEST_F(StageOps, AStartSendsItsBoostersAndStageAndCountsTheGrantedOnes) {
  // The reply grants kind 4 although only 3 and 8 are requested, and lists the kinds in another
  // order, so bits and counters must come from the reply and not from the request.
  server.On(kStart, Reply{200, R"({"err_code":0,"used_boosters":"8_4_3",
      "queens_buff_data":{"buff_type":2,"tier":3,"dt_end":"2024-05-03 10:00:00"}})"});
  const auto [ok, bits] = Start({PointKind::BOOSTER_AIRPLANE, PointKind::BOOSTER_BOMB_MISSILE}, 41, false);
  EXPECT_TRUE(ok);
  // Kinds 8, 4 and 3 set one bit each: 0x100 + 0x10 + 0x8 = 0x118.
  EXPECT_EQ(bits, 0x118u);
  EXPECT_EQ(protocol.ReadyBst(), (std::array<std::int32_t, 3>{1, 1, 1}));
  EXPECT_EQ(PomeloGame::MyQueensBuffInfo().m_type, QueensBuff::WEEKEND);
  EXPECT_EQ(PomeloGame::MyQueensBuffInfo().m_tier, QueensBuffTier::TIER_3);

  const auto p = Sent(kStart);
  EXPECT_EQ(KeysOfJson(p), WithTail({"s_key", "use_boosters", "pre_stage"}));
  EXPECT_EQ(p["use_boosters"], "3_8");
  EXPECT_EQ(p["pre_stage"], 41);
}

TEST_F(StageOps, AStartBoosterTableOfRepliesAndRequests) {
  struct Case {
    std::vector<PointKind> sent;
    bool jump;
    const char* usedBoosters;
    const char* wantSent;
    const char* wantStageKey;
    int wantStage;
    std::uint32_t wantBits;
    std::array<std::int32_t, 3> wantCounters;
  };
  // A jump changes both the key and the number: stage 7 goes out as pre_stage 7, but as jump_stage
  // 8. "3_3" sets bit 3 once yet counts two in the first counter. The last row then expects 1
  // there, not 3, because a granted start replaces the counters and does not add to them.
  const std::vector<Case> cases{
      {{}, false, "", "", "pre_stage", 7, 0u, {0, 0, 0}},
      {{PointKind::BOOSTER_AIRPLANE}, true, "3_3", "3", "jump_stage", 8, 0x8u, {2, 0, 0}},
      {{}, false, "35", "", "pre_stage", 7, 0x8u, {1, 0, 0}},  // a kind past 31 sets bit kind mod 32
  };
  for (const Case& c : cases) {
    server.On(kStart, Reply{200, std::string(R"({"err_code":0,"used_boosters":")") + c.usedBoosters + "\"}"});
    // The server keeps the requests of earlier rows, so the count taken before the call is the
    // index of this row's own request.
    const std::size_t before = server.RequestsTo(kStart).size();
    const auto [ok, bits] = Start(c.sent, 7, c.jump);
    SCOPED_TRACE(c.usedBoosters);
    EXPECT_TRUE(ok);
    EXPECT_EQ(bits, c.wantBits);
    EXPECT_EQ(protocol.ReadyBst(), c.wantCounters);
    const auto p = Sent(kStart, before);
    EXPECT_EQ(p["use_boosters"], c.wantSent);
    EXPECT_EQ(p[c.wantStageKey], c.wantStage);
    EXPECT_EQ(KeysOfJson(p), WithTail({"s_key", "use_boosters", c.wantStageKey}));
  }
}

TEST_F(StageOps, ARefusedStartAnswersNoBitsKeepsTheCountersAndStillResetsTheRetries) {
  // The replies in the vector are used in order, one per request: the first start is granted kind
  // 4, the second is refused.
  server.On(kStart, std::vector<Reply>{{200, R"({"err_code":0,"used_boosters":"4"})"}, {200, R"({"err_code":16})"}});
  server.On(kRetry, Reply{200, R"({"err_code":0,"cur_gold_num":100})"});
  // Gives the refused start something to keep: kind 4 lands in the third counter, which must still
  // read 1 at the end.
  Start({}, 1, false);
  EXPECT_EQ(Retry(), E::NONE);
  EXPECT_EQ(protocol.RetryMatchCount(), 1);
  CloseAllBoxes();
  const auto [ok, bits] = Start({}, 1, false);
  EXPECT_FALSE(ok);
  EXPECT_EQ(bits, 0u);
  // The retry count was 1 before this start, so the reset does not depend on the server granting
  // it.
  EXPECT_EQ(protocol.RetryMatchCount(), 0);
  EXPECT_EQ(protocol.ReadyBst(), (std::array<std::int32_t, 3>{0, 0, 1}));
}

TEST_F(StageOps, AClearSendsThePlayStatisticsInTheirWireOrderAndAppliesTheReply) {
  // Puts 1, 2 and 0 in the ready counters for kinds 3, 8 and 4. They become the first three
  // numbers of play_data.
  server.On(kStart, Reply{200, R"({"err_code":0,"used_boosters":"3_8_8"})"});
  Start({}, 4, false);
  CMatchPlayData& d = *CRunningMatchPlay::Record;
  d.m_consumeBooster = {{6, 4}, {5, 5}};
  // The fields get consecutive values from 6 to 27 in the order they are sent, so two swapped or
  // missing fields would break the sequence. A new statistic has to be added here and in the
  // expected string at the same place.
  int v = 6;
  for (int* f : {&d.m_madeSkillAirplane, &d.m_madeSkillBomb, &d.m_madeSkillMissile, &d.m_madeSkillMirrorBall,
                 &d.m_madeSkillFusion, &d.m_brokenBrickRed, &d.m_brokenBrickOrange, &d.m_brokenBrickBlue,
                 &d.m_brokenBrickPink, &d.m_brokenBrickPurple, &d.m_brokenSkillAirplane, &d.m_brokenSkillMissile,
                 &d.m_brokenFusionAirplane_Airplane, &d.m_brokenFusionMissile_Airplane,
                 &d.m_brokenFusionMissile_Missile, &d.m_brokenFusionBomb_Airplane, &d.m_brokenFusionBomb_Missile,
                 &d.m_brokenSkillPomelo, &d.m_brokenSkillTirsa, &d.m_brokenSkillBelva, &d.m_brokenSkillQuiba,
                 &d.m_brokenSkillKesti}) {
    *f = v++;
  }
  d.RemainLimit = 9;
  d.m_consumedMagicSpheres = 2;
  // Setting the gold leaves a dirty point, which the request carries as "0_500" and the successful
  // reply clears.
  PomeloGame::MyPoints().Set(PointKind::GOLD, 500);
  CMyUserInfo& me = PomeloGame::MyUserInfo();
  // The current stage lies past the completed one, which makes this a first clear and not a
  // replay.
  me.MatchStage = 4;
  me.CurrentMatchStage = 4;
  me.CompletedMatchStage = 3;

  server.On(kResult, Reply{200, R"({"err_code":0,"s_key":"7-new","match_stage":5,"id_lut_mys_box_rwd":3,"star":2,
      "is_mysbox_next_play":1,"season_pass_score":40,"clothes_pass_score":0})"});
  std::optional<std::tuple<E, int, int>> got;
  // The 7 passed here is not what use_magic_sphere carries; that is the 2 stored in the play
  // record.
  Run(protocol.ClearMatchRegular(4, 1, "ignored", 7, d,
                                 [&](E e, int box, int star) { got.emplace(e, box, star); }),
      got);
  EXPECT_EQ(*got, std::make_tuple(E::NONE, 3, 2));

  const auto p = Sent(kResult);
  EXPECT_EQ(KeysOfJson(p), WithTail({"s_key", "is_clear", "is_abort", "sb_point", "pre_stage", "difficulty",
                                     "use_magic_sphere", "remain_limit", "retry_num", "play_data"}));
  // The request still carries the old session key, since the new one arrives only with its reply.
  EXPECT_EQ(p["s_key"], "7-old");
  EXPECT_EQ(p["is_clear"], 1);
  EXPECT_EQ(p["pre_stage"], 4);
  EXPECT_EQ(p["difficulty"], 1);
  EXPECT_EQ(p["use_magic_sphere"], 2);
  EXPECT_EQ(p["remain_limit"], 9);
  EXPECT_EQ(p["sb_point"], "0_500");
  // The string is the three ready counters 1_2_0, then the consumed boosters 4 (paired with 6) and
  // 5 (paired with 5), then the 22 statistics 6 to 27.
  EXPECT_EQ(p["play_data"], "1_2_0_4_5_6_7_8_9_10_11_12_13_14_15_16_17_18_19_20_21_22_23_24_25_26_27");

  EXPECT_EQ(me.MatchStage, 5);
  EXPECT_TRUE(me.MysteryBox);
  EXPECT_EQ(PomeloGame::SeasonPassInfo().m_score, 40);
  EXPECT_EQ(APIServer::S_KEY, "7-new");
  EXPECT_FALSE(PomeloGame::MyPoints().GetDirtyPoints().has_value());
}

TEST_F(StageOps, TheJumpFlagFollowsTheCompletedStage) {
  struct Case {
    int current, completed;
    bool jump;
  };
  // The rows are offsets from the last stage, so the table holds whatever the size of the stage
  // table is.
  const int last = PomeloGame::MaxStageIndex() - 1;
  const std::vector<Case> cases{
      {last + 6, last + 5, false},  // a new stage
      {last + 3, last + 4, true},   // a replay
      {last + 4, last + 4, true},   // the completed stage again, not the last one
      {last, last, false},          // the last stage, already cleared
  };
  for (const Case& c : cases) {
    CMyUserInfo& me = PomeloGame::MyUserInfo();
    me.CurrentMatchStage = c.current;
    me.CompletedMatchStage = c.completed;
    EXPECT_EQ(CPomeloProtocolWithServer::RegularClearIsJump(), c.jump) << c.current << "/" << c.completed;
  }
}

// On this error only match_stage is taken from the reply, moving the user from 10 to 12. The new
// session key is ignored, the star is reported as 0 although the reply holds 3, and no box opens.
TEST_F(StageOps, AStageMismatchRaisesTheStageKeepsTheSessionAndShowsNothing) {
  PomeloGame::MyUserInfo().MatchStage = 10;
  server.On(kResult, Reply{200, R"({"err_code":15,"s_key":"7-new","match_stage":12,"star":3})"});
  std::optional<std::tuple<E, int, int>> got;
  Run(protocol.ClearMatchRegular(10, 0, "", 0, CMatchPlayData{},
                                 [&](E e, int box, int star) { got.emplace(e, box, star); }),
      got);
  EXPECT_EQ(*got, std::make_tuple(E::NOT_SAME_MATCH_STAGE, 0, 0));
  EXPECT_EQ(PomeloGame::MyUserInfo().MatchStage, 12);
  EXPECT_EQ(APIServer::S_KEY, "7-old");
  EXPECT_EQ(OpenCount(), 0u);
}

TEST_F(StageOps, AFailReportHasNoStageKeyNorDifficultyAndStillTakesTheSession) {
  // Neither this 6 nor the 3 passed to FailMatch may reach the request, where remain_limit is
  // expected to be 0.
  CRunningMatchPlay::Record->RemainLimit = 6;
  // The stage 99 is there to be ignored, while the session key and the mystery box flag of the
  // same reply are applied.
  server.On(kResult, Reply{200, R"({"err_code":0,"s_key":"7-fail","match_stage":99,"is_mysbox_next_play":1})"});
  std::optional<bool> ok;
  Run(protocol.FailMatch(true, "stamp", 3, 1, [&](bool b) { ok = b; }), ok);
  EXPECT_TRUE(*ok);
  const auto p = Sent(kResult);
  EXPECT_EQ(KeysOfJson(p), WithTail({"s_key", "is_clear", "is_abort", "sb_point", "use_magic_sphere", "remain_limit",
                                     "retry_num", "play_data"}));
  EXPECT_EQ(p["is_clear"], 0);
  EXPECT_EQ(p["is_abort"], 1);
  EXPECT_EQ(p["use_magic_sphere"], 1);
  EXPECT_EQ(p["remain_limit"], 0);
  EXPECT_EQ(APIServer::S_KEY, "7-fail");
  EXPECT_TRUE(PomeloGame::MyUserInfo().MysteryBox);
  EXPECT_EQ(PomeloGame::MyUserInfo().MatchStage, 0);  // a failure never raises the stage
}

// The count sent is the number of the retry being asked for, so it is one ahead of the retries
// already granted.
TEST_F(StageOps, GoldRetriesCountOneThenTwoAndAnAdRetryChangesNeither) {
  server.On(kRetry, Reply{200, R"({"err_code":0,"cur_gold_num":1200})"});
  server.On(kRetryAD, Reply{200, R"({"err_code":0})"});
  server.On(kResult, Reply{200, R"({"err_code":0,"s_key":"7-x","match_stage":0})"});
  // The first retry reports this amount as "0_1500". Its reply sets the gold to 1200 and leaves
  // nothing dirty, which is why the second retry sends an empty sb_point.
  PomeloGame::MyPoints().Set(PointKind::GOLD, 1500);
  EXPECT_EQ(Retry(), E::NONE);
  EXPECT_EQ(PomeloGame::MyPoints()[PointKind::GOLD], 1200u);
  EXPECT_FALSE(PomeloGame::MyPoints().GetDirtyPoints().has_value());
  std::optional<E> ad;
  // Placed between the two gold retries so that an ad retry that counted would turn the second
  // retry_cnt into 3.
  Run(protocol.RetryMatchRegularAD([&](E e) { ad = e; }), ad);
  EXPECT_EQ(*ad, E::NONE);
  EXPECT_EQ(Retry(), E::NONE);
  std::optional<bool> failed;
  // The fail report is sent only to read retry_num, which must show the two gold retries without
  // the ad one.
  Run(protocol.FailMatch(false, "", 0, 0, [&](bool b) { failed = b; }), failed);

  EXPECT_EQ(Sent(kRetry, 0)["retry_cnt"], 1);
  EXPECT_EQ(Sent(kRetry, 0)["sb_point"], "0_1500");
  EXPECT_EQ(Sent(kRetry, 1)["retry_cnt"], 2);
  EXPECT_EQ(Sent(kRetry, 1)["sb_point"], "");
  EXPECT_EQ(KeysOfJson(Sent(kRetryAD)), WithTail({"s_key"}));
  EXPECT_EQ(Sent(kResult)["retry_num"], 2);
}

// The count goes up only after a granted reply, so the attempt that follows a refusal sends
// retry_cnt 1 again.
TEST_F(StageOps, ARefusedGoldRetryIsNotCounted) {
  server.On(kRetry, std::vector<Reply>{{200, R"({"err_code":23})"}, {200, R"({"err_code":0,"cur_gold_num":5})"}});
  EXPECT_NE(Retry(), E::NONE);
  CloseAllBoxes();
  EXPECT_EQ(protocol.RetryMatchCount(), 0);
  EXPECT_EQ(Retry(), E::NONE);
  EXPECT_EQ(Sent(kRetry, 1)["retry_cnt"], 1);
  EXPECT_EQ(protocol.RetryMatchCount(), 1);
}

TEST_F(StageOps, TheChapterCloseAndTheAdExtraApplyTheirReplies) {
  server.On(kPrefix + "CHAPTER/C_ClearChapter.php", Reply{200, R"({"err_code":0,"id_lut_chapter_clear":12})"});
  // The gold comes as a point string inside change_res: "0_777" is kind 0, GOLD, with the amount
  // 777.
  server.On(kPrefix + "MATCH/C_ResultMatchAdBonus.php",
            Reply{200, R"({"err_code":0,"change_res":{"point_s":"0_777"}})"});
  std::optional<E> chapter, extra;
  Run(protocol.ClearChapter([&](E e) { chapter = e; }), chapter);
  Run(protocol.StageClearExtraRewardAD(31, MatchStageDifficulty::HARD, 4, CRewardInfo{}, [&](E e) { extra = e; }),
      extra);
  EXPECT_EQ(*chapter, E::NONE);
  EXPECT_EQ(PomeloGame::MyUserInfo().ChapterID, 12u);
  EXPECT_EQ(*extra, E::NONE);
  const auto p = Sent(kPrefix + "MATCH/C_ResultMatchAdBonus.php");
  EXPECT_EQ(KeysOfJson(p), WithTail({"s_key", "stage", "remain_limit", "difficulty"}));
  EXPECT_EQ(p["stage"], 31);
  // The difficulty goes out here as the name of the enumerator, unlike the stage result, which
  // sends a number.
  EXPECT_EQ(p["difficulty"], "HARD");
  EXPECT_EQ(PomeloGame::MyPoints()[PointKind::GOLD], 777u);
}

}  // namespace
