// Regular stages on the offline server: hearts and boosters at the start,
// the stage economy of a clear, the mystery box, paid retries, fails and
// story chapters, each change on disk when the answer comes.
#include "tests/net/offline_server/offline_fixture.h"

namespace {

using namespace std::chrono_literals;

// Plays regular and witch stages, story chapters and the stage list against the offline server and
// compares the database, the saved file and the client's copy after the answers. Start, Clear,
// Fail and List each run one routine to its answer and return what the callback got. The
// constructor fills the tables and the stage reward before SetUp configures the server and makes
// the account, and the sums in the tests build on that account's five hearts and 3000 gold.
class MatchOps : public OfflineServerTest {
 protected:
  MatchOps() {
    // Stage 0 is easy (its clear sets no mystery box), stage 1 hard.
    tables["basic"] = Json{{"m_table", Json::array({Json{{"m_difficulty", 0}}, Json{{"m_difficulty", 1}},
                                                    Json{{"m_difficulty", 0}}})}};
    // The star limits are turns left at the clear: stage 0 gives two stars from 3 turns and three
    // from 6, stage 1 from 2 and 4.
    tables["regular"] = Json{{"m_data", Json::array({Json{{"m_Star2", 3}, {"m_Star3", 6}},
                                                     Json{{"m_Star2", 2}, {"m_Star3", 4}},
                                                     Json{{"m_Star2", 1}, {"m_Star3", 2}}})}};
    // First clears in these tests can pay this: two swap boosters and 7 free rubies.
    client->stageReward = CRewardInfo{{}, {PointInfo(PointKind::BOOSTER_SWAP, 2)}, 7};
  }

  void SetUp() override {
    BootAndConfigure();
    CreateAccount();
    // The expected hearts and gold below are worked out from these two values, so a different
    // preset stops the test here instead of failing it in many places.
    ASSERT_EQ(DB().userInfo.Point(PointKind::HEART), 5u);
    ASSERT_EQ(DB().userInfo.Point(PointKind::GOLD), 3000u);
  }

  struct Started {
    bool ok = false;
    std::uint32_t bits = 0;
  };
  // The callback writes into a local by reference, which holds because Run finishes the routine
  // before the function returns. A missing answer reads as not ok with no bits.
  Started Start(std::vector<PointKind> boosters = {}) {
    Started s;
    EXPECT_GE(Run(server->StartMatch(std::move(boosters), 0, false, [&](bool ok, std::uint32_t b) {
                s.ok = ok;
                s.bits = b;
              })),
              1);
    return s;
  }

  struct Cleared {
    PomeloREQError error = PomeloREQError::FORCE_QUIT_GAME;
    // Refused clears answer with 0 for box and stars, so -1 can only mean that the callback never
    // came.
    int box = -1;
    int stars = -1;
  };
  // remain decides the stars and part of the gold, and assistGold is added on top. Every clear
  // reports four magic spheres with the next one due at 11:00.
  Cleared Clear(int level, int remain, int difficulty = 0, std::uint32_t assistGold = 0) {
    CMatchPlayData play;
    play.RemainLimit = remain;
    play.AddedAssistGold = assistGold;
    Cleared c;
    EXPECT_GE(Run(server->ClearMatchRegular(level, difficulty, "5/1/2024 11:00:00 AM", 4, play,
                                            [&](PomeloREQError e, int box, int stars) {
                                              c.error = e;
                                              c.box = box;
                                              c.stars = stars;
                                            })),
              1);
    return c;
  }

  bool Fail() {
    bool answer = false;
    // Reports three magic spheres, one fewer than Clear does, so a test can tell which of the two
    // wrote the count last.
    EXPECT_GE(Run(server->FailMatch(false, "5/1/2024 11:00:00 AM", 3, 1, [&](bool ok) { answer = ok; })), 1);
    return answer;
  }

  struct Page {
    PomeloREQError error = PomeloREQError::FORCE_QUIT_GAME;
    CMatchListData list;
  };
  Page List(int page) {
    Page p;
    EXPECT_GE(Run(server->GetMatchList(page, [&](PomeloREQError e, CMatchListData l) {
                p.error = e;
                p.list = std::move(l);
              })),
              1);
    return p;
  }

  // Reads the file anew on each call and returns a reference into the member file. The next call
  // replaces that content, so a reference from an earlier one must not be used afterwards.
  const Json& FileUser() {
    file = FileJson();
    return file["userInfo"];
  }

  Json file;
};

}  // namespace

TEST_F(MatchOps, AStartWithFullHeartsTakesOneAndAClearRightAfterGivesItBackAndPaysTheStage) {
  const Started started = Start();
  EXPECT_TRUE(started.ok);
  EXPECT_EQ(started.bits, 0u);
  EXPECT_EQ(DB().userInfo.Point(PointKind::HEART), 4u);
  // Going from five hearts to four starts a recharge that ends 30 minutes after 10:00.
  EXPECT_EQ(DB().userInfo.HeartStamp, At(2024, 5, 1, 10, 30, 0));
  EXPECT_EQ(FileUser()["Points"][1], 4);
  EXPECT_EQ(file["userInfo"]["SaveHeartStamp"], "5/1/2024 10:30:00 AM");
  EXPECT_EQ(client->points.Get(PointKind::HEART), 4u);
  ASSERT_FALSE(client->heartStamps.empty());
  EXPECT_EQ(client->heartStamps.back(), ToUtcStamp(At(2024, 5, 1, 10, 30, 0)));

  const Cleared cleared = Clear(0, 5, 0, 4);
  EXPECT_EQ(cleared.error, PomeloREQError::NONE);
  EXPECT_EQ(cleared.box, 0);
  EXPECT_EQ(cleared.stars, 2);  // 5 turns left: at least 3, below 6
  const CDummyUserInfo_DB& user = DB().userInfo;
  // Five turns left on an easy stage pay 15 gold; the last 4 is the assist gold passed to Clear.
  EXPECT_EQ(user.Point(PointKind::GOLD), 3000u + 15u + 4u);
  EXPECT_EQ(user.Point(PointKind::STORY), 1u);
  EXPECT_EQ(user.MatchStage, 1);
  EXPECT_EQ(user.RecvRewardMatchStage, 1);
  EXPECT_EQ(user.Point(PointKind::BOOSTER_SWAP), 3u + 2u);  // the preset's and the stage row's reward
  EXPECT_EQ(user.FreeRubyPoint, 7u);
  // The heart taken at the start comes back, 4 + 1 = 5. With full hearts no recharge runs, so the
  // stamp returns to the minimum.
  EXPECT_EQ(user.Point(PointKind::HEART), 5u);
  EXPECT_EQ(user.HeartStamp, kDummyMinTime);
  EXPECT_FALSE(user.MysteryBox);
  EXPECT_EQ(user.Point(PointKind::MAGIC_SPHERE), 4u);
  EXPECT_EQ(user.MagicSphereStamp, At(2024, 5, 1, 11, 0, 0));
  // On disk and on the client when the answer came.
  const Json& stored = FileUser();
  EXPECT_EQ(stored["MatchStage"], 1);
  EXPECT_EQ(stored["Points"][0], 3019);
  EXPECT_EQ(stored["SaveHeartStamp"], MinStampText());
  EXPECT_EQ(client->points.Get(PointKind::GOLD), 3019u);
  EXPECT_EQ(client->points.Get(PointKind::STORY), 1u);
  EXPECT_EQ(client->user.MatchStage, 1);
  EXPECT_EQ(client->user.RecvRewardMatchStage, 1);
}

TEST_F(MatchOps, HeartsUnderThePassiveOrAboveTheMaximumAreNeitherChargedNorRefilled) {
  // A running heart passive: no heart taken at the start, none given back.
  DB().userInfo.PassiveItemStamps[0] = clock->now + 10min;
  // Three of five, so a heart wrongly given back at the clear would show as four and not be hidden
  // by the maximum.
  DB().userInfo.Point(PointKind::HEART) = 3;
  ASSERT_TRUE(Start().ok);
  // The start remembers that the passive was on, which lets the clear know that no heart is owed.
  // The clear then resets the mark, as checked below.
  EXPECT_TRUE(server->MatchPassiveHeart());
  EXPECT_EQ(DB().userInfo.Point(PointKind::HEART), 3u);
  EXPECT_EQ(DB().userInfo.HeartStamp, kDummyMinTime);
  ASSERT_EQ(Clear(0, 1).error, PomeloREQError::NONE);
  EXPECT_EQ(DB().userInfo.Point(PointKind::HEART), 3u);
  EXPECT_FALSE(server->MatchPassiveHeart());

  // Six of five: the start leaves five without starting a recharge, the
  // clear makes it six again.
  DB().userInfo.PassiveItemStamps[0] = kDummyMinTime;
  DB().userInfo.Point(PointKind::HEART) = 6;
  ASSERT_TRUE(Start().ok);
  // This mark lets the clear give the heart back above the maximum, 5 + 1 = 6.
  EXPECT_TRUE(server->MatchOverHeart());
  EXPECT_EQ(DB().userInfo.Point(PointKind::HEART), 5u);
  EXPECT_EQ(DB().userInfo.HeartStamp, kDummyMinTime);
  ASSERT_EQ(Clear(1, 1).error, PomeloREQError::NONE);
  EXPECT_EQ(DB().userInfo.Point(PointKind::HEART), 6u);
  EXPECT_EQ(FileUser()["Points"][1], 6);
}

TEST_F(MatchOps, AStartWithoutAHeartFailsAndTakesNothing) {
  DB().userInfo.Point(PointKind::HEART) = 0;
  // Five missing hearts at 1800 seconds each put the stamp 9000 seconds ahead, so no heart has
  // come back by the time of the start.
  DB().userInfo.HeartStamp = clock->now + 5 * 1800s;  // five periods still to run
  DB().userInfo.Point(PointKind::BOOSTER_AIRPLANE) = 2;
  const Json before = FileJson();
  // The booster is in stock, so only the missing heart can refuse the start, and the booster must
  // then stay untaken.
  const Started started = Start({PointKind::BOOSTER_AIRPLANE});
  EXPECT_FALSE(started.ok);
  EXPECT_EQ(started.bits, 0u);
  EXPECT_EQ(DB().userInfo.Point(PointKind::BOOSTER_AIRPLANE), 2u);
  EXPECT_EQ(FileJson(), before);
}

TEST_F(MatchOps, BoostersAreTakenUnlessTheirPassiveIsOnAndAnEmptyOneIsNeitherTakenNorGranted) {
  CDummyUserInfo_DB& user = DB().userInfo;
  user.Point(PointKind::BOOSTER_AIRPLANE) = 1;
  user.Point(PointKind::BOOSTER_MIRROR_BALL) = 2;
  user.Point(PointKind::BOOSTER_BOMB_MISSILE) = 0;
  user.Point(PointKind::BOOSTER_SWAP) = 1;
  user.PassiveItemStamps[1] = clock->now + 1h;  // the airplane passive
  const Started started = Start({PointKind::BOOSTER_AIRPLANE, PointKind::BOOSTER_MIRROR_BALL,
                                 PointKind::BOOSTER_BOMB_MISSILE, PointKind::BOOSTER_SWAP});
  ASSERT_TRUE(started.ok);
  // Three bits for three of the four boosters asked for. The airplane is granted through its
  // passive with its stock untouched, and the empty bomb missile gets no bit but does not stop the
  // start.
  EXPECT_EQ(started.bits, (1u << 3) | (1u << 4) | (1u << 5));
  EXPECT_EQ(user.Point(PointKind::BOOSTER_AIRPLANE), 1u);
  EXPECT_EQ(user.Point(PointKind::BOOSTER_MIRROR_BALL), 1u);
  EXPECT_EQ(user.Point(PointKind::BOOSTER_SWAP), 0u);
  EXPECT_EQ(FileUser()["Points"][4], 1);
  EXPECT_EQ(client->points.Get(PointKind::BOOSTER_MIRROR_BALL), 1u);
}

TEST_F(MatchOps, AClearBelowTheStageReachedPaysGoldAndStarsButNoProgressOrReward) {
  DB().userInfo.MatchStage = 2;
  DB().userInfo.RecvRewardMatchStage = 2;
  ASSERT_TRUE(Start().ok);
  // Stage 1 lies below the reached stage 2, and four turns left just meet its limit for three
  // stars.
  const Cleared cleared = Clear(1, 4, 1);
  EXPECT_EQ(cleared.error, PomeloREQError::NONE);
  EXPECT_EQ(cleared.stars, 3);
  EXPECT_EQ(DB().userInfo.MatchStage, 2);
  // At difficulty 1 the clear pays 15 gold and 2 more for each turn left, 23 here.
  EXPECT_EQ(DB().userInfo.Point(PointKind::GOLD), 3000u + 15u + 4u * 2u);
  EXPECT_EQ(DB().userInfo.Point(PointKind::BOOSTER_SWAP), 3u);  // the preset's only
  EXPECT_EQ(DB().userInfo.FreeRubyPoint, 0u);
  // A hard stage's clear sets the box for the next clear.
  EXPECT_TRUE(DB().userInfo.MysteryBox);
}

TEST_F(MatchOps, TheLastStageStaysTheStageReachedAndGivesNoStageReward) {
  // With 3 as the limit the stages run from 0 to 2, so a clear of stage 2 has no next stage to
  // open.
  client->maxStageIndex = 3;
  DB().userInfo.MatchStage = 2;
  DB().userInfo.RecvRewardMatchStage = 2;
  ASSERT_EQ(Clear(2, 0).error, PomeloREQError::NONE);
  EXPECT_EQ(DB().userInfo.MatchStage, 2);
  EXPECT_EQ(DB().userInfo.FreeRubyPoint, 0u);
}

TEST_F(MatchOps, EveryFifthFailSetsTheMysteryBoxWhichTheNextClearOpens) {
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(Fail());
    EXPECT_FALSE(DB().userInfo.MysteryBox) << i;
  }
  ASSERT_TRUE(Fail());
  EXPECT_TRUE(DB().userInfo.MysteryBox);
  // The count starts again at zero, so the next box from fails needs five more.
  EXPECT_EQ(DB().userInfo.FailedMatchStageCnt, 0);
  EXPECT_TRUE(client->user.MysteryBox);
  EXPECT_EQ(FileUser()["MysteryBox"], true);
  EXPECT_EQ(DB().userInfo.Point(PointKind::MAGIC_SPHERE), 3u);

  // The scripted number is an index from 0, while the answer counts rewards from 1: 2 gives box 3,
  // and box 0 means none was opened.
  random->queue = {2};  // the third reward: one one-hit booster
  const Cleared cleared = Clear(0, 0);
  EXPECT_EQ(cleared.box, 3);
  EXPECT_EQ(DB().userInfo.Point(PointKind::BOOSTER_ONE_HIT), 3u + 1u);
  EXPECT_EQ(client->points.Get(PointKind::BOOSTER_ONE_HIT), 3u + 1u);
  EXPECT_FALSE(DB().userInfo.MysteryBox);  // stage 0 is easy

  // The fifth reward is the stage's gold once more.
  DB().userInfo.MysteryBox = true;
  random->queue = {4};
  const std::uint32_t gold = DB().userInfo.Point(PointKind::GOLD);
  EXPECT_EQ(Clear(0, 2, 0, 3).box, 5);
  // Two turns left pay 12 gold and the assist adds 3. The box pays the same 15 again, so the gold
  // rises by 30.
  EXPECT_EQ(DB().userInfo.Point(PointKind::GOLD), gold + 2u * (12u + 3u));
}

TEST_F(MatchOps, PaidRetriesTakeThePriceListInTurnAndRefuseWhatTheGoldOrTheListCannotCover) {
  const auto retry = [this] {
    PomeloREQError e = PomeloREQError::FORCE_QUIT_GAME;
    EXPECT_GE(Run(server->RetryMatchRegular([&](PomeloREQError r) { e = r; })), 1);
    return e;
  };
  ASSERT_TRUE(Start().ok);
  // The prices are 300, 500 and 700: 3000 falls to 2700 and then to 2200.
  EXPECT_EQ(retry(), PomeloREQError::NONE);
  EXPECT_EQ(DB().userInfo.Point(PointKind::GOLD), 2700u);
  EXPECT_EQ(retry(), PomeloREQError::NONE);
  EXPECT_EQ(DB().userInfo.Point(PointKind::GOLD), 2200u);
  EXPECT_EQ(server->RetryMatchCount(), 2);
  EXPECT_EQ(FileUser()["Points"][0], 2200);
  EXPECT_EQ(client->points.Get(PointKind::GOLD), 2200u);

  // One gold short of the third price. The refusal does not use up that price, since the next
  // retry takes 700 and leaves 4300 of 5000.
  DB().userInfo.Point(PointKind::GOLD) = 699;
  EXPECT_EQ(retry(), PomeloREQError::NotEnoughGold);
  EXPECT_EQ(DB().userInfo.Point(PointKind::GOLD), 699u);
  DB().userInfo.Point(PointKind::GOLD) = 5000;
  EXPECT_EQ(retry(), PomeloREQError::NONE);
  // The fourth retry finds no price, although 4300 gold would cover any of the three before.
  EXPECT_EQ(retry(), PomeloREQError::Unknown);  // past the three prices
  EXPECT_EQ(DB().userInfo.Point(PointKind::GOLD), 4300u);
  EXPECT_TRUE(log.Contains("RetryMatchRegular() - Reject, no price for retry[4]"));

  // A new start begins the list again; the ad-paid retry takes no gold.
  ASSERT_TRUE(Start().ok);
  EXPECT_EQ(server->RetryMatchCount(), 0);
  PomeloREQError ad = PomeloREQError::FORCE_QUIT_GAME;
  ASSERT_GE(Run(server->RetryMatchRegularAD([&](PomeloREQError e) { ad = e; })), 1);
  EXPECT_EQ(ad, PomeloREQError::NONE);
  EXPECT_EQ(DB().userInfo.Point(PointKind::GOLD), 4300u);
  // The ad-paid retry does not count either, so the next paid one would still begin at the first
  // price.
  EXPECT_EQ(server->RetryMatchCount(), 0);
}

TEST_F(MatchOps, AClearTheClientCannotHaveMadeIsRefusedBeforeAnythingChanges) {
  ASSERT_TRUE(Start().ok);
  const Json before = FileJson();
  // One negative level and a difficulty on either side of the range; the other values in each pair
  // are ones that clears elsewhere accept.
  for (const auto& [level, difficulty] : std::vector<std::pair<int, int>>{{-1, 0}, {0, 3}, {0, -1}}) {
    const Cleared cleared = Clear(level, 5, difficulty);
    EXPECT_EQ(cleared.error, PomeloREQError::Unknown) << level << "/" << difficulty;
    EXPECT_EQ(cleared.box, 0);
    EXPECT_EQ(cleared.stars, 0);
  }
  // Compared with the file after the start, so a refused clear does not give back the heart taken
  // there either.
  EXPECT_EQ(FileJson(), before);

  // A stamp text that is no date leaves the stored spheres alone instead of
  // reading as the minimum date (full).
  DB().userInfo.MagicSphereStamp = At(2024, 5, 1, 12, 0, 0);
  CMatchPlayData play;
  PomeloREQError e = PomeloREQError::FORCE_QUIT_GAME;
  // Only the sphere part is refused. The clear itself still answers NONE.
  ASSERT_GE(Run(server->ClearMatchRegular(0, 0, "soon", 10, play, [&](PomeloREQError r, int, int) { e = r; })), 1);
  EXPECT_EQ(e, PomeloREQError::NONE);
  EXPECT_EQ(DB().userInfo.MagicSphereStamp, At(2024, 5, 1, 12, 0, 0));
  EXPECT_TRUE(log.Contains("ClearMatchRegular() - Reject, the magic-sphere stamp is not a date"));
}

namespace {
// This constructor runs after that of MatchOps and before SetUp, so the server is configured with
// the tables already broken.
class MatchOpsWithoutTables : public MatchOps {
 protected:
  MatchOpsWithoutTables() {
    tables.erase("basic");
    // One table is missing and the other is there with text in place of its list, which covers
    // both ways for a table to be unusable.
    tables["regular"] = Json{{"m_data", "not a list"}};
  }
};
}  // namespace

TEST_F(MatchOpsWithoutTables, AClearWhoseTablesDoNotLoadStillPaysWithNoStarsAndLeavesTheBox) {
  DB().userInfo.MysteryBox = false;
  const Cleared cleared = Clear(1, 5);
  EXPECT_EQ(cleared.error, PomeloREQError::NONE);
  // With the table loaded, five turns on stage 1 would reach the limit of 4 and give three stars.
  EXPECT_EQ(cleared.stars, 0);
  EXPECT_EQ(DB().userInfo.MatchStage, 0);
  EXPECT_FALSE(DB().userInfo.MysteryBox);
  // The gold does not depend on the tables: five turns left pay the same 15 as with them.
  EXPECT_EQ(DB().userInfo.Point(PointKind::GOLD), 3015u);
}

TEST_F(MatchOps, AStoryChapterIsClearedOnlyWhenTheNextOneIsInTheTable) {
  // The table ends at id 2. Two clears bring the account there; the third would need an id 3 and
  // is refused without a change.
  client->chapters = std::vector<PersistentChapter>{{1, 1, 0, "", "Episode1_Chapter1"}, {2, 1, 5, "", "E1C2"}};
  const auto clearChapter = [this] {
    PomeloREQError e = PomeloREQError::FORCE_QUIT_GAME;
    EXPECT_GE(Run(server->ClearChapter([&](PomeloREQError r) { e = r; })), 1);
    return e;
  };
  EXPECT_EQ(clearChapter(), PomeloREQError::NONE);
  EXPECT_EQ(clearChapter(), PomeloREQError::NONE);
  EXPECT_EQ(DB().userInfo.ChapterID, 2u);
  EXPECT_EQ(client->user.ChapterID, 2u);
  EXPECT_EQ(FileUser()["ChapterID"], 2);
  EXPECT_EQ(clearChapter(), PomeloREQError::INVALID_CHAPTER_ID);
  EXPECT_EQ(DB().userInfo.ChapterID, 2u);
}

TEST_F(MatchOps, TheStageListListsEachClearedStageWithItsBestStarsAndSumsThem) {
  // Five turns lie between the limits 3 and 6 of stage 0 and give two stars, four turns reach the
  // upper limit of stage 1, and one turn stays below the lower limit of stage 0.
  ASSERT_EQ(Clear(0, 5).stars, 2);
  ASSERT_EQ(Clear(1, 4, 1).stars, 3);
  ASSERT_EQ(Clear(0, 1).stars, 1);  // a worse replay keeps the best
  // The list is indexed by stage, stage 0 first.
  EXPECT_EQ(FileUser()["MatchStars"], Json::array({2, 3}));

  const Page page = List(1);
  ASSERT_EQ(page.error, PomeloREQError::NONE);
  EXPECT_EQ(page.list.m_curMatchStage, 2);
  EXPECT_EQ(page.list.m_currentPage, 1);
  EXPECT_EQ(page.list.m_totalPage, 1);
  EXPECT_EQ(page.list.m_TotalStar, 5);
  ASSERT_EQ(page.list.m_matches.size(), 2u) << "stage 2 is open but not cleared";
  const CMatchData& first = page.list.m_matches[0];
  const CMatchData& second = page.list.m_matches[1];
  // The rows join three sources: difficulty from the basic table, the two limits from the regular
  // one and the stars from the save.
  EXPECT_EQ(std::vector<int>({first.match_stage, first.difficulty, first.star2, first.star3, first.star}),
            std::vector<int>({0, 0, 3, 6, 2}));
  EXPECT_EQ(std::vector<int>({second.match_stage, second.difficulty, second.star2, second.star3, second.star}),
            std::vector<int>({1, 1, 2, 4, 3}));

  // Kept across a restart of the server.
  server = std::make_unique<CPomeloProtocolWithDummy>(client, clock, random);
  server->Configuration();
  EXPECT_EQ(List(1).list.m_TotalStar, 5);
}

TEST_F(MatchOps, TheStageListPagesHoldAHundredStagesAndAnOldSaveListsItsProgressUnlit) {
  CDummyUserInfo_DB& user = DB().userInfo;
  // With stages 0 to 149 cleared, the second page holds 100 to 149, which is 50 rows.
  user.MatchStage = 150;
  user.MatchStars.assign(120, 1);  // stars kept from stage 0 to 119 only
  const Page second = List(2);
  ASSERT_EQ(second.error, PomeloREQError::NONE);
  EXPECT_EQ(second.list.m_totalPage, 2);
  EXPECT_EQ(second.list.m_TotalStar, 120);
  ASSERT_EQ(second.list.m_matches.size(), 50u);
  EXPECT_EQ(second.list.m_matches.front().match_stage, 100);
  // Row 19 is stage 119, the last with a kept star. Row 20 is stage 120, which is still listed as
  // cleared but with none.
  EXPECT_EQ(second.list.m_matches[19].star, 1);
  EXPECT_EQ(second.list.m_matches[20].star, 0);
  EXPECT_EQ(second.list.m_matches.back().match_stage, 149);
  EXPECT_EQ(List(1).list.m_matches.size(), 100u);

  struct Case {
    int matchStage;
    std::size_t starred;
    int page;
    PomeloREQError error;
    int totalPages;
    std::size_t rows;
  };
  // The page count is the reached stage divided by 100, plus one: 99 gives one page, 100 gives two
  // even if the second is empty. Stage 100 gets a row only once it has stars of its own, with 101
  // entries kept. A page past the end answers NONE without rows, while 0 and -1 are refused.
  for (const Case& c : std::vector<Case>{{99, 99, 1, PomeloREQError::NONE, 1, 99},
                                         {100, 100, 2, PomeloREQError::NONE, 2, 0},  // 100 open, not cleared
                                         {100, 101, 2, PomeloREQError::NONE, 2, 1},  // the last, cleared
                                         {100, 100, 3, PomeloREQError::NONE, 2, 0},
                                         {5, 5, 0, PomeloREQError::Unknown, 0, 0},
                                         {5, 5, -1, PomeloREQError::Unknown, 0, 0}}) {
    user.MatchStage = c.matchStage;
    user.MatchStars.assign(c.starred, 2);
    const Page p = List(c.page);
    EXPECT_EQ(p.error, c.error) << c.matchStage << "/" << c.page;
    EXPECT_EQ(p.list.m_totalPage, c.totalPages) << c.matchStage << "/" << c.page;
    EXPECT_EQ(p.list.m_matches.size(), c.rows) << c.matchStage << "/" << c.page;
  }
  EXPECT_TRUE(log.Contains("GetMatchList() - Reject, page[-1]"));
}

TEST_F(MatchOps, AClearPastTheStageReachedIsPaidButNotListed) {
  ASSERT_EQ(Clear(2, 5).error, PomeloREQError::NONE);
  // The stars are kept by stage index, and an entry for stage 2 would leave stages 0 and 1 as
  // gaps, so a clear beyond the reached stage 0 is not recorded.
  EXPECT_TRUE(DB().userInfo.MatchStars.empty());
  EXPECT_TRUE(List(1).list.m_matches.empty());
}

// A witch-stage clear pays the running stage's row and marks the stage in
// the stored ladder and in the client's copy, which the ladder the player
// returns to reads.
TEST_F(MatchOps, AWitchClearPaysTheRunningRowAndMarksTheStageForTheServerAndTheClient) {
  struct Case {
    const char* name;
    std::optional<int> reward;  // the running row's count; none: no row
    std::uint32_t paid;
  };
  // The last two cases pay nothing but still mark the stage. Points are unsigned, so a count of -5
  // that was simply added would lower the balance or wrap it round.
  const Case cases[] = {{"a running row", 150, 150u}, {"no running row", std::nullopt, 0u}, {"a negative count", -5, 0u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& stored = DB().userWitchInfo.m_stages;
    ASSERT_GE(stored.size(), 2u);
    // The case before has marked stage 1, so the marks go first; the client's list is copied after
    // that and starts clear as well.
    for (CUserWitchStageInfo& stage : stored) stage.m_clear = false;
    const std::uint32_t uid = stored[1].m_witchUID;
    client->witch.Stages.assign(stored.begin(), stored.end());
    client->witchStage.reset();
    if (c.reward) client->witchStage = PersistentWitchWorldData{uid, "ID_WITCH", WitchWorldDifficulty::NORMAL, *c.reward};
    // Points stay from one case to the next, so each case measures from its own starting value.
    const std::uint32_t before = DB().userInfo.Point(PointKind::WITCH);

    PomeloREQError error = PomeloREQError::FORCE_QUIT_GAME;
    EXPECT_GE(Run(server->ClearMatchRegular_Witch(uid, [&](PomeloREQError e) { error = e; })), 1);
    EXPECT_EQ(error, PomeloREQError::NONE);
    EXPECT_EQ(DB().userInfo.Point(PointKind::WITCH), before + c.paid);
    EXPECT_EQ(client->points.Get(PointKind::WITCH), before + c.paid);
    EXPECT_FALSE(DB().userWitchInfo.m_stages[0].m_clear) << "only the cleared stage is marked";
    EXPECT_TRUE(DB().userWitchInfo.m_stages[1].m_clear);
    EXPECT_TRUE(client->witch.Stages[1].m_clear);
    EXPECT_FALSE(client->witch.Stages[0].m_clear);
    EXPECT_EQ(FileJson()["userWitchInfo"]["m_stages"][1]["m_clear"], true) << "on disk when the answer came";
  }
}
