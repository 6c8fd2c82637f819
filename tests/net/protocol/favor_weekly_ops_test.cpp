// The favour-mission and weekly-challenge operations against a scripted
// server on 127.0.0.1.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/net/protocol/server_ops_fixture.h"

namespace {

using namespace server_ops;

// Plays the favour-mission and weekly-challenge calls through from request to callback: a test
// scripts JSON replies by path, starts a protocol call and hands Run the optional that its
// callback fills. It then checks three things: the callback's arguments, the game-wide state the
// call changed or left alone, and the fields that went out, read back with Sent. The S_KEY, the
// user info and the favour-mission info are shared with the protocol, so they are set before a
// call and read after it.
const std::string kFMResult = kPrefix + "MATCH/C_ResultMatchTimeScore.php";
const std::string kWeekStart = kPrefix + "MATCH/C_StartMatchWeekChallenge.php";

class FavorWeeklyOps : public MatchOpsTest {
 protected:
  void SetUp() override {
    MatchOpsTest::SetUp();
    // Written after the base set-up so nothing done there can overwrite it. A known key lets a
    // test tell a reply that replaces it ("9-new") from one that leaves it alone.
    APIServer::S_KEY = "9-old";
  }
  using FMResult = std::tuple<E, std::vector<PointInfo>, bool>;
  // Turns the callback into a return value by copying its arguments into an optional. When no
  // callback came, the result is an empty reward list and a false flag, so a caller that needs an
  // answer has to check the contents.
  FMResult Clear(NPCKind kind, const CMatchPlayData& play, std::uint32_t stage) {
    std::optional<FMResult> got;
    Run(protocol.ClearMatchTimeScore_FM(kind, play, stage,
                                        [&](E e, std::vector<PointInfo> r, bool top) { got.emplace(e, r, top); }),
        got);
    return got.value_or(FMResult{});
  }
};

TEST_F(FavorWeeklyOps, AFavourClearSendsScoreAndTimeAndReturnsOnlyTheGrantedClays) {
  CUserFavorMissionInfo& fm = PomeloGame::MyFavorMissionInfo();
  // The stored kind equals the kind passed to Clear, which is what lets the reply's mission_idx 2
  // replace index 1 and set m_isClear; the next test has them differ.
  fm.m_kind = NPCKind::TIRSA;
  fm.m_index = 1;
  // Only clay_3 is named, so the rewards are one entry, CLAY_3 with count 5, and clays the reply
  // leaves out do not show up as zero entries.
  server.On(kFMResult, Reply{200, R"({"err_code":0,"s_key":"9-new","mission_idx":2,"clay_3":5,"is_top_score":1})"});
  CMatchPlayData play;
  play.m_score = 4200;
  play.RemainLimit = 17;
  const auto [error, rewards, top] = Clear(NPCKind::TIRSA, play, 77);
  EXPECT_EQ(error, E::NONE);
  // Stops the test on a wrong size, because the next lines index rewards[0].
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0].Kind, PointKind::CLAY_3);
  EXPECT_EQ(rewards[0].Count, 5u);
  EXPECT_TRUE(top);
  EXPECT_EQ(fm.m_index, 2);
  EXPECT_TRUE(fm.m_isClear);
  EXPECT_EQ(APIServer::S_KEY, "9-new");
  const auto p = Sent(kFMResult);
  // KeysOfJson walks an ordered_json, so the order of the sent fields is checked along with their
  // presence.
  EXPECT_EQ(KeysOfJson(p), WithTail({"s_key", "is_clear", "is_abort", "favor_npc_kind", "match_score", "remain_time",
                                     "stage", "sb_point", "play_data"}));
  EXPECT_EQ(p["match_score"], 4200);
  EXPECT_EQ(p["remain_time"], 17);
  EXPECT_EQ(p["stage"], 77);
  EXPECT_EQ(p["favor_npc_kind"], 2);
}

TEST_F(FavorWeeklyOps, AClearOfAnotherCharactersMissionLeavesTheFavourStateAndAFailSendsTheRunningScore) {
  CUserFavorMissionInfo& fm = PomeloGame::MyFavorMissionInfo();
  // The stored mission is BELVA's while the clear is for TIRSA, so mission_idx 9 must not reach
  // it: the index stays 4 and the clear flag stays false.
  fm.m_kind = NPCKind::BELVA;
  fm.m_index = 4;
  server.On(kFMResult, Reply{200, R"({"err_code":0,"s_key":"9-new","mission_idx":9})"});
  Clear(NPCKind::TIRSA, CMatchPlayData{}, 1);
  EXPECT_EQ(fm.m_index, 4);
  EXPECT_FALSE(fm.m_isClear);

  // A fail has no score argument; it reads the running record, which therefore has to be filled
  // before the call.
  CRunningMatchPlay::Record->m_score = 321;
  std::optional<bool> ok;
  Run(protocol.FailMatch_FM(true, NPCKind::BELVA, [&](bool b) { ok = b; }), ok);
  EXPECT_TRUE(*ok);
  // A fail goes to the same script as a clear, so index 0 is the clear above and index 1 is this
  // request. The first argument, true, arrives as is_abort 1, while time and stage go out as 0.
  const auto p = Sent(kFMResult, 1);
  EXPECT_EQ(p["is_abort"], 1);
  EXPECT_EQ(p["is_clear"], 0);
  EXPECT_EQ(p["match_score"], 321);
  EXPECT_EQ(p["remain_time"], 0);
  EXPECT_EQ(p["stage"], 0);
}

TEST_F(FavorWeeklyOps, TheFavourStartCountsBoostersAndItsRetrySendsPointsFirst) {
  server.On(kPrefix + "MATCH/C_StartMatchTimeScore.php", Reply{200, R"({"err_code":0,"used_boosters":"4_4"})"});
  server.On(kPrefix + "MATCH/C_RetryMatchTimeScore.php", Reply{200, R"({"err_code":0,"cur_gold_num":40})"});
  std::optional<E> started, retried;
  Run(protocol.StartMatch_FM(NPCKind::KESTI, [&](E e) { started = e; }), started);
  EXPECT_EQ(*started, E::NONE);
  // "4_4" names booster 4 twice; both land in the third slot, and the other two stay 0.
  EXPECT_EQ(protocol.ReadyBst(), (std::array<std::int32_t, 3>{0, 0, 2}));
  EXPECT_EQ(Sent(kPrefix + "MATCH/C_StartMatchTimeScore.php")["favor_npc_kind"], 5);
  Run(protocol.RetryMatchTimeScore([&](E e) { retried = e; }), retried);
  EXPECT_EQ(*retried, E::NONE);
  EXPECT_EQ(KeysOfJson(Sent(kPrefix + "MATCH/C_RetryMatchTimeScore.php")),
            WithTail({"s_key", "sb_point", "retry_match_count"}));
  // The count is raised before it is sent, so the first retry after a start carries 1 and not 0.
  EXPECT_EQ(Sent(kPrefix + "MATCH/C_RetryMatchTimeScore.php")["retry_match_count"], 1);
  EXPECT_EQ(PomeloGame::MyPoints()[PointKind::GOLD], 40u);
}

TEST_F(FavorWeeklyOps, TheRankingNamesTheOwnRowFromTheUserAndRanksEntriesByPlace) {
  // The reply gives only rank and score for the player's own row. The name and the last two values
  // come from the user info, loadout slots 7 and 8, so these are set before the request.
  PomeloGame::MyUserInfo().Nickname = "Mina";
  PomeloGame::MyUserInfo().Loadout.Player[7] = 701;
  PomeloGame::MyUserInfo().Loadout.Player[8] = 801;
  // Entries are split at "@" and their fields at "_": "500_Ann_3_4" becomes rank 1, Ann, score
  // 500, then 3 and 4. The unreadable "bad" is dropped but still uses up place 2, so Bo is ranked
  // 3.
  server.On(kPrefix + "FAVOR/C_GetFMRaceRank.php",
            std::vector<Reply>{{200, R"({"err_code":0,"my_rank":4,"my_score":90,
                                  "str_all_rank":"500_Ann_3_4@bad@300_Bo_5_6"})"},
                               {200, R"({"err_code":0,"my_rank":1,"my_score":10,"str_all_rank":""})"}});
  std::optional<std::tuple<bool, std::optional<CFavorMissionRankingData>, std::vector<CFavorMissionRankingData>>> got;
  auto take = [&](bool ok, const CFavorMissionRankingData* mine, std::vector<CFavorMissionRankingData> rows) {
    // The own row comes as a pointer that may be null, so it is copied while the callback runs
    // instead of being kept as a pointer.
    got.emplace(ok, mine ? std::optional(*mine) : std::nullopt, std::move(rows));
  };
  Run(protocol.RequestFavorMissionRank(take), got);
  EXPECT_TRUE(std::get<0>(*got));
  EXPECT_EQ(std::get<1>(*got), (CFavorMissionRankingData{4, "Mina", 90, 701, 801}));
  EXPECT_EQ(std::get<2>(*got), (std::vector<CFavorMissionRankingData>{{1, "Ann", 500, 3, 4}, {3, "Bo", 300, 5, 6}}));
  EXPECT_TRUE(log.Contains("skipped ranking entry 2"));

  // Emptied first, or the first answer could pass for the second.
  got.reset();
  Run(protocol.RequestFavorMissionRank(take), got);
  // An empty ranking string gives no rows, yet the own row is still delivered.
  EXPECT_TRUE(std::get<2>(*got).empty());
  EXPECT_EQ(std::get<1>(*got)->m_rank, 1);
}

TEST_F(FavorWeeklyOps, TheRankRewardIsTakenOnlyForOne) {
  // Only is_take_rwd 1 counts as taken; 2 gives false. The rank type counts from zero, so 0 is
  // FIRST and 2 is THIRD.
  const std::vector<std::pair<const char*, std::pair<bool, FMRankType>>> cases{
      {R"({"err_code":0,"is_take_rwd":1,"rank_type":2})", {true, FMRankType::THIRD}},
      {R"({"err_code":0,"is_take_rwd":2,"rank_type":0})", {false, FMRankType::FIRST}},
  };
  for (const auto& [body, want] : cases) {
    server.On(kPrefix + "FAVOR/C_CheckFMRaceRwd.php", Reply{200, body});
    std::optional<std::pair<bool, FMRankType>> got;
    Run(protocol.CheckFMRankingReward([&](bool taken, FMRankType type) { got.emplace(taken, type); }), got);
    EXPECT_EQ(*got, want) << body;
  }
}

TEST_F(FavorWeeklyOps, AWeeklyStartPassesTheRawCodeAndAlwaysResetsTheRetries) {
  server.On(kWeekStart, std::vector<Reply>{{200, R"({"err_code":24})"}, {200, R"({"err_code":0,"used_boosters":""})"}});
  std::optional<std::tuple<bool, ECODE, std::uint32_t>> got;
  auto take = [&](bool ok, ECODE code, std::uint32_t bits) { got.emplace(ok, code, bits); };
  Run(protocol.StartWeeklyChallengeMatch("cost2", {}, take), got);
  // Code 24 reaches the callback as RUBY_LACK itself, not folded into a general failure.
  EXPECT_EQ(*got, std::make_tuple(false, ECODE::RUBY_LACK, 0u));
  EXPECT_EQ(protocol.RetryMatchCount(), 0);
  // Takes away any box the refusal raised without pressing it, since pressing a system box quits
  // the application.
  CloseAllBoxes();
  got.reset();
  Run(protocol.StartWeeklyChallengeMatch("cost1", {}, take), got);
  EXPECT_EQ(*got, std::make_tuple(true, ECODE::SUCCESS, 0u));
  const auto p = Sent(kWeekStart, 1);
  EXPECT_EQ(KeysOfJson(p), WithTail({"s_key", "pay", "use_boosters"}));
  EXPECT_EQ(p["pay"], "cost1");
  // With no boosters chosen the field is still sent, as an empty string.
  EXPECT_EQ(p["use_boosters"], "");
}

TEST_F(FavorWeeklyOps, TheWeeklyInfoIsHandedOverAndTheResultChangesNothing) {
  server.On(kPrefix + "WEEK_CHALLENGE/C_GetUserWeekChallenge.php",
            Reply{200, R"({"err_code":0,"id_week":33,"stage":"Stage_0001","score_levels":"100:200:300",
                          "cost":"a:b:c","best_score":250})"});
  server.On(kPrefix + "MATCH/C_ResultMatchWeekChallenge.php",
            Reply{200, R"({"err_code":0,"id_week":33,"best_score":900,"current_score":900})"});
  std::optional<std::pair<E, std::optional<CMyWeeklyChallengeInfo>>> info;
  Run(protocol.GetWeeklyChallengeInfo([&](E e, const CMyWeeklyChallengeInfo* i) {
        info.emplace(e, i ? std::optional(*i) : std::nullopt);
      }),
      info);
  ASSERT_TRUE(info->second.has_value());
  EXPECT_EQ(info->second->id_week, 33);
  EXPECT_EQ(info->second->best_score, 250);

  // Remembered so the check at the end can show that a weekly result does not move the player's
  // stage.
  const int stageBefore = PomeloGame::MyUserInfo().MatchStage;
  std::optional<E> result;
  Run(protocol.ClearMatchWeeklyChallenge(33, 900, {1, 2, -3}, [&](E e) { result = e; }), result);
  EXPECT_EQ(*result, E::NONE);
  const auto p = Sent(kPrefix + "MATCH/C_ResultMatchWeekChallenge.php");
  EXPECT_EQ(KeysOfJson(p), WithTail({"s_key", "id_week", "total_score", "scores"}));
  // Compared with a parsed array, so the scores must go out as a JSON array of numbers, the
  // negative one included, and not as text.
  EXPECT_EQ(p["scores"], nlohmann::ordered_json::parse("[1,2,-3]"));
  EXPECT_EQ(APIServer::S_KEY, "9-old");
  EXPECT_EQ(PomeloGame::MyUserInfo().MatchStage, stageBefore);
}

}  // namespace
