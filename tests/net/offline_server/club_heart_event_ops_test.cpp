// Club hearts, club events and club chat on the offline server:
// the request wait, the gold and hearts paid out, the scoring window of a
// club event and its ranking, the chat made from the user.
#include <algorithm>
#include <limits>

#include "net/protocol/friend_store.h"
#include "tests/net/offline_server/offline_fixture.h"

namespace {

using namespace std::chrono_literals;
using E = PomeloREQError;

// Gives the club tests a configured server, an account with a known id and three worn items, and
// helpers that run one operation and return its answer.
class ClubSocial : public OfflineServerTest {
 protected:
  void SetUp() override {
    BootAndConfigure();
    CreateAccount();
    // These fields are set after CreateAccount(), which fills the client's user. Heart gifts are
    // addressed by this id, and the three worn items below reappear in the chat rows.
    client->user.AuthID = "auth-mina";
    client->user.Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::BADGE)] = 60002;
    client->user.Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::FRAME)] = 50003;
    client->user.Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::NAME_EFFECT)] = 70004;
  }
  // The reply store is reset through a static call, so what it holds is not tied to this fixture.
  // The destructor runs even when an ASSERT has ended the test early, so nothing carries over to
  // the next one.
  ~ClubSocial() override { CFriendReplyStore::__Reset(); }

  // The callback writes to `last`, which is where Answer() reads the result.
  VoidDelegate<E> Keep() {
    return VoidDelegate<E>([this](E e) { last = e; });
  }
  // Works only for routines built with Keep(). With another callback `last` would still hold the
  // error of an earlier operation. At least one frame must pass, so an answer inside the call
  // fails here.
  E Answer(platform::Routine routine) {
    EXPECT_GE(Run(std::move(routine)), 1);
    return last;
  }
  void CreateClubWithHearts() {
    ASSERT_EQ(Answer(server->CreateClub(1, "Lilac", "Hello", Keep())), E::NONE);
    // Showing the list once creates it for a new club. A heart request needs that list to exist.
    ASSERT_GE(Run(server->ShowClubHeartList([](std::vector<CClubHeart>, E) {})), 1);
  }
  // Empty when the answer carries no request. The request is copied inside the callback, and the
  // error goes to `last`.
  std::optional<CClubHeart> Request() {
    std::optional<CClubHeart> got;
    Run(server->RequestClubHeart([&](const CClubHeart* h, E e) {
      last = e;
      if (h != nullptr) got = *h;
    }));
    return got;
  }
  std::pair<std::uint32_t, E> Take() {
    // No test expects 99 or this error, so an operation that never answers can't match by chance.
    // Unlike Request(), this helper leaves `last` alone.
    std::pair<std::uint32_t, E> got{99, E::FORCE_QUIT_GAME};
    Run(server->GetClubHeart([&](std::uint32_t n, E e) { got = {n, e}; }));
    return got;
  }
  // n hearts, the missing ones recharging.
  void SetHearts(std::uint32_t n) {
    DB().userInfo.Point(PointKind::HEART) = n;
    // The comparison comes before the subtraction because n is unsigned: for 7 hearts, 5 - n would
    // wrap round to a huge number.
    const std::int64_t missing = n < 5 ? 5 - n : 0;
    // The stamp is the moment when all hearts are back. With 3 hearts two are missing, so it lies
    // 2 * CHARGE_RATE seconds ahead. With nothing missing it is the minimum time.
    DB().userInfo.HeartStamp =
        missing == 0 ? kDummyMinTime : clock->now + std::chrono::seconds(missing * client->shared.CHARGE_RATE);
    // The client gets the same count without a mark, so it doesn't look like a local change
    // waiting for a sync.
    client->points.SetWithoutDirty(PointKind::HEART, n);
  }

  E last = E::FORCE_QUIT_GAME;
};

TEST_F(ClubSocial, AHeartRequestWaitsFourHoursAndGivingPaysGoldOnce) {
  CreateClubWithHearts();
  const std::optional<CClubHeart> first = Request();
  EXPECT_EQ(last, E::NONE);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->Stamp, ToUtcStamp(At(2024, 5, 1, 10)));
  EXPECT_EQ(first->GiveUser, 0u);

  clock->now = At(2024, 5, 1, 14);  // exactly four hours
  EXPECT_FALSE(Request().has_value());
  EXPECT_EQ(last, E::HOURS_CLUB_HEART_REQ);
  // The wait has to be exceeded, not just reached: a request made at 10:00 is refused at 14:00 and
  // possible one millisecond later.
  clock->now += 1ms;
  ASSERT_TRUE(Request().has_value());
  EXPECT_EQ(last, E::NONE);

  const std::uint32_t gold = DB().userInfo.Point(PointKind::GOLD);
  // The user gives to their own request, which the server accepts offline. The 5 gold must reach
  // the database, the file and the client alike.
  EXPECT_EQ(Answer(server->SendClubHeart("auth-mina", Keep())), E::NONE);
  EXPECT_EQ(FileJson()["userInfo"]["Points"][0], gold + 5);
  EXPECT_EQ(client->points.Get(PointKind::GOLD), gold + 5);
  EXPECT_EQ(Answer(server->SendClubHeart("auth-mina", Keep())), E::ALREADY_SEND_CLUB_HEART);
  EXPECT_EQ(Answer(server->SendClubHeart("nobody", Keep())), E::NOT_IN_OUR_CLUB);
  // Neither the repeated gift nor the one to an unknown member may pay anything.
  EXPECT_EQ(DB().userInfo.Point(PointKind::GOLD), gold + 5);
}

TEST_F(ClubSocial, TakingHeartsFillsUpToTheMaximumAndAnswersWhatIsLeft) {
  // A club without a heart list yet, and so no request of the user.
  ASSERT_EQ(Answer(server->CreateClub(1, "Lilac", "Hello", Keep())), E::NONE);
  EXPECT_EQ(Take(), std::make_pair(0u, E::EXPIRY_CLUB_HEART_INFO));

  ASSERT_GE(Run(server->ShowClubHeartList([](std::vector<CClubHeart>, E) {})), 1);
  ASSERT_TRUE(Request().has_value());
  EXPECT_EQ(Take(), std::make_pair(0u, E::EXPIRY_CLUB_HEART_INFO));  // nothing given yet
  ASSERT_EQ(Answer(server->SendClubHeart("auth-mina", Keep())), E::NONE);

  // Full hearts, and more than full, refuse the take without using up the given heart: the take at
  // 3 hearts below still gets it.
  SetHearts(5);
  EXPECT_EQ(Take(), std::make_pair(0u, E::HEART_IS_MAX));
  SetHearts(7);
  EXPECT_EQ(Take(), std::make_pair(0u, E::HEART_IS_MAX));
  SetHearts(3);
  EXPECT_EQ(Take(), std::make_pair(1u, E::NONE));
  EXPECT_EQ(FileJson()["userInfo"]["Points"][1], 4);
  EXPECT_EQ(client->points.Get(PointKind::HEART), 4u);
  // The number in the answer is the total taken from this request so far, so it stays 1 although
  // this call pays nothing.
  EXPECT_EQ(Take(), std::make_pair(1u, E::EXPIRY_CLUB_HEART_INFO));
}

// Joins the made-up club 2, every draw of the made-up data answering
// `draw` (within its range): each other member's heart request then has
// `draw` givers.
class ClubHeartGivers : public ClubSocial {
 protected:
  const std::vector<CClubHeart>& JoinWithGivers(int draw) {
    // The draws are queued before the clubs are made up, since the number of givers is decided
    // while that data is drawn.
    random->queue.assign(4000, draw);
    EXPECT_GE(Run(server->RecommendClubList([](std::vector<CClubSimpleInfo>, E) {})), 1);
    EXPECT_EQ(Answer(server->JoinClub(2, Keep())), E::NONE);
    // This is a reference into the server's own list, so later gifts show through it. at() throws
    // if the club has no heart list.
    return server->DummyClubHearts().at(2);
  }
  // Returns a pointer into the list it was given, or null when only the user's own requests are
  // there. Callers check for null before using it.
  static const CClubHeart* OtherRequest(const std::vector<CClubHeart>& hearts) {
    for (const CClubHeart& h : hearts) {
      if (h.AuthID != "auth-mina") return &h;
    }
    return nullptr;
  }
};

// A request that three members gave to: taken with three hearts of five,
// it pays two and keeps the third for later; the hearts never pass the
// maximum. The user stands as that member, since no one else gives to the
// user's own requests offline.
TEST_F(ClubHeartGivers, HeartsTakenFromARequestStopAtTheHeartMaximum) {
  const CClubHeart* request = OtherRequest(JoinWithGivers(3));
  ASSERT_NE(request, nullptr);
  ASSERT_EQ(request->GiveUser, 3u);
  client->user.AuthID = request->AuthID;
  // Three hearts leave room for two, so two of the three given are paid out. The next take finds
  // the hearts full and repeats the total of 2. At 4 hearts there is room for one more, which
  // brings the total to 3.
  SetHearts(3);
  EXPECT_EQ(Take(), std::make_pair(2u, E::NONE));
  EXPECT_EQ(client->points.Get(PointKind::HEART), 5u);
  EXPECT_EQ(FileJson()["userInfo"]["Points"][1], 5);
  EXPECT_EQ(Take(), std::make_pair(2u, E::HEART_IS_MAX));
  SetHearts(4);
  EXPECT_EQ(Take(), std::make_pair(3u, E::NONE)) << "the third heart waited";
  EXPECT_EQ(client->points.Get(PointKind::HEART), 5u);
}

// A request counts at most five givers: a give to one that has five pays
// the giver and leaves the count at five, and the list then drops it.
TEST_F(ClubHeartGivers, ARequestCountsAtMostFiveGivers) {
  const std::vector<CClubHeart>& hearts = JoinWithGivers(5);
  const CClubHeart* request = OtherRequest(hearts);
  ASSERT_NE(request, nullptr);
  ASSERT_EQ(request->GiveUser, 5u);
  // The id is copied, and the request is looked up again by it after the gift instead of through
  // the earlier pointer.
  const std::string owner = request->AuthID;
  const std::uint32_t gold = DB().userInfo.Point(PointKind::GOLD);
  EXPECT_EQ(Answer(server->SendClubHeart(owner, Keep())), E::NONE);
  // The giver is paid although the count can't rise any further.
  EXPECT_EQ(DB().userInfo.Point(PointKind::GOLD), gold + 5);
  const auto given = std::find_if(hearts.begin(), hearts.end(), [&](const CClubHeart& h) { return h.AuthID == owner; });
  ASSERT_NE(given, hearts.end());
  EXPECT_EQ(given->GiveUser, 5u);
  std::vector<CClubHeart> shown;
  ASSERT_GE(Run(server->ShowClubHeartList([&](std::vector<CClubHeart> list, E) { shown = std::move(list); })), 1);
  EXPECT_TRUE(std::none_of(shown.begin(), shown.end(), [&](const CClubHeart& h) { return h.AuthID == owner; }))
      << "a request with all its hearts is gone from the list";
}

// SetUp() creates an account but no club, so these calls meet the check for a club before any
// check on hearts or requests.
TEST_F(ClubSocial, WithoutAClubEveryHeartOperationAnswersThatTheClubIsGone) {
  EXPECT_EQ(Take(), std::make_pair(0u, E::NOT_EXIST_MY_CLUB));
  EXPECT_FALSE(Request().has_value());
  EXPECT_EQ(last, E::NOT_EXIST_MY_CLUB);
  EXPECT_EQ(Answer(server->SendClubHeart("auth-mina", Keep())), E::NOT_EXIST_MY_CLUB);
  EXPECT_EQ(Answer(server->GetClubEventRankList(Keep())), E::NOT_EXIST_MY_CLUB);
}

// --- club events ------------------------------------------------------------------------

class ClubEvents : public ClubSocial {
 protected:
  // Joins a made-up club on Wednesday 2024-05-01 10:00: the window runs
  // from Friday 10:00 to Sunday 10:00, airplanes score.
  void JoinAClub() {
    // The recommendation makes up the clubs, so it has to run before club 2 can be joined.
    ASSERT_GE(Run(server->RecommendClubList([](std::vector<CClubSimpleInfo>, E) {})), 1);
    ASSERT_EQ(Answer(server->JoinClub(2, Keep())), E::NONE);
    // Airplanes() fills in airplane counters only. Under another scoring condition the expected
    // points would be wrong, so the test stops here.
    ASSERT_EQ(DB().userClubEventScheduleInfo.m_cond, ClubEventRankCondition::Airplane_Use);
  }
  static CMatchPlayData Airplanes(int broken, int fused = 0) {
    CMatchPlayData play;
    play.m_brokenSkillAirplane = broken;
    play.m_brokenFusionAirplane_Airplane = fused;
    return play;
  }
};

TEST_F(ClubEvents, AClearScoresOnlyStrictlyInsideTheWindow) {
  JoinAClub();
  struct Case {
    DummyTime at;
    bool scores;
  };
  // The window runs from Friday 2024-05-03 10:00 to Sunday 2024-05-05 10:00, and neither end
  // belongs to it. The last case sets the clock back to before the window. Two cases score 2 each,
  // which gives the 4 in the file.
  const std::vector<Case> cases{{At(2024, 5, 3, 10), false},
                                {At(2024, 5, 3, 10) + 1ms, true},
                                {At(2024, 5, 5, 10) - 1ms, true},
                                {At(2024, 5, 5, 10), false},
                                {At(2024, 5, 2, 10), false}};
  std::uint32_t expected = 0;
  for (const Case& c : cases) {
    clock->now = c.at;
    EXPECT_EQ(server->__UPDATE_ClubEvent(Airplanes(2)), c.scores) << Text(c.at);
    if (c.scores) expected += 2;
    EXPECT_EQ(DB().userUserClubEventInfo.m_myClubEventScore, expected) << Text(c.at);
  }
  EXPECT_EQ(FileJson()["userUserClubEventInfo"]["m_myClubEventScore"], 4);
  // The stamp holds the time of the last clear that scored, not of the last call: the two refused
  // clears after it left it alone.
  EXPECT_EQ(DB().userInfo.JoinClubEventStamp, At(2024, 5, 5, 10) - 1ms);
  // A clear that breaks nothing counted scores nothing and leaves the stamp.
  clock->now = At(2024, 5, 4);
  EXPECT_FALSE(server->__UPDATE_ClubEvent(CMatchPlayData{}));
  EXPECT_EQ(DB().userInfo.JoinClubEventStamp, At(2024, 5, 5, 10) - 1ms);
}

TEST_F(ClubEvents, ARegularClearCountsFusedAirplanesMoreWithTheAirplaneBooster) {
  JoinAClub();
  // Well inside the window, so only the booster can change the points.
  clock->now = At(2024, 5, 4, 12);
  // Puts boosters in stock for the second match to be started with.
  DB().userInfo.Point(PointKind::BOOSTER_AIRPLANE) = 3;
  struct Case {
    std::vector<PointKind> boosters;
    std::uint32_t points;
  };
  std::uint32_t score = 0;
  // One fused airplane is worth 3 points without the booster and 4 with it, so the score goes 3,
  // then 7.
  for (const Case& c : std::vector<Case>{{{}, 3}, {{PointKind::BOOSTER_AIRPLANE}, 4}}) {
    // The booster is chosen when the match starts, so each clear needs its own StartMatch() before
    // it.
    ASSERT_GE(Run(server->StartMatch(c.boosters, 0, false, [](bool, std::uint32_t) {})), 1);
    ASSERT_GE(Run(server->ClearMatchRegular(0, 0, "", 0, Airplanes(0, 1), [](E, int, int) {})), 1);
    score += c.points;
    EXPECT_EQ(FileJson()["userUserClubEventInfo"]["m_myClubEventScore"], score);
  }
  // Each of the two clears hands the ranking over once, and the client ends up with a full list of
  // twenty.
  EXPECT_EQ(client->matchRankHandOvers, 2);
  EXPECT_EQ(client->clubEvent.m_rankInfos.size(), 20u);
}

TEST_F(ClubEvents, TheRankingHoldsTwentyClubsAndTheRewardAnswersTheBracket) {
  ASSERT_EQ(Answer(server->CreateClub(1, "Lilac", "Hello", Keep())), E::NONE);
  ASSERT_EQ(Answer(server->GetClubEventRankList(Keep())), E::NONE);
  // Refers to the client's own list, so it shows whatever ranking was handed over last.
  const std::vector<CClubEventRankInfo>& ranking = client->clubEvent.m_rankInfos;
  ASSERT_EQ(ranking.size(), 20u);
  // Made-up clubs score ten times the place of their entry; the user's club scores 0.
  EXPECT_EQ(ranking.front().m_score, 180u);
  EXPECT_EQ(ranking.front().m_rank, 1);
  EXPECT_EQ(ranking.back().m_rank, 20);
  EXPECT_EQ(std::count_if(ranking.begin(), ranking.end(),
                          [](const CClubEventRankInfo& r) { return r.m_clubID == 10000; }),
            1);

  struct Case {
    std::uint32_t score;
    ClubEventRankType bracket;
  };
  // The bracket follows from how many clubs score higher. 1000 beats them all. 175 is below 180
  // alone, so it is second. 135 has five above it and is sixth, 85 has ten above it and is
  // eleventh, and 0 has eighteen above it.
  for (const Case& c : std::vector<Case>{{1000, ClubEventRankType::FIRST},
                                         {175, ClubEventRankType::SECOND},
                                         {135, ClubEventRankType::UNDER_6P},
                                         {85, ClubEventRankType::UNDER_11P},
                                         {0, ClubEventRankType::UNDER_16P}}) {
    DB().userUserClubEventInfo.m_myClubEventScore = c.score;
    // Set again in each round, because collecting the reward clears it, as the file check at the
    // end shows.
    DB().userUserClubEventInfo.m_hasReward = true;
    std::optional<ClubEventRankType> got;
    Run(server->GetClubEventRankReward([&](ClubEventRankType t, E e) {
      got = t;
      last = e;
    }));
    EXPECT_EQ(last, E::NONE) << c.score;
    EXPECT_EQ(got, c.bracket) << c.score;
    EXPECT_EQ(FileJson()["userUserClubEventInfo"]["m_hasReward"], false) << c.score;
  }
  // Leaving empties the ranking the root was handed.
  ASSERT_EQ(Answer(server->WithdrawClub(Keep())), E::NONE);
  EXPECT_TRUE(client->clubEvent.m_rankInfos.empty());
  EXPECT_TRUE(server->DummyClubEventRank().empty());
}

// --- chat ---------------------------------------------------------------------------------

TEST_F(ClubSocial, ChatMessagesAreTheUsersOwnNumberedAfterTheIdPassed) {
  client->user.Nickname = "Mina";
  using Rows = std::vector<CClubChatInfo>;
  // The history call and the plain one must give the same two rows, so one set of checks serves
  // both.
  for (const bool history : {false, true}) {
    Rows rows;
    const auto keep = [&](E e, Rows r) {
      last = e;
      rows = std::move(r);
    };
    Run(history ? server->GetClubChatHistoryList(7, keep) : server->GetClubChatList(7, keep));
    EXPECT_EQ(last, E::NONE);
    ASSERT_EQ(rows.size(), 2u);
    // Numbering continues from the id passed in: after 7 come 8 and 9.
    EXPECT_EQ(rows[0].ID, 8);
    EXPECT_EQ(rows[0].Msg, "1");
    EXPECT_EQ(rows[1].ID, 9);
    EXPECT_EQ(rows[1].Msg, "234567890");
    for (const CClubChatInfo& row : rows) {
      EXPECT_EQ(row.MsgType, ClubChatMsgType::SelfMsg);
      EXPECT_EQ(row.m_nickName, "Mina");
      EXPECT_EQ(row.Icon, 111);
      EXPECT_EQ(row.m_badge, 60002u);
      // These rows carry no frame even though the user wears one. A pushed message does carry it,
      // as checked further down.
      EXPECT_EQ(row.m_frame, 0u);
      EXPECT_EQ(row.Stamp, ToUtcStamp(clock->now));
    }
  }

  struct Case {
    int type;
    std::string msg;
    E error;
    ClubChatMsgType kind;
  };
  // Types 1, 2 and 9 each give another kind of row. The refused messages are an empty one, one
  // with an escape character, and one of 201 characters. Their kind is left at its default because
  // it is never compared.
  const std::vector<Case> cases{
      {1, "hello", E::NONE, ClubChatMsgType::SelfMsg},
      {2, "17", E::NONE, ClubChatMsgType::SelfEmoji},
      {9, "hey", E::NONE, ClubChatMsgType::Notice},
      {1, "", E::Unknown, {}},
      {1, "a\x1b[2Jb", E::Unknown, {}},
      {1, std::string(201, 'x'), E::Unknown, {}},
  };
  for (const Case& c : cases) {
    Rows rows;
    Run(server->PushClubChat(40, c.type, c.msg, [&](E e, Rows r) {
      last = e;
      rows = std::move(r);
    }));
    EXPECT_EQ(last, c.error) << c.msg;
    if (c.error != E::NONE) {
      EXPECT_TRUE(rows.empty()) << c.msg;
      // A refused message has no row, so the checks on rows[0] below must be skipped.
      continue;
    }
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ID, 41);
    EXPECT_EQ(rows[0].Msg, c.msg);
    EXPECT_EQ(rows[0].MsgType, c.kind);
    EXPECT_EQ(rows[0].m_frame, 50003u);
    EXPECT_EQ(rows[0].m_nameEffect, 70004u);
  }
  // No id follows the largest one.
  Rows rows;
  // The list needs two ids after the one passed. Here the first would be the largest int and the
  // second would overflow, so the whole call is refused rather than answered with one row.
  Run(server->GetClubChatList(std::numeric_limits<int>::max() - 1, [&](E e, Rows r) {
    last = e;
    rows = std::move(r);
  }));
  EXPECT_EQ(last, E::Unknown);
  EXPECT_TRUE(rows.empty());
}

}  // namespace
