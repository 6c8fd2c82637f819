// Clubs on the offline server: creating, joining, leaving and kicking
// against the made-up clubs, with the refusals a server would answer, and
// what of it is on disk when the answer comes.
#include <set>

#include "tests/net/offline_server/offline_fixture.h"

namespace {

using namespace std::chrono_literals;
using E = PomeloREQError;

// The helpers share one field: Keep makes a callback that writes `last`, Answer drives the
// operation to its end and returns `last`. So operations must run one after another, and a test
// that passes its own callback changes `last` only when that callback writes it.
class ClubOps : public OfflineServerTest {
 protected:
  // Stage 12 and the worn items are written straight to the client's user, not to the dummy
  // database. The tests look for them again in the member rows: 12 as the score, 104 as the emblem
  // and 50003 as the frame.
  void SetUp() override {
    BootAndConfigure();
    CreateAccount();
    client->user.AuthID = "auth-mina";
    client->user.MatchStage = 12;
    client->user.Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::EMBLEM)] = 104;
    client->user.Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::BADGE)] = 60002;
    client->user.Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::FRAME)] = 50003;
    client->user.Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::NAME_EFFECT)] = 70004;
  }

  E Answer(platform::Routine routine) {
    EXPECT_GE(Run(std::move(routine)), 1);
    return last;
  }
  VoidDelegate<E> Keep() {
    return VoidDelegate<E>([this](E e) { last = e; });
  }
  E Create(const std::string& name = "Lilac", const std::string& desc = "Hello") {
    return Answer(server->CreateClub(3, name, desc, Keep()));
  }
  E Join(std::uint32_t id) { return Answer(server->JoinClub(id, Keep())); }
  E Withdraw() { return Answer(server->WithdrawClub(Keep())); }
  std::vector<CClubSimpleInfo> Recommend() {
    std::vector<CClubSimpleInfo> list;
    EXPECT_GE(Run(server->RecommendClubList([&](std::vector<CClubSimpleInfo> l, E e) {
                list = std::move(l);
                last = e;
              })),
              1);
    return list;
  }

  // Starts as a code no test here expects, so a first operation that never answers is noticed. It
  // isn't reset between operations: from then on it holds the previous answer until the next
  // callback writes.
  E last = E::FORCE_QUIT_GAME;
};

TEST_F(ClubOps, CreatingAClubGivesItTheCreatedIdAndTakesItsPriceBeforeItAnswers) {
  ASSERT_EQ(DB().userInfo.Point(PointKind::GOLD), 3000u);
  EXPECT_EQ(Create("Lilac", "Hello"), E::NONE);

  // Nothing asks for a save between the answer and this read, so the file shows what the operation
  // itself had written.
  const Json file = FileJson();
  EXPECT_EQ(file["userClubInfo"]["ClubID"], 10000);
  EXPECT_EQ(file["userClubInfo"]["Name"], "Lilac");
  EXPECT_EQ(file["userClubInfo"]["TotalScore"], 12);
  EXPECT_EQ(file["userClubInfo"]["Member"].size(), 1u);
  EXPECT_EQ(file["userClubInfo"]["Member"][0]["emblemItemUID"], 104);
  EXPECT_EQ(file["userInfo"]["Points"][0], 2000);
  EXPECT_EQ(client->points.Get(PointKind::GOLD), 2000u);

  EXPECT_EQ(client->club.ClubID, 10000u);
  EXPECT_EQ(client->club.LeaderAuthID, "auth-mina");
  ASSERT_EQ(client->club.Member.size(), 1u);
  EXPECT_EQ(client->club.Member[0].NickName, "Mina");
  // The founder wears only the emblem in the member list.
  EXPECT_EQ(client->club.Member[0].badgeItemUID, 0u);
}

TEST_F(ClubOps, ACreationARealServerWouldRefuseChangesNothing) {
  struct Case {
    const char* what;
    std::string name, desc;
    std::uint32_t gold;
    E expected;
  };
  // Each row breaks one rule, so its code can be traced to it: the text rows hold 3000 gold, and
  // the gold rows use the name and description that the first test gets accepted. In the row that
  // is not UTF-8, the byte C3 opens a two-byte sequence, but the letter l can't continue it.
  const std::vector<Case> cases{
      {"an empty name", "", "Hello", 3000, E::DUP_CLUBNAME},
      {"an empty description", "Lilac", "", 3000, E::BAN_WORD_CLUBDESC},
      {"a name with a control character", "Li\x01lac", "Hello", 3000, E::BAN_WORD_CLUBNAME},
      {"a name of 17 characters", std::string(17, 'a'), "Hello", 3000, E::BAN_WORD_CLUBNAME},
      {"a name that is not UTF-8", "Li\xC3lac", "Hello", 3000, E::BAN_WORD_CLUBNAME},
      {"a description of 201 characters", "Lilac", std::string(201, 'd'), 3000, E::BAN_WORD_CLUBDESC},
      {"a description with a tab", "Lilac", "a\tb", 3000, E::BAN_WORD_CLUBDESC},
      {"one gold short of the price", "Lilac", "Hello", 999, E::NotEnoughGold},
      {"no gold", "Lilac", "Hello", 0, E::NotEnoughGold},
  };
  for (const Case& c : cases) {
    // The gold is saved before the snapshot, so a difference between the two files can only come
    // from Create. Comparing the whole file also catches a club or a stamp written before the
    // refusal. No refusal leaves a club behind, so the next row starts from the same state.
    DB().userInfo.Point(PointKind::GOLD) = c.gold;
    server->DummyDB()->Save();
    const Json before = FileJson();
    EXPECT_EQ(Create(c.name, c.desc), c.expected) << c.what;
    EXPECT_EQ(FileJson(), before) << c.what;
    EXPECT_EQ(DB().userInfo.Point(PointKind::GOLD), c.gold) << c.what;
    EXPECT_EQ(client->club.ClubID, 0u) << c.what;
  }
  // Exactly the price is enough, and leaves nothing.
  DB().userInfo.Point(PointKind::GOLD) = 1000;
  EXPECT_EQ(Create("Lilac", "line one\nline two"), E::NONE);
  EXPECT_EQ(DB().userInfo.Point(PointKind::GOLD), 0u);
}

TEST_F(ClubOps, TwentyMadeUpClubsAreRecommendedAndOnlyTheEvenOnesTakeAMember) {
  const std::vector<CClubSimpleInfo> list = Recommend();
  EXPECT_EQ(last, E::NONE);
  ASSERT_EQ(list.size(), 20u);
  std::set<std::uint32_t> ids;
  for (const CClubSimpleInfo& club : list) {
    ids.insert(club.ClubID);
    if (club.ClubID % 2 == 1) {
      EXPECT_EQ(club.MemberCount, 30) << club.ClubID;
    } else {
      EXPECT_LT(club.MemberCount, 30) << club.ClubID;
    }
  }
  // Twenty different ids with 1 as the lowest and 20 as the highest can only be 1 to 20 without a
  // gap, whatever the order of the list.
  EXPECT_EQ(ids.size(), 20u);
  EXPECT_EQ(*ids.begin(), 1u);
  EXPECT_EQ(*ids.rbegin(), 20u);
  // The list is the same one until something makes the clubs again.
  EXPECT_EQ(Recommend().front().ClubID, list.front().ClubID);

  // Refusals that concern the club itself are asked for while the user has none. Once in a club,
  // even Join(10), whose even number means there is room, answers ALREADY_HAS_CLUB.
  EXPECT_EQ(Join(7), E::CLUB_MAX_USER_NUM);
  EXPECT_EQ(Join(77), E::NOT_EXIST_CLUB);
  EXPECT_EQ(DB().userClubInfo.ClubID, 0u);
  EXPECT_EQ(Join(8), E::NONE);
  EXPECT_EQ(FileJson()["userClubInfo"]["ClubID"], 8);
  EXPECT_EQ(client->club.ClubID, 8u);
  const auto me = std::find_if(client->club.Member.begin(), client->club.Member.end(),
                               [](const CClubMember& m) { return m.AuthID == "auth-mina"; });
  ASSERT_NE(me, client->club.Member.end());
  EXPECT_EQ(me->Score, 12u);
  EXPECT_EQ(me->frameItemUID, 50003u);
  // A join begins the club's event week: Friday to Sunday at the time of the join.
  EXPECT_EQ(client->clubSchedule.m_uid, 1u);
  EXPECT_EQ(client->clubSchedule.m_startStamp, ToUtcStamp(At(2024, 5, 3, 10)));
  EXPECT_EQ(client->clubSchedule.m_endStamp, ToUtcStamp(At(2024, 5, 5, 10)));
  EXPECT_EQ(Join(10), E::ALREADY_HAS_CLUB);
}

TEST_F(ClubOps, AJoinOnTheWeekendOpensTheWindowOfThisOrTheNextWeekend) {
  struct Case {
    DummyTime joined, start, end;
  };
  // The window keeps the hour of the join and only moves the date. On Sunday 5 May at 11:00 the
  // window of the same weekend would end at that very moment, so the next one is taken, 10 to 12
  // May.
  const std::vector<Case> cases{
      {At(2024, 5, 4, 10), At(2024, 5, 3, 10), At(2024, 5, 5, 10)},  // Saturday: began yesterday
      {At(2024, 5, 5, 11), At(2024, 5, 10, 11), At(2024, 5, 12, 11)},  // Sunday: a week ahead
  };
  for (const Case& c : cases) {
    // The clock moves first, because the window is reckoned from the time of the join. The rows
    // are also 25 hours apart, so the second Join is past the wait that the Withdraw of the first
    // pass began; rows closer together would get CANT_JOIN_1_DAY.
    clock->now = c.joined;
    Recommend();
    ASSERT_EQ(Join(2), E::NONE) << Text(c.joined);
    EXPECT_EQ(DB().userClubEventScheduleInfo.m_startStamp, c.start) << Text(c.joined);
    EXPECT_EQ(DB().userClubEventScheduleInfo.m_endStamp, c.end) << Text(c.joined);
    EXPECT_EQ(FileJson()["userClubEventScheduleInfo"]["SaveEndStamp"], Text(c.end)) << Text(c.joined);
    ASSERT_EQ(Withdraw(), E::NONE);
  }
}

TEST_F(ClubOps, NamesAreComparedExactlyAndTheRankingShowsTen) {
  Recommend();
  // Without the language tables the made-up clubs are named plainly.
  const std::string name = "Club 4";
  struct Case {
    std::string asked;
    E check;
    bool found;
  };
  for (const Case& c : std::vector<Case>{{name, E::DUP_CLUBNAME, true},
                                         {"Club 4 ", E::NONE, false},
                                         {"Lilac", E::NONE, false},
                                         {"bad\nname", E::BAN_WORD_CLUBNAME, false}}) {
    EXPECT_EQ(Answer(server->CheckClubName(c.asked, Keep())), c.check) << c.asked;
    // Made anew for each name, so a club found by an earlier row can't pass for this one's. The
    // callback copies the club out of the pointer, and a null pointer leaves the optional empty.
    std::optional<CClubSimpleInfo> found;
    Run(server->FindClub(c.asked, [&](const CClubSimpleInfo* club, E) {
      if (club != nullptr) found = *club;
    }));
    EXPECT_EQ(found.has_value(), c.found) << c.asked;
    if (found) {
      EXPECT_EQ(found->ClubName, name);
    }
  }
  EXPECT_EQ(Create("abc"), E::NONE);
  EXPECT_EQ(Answer(server->CheckClubName("abc", Keep())), E::DUP_CLUBNAME);
  EXPECT_EQ(Answer(server->CheckClubName("ABC", Keep())), E::NONE);

  std::vector<CClubSimpleInfo> ranks;
  Run(server->ShowClubRank([&](std::vector<CClubSimpleInfo> l, E) { ranks = std::move(l); }));
  ASSERT_EQ(ranks.size(), 10u);
  for (std::size_t i = 1; i < ranks.size(); ++i) EXPECT_GE(ranks[i - 1].TotalScore, ranks[i].TotalScore);
  // The created club stands behind the made-up ranking.
  EXPECT_EQ(server->DummyClubRank().size(), 12u);
  EXPECT_EQ(server->DummyClubRank().back().ClubID, 10000u);
}

TEST_F(ClubOps, TheWaitAfterLeavingHoldsFor24HoursAndOutlastsARestart) {
  Recommend();
  ASSERT_EQ(Join(4), E::NONE);
  EXPECT_EQ(Withdraw(), E::NONE);
  EXPECT_EQ(DB().userClubInfo.ClubID, 0u);
  EXPECT_EQ(client->club.ClubID, 0u);
  EXPECT_EQ(client->user.ClubLeaveStamp, ToUtcStamp(clock->now));
  EXPECT_EQ(FileJson()["userInfo"]["SaveClubLeaveStamp"], "5/1/2024 10:00:00 AM");

  Relaunch();
  ASSERT_GE(Run(server->Login([](bool) {})), 1);
  EXPECT_EQ(client->user.ClubLeaveStamp, ToUtcStamp(At(2024, 5, 1, 10)));
  Recommend();
  // The wait is over only when more than 24 hours have passed: the exact 24 still refuse, and one
  // millisecond more lets the join through. It bars creating a club as well as joining one.
  clock->now = At(2024, 5, 2, 10);  // exactly 24 hours
  EXPECT_EQ(Join(4), E::CANT_JOIN_1_DAY);
  EXPECT_EQ(Create(), E::CANT_JOIN_1_DAY);
  clock->now += 1ms;
  EXPECT_EQ(Join(4), E::NONE);
}

TEST_F(ClubOps, OnlyTheLeaderKicksAndAKickedMemberLeavesEveryCopyOnce) {
  ASSERT_EQ(Create(), E::NONE);
  // The first heart list gives the created club five more members, saved.
  ASSERT_GE(Run(server->ShowClubHeartList([](std::vector<CClubHeart>, E) {})), 1);
  ASSERT_EQ(FileJson()["userClubInfo"]["Member"].size(), 6u);
  // Later lists add none.
  ASSERT_GE(Run(server->ShowClubHeartList([](std::vector<CClubHeart>, E) {})), 1);
  ASSERT_EQ(FileJson()["userClubInfo"]["Member"].size(), 6u);
  // Both scores are copied before the kick, since afterwards the row is gone and index 1 belongs
  // to another member. Index 0 is the founder, so index 1 is the first of the five added, which
  // the assertion on its id confirms.
  const std::uint32_t before = DB().userClubInfo.TotalScore;
  const std::uint32_t kicked = DB().userClubInfo.Member[1].Score;
  ASSERT_EQ(DB().userClubInfo.Member[1].AuthID, "cloneID_ADD_0");

  EXPECT_EQ(Answer(server->KickClubUser("auth-mina", Keep())), E::BAN_KICK_LEADER);
  EXPECT_EQ(Answer(server->KickClubUser("nobody", Keep())), E::NOT_IN_OUR_CLUB);
  EXPECT_EQ(Answer(server->KickClubUser("cloneID_ADD_0", Keep())), E::NONE);
  EXPECT_EQ(FileJson()["userClubInfo"]["Member"].size(), 5u);
  EXPECT_EQ(DB().userClubInfo.TotalScore, before - kicked);
  EXPECT_EQ(client->club.Member.size(), 5u);
  EXPECT_EQ(client->club.TotalScore, before - kicked);
  // The root keeps its own copy of the club besides the saved one and the client's, so the kick
  // has to reach it too.
  const CClubInfo& made = *std::find_if(server->DummyClubs().begin(), server->DummyClubs().end(),
                                        [](const CClubInfo& c) { return c.ClubID == 10000; });
  EXPECT_EQ(made.Member.size(), 5u);
  EXPECT_EQ(made.TotalScore, before - kicked);
  EXPECT_EQ(Answer(server->KickClubUser("cloneID_ADD_0", Keep())), E::NOT_IN_OUR_CLUB);

  // In a joined club the leader is someone else.
  ASSERT_EQ(Withdraw(), E::NONE);
  clock->now += 25h;
  Recommend();
  ASSERT_EQ(Join(2), E::NONE);
  EXPECT_EQ(Answer(server->KickClubUser("cloneID0_1", Keep())), E::NOT_AUTHORITY_KICK);
}

TEST_F(ClubOps, AfterARestartTheJoinedClubIsFoundOnceAmongNewClubs) {
  Recommend();
  ASSERT_EQ(Join(6), E::NONE);
  Relaunch();
  ASSERT_GE(Run(server->Login([](bool) {})), 1);
  client->user.AuthID = "auth-mina";
  ASSERT_EQ(client->club.ClubID, 6u);

  std::optional<CClubInfo> shown;
  Run(server->ShowClubDetail(6, [&](const CClubInfo* c, E e) {
    last = e;
    if (c != nullptr) shown = *c;
  }));
  EXPECT_EQ(last, E::NONE);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->ClubID, 6u);
  EXPECT_EQ(shown->Member.size(), DB().userClubInfo.Member.size());
  // A multiset keeps duplicates, so a club listed twice shows in the count. The saved club 6 and
  // twenty others make 21 ids, and each must occur once, so no new club may take the id 6.
  std::multiset<std::uint32_t> ids;
  for (const CClubInfo& club : server->DummyClubs()) ids.insert(club.ClubID);
  EXPECT_EQ(ids.size(), 21u);
  for (const std::uint32_t id : ids) EXPECT_EQ(ids.count(id), 1u) << id;
  // An edit reaches the saved club and the root's.
  EXPECT_EQ(Answer(server->EditClub(6, 9, "New words", Keep())), E::NONE);
  EXPECT_EQ(client->club.Desc, "New words");
  EXPECT_EQ(FileJson()["userClubInfo"]["IconUID"], 9);
}

TEST_F(ClubOps, AClubLostFromTheRootIsForgottenOnBothSides) {
  ASSERT_EQ(Create(), E::NONE);
  // Only the client's member list is emptied; the saved club is not touched. ShowClubDetail then
  // misses the user, answers with a null club, and the club id must be cleared in both places.
  client->club.Member.clear();  // the user is no member any more
  std::optional<E> error;
  bool none = false;
  Run(server->ShowClubDetail(10000, [&](const CClubInfo* c, E e) {
    error = e;
    none = c == nullptr;
  }));
  EXPECT_EQ(error, E::NOT_EXIST_MY_CLUB);
  EXPECT_TRUE(none);
  EXPECT_EQ(client->club.ClubID, 0u);
  EXPECT_EQ(FileJson()["userClubInfo"]["ClubID"], 0);
  EXPECT_EQ(Answer(server->SendClubHeart("x", Keep())), E::NOT_EXIST_MY_CLUB);
}

}  // namespace
