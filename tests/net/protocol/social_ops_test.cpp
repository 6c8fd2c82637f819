// The club, chat, club-event, friend, mission, mail, town-ad and witch-world
// operations against a scripted server on 127.0.0.1: what each sends and
// what its reply leaves in the user's state by the time it calls back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "net/protocol/friend_store.h"
#include "net/protocol/protocol_sinks.h"
#include "net/protocol/social_texts.h"
#include "tests/net/protocol/server_ops_fixture.h"

namespace {

using namespace server_ops;

// An overload of server_ops::At for text. The argument must be a date that ParseDate accepts,
// because the result is dereferenced unchecked.
platform::UtcStamp At(const char* text) { return *packed::ParseDate(text); }

// "id_leader_icon_name_desc", two members and the rank and score.
const char* kClubDetail = R"({"club_data_s":"77_12_3_Lilac_Friendly",
    "arr_club_user_data_s":"12_400_2024-05-01 09:00:00_2_Mina_11_21_31_41@15_500_2024-05-02 10:00:00_0_Oren_0_0_0_0",
    "club_rank":4,"club_score":900})";

// Adds a signed-in user and clean reply holders to the server fixture. The mail holder and the
// friend store are static, so they are reset both before and after a test.
class SocialOps : public ServerOpsTest {
 protected:
  void SetUp() override {
    ServerOpsTest::SetUp();
    ProtocolMailHolder::__Reset();
    CFriendReplyStore::__Reset();
    // Account "12", named Mina, is also the leader and first member in kClubDetail, and the id by
    // which chat rows and heart rows are recognised as the user's own.
    PomeloGame::MyUserInfo().AuthID = "12";
    PomeloGame::MyUserInfo().Nickname = "Mina";
  }
  void TearDown() override {
    ProtocolMailHolder::__Reset();
    CFriendReplyStore::__Reset();
    ServerOpsTest::TearDown();
  }

  // Wraps operations whose callback takes just an error: start gets the callback and returns the
  // routine to run.
  E RunError(const std::function<platform::Routine(VoidDelegate<PomeloREQError>)>& start) {
    std::optional<E> got;
    Run(start([&](E e) { got = e; }), got);
    // If the callback did not come, the result is FORCE_QUIT_GAME, a value no test here expects,
    // so the comparison fails as well.
    return got.value_or(E::FORCE_QUIT_GAME);
  }
  // What was sent to an endpoint named below the controller prefix.
  nlohmann::ordered_json Sent(const std::string& endpoint, std::size_t index = 0) {
    // This overload hides the base one, and the call must name ServerOpsTest, or it would call
    // itself without end.
    return ServerOpsTest::Sent(kPrefix + endpoint, index);
  }
  // The status is 200 for refusals too; what makes a reply a refusal is the err_code in its body.
  void Answer(const std::string& endpoint, const std::string& body) { server.On(kPrefix + endpoint, Reply{200, body}); }
};

// ---- clubs ----------------------------------------------------------------------

TEST_F(SocialOps, CreatingAClubFillsTheUsersClubAndSetsGoldWithoutTheUnsentMark) {
  // The club record comes from the reply's club_detail, not from the arguments, which is why the
  // id, members, rank and score are there to check.
  Answer("CLUB/C_CreateClub.php", std::string(R"({"err_code":0,"cur_gold_num":1200,"club_detail":)") + kClubDetail + "}");
  EXPECT_EQ(RunError([&](auto cb) { return protocol.CreateClub(3, "Lilac", "Friendly", cb); }), E::NONE);

  const auto p = Sent("CLUB/C_CreateClub.php");
  EXPECT_EQ(KeysOfJson(p), WithTail({"s_key", "club_icon", "club_name", "club_desc"}));
  EXPECT_EQ(p["club_icon"], 3);
  EXPECT_EQ(p["club_name"], "Lilac");
  EXPECT_EQ(p["club_desc"], "Friendly");

  const CClubInfo& club = PomeloGame::MyClubInfo();
  EXPECT_EQ(club.ClubID, 77u);
  EXPECT_EQ(club.LeaderAuthID, "12");
  EXPECT_EQ(club.IconUID, 3u);
  EXPECT_EQ(club.Name, "Lilac");
  EXPECT_EQ(club.Desc, "Friendly");
  EXPECT_EQ(club.Rank, 4u);
  EXPECT_EQ(club.TotalScore, 900u);
  ASSERT_EQ(club.Member.size(), 2u);
  // The entry "12_400_2024-05-01 09:00:00_2_Mina_11_21_31_41" reads as account, score, stamp, give
  // count and nickname, then emblem, frame, badge and name effect.
  const CClubMember& first = club.Member[0];
  EXPECT_EQ(first.AuthID, "12");
  EXPECT_EQ(first.Score, 400u);
  EXPECT_EQ(first.Stamp, At("2024-05-01 09:00:00"));
  EXPECT_EQ(first.GiveCount, 2u);
  EXPECT_EQ(first.NickName, "Mina");
  EXPECT_EQ(first.emblemItemUID, 11u);
  EXPECT_EQ(first.frameItemUID, 21u);
  EXPECT_EQ(first.badgeItemUID, 31u);
  EXPECT_EQ(first.nameEffectItemUID, 41u);
  EXPECT_EQ(club.Member[1].NickName, "Oren");

  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::GOLD), 1200u);
  // The gold amount came from the server, so it must not be queued to be sent back.
  EXPECT_FALSE(PomeloGame::MyPoints().GetDirtyPoints().has_value());
}

TEST_F(SocialOps, AMemberWhoseNicknameHoldsASeparatorIsSkippedAndTheRestOfTheClubReads) {
  // "Mi_na" gives its entry ten fields instead of nine. The '@' in "Pa@z" cuts its entry into two
  // pieces of five fields each. None of these is a whole member, so Oren alone is left of three.
  Answer("CLUB/C_ClubDetail.php", R"({"err_code":0,"club_detail":{"club_data_s":"77_12_3_Lilac_Friendly",
      "arr_club_user_data_s":"12_400_2024-05-01 09:00:00_2_Mi_na_11_21_31_41@15_500_2024-05-02 10:00:00_0_Oren_0_0_0_0@16_1_2024-05-02 10:00:00_0_Pa@z_0_0_0_0",
      "club_rank":4,"club_score":900}})");
  // The record is copied inside the callback, so the checks do not depend on how long the pointer
  // stays valid.
  std::optional<CClubInfo> got;
  Run(protocol.ShowClubDetail(77, [&](const CClubInfo* c, E) { got = *c; }), got);
  EXPECT_EQ(got->ClubID, 77u);
  ASSERT_EQ(got->Member.size(), 1u);
  EXPECT_EQ(got->Member[0].NickName, "Oren");
  EXPECT_TRUE(log.Contains("DecodeClubMembers(): Skip entry '12_400_2024-05-01 09:00:00_2_Mi_na_11_21_31_41'"));
}

TEST_F(SocialOps, AClubDetailRefreshesOnlyTheUsersOwnClubAndIsNeverNone) {
  // One reply to a request for club 77. The want fields cover both the record handed to the
  // callback and the user's own club afterwards.
  struct Case {
    std::uint32_t ownClub;
    const char* reply;
    E error;
    std::uint32_t wantResultId;
    std::uint32_t wantOwnIdAfter;
    std::size_t wantOwnMembers;
  };
  // Must outlive the cases, which keep pointers into its buffer.
  const std::string ok = std::string(R"({"err_code":0,"club_detail":)") + kClubDetail + "}";
  const Case cases[] = {
      {77, ok.c_str(), E::NONE, 77, 77, 2},                   // own club: replaced
      {5, ok.c_str(), E::NONE, 77, 5, 0},                     // another club: left alone
      {5, R"({"err_code":64})", E::NOT_FOUND_CLUB, 0, 5, 0},  // empty record, not none
      {5, R"({"err_code":58})", E::NOT_EXIST_MY_CLUB, 0, 0, 0},  // the user lost the club
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    // The user's club starts without members, so the two members expected in the first case can
    // come from the reply alone.
    CClubInfo own;
    own.ClubID = c.ownClub;
    PomeloGame::FW()->SetClubInfo(own);
    // A marker value: it must survive every case except the one where the user turns out to have
    // no club.
    PomeloGame::MyClubEventScheduleInfo().m_uid = 9;
    Answer("CLUB/C_ClubDetail.php", c.reply);
    std::optional<std::pair<CClubInfo, E>> got;
    Run(protocol.ShowClubDetail(77, [&](const CClubInfo* club, E e) {
      // A refusal also hands over a record, with id 0, so callers may read it without a null
      // check.
      ASSERT_NE(club, nullptr);
      got.emplace(*club, e);
    }),
        got);
    EXPECT_EQ(got->second, c.error);
    EXPECT_EQ(got->first.ClubID, c.wantResultId);
    EXPECT_EQ(PomeloGame::MyClubInfo().ClubID, c.wantOwnIdAfter);
    EXPECT_EQ(PomeloGame::MyClubInfo().Member.size(), c.wantOwnMembers);
    EXPECT_EQ(PomeloGame::MyClubEventScheduleInfo().m_uid, c.error == E::NOT_EXIST_MY_CLUB ? 0u : 9u);
  }
  EXPECT_EQ(Sent("CLUB/C_ClubDetail.php")["id_club"], 77);
}

// The kick reply holds nothing but err_code, so the new member list and total are worked out on
// the client.
TEST_F(SocialOps, RemovingAMemberTakesTheirScoreFromTheTotalAndAnUnknownOneChangesNothing) {
  Answer("CLUB/C_CreateClub.php", std::string(R"({"err_code":0,"cur_gold_num":1,"club_detail":)") + kClubDetail + "}");
  RunError([&](auto cb) { return protocol.CreateClub(3, "Lilac", "Friendly", cb); });
  Answer("CLUB/C_KickClubUser.php", R"({"err_code":0})");

  EXPECT_EQ(RunError([&](auto cb) { return protocol.KickClubUser("15", cb); }), E::NONE);
  EXPECT_EQ(Sent("CLUB/C_KickClubUser.php")["id_user_kick"], "15");
  // The total was 900 and Oren, account 15, had 500 of it, which leaves 400.
  EXPECT_EQ(PomeloGame::MyClubInfo().TotalScore, 400u);
  ASSERT_EQ(PomeloGame::MyClubInfo().Member.size(), 1u);

  // The scripted server still answers err_code 0 here. NOT_IN_OUR_CLUB therefore comes from the
  // client, which finds no member "99" in its own list.
  EXPECT_EQ(RunError([&](auto cb) { return protocol.KickClubUser("99", cb); }), E::NOT_IN_OUR_CLUB);
  EXPECT_EQ(PomeloGame::MyClubInfo().TotalScore, 400u);
  EXPECT_EQ(PomeloGame::MyClubInfo().Member.size(), 1u);
}

// In "8_1_Rose_30_9000" the 8 is the club id, 30 the member count and 9000 the total score.
TEST_F(SocialOps, ListsOfClubsKeepTheReplyOrderAndAnErrorGivesAnEmptyList) {
  Answer("CLUB/C_ClubRankList.php", R"({"err_code":0,"arr_club_global_rank_s":"8_1_Rose_30_9000@9_2_Iris_12_7000"})");
  Answer("CLUB/C_RecommendClubList.php", R"({"err_code":1})");
  std::optional<std::pair<std::vector<CClubSimpleInfo>, E>> ranks, recommended;
  Run(protocol.ShowClubRank([&](std::vector<CClubSimpleInfo> l, E e) { ranks.emplace(std::move(l), e); }), ranks);
  ASSERT_EQ(ranks->first.size(), 2u);
  EXPECT_EQ(ranks->first[0].ClubName, "Rose");
  EXPECT_EQ(ranks->first[0].MemberCount, 30);
  EXPECT_EQ(ranks->first[0].TotalScore, 9000u);
  EXPECT_EQ(ranks->first[1].ClubID, 9u);
  CloseAllBoxes();
  Run(protocol.RecommendClubList([&](std::vector<CClubSimpleInfo> l, E e) { recommended.emplace(std::move(l), e); }),
      recommended);
  EXPECT_TRUE(recommended->first.empty());
  EXPECT_NE(recommended->second, E::NONE);
}

TEST_F(SocialOps, TheHeartListCarriesTheTakenCountOnlyOnTheUsersOwnRequest) {
  // The count of 3 stands once in the reply, outside the rows. It goes to the row of account 12,
  // the signed-in user, and Oren's row, account 15, gets 0.
  Answer("CLUB/C_ShowClubHeartList.php", R"({"err_code":0,"all_take_heart_num":3,
      "arr_club_heart_s":"11_Mina_12_2024-05-01 09:00:00_2_1@0_Oren_15_2024-05-01 10:00:00_0_2"})");
  std::optional<std::vector<CClubHeart>> got;
  Run(protocol.ShowClubHeartList([&](std::vector<CClubHeart> l, E) { got = std::move(l); }), got);
  ASSERT_EQ(got->size(), 2u);
  EXPECT_EQ((*got)[0].RecvHeart, 3u);
  EXPECT_EQ((*got)[0].GiveUser, 2u);
  EXPECT_TRUE((*got)[0].IsGive);
  EXPECT_EQ((*got)[1].RecvHeart, 0u);
  EXPECT_FALSE((*got)[1].IsGive);  // a given flag other than 1
}

// The club, the reward flag and the event uid are filled first, as empty state would pass these
// checks without any clearing.
TEST_F(SocialOps, LeavingAClubEmptiesItsStateAndStampsTheLeave) {
  CClubInfo own;
  own.ClubID = 5;
  PomeloGame::FW()->SetClubInfo(own);
  PomeloGame::MyClubEventInfo().m_hasReward = true;
  PomeloGame::MyClubEventScheduleInfo().m_uid = 9;
  Answer("CLUB/C_WithdrawClub.php", R"({"err_code":0,"id_user_next_club_leader":15})");
  EXPECT_EQ(RunError([&](auto cb) { return protocol.WithdrawClub(cb); }), E::NONE);
  EXPECT_EQ(PomeloGame::MyClubInfo().ClubID, 0u);
  EXPECT_FALSE(PomeloGame::MyClubEventInfo().m_hasReward);
  EXPECT_EQ(PomeloGame::MyClubEventScheduleInfo().m_uid, 0u);
  // The reply has no leave time, so the test asks no more than that a stamp was set.
  EXPECT_NE(PomeloGame::MyUserInfo().ClubLeaveStamp, platform::kMinStamp);
}

// ---- chat and club events -----------------------------------------------------------

TEST_F(SocialOps, ChatRowsTellOwnMessagesNoticesAndOddTypesApart) {
  // A full row reads id_type_message_stamp_nickname_icon_frame_badge_effect, with the sender's
  // account id as an optional last field. Type 1 is text, 2 an emoji, 3 a join notice and 0 a
  // notice; 7 stands for a type the client does not know. The raw strings join into one list, with
  // '@' between rows.
  Answer("CLUB/C_GetChatMsg.php", R"({"err_code":0,"arr_chat_data_s":")"
                                  R"(41_1_hello_2024-05-01 09:00:00_Mina_7_21_31_41_12@)"
                                  R"(42_2_5_2024-05-01 09:01:00_Oren_8_0_0_0@)"
                                  R"(43_3_Pia_2024-05-01 09:02:00@)"
                                  R"(44_0_old news_2024-05-01 09:03:00_Sys_0_1_2_3@)"
                                  R"(45_7_plain text_2024-05-01 09:04:00@)"
                                  R"(46_1_a_b_2024-05-01 09:05:00_Oren_8_0_0_0"})");
  std::optional<std::pair<E, std::vector<CClubChatInfo>>> got;
  Run(protocol.GetClubChatList(40, [&](E e, std::vector<CClubChatInfo> rows) { got.emplace(e, std::move(rows)); }),
      got);
  EXPECT_EQ(Sent("CLUB/C_GetChatMsg.php")["id_last_chat"], 40);
  EXPECT_EQ(got->first, E::NONE);
  const std::vector<CClubChatInfo>& rows = got->second;
  ASSERT_EQ(rows.size(), 5u);  // the message holding "_" is skipped
  EXPECT_EQ(rows[0].MsgType, ClubChatMsgType::SelfMsg);
  EXPECT_EQ(rows[0].Msg, "hello");
  EXPECT_EQ(rows[0].Icon, 7);
  EXPECT_EQ(rows[0].m_frame, 21u);
  EXPECT_EQ(rows[0].m_badge, 31u);
  EXPECT_EQ(rows[0].m_nameEffect, 41u);
  EXPECT_EQ(rows[0].Stamp, At("2024-05-01 09:00:00"));
  EXPECT_EQ(rows[1].MsgType, ClubChatMsgType::OtherEmoji);
  EXPECT_EQ(rows[1].Msg, "5");
  EXPECT_EQ(rows[2].MsgType, ClubChatMsgType::Notice);
  // For type 3 the message field holds just the name, "Pia", and the sentence is built around it.
  EXPECT_EQ(rows[2].Msg, "Pia joined the club.");
  EXPECT_EQ(rows[2].m_nickName, "");
  // The short row ends after its stamp, so the nickname stays empty and the frame is 0.
  EXPECT_EQ(rows[2].m_frame, 0u);
  EXPECT_EQ(rows[3].ID, 44);
  // Type 0 is a notice as well, but its row is full length and keeps the sender's name and
  // effects.
  EXPECT_EQ(rows[3].MsgType, ClubChatMsgType::Notice);
  EXPECT_EQ(rows[3].m_nickName, "Sys");
  EXPECT_EQ(rows[3].m_nameEffect, 3u);
  // A row of unknown type is kept with its message instead of being dropped.
  EXPECT_EQ(rows[4].Msg, "plain text");
  EXPECT_TRUE(log.Contains("DecodeChat(): Skip entry '46_1_a_b_2024-05-01 09:05:00_Oren_8_0_0_0'"));
}

// The signed-in user is account "12", named "Mina".
TEST_F(SocialOps, OwnChatMessagesAreToldByAccountIdNotByNickname) {
  struct Case {
    const char* entry;
    ClubChatMsgType kind;
    const char* why;
  };
  // The whole account id decides. A shared nickname does not make a message the user's own, "120"
  // must not match "12" by its beginning, and a row without an id counts as someone else's.
  const Case cases[] = {
      {"51_1_hi_2024-05-01 09:00:00_Mina_7_0_0_0_12", ClubChatMsgType::SelfMsg, "own id and name"},
      {"52_1_hi_2024-05-01 09:00:00_MinaRenamed_7_0_0_0_12", ClubChatMsgType::SelfMsg, "own id after a rename"},
      {"53_2_4_2024-05-01 09:00:00_Mina_7_0_0_0_15", ClubChatMsgType::OtherEmoji, "another player named Mina"},
      {"54_1_hi_2024-05-01 09:00:00_Mina_7_0_0_0_120", ClubChatMsgType::OtherMsg, "an id that only starts alike"},
      {"55_1_hi_2024-05-01 09:00:00_Mina_7_0_0_0", ClubChatMsgType::OtherMsg, "no sender id at all"},
  };
  std::string list;
  for (const Case& c : cases) {
    if (!list.empty()) list += '@';
    list += c.entry;
  }
  // The parser is static and is called directly, so this test needs no scripted reply.
  const std::vector<CClubChatInfo> rows = CPomeloProtocolWithServer::__ParseClubChat(list);
  // A skipped row would shift the later ones against their cases, so the sizes must agree before
  // rows are matched by index.
  ASSERT_EQ(rows.size(), std::size(cases));
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].MsgType, cases[i].kind) << cases[i].why;
  EXPECT_EQ(rows[1].m_nickName, "MinaRenamed");
  EXPECT_EQ(rows[2].m_authID, "15");
}

// Code 58 means the same here as for the club detail: the user no longer has a club, and the local
// record is emptied before the caller is told.
TEST_F(SocialOps, ALostClubDuringChatEmptiesTheClubAndAnswersAnEmptyPage) {
  CClubInfo own;
  own.ClubID = 5;
  PomeloGame::FW()->SetClubInfo(own);
  Answer("CLUB/C_AddChatMsg.php", R"({"err_code":58})");
  std::optional<std::pair<E, std::vector<CClubChatInfo>>> got;
  Run(protocol.PushClubChat(40, 1, "hi", [&](E e, std::vector<CClubChatInfo> rows) { got.emplace(e, std::move(rows)); }),
      got);
  EXPECT_EQ(got->first, E::NOT_EXIST_MY_CLUB);
  EXPECT_TRUE(got->second.empty());
  EXPECT_EQ(PomeloGame::MyClubInfo().ClubID, 0u);
  const auto p = Sent("CLUB/C_AddChatMsg.php");
  EXPECT_EQ(KeysOfJson(p), WithTail({"s_key", "id_last_chat", "chat_type", "chat_msg"}));
  EXPECT_EQ(p["chat_msg"], "hi");
}

TEST_F(SocialOps, EventRanksAreNumberedByPositionAndALeftEventKeepsTheClub) {
  // The scores 10, 900 and 50 are out of order on purpose. Iris, with 900, must still be rank 2,
  // which shows that the list is numbered as received and not sorted. An entry starts with its
  // score, then the club id and name.
  Answer("CLUBEVT/C_GetClubEvtRankList.php", R"({"err_code":0,"str_club_evt_rank":"10_8_Rose_1@900_9_Iris_2@50_7_Lilac_3"})");
  EXPECT_EQ(RunError([&](auto cb) { return protocol.GetClubEventRankList(cb); }), E::NONE);
  const auto& ranks = PomeloGame::MyClubEventInfo().m_rankInfos;
  ASSERT_EQ(ranks.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ranks[static_cast<std::size_t>(i)].m_rank, i + 1);
  EXPECT_EQ(ranks[1].m_score, 900u);
  EXPECT_EQ(ranks[1].m_clubName, "Iris");

  CClubInfo own;
  own.ClubID = 5;
  PomeloGame::FW()->SetClubInfo(own);
  PomeloGame::MyClubEventScheduleInfo().m_uid = 9;
  // Code 68 ends the event alone: the ranks read above and the schedule are emptied, while club 5
  // stays. Compare code 58, which takes the club as well.
  Answer("CLUBEVT/C_GetClubEvtRankList.php", R"({"err_code":68})");
  EXPECT_EQ(RunError([&](auto cb) { return protocol.GetClubEventRankList(cb); }), E::NOT_ENTER_CLUB_EVT);
  EXPECT_TRUE(PomeloGame::MyClubEventInfo().m_rankInfos.empty());
  EXPECT_EQ(PomeloGame::MyClubEventScheduleInfo().m_uid, 0u);
  EXPECT_EQ(PomeloGame::MyClubInfo().ClubID, 5u);
}

TEST_F(SocialOps, TheEventRewardClaimReportsItsBracketOrNoneTaken) {
  struct Case {
    const char* reply;
    ClubEventRankType want;
    bool hasRewardAfter;
  };
  // With is_take_rwd 1, rank_type 2 is reported as THIRD. With 0 the same rank_type is ignored:
  // COUNT stands for no bracket, and the reward stays open. A failed claim also reports COUNT but
  // drops the flag.
  const Case cases[] = {
      {R"({"err_code":0,"is_take_rwd":1,"rank_type":2})", ClubEventRankType::THIRD, false},
      {R"({"err_code":0,"is_take_rwd":0,"rank_type":2})", ClubEventRankType::COUNT, true},
      {R"({"err_code":1})", ClubEventRankType::COUNT, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    // Set again for each case, because two of the three clear it.
    PomeloGame::MyClubEventInfo().m_hasReward = true;
    Answer("CLUBEVT/C_CheckClubEvtRwd.php", c.reply);
    std::optional<ClubEventRankType> got;
    Run(protocol.GetClubEventRankReward([&](ClubEventRankType t, E) { got = t; }), got);
    EXPECT_EQ(*got, c.want);
    EXPECT_EQ(PomeloGame::MyClubEventInfo().m_hasReward, c.hasRewardAfter);
    CloseAllBoxes();
  }
}

// '_' and '@' separate fields and entries in the packed texts, so a typed text holding one would
// break the entry it ends up in.
TEST_F(SocialOps, TypedTextsHoldingASeparatorAreRefusedBeforeAnythingIsSent) {
  struct Case {
    const char* name;
    std::function<platform::Routine(VoidDelegate<PomeloREQError>)> start;
    E want;
  };
  using Rows = std::vector<CClubChatInfo>;
  // CreateClub appears twice because a bad name and a bad description give different errors. The
  // name field must match the method exactly, since the expected log line is built from it.
  const Case cases[] = {
      {"CheckClubName", [&](auto cb) { return protocol.CheckClubName("Li_lac", cb); }, E::BAN_WORD_CLUBNAME},
      {"CreateClub", [&](auto cb) { return protocol.CreateClub(1, "Li@lac", "ok", cb); }, E::BAN_WORD_CLUBNAME},
      {"CreateClub", [&](auto cb) { return protocol.CreateClub(1, "Lilac", "a_b", cb); }, E::BAN_WORD_CLUBDESC},
      {"EditClub", [&](auto cb) { return protocol.EditClub(5, 1, "x@y", cb); }, E::BAN_WORD_CLUBDESC},
      {"SearchUser", [&](auto cb) { return protocol.SearchUser("Mi_na", cb); }, E::INVALID_DATA},
      {"PushClubChat",
       [&](VoidDelegate<PomeloREQError> cb) {
         // The chat callback also takes rows. This wrapper drops them so that the case fits the
         // common signature.
         return protocol.PushClubChat(1, 1, "see you @ 5", [cb](E e, Rows) { cb(e); });
       },
       E::INVALID_DATA},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunError(c.start), c.want) << c.name;
    EXPECT_TRUE(log.Contains(std::string("CPomeloProtocolWithServer.") + c.name + "(): Reject")) << c.name;
  }
  // Nothing at all was recorded, so every refusal came from the client, and the setup sends
  // nothing either.
  EXPECT_TRUE(server.Requests().empty());
}

// ---- mail, missions, the town ad -----------------------------------------------------

TEST_F(SocialOps, TheMailboxHandsItemsPointsAndFreeRubiesToTheMailHolder) {
  // A reward entry is type_uid_count. "1_301_1" is one item 301, "2_0_500" is 500 of point kind 0,
  // which is gold, and "3_9_20" is 20 free rubies, counted in m_freeRuby and not among the points.
  Answer("MAIL/C_GetMailList.php", R"({"err_code":0,"mail_list":[
      {"id_mail":1,"contents":"Hi","dt_create":"2024-05-01 09:00:00","dt_delete":"2024-05-08 09:00:00",
       "rwd_data":"1_301_1@2_0_500@3_9_20"},
      {"id_mail":2,"contents":"Gold","dt_create":"2024-05-01 09:00:00","dt_delete":"2024-05-08 09:00:00",
       "rwd_data":"2_0_50"}]})");
  EXPECT_EQ(RunError([&](auto cb) { return protocol.PullMail(cb); }), E::NONE);
  const auto& mails = ProtocolMailHolder::Inst().mails;
  ASSERT_EQ(mails.size(), 2u);
  const CMailInfo& first = mails.at(1);
  EXPECT_EQ(first.m_contents, "Hi");
  EXPECT_EQ(first.m_authStamp, At("2024-05-01 09:00:00"));
  EXPECT_EQ(first.m_endStamp, At("2024-05-08 09:00:00"));
  ASSERT_EQ(first.m_items.size(), 1u);
  EXPECT_EQ(first.m_items[0].UID, 301u);
  EXPECT_EQ(first.m_items[0].Count, 1u);
  ASSERT_EQ(first.m_points.size(), 1u);
  EXPECT_EQ(first.m_points[0].Kind, PointKind::GOLD);
  EXPECT_EQ(first.m_points[0].Count, 500u);
  EXPECT_EQ(first.m_freeRuby, 20u);
  EXPECT_TRUE(mails.at(2).m_items.empty());

  // An empty box and a failed fetch both leave the held mails in place.
  for (const char* reply : {R"({"err_code":0,"mail_list":[]})", R"({"err_code":1})"}) {
    Answer("MAIL/C_GetMailList.php", reply);
    RunError([&](auto cb) { return protocol.PullMail(cb); });
    CloseAllBoxes();
    EXPECT_EQ(ProtocolMailHolder::Inst().mails.size(), 2u) << reply;
  }
  // Three pulls give three calls: the empty and the failed pull reach the holder too, and keeping
  // the old mails is what it does with them.
  EXPECT_EQ(ProtocolMailHolder::Inst().setCalls, 3);
}

TEST_F(SocialOps, AnAchievementClaimReportsTheNextLevelsOrAnEmptyList) {
  struct Case {
    const char* reply;
    std::size_t levels;
  };
  // "10_2_14" is achievement 10, level 2, value 14. A success with nothing further and a failure
  // both give an empty list.
  const Case cases[] = {{R"({"err_code":0,"str_next_acv_data":"10_2_14@11_3_0"})", 2},
                        {R"({"err_code":0,"str_next_acv_data":""})", 0},
                        {R"({"err_code":1})", 0}};
  for (const Case& c : cases) {
    Answer("MISSION/C_TakeAcvRwd.php", c.reply);
    std::optional<std::vector<CPomeloMissionInfo>> got;
    // value() would throw on an empty optional, so this also checks that a list is handed over
    // even when the claim fails.
    Run(protocol.TakeAchievementReward({10, 11},
                                       [&](std::optional<std::vector<CPomeloMissionInfo>> l, E) { got = l.value(); }),
        got);
    ASSERT_EQ(got->size(), c.levels) << c.reply;
    if (c.levels > 0) {
      EXPECT_EQ((*got)[0].m_uid, 10u);
      EXPECT_EQ((*got)[0].m_level, 2);
      EXPECT_EQ((*got)[0].m_value, 14);
      EXPECT_FALSE((*got)[0].m_isReward);
    }
    CloseAllBoxes();
  }
  // The claimed ids 10 and 11 travel as one text joined with '_'.
  EXPECT_EQ(Sent("MISSION/C_TakeAcvRwd.php")["str_acv_data"], "10_11");
}

TEST_F(SocialOps, TheTownAdStoresItsCountersAndReportsTheRubiesWon) {
  // Two ruby figures with different uses: free_ruby, 15, is what the ad paid and goes to the
  // callback, while user_ruby_s, "3_40", is the new balance. The free balance is set to 40, with
  // no 15 added on top.
  Answer("TOWN_MINI_GAME/C_TakeTownADView.php", R"({"err_code":0,"free_ruby":15,"user_ruby_s":"3_40",
      "ad_town_data":{"dt_ad_town":"2024-05-01 12:00:00","dt_ad_match":"2024-05-01 13:00:00","able_num":4,
                      "dt_ad_match_bonus":"2024-05-01 14:00:00"}})");
  std::optional<std::uint32_t> won;
  Run(protocol.TakeTownADView([&](std::uint32_t n, E) { won = n; }), won);
  EXPECT_EQ(*won, 15u);
  const CUserADInfo& ad = PomeloGame::MyADInfo();
  EXPECT_EQ(ad.m_townViewCount, 4);
  EXPECT_EQ(ad.m_townViewEndStamp, At("2024-05-01 12:00:00"));
  EXPECT_EQ(ad.m_matchBasicEndStamp, At("2024-05-01 13:00:00"));
  EXPECT_EQ(ad.m_extraRewardEndStamp, At("2024-05-01 14:00:00"));
  EXPECT_EQ(PomeloGame::MyUserInfo().FreeRubyPoint, 40u);
}

// ---- friends ----------------------------------------------------------------------

TEST_F(SocialOps, FriendRepliesLandInTheScreensStoreAndRefusalsKeepTheirRawCode) {
  Answer("FRIEND/C_GetFriends.php", R"({"err_code":0,"friends":[{"id_user":4,"status":2},{"id_user":5,"status":1}]})");
  EXPECT_EQ(RunError([&](auto cb) { return protocol.GetMainFriendsList(cb); }), E::NONE);
  ASSERT_TRUE(CFriendReplyStore::mainPageFriendListOrigin);
  ASSERT_EQ(CFriendReplyStore::mainPageFriendListOrigin->size(), 2u);  // status 2 kept: the screen leaves it out
  EXPECT_EQ((*CFriendReplyStore::mainPageFriendListOrigin)[1].id_user, 5);

  Answer("FRIEND/C_GetFriendInfo.php", R"({"err_code":3009})");
  // Records whether the pointer was null. A refused friend detail has no record to show, unlike a
  // refused club detail, which hands over an empty one.
  std::optional<bool> none;
  Run(protocol.GetFriendDetailInfo(4, [&](E, const DoFriendDetailInfo* d) { none = d == nullptr; }), none);
  EXPECT_TRUE(*none);
  // The screen's store keeps the server's own number, 3009, beside the PomeloREQError that the
  // callback receives.
  EXPECT_EQ(CFriendReplyStore::friendDetailErrorCode, 3009);
  CloseAllBoxes();

  Answer("FRIEND/C_CreateFriendRequest.php", R"({"err_code":3007})");
  RunError([&](auto cb) { return protocol.CreateFriendRequest(4, cb); });
  // Refused friend requests have a code field of their own, apart from the one for details.
  EXPECT_EQ(CFriendReplyStore::responseRequestErrorCode, 3007);
  CloseAllBoxes();
  EXPECT_EQ(CFriendReplyStore::mainPageFriendListOrigin->size(), 2u);  // a failure leaves the last list
}

// ---- witch world --------------------------------------------------------------------

TEST_F(SocialOps, TheOpeningTimesOpenOrCloseTheWitchWorld) {
  // The state depends on the current time, so the clock is set to noon and the cases are built
  // around it.
  runtime.Clock().SetUtcNow(At("2024-05-01 12:00:00"));
  struct Case {
    const char* open;
    const char* close;
    WitchState state;
    const char* remain;
    bool dropped;
  };
  // Noon lies between 10:00 and 14:00, so the world is open and counts down to its close. Before
  // 13:00 it is closed and counts down to that opening. After 11:00 the day's window is over, and
  // it counts down to dt_nxopen, 09:00 the next day.
  const Case cases[] = {
      {"2024-05-01 10:00:00", "2024-05-01 14:00:00", WitchState::OPEN, "2024-05-01 14:00:00", true},
      {"2024-05-01 13:00:00", "2024-05-01 14:00:00", WitchState::CLOSE, "2024-05-01 13:00:00", false},
      {"2024-05-01 09:00:00", "2024-05-01 11:00:00", WitchState::CLOSE, "2024-05-02 09:00:00", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    CUserWitchInfo& witch = PomeloGame::MyWitchInfo();
    // Old data is put in place for each case. Finding the world open drops it and clears m_recv,
    // so the data has to be fetched again; finding it closed leaves it alone.
    witch.Stages = {{1, true}};
    witch.Shop = {{2, false}};
    witch.m_recv = true;
    Answer("EXAM/C_GetExamTime.php", std::string(R"({"err_code":0,"exam_time_data":{"dt_open":")") + c.open +
                                         R"(","dt_close":")" + c.close + R"(","dt_nxopen":"2024-05-02 09:00:00"}})");
    std::optional<bool> ok;
    Run(protocol.RequestWitchWorldTime([&](bool b) { ok = b; }), ok);
    EXPECT_TRUE(*ok);
    EXPECT_EQ(witch.State, c.state);
    EXPECT_EQ(witch.m_remainStamp, At(c.remain));
    EXPECT_EQ(witch.Stages.empty(), c.dropped);
    EXPECT_EQ(witch.Shop.empty(), c.dropped);
    EXPECT_EQ(witch.m_recv, !c.dropped);
  }
}

TEST_F(SocialOps, TheWitchWorldsDataFillsStagesAndShopAndARefreshCountsOneMore) {
  // clear_stage_num is a count, not an id: 1 marks the first stage of the list, 301, as cleared
  // and leaves 302 and 303 open. A shop entry is uid_purchased.
  Answer("EXAM/C_GetExamData.php", R"({"err_code":0,"exam_stage_data_s":"301_302_303","clear_stage_num":1,
      "exam_shop_pack_data_s":"7_0@8_1","exam_shop_refresh_num":2})");
  EXPECT_EQ(RunError([&](auto cb) { return protocol.GetWitchWorldInfo(cb); }), E::NONE);
  // A reference to the live state, so the checks after the refresh see the new values through it.
  const CUserWitchInfo& witch = PomeloGame::MyWitchInfo();
  ASSERT_EQ(witch.Stages.size(), 3u);
  EXPECT_EQ(witch.Stages[0].m_witchUID, 301u);
  EXPECT_TRUE(witch.Stages[0].m_clear);
  EXPECT_FALSE(witch.Stages[1].m_clear);
  EXPECT_FALSE(witch.Stages[2].m_clear);
  ASSERT_EQ(witch.Shop.size(), 2u);
  EXPECT_FALSE(witch.Shop[0].m_purchased);
  EXPECT_TRUE(witch.Shop[1].m_purchased);
  EXPECT_EQ(witch.Refresh, 2);
  EXPECT_TRUE(witch.m_recv);

  Answer("EXAM/C_RefreshExamShop.php", R"({"err_code":0,"exam_shop_pack_data_s":"9_0"})");
  EXPECT_EQ(RunError([&](auto cb) { return protocol.RefreshWitchWorldShop(cb); }), E::NONE);
  // The refresh reply has no count, so the client adds one to the 2 it held. The shop list is
  // replaced, not extended.
  EXPECT_EQ(witch.Refresh, 3);
  ASSERT_EQ(witch.Shop.size(), 1u);
  EXPECT_EQ(witch.Shop[0].m_shopUID, 9u);
}

TEST_F(SocialOps, AWitchClearMarksItsStageAndAFailureSendsStageZeroWithTheRemainingLimit) {
  // This fixture does not create a play record as MatchOpsTest does, and the failed match below
  // reads its remaining limit from one.
  CRunningMatchPlay::Record = std::make_shared<CMatchPlayData>();
  CRunningMatchPlay::Record->RemainLimit = 6;
  PomeloGame::MyWitchInfo().Stages = {{301, false}, {302, false}};
  Answer("MATCH/C_ResultMatchExam.php", R"({"err_code":0,"s_key":"7-new"})");
  // The stage is found by its uid: 302 is the second entry, and 301 must stay uncleared.
  EXPECT_EQ(RunError([&](auto cb) { return protocol.ClearMatchRegular_Witch(302, cb); }), E::NONE);
  EXPECT_FALSE(PomeloGame::MyWitchInfo().Stages[0].m_clear);
  EXPECT_TRUE(PomeloGame::MyWitchInfo().Stages[1].m_clear);
  EXPECT_EQ(APIServer::S_KEY, "7-new");

  std::optional<bool> ok;
  Run(protocol.FailMatch_Witch(true, [&](bool b) { ok = b; }), ok);
  EXPECT_TRUE(*ok);
  // Clearing and failing post to the same endpoint, so the failure is the second request there.
  const auto p = Sent("MATCH/C_ResultMatchExam.php", 1);
  EXPECT_EQ(p["id_lut_exam_stage"], 0);
  // The true passed to FailMatch_Witch is sent as 1.
  EXPECT_EQ(p["is_abort"], 1);
  EXPECT_EQ(p["is_clear"], 0);
  EXPECT_EQ(p["remain_limit"], 6);
  // The record is static and this fixture's TearDown does not drop it, so the test has to.
  CRunningMatchPlay::Record.reset();
}

}  // namespace
