// The club request layer against the scripted server: throttle windows,
// the caches and their local answers, failures and the busy indicator.
#include <gtest/gtest.h>

#include "framework/app/ui/modal/modal_system.h"
#include "game/shell/pomelo_helper.h"
#include "tests/social/club_fixture.h"

namespace {

using S = ScriptedClubServer;

// Exercises ClubManager through its Req calls, with the scripted server counting which of them
// really go out. Most tests prime a cache or a throttle window with one answered request, then ask
// again and compare the callback, the cache and the call count. A callback checked without
// stepping frames in between proves a local answer, while a server answer needs Frames first. The
// helpers build ranking rows and write the player's own club straight into PomeloGame, because the
// manager merges that state into what it gives back.
CClubSimpleInfo Simple(std::uint32_t id, std::uint32_t score) {
  CClubSimpleInfo c;
  c.ClubID = id;
  c.TotalScore = score;
  c.ClubName = "C" + std::to_string(id);
  return c;
}

void JoinOwnClub(std::uint32_t id, std::uint32_t score, int members = 3) {
  CClubInfo& mine = PomeloGame::MyClubInfo();
  mine.ClubID = id;
  mine.Name = "Own";
  mine.TotalScore = score;
  mine.Member.clear();
  // The first member is "me", the account Boot signs in, and the rest are m1, m2 and so on. The
  // heart test depends on these ids.
  for (int i = 0; i < members; ++i) mine.Member.push_back(CClubMember{.AuthID = i == 0 ? "me" : "m" + std::to_string(i)});
}

std::vector<std::uint32_t> Ids(const std::vector<CClubSimpleInfo>& list) {
  std::vector<std::uint32_t> out;
  for (const CClubSimpleInfo& c : list) out.push_back(c.ClubID);
  return out;
}


}  // namespace

TEST_F(ClubTest, TheOneSecondWindowRefusesAndOpensOnEveryAnswerOfItsReads) {
  Boot();
  std::vector<E> got;
  auto record = [&](E e) { got.push_back(e); };
  // Two answers for three asks: the refused one never reaches the server and uses up none.
  S::plain = {E::NONE, E::NONE};
  Club().ReqCheckClubName("Lilac", record);
  Frames(3);
  Seconds(0.5);
  Club().ReqCheckClubName("Lilac", record);
  EXPECT_EQ(got, (std::vector<E>{E::NONE, E::REQ_DELAY_WAITING}));
  EXPECT_EQ(S::Count("CheckClubName Lilac"), 1);
  // At 60 frames a second this makes 3 + 30 + 36 = 69 frames since the first ask, past the
  // one-second window.
  Seconds(0.6);
  Club().ReqCheckClubName("Lilac", record);
  Frames(3);
  EXPECT_EQ(got.back(), E::NONE);
  EXPECT_EQ(S::Count("CheckClubName Lilac"), 2);

  // A club detail opens the same window; a failed one closes every window.
  Seconds(1.1);
  S::details = {{CClubInfo{.ClubID = 4}, E::NONE}, {std::nullopt, E::Unknown}};
  Club().ReqShowClubDetail(4, nullptr);
  Frames(3);
  E recommended = E::NONE;
  Club().ReqRecommendClubList([&](std::vector<CClubSimpleInfo>, E e) { recommended = e; });
  EXPECT_EQ(recommended, E::REQ_DELAY_WAITING);
  // The detail request goes out even though the window is open. Only a few frames have passed, so
  // the window can be closed below only by this failed answer, not by time.
  Club().ReqShowClubDetail(4, nullptr);
  Frames(3);
  EXPECT_FALSE(Club().IsDelayed(ClubManager::DelayKind::SECOND));
}

TEST_F(ClubTest, TheRankingIsAskedOnceInTenMinutesAndTheCacheFollowsTheOwnClub) {
  Boot();
  JoinOwnClub(7, 50);
  // The server lists the own club with a stale 40. The local 50 replaces it and the list is sorted
  // again: 300, 100, 50 gives 1, 2, 7.
  S::ranks = {{{Simple(1, 300), Simple(7, 40), Simple(2, 100)}, E::NONE}};
  std::vector<std::vector<std::uint32_t>> answers;
  auto record = [&](std::vector<CClubSimpleInfo> list, E e) {
    EXPECT_EQ(e, E::NONE);
    answers.push_back(Ids(list));
  };
  Club().ReqShowClubRank(record);
  Frames(3);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], (std::vector<std::uint32_t>{1, 2, 7}));  // the own score 50 replaced 40

  PomeloGame::MyClubInfo().TotalScore = 200;
  // Still inside the ten minutes, so the next ask is answered at once from the cache. The own
  // score of 200 now lies between 300 and 100, which moves club 7 to second and updates its Rank.
  Seconds(30);
  Club().ReqShowClubRank(record);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1], (std::vector<std::uint32_t>{1, 7, 2}));
  EXPECT_EQ(PomeloGame::MyClubInfo().Rank, 2u);
  EXPECT_EQ(Club().SimulateRank()[1].TotalScore, 200u);
  EXPECT_EQ(S::Count("ShowClubRank"), 1);
}

TEST_F(ClubTest, AFailedRankingOpensNoWindowAndGivesAnEmptyList) {
  Boot();
  JoinOwnClub(7, 50);
  S::ranks = {{{}, E::Unknown}, {{Simple(7, 1)}, E::NONE}};
  // Starts empty, so a callback that never ran fails the comparison instead of matching a default
  // value.
  std::optional<std::pair<std::size_t, E>> got;
  Club().ReqShowClubRank([&](std::vector<CClubSimpleInfo> l, E e) { got.emplace(l.size(), e); });
  Frames(3);
  EXPECT_EQ(got, std::make_pair(std::size_t{0}, E::Unknown));
  // Asked again only three frames after the failure; it reaches the server because a failed answer
  // opened no window.
  Club().ReqShowClubRank([&](std::vector<CClubSimpleInfo> l, E e) { got.emplace(l.size(), e); });
  Frames(3);
  EXPECT_EQ(got, std::make_pair(std::size_t{1}, E::NONE));
  EXPECT_EQ(S::Count("ShowClubRank"), 2);
}

TEST_F(ClubTest, TheServersRankingMakesRoomForTheOwnClubOnlyWhenItOutscoresTheLast) {
  Boot();
  std::vector<CClubSimpleInfo> ten;
  // Scores fall by ten from 990 for club 1 to 900 for club 10.
  for (std::uint32_t i = 1; i <= 10; ++i) ten.push_back(Simple(i, 1000 - 10 * i));  // last scores 900
  struct Case {
    const char* name;
    std::uint32_t ownId;
    std::uint32_t ownScore;
    std::vector<CClubSimpleInfo> server;
    std::vector<std::uint32_t> ids;
  };
  // With 950 the own club ties with club 5 and is placed before it, pushing out club 10. With 900
  // it only equals the last and stays out. Club 10 is already listed, so its 995 replaces 900 and
  // takes it to the top without dropping anyone. An empty answer stays empty, whatever the own
  // score.
  const std::vector<Case> cases = {
      {"no club: the server's list", 0, 5000, ten, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"outscoring the last: in first, the tenth drops", 77, 950, ten, {1, 2, 3, 4, 77, 5, 6, 7, 8, 9}},
      {"level with the last: server only", 77, 900, ten, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"listed: the own score, re-sorted", 10, 995, ten, {10, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"empty answer", 77, 950, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JoinOwnClub(c.ownId, c.ownScore);
    const std::vector<CClubSimpleInfo> out = ClubManager::__simulateRank(c.server);
    EXPECT_EQ(Ids(out), c.ids);
  }
  JoinOwnClub(77, 950, 4);
  // The server's rows hold no club 77, so the name and the member count of the inserted row must
  // come from MyClubInfo.
  const std::vector<CClubSimpleInfo> out = ClubManager::__simulateRank(ten);
  EXPECT_EQ(out[4].ClubName, "Own");
  EXPECT_EQ(out[4].MemberCount, 4);
}

TEST_F(ClubTest, AnEditIsFollowedByOneLocalDetailAnswer) {
  Boot();
  JoinOwnClub(7, 50);
  // Set by hand, because the scripted EditClub only answers and stores nothing.
  PomeloGame::MyClubInfo().Desc = "edited";
  S::plain = {E::NONE};
  Club().ReqEditClub(7, 2, "edited", nullptr);
  Frames(3);
  std::optional<CClubInfo> first;
  // Asks for club 99 but gets the own club, at once: the local answer after an edit ignores the
  // id. It is used up by this one ask, so the next one goes to the server.
  Club().ReqShowClubDetail(99, [&](std::optional<CClubInfo> c, E) { first = c; });
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->Desc, "edited");
  EXPECT_EQ(S::Count("ShowClubDetail 99"), 0);
  S::details = {{CClubInfo{.ClubID = 99}, E::NONE}};
  Club().ReqShowClubDetail(99, nullptr);
  Frames(3);
  EXPECT_EQ(S::Count("ShowClubDetail 99"), 1);
}

TEST_F(ClubTest, TwentyFiveChatRowsLeaveTheNewestTwentyAndThrottledPollsAnswerFromThem) {
  Boot();
  std::string text;
  for (int id = 1; id <= 25; ++id) {
    if (id > 1) text += '@';
    // Every fifth row is an emoji and odd ids are Mina's, whose account is the player's. So ids 1,
    // 2, 5 and 10 cover own message, other's message, own emoji and other's emoji.
    text += ChatRow(id, id % 5 == 0 ? 2 : 1, "m" + std::to_string(id), id % 2 ? "Mina" : "Oren");
  }
  S::chats = {{text, E::NONE}};
  std::vector<CClubChatInfo> rows;
  Club().ReqGetChatList(0, [&](E e, std::vector<CClubChatInfo> r) {
    EXPECT_EQ(e, E::NONE);
    rows = std::move(r);
  });
  Frames(3);
  // The callback gets all 25 rows; only the kept cache is trimmed to the newest twenty, ids 6 to
  // 25.
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0].MsgType, ClubChatMsgType::SelfMsg);
  EXPECT_EQ(rows[1].MsgType, ClubChatMsgType::OtherMsg);
  EXPECT_EQ(rows[4].MsgType, ClubChatMsgType::SelfEmoji);
  EXPECT_EQ(rows[9].MsgType, ClubChatMsgType::OtherEmoji);
  EXPECT_EQ(rows[24].Msg, "m25");
  const std::vector<CClubChatInfo>& kept = Club().SimulateChat();
  ASSERT_EQ(kept.size(), 20u);
  EXPECT_EQ(kept.front().ID, 6);
  EXPECT_EQ(kept.back().ID, 25);

  std::vector<std::size_t> sizes;
  Club().ReqGetChatList(7, [&](E, std::vector<CClubChatInfo> r) { sizes.push_back(r.size()); });
  Club().ReqGetChatList(0, [&](E, std::vector<CClubChatInfo> r) { sizes.push_back(r.size()); });
  // A throttled poll that names a last id gets nothing, while one with 0 gets the whole cache.
  // Neither reaches the server.
  EXPECT_EQ(sizes, (std::vector<std::size_t>{0, 20}));
  EXPECT_EQ(S::Count("GetClubChatList 0"), 1);

  // A full cache takes no history page; a send names the newest id.
  S::histories = {{ChatRow(3, 1, "old"), E::NONE}};
  // A send is answered from the same script as a poll, with the new rows in the reply.
  S::chats = {{ChatRow(26, 1, "hi", "Mina"), E::NONE}};
  Club().ReqGetChatHistoryList(6, nullptr);
  Frames(3);
  EXPECT_EQ(Club().SimulateChat().front().ID, 6);
  Club().ReqSendChat(ClubChatMsgType::SelfMsg, "hi", nullptr);
  Frames(3);
  EXPECT_EQ(S::Count("PushClubChat 25 1 hi"), 1);
  EXPECT_EQ(Club().SimulateChat().back().ID, 26);
  // Row 26 came in and the size is still twenty, so an older row made way for it.
  EXPECT_EQ(Club().SimulateChat().size(), 20u);
}

TEST_F(ClubTest, HeartCachesFollowTheEmblemTheMembersAndTheCounts) {
  Boot();
  JoinOwnClub(7, 0, 3);  // me, m1, m2
  const auto heart = [](std::string who, std::uint32_t givers) {
    CClubHeart h;
    h.AuthID = std::move(who);
    h.GiveUser = givers;
    return h;
  };
  // "gone" is not among the own club's members, so the cached answer below has three rows instead
  // of four.
  S::heartLists = {{{heart("me", 2), heart("m1", 5), heart("gone", 1), heart("m2", 1)}, E::NONE}};
  Club().ReqShowClubHeartList(nullptr);
  Frames(3);
  // Changed after the list was cached: the local answer must carry the current emblem in the
  // player's own row, not the one from the server's list.
  PomeloGame::MyUserInfo().Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::EMBLEM)] = 42;
  std::vector<CClubHeart> list;
  Club().ReqShowClubHeartList([&](std::vector<CClubHeart> l, E) { list = std::move(l); });
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].emblemItemUID, 42u);
  EXPECT_EQ(list[2].AuthID, "m2");
  EXPECT_EQ(S::Count("ShowClubHeartList"), 1);

  S::plain = {E::NONE, E::NONE};
  Club().ReqSendClubHeart("m1", nullptr);  // already five: the request goes
  Club().ReqSendClubHeart("m2", nullptr);
  Frames(3);
  // The row of m1, already at five givers, is no longer cached. That leaves the player at index 0
  // and m2 at index 1, whose givers went from 1 to 2.
  ASSERT_EQ(Club().SimulateClubHeart().size(), 2u);
  EXPECT_TRUE(Club().SimulateClubHeart()[1].IsGive);
  EXPECT_EQ(Club().SimulateClubHeart()[1].GiveUser, 2u);

  S::heartsTaken = {{3, E::NONE}};
  std::tuple<std::uint32_t, std::uint32_t, E> taken{};
  Club().ReqGetClubHeart([&](std::uint32_t r, std::uint32_t g, E e) { taken = {r, g, e}; });
  Frames(3);
  EXPECT_EQ(taken, std::make_tuple(3u, 3u, E::NONE));
  // The three hearts taken also show in the player's own cached row, so a later local answer
  // agrees with the callback.
  EXPECT_EQ(Club().SimulateClubHeart()[0].RecvHeart, 3u);
}

TEST_F(ClubTest, ALostClubEmptiesTheCachesAndAWithdrawalClosesEveryWindow) {
  Boot();
  JoinOwnClub(7, 10);
  S::ranks = {{{Simple(7, 10)}, E::NONE}, {{Simple(7, 10)}, E::NONE}};
  S::heartLists = {{{CClubHeart{.AuthID = "me"}}, E::NONE}, {{}, E::NOT_EXIST_MY_CLUB}};
  Club().ReqShowClubRank(nullptr);
  Club().ReqShowClubHeartList(nullptr);
  Frames(3);
  ASSERT_EQ(Club().SimulateRank().size(), 1u);
  ASSERT_EQ(Club().SimulateClubHeart().size(), 1u);

  // Lets the heart list's window run out, or the next ask would be answered from the cache and
  // never hear that the club is lost. The ranking's ten minutes are still running, so its closed
  // window below is the lost club's doing.
  Seconds(61);
  Club().ReqShowClubHeartList(nullptr);
  Frames(3);
  EXPECT_TRUE(Club().SimulateRank().empty());
  EXPECT_TRUE(Club().SimulateClubHeart().empty());
  EXPECT_FALSE(Club().IsDelayed(ClubManager::DelayKind::RANK));

  // Opens the ranking window again with the second scripted answer, so that the withdrawal has a
  // window to close and a cache to empty.
  Club().ReqShowClubRank(nullptr);
  Frames(3);
  ASSERT_TRUE(Club().IsDelayed(ClubManager::DelayKind::RANK));
  S::plain = {E::NONE};
  Club().ReqWithdrawClub(nullptr);
  Frames(3);
  EXPECT_TRUE(Club().SimulateRank().empty());
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(Club().IsDelayed(static_cast<ClubManager::DelayKind>(k))) << k;
}

TEST_F(ClubTest, AnUnansweredOperationFailsAndTheBusyIndicatorCountsOverlaps) {
  Boot();
  S::answerFrames = 2;
  S::plain = {E::NONE};  // the join answers; the kick that follows never does
  std::vector<E> got;
  Club().ReqJoinClub(3, [&](E e) { got.push_back(e); });
  // The join has already begun its two-frame wait, so only the kick takes six.
  S::answerFrames = 6;
  // The script is empty by now, so the server ends without calling back. The manager must then
  // report Unknown itself, or the caller would wait forever.
  Club().ReqKickClubUser("m1", [&](E e) { got.push_back(e); });
  EXPECT_TRUE(ModalSystem::FW()->IsINGShown());
  Frames(4);
  EXPECT_EQ(got, (std::vector<E>{E::NONE}));
  // The join is done and the kick is not. An indicator that was simply switched off by the first
  // answer would be hidden here.
  EXPECT_TRUE(ModalSystem::FW()->IsINGShown());
  Frames(6);
  EXPECT_EQ(got, (std::vector<E>{E::NONE, E::Unknown}));
  EXPECT_FALSE(ModalSystem::FW()->IsINGShown());
  EXPECT_EQ(Club().PendingRequests(), 0);
}

TEST_F(ClubTest, TheEventPopupsAreDueOncePerDayAndOncePerUpdate) {
  Boot();
  const platform::UtcStamp now = CPomeloHelper::UtcNow();
  CClubEventScheduleInfo& schedule = PomeloGame::MyClubEventScheduleInfo();
  schedule = {.m_uid = 0, .m_startStamp = now - std::chrono::hours(1), .m_endStamp = now + std::chrono::hours(24)};
  EXPECT_FALSE(Club().IsOpenEventTip());
  schedule.m_uid = 5;
  PomeloGame::MyUserInfo().ChangeDateStamp = now + std::chrono::hours(3);
  EXPECT_TRUE(Club().IsOpenEventTip());
  // Asking is not a plain query: a true answer marks the tip as shown for the game day.
  EXPECT_FALSE(Club().IsOpenEventTip());
  schedule.m_endStamp = now;
  // Four hours on is past the day change set three hours ahead, so the once-a-day mark no longer
  // explains a refusal. The event's end does.
  m_runtime.Clock().SetUtcNow(std::chrono::system_clock::now() + std::chrono::hours(4));
  EXPECT_FALSE(Club().IsOpenEventTip());

  CClubEventInfo& info = PomeloGame::MyClubEventInfo();
  info.m_isUpdate = true;
  info.m_hasReward = true;
  // This refusal does not use up the update flag, as the same ask succeeds once a ranking row
  // exists.
  EXPECT_FALSE(Club().IsOpenEventRank());  // no ranking yet
  info.m_rankInfos.push_back(CClubEventRankInfo{.m_rank = 1});
  EXPECT_TRUE(Club().IsOpenEventRank());
  EXPECT_FALSE(Club().IsOpenEventRank());
  EXPECT_TRUE(Club().IsOpenEventRankReward());
  // Unlike the ranking, the reward stays due however often it is asked about; here m_hasReward is
  // lowered by the reward's answer, not by the question.
  EXPECT_TRUE(Club().IsOpenEventRankReward());
}
