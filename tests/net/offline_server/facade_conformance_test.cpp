// The protocol contract as the screens reach it: every member of
// `IPomeloProtocol`, called through the contract on the offline server,
// ends and calls back exactly once (served, or answered with its neutral
// value), so no screen waits for ever behind its busy indicator.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/net/offline_server/offline_fixture.h"

namespace {

using P = IPomeloProtocol;
using E = PomeloREQError;
using Operation = std::pair<const char*, std::function<platform::Routine(P&, int&)>>;

// Holds the one check that both tables below go through. Each row is a name for the failure
// message and a function that starts a routine on the contract and adds to a counter when its
// callback comes.
class FacadeConformance : public OfflineServerTest {
 protected:
  // Rows run in list order on the same server, so what one call changes is still there for the
  // next. The counter is new for each row and the callbacks hold it by reference; it must outlive
  // the routine and the extra steps, which is why it lives in the loop body and is read last.
  void ExpectEachAnswersOnce(const std::vector<Operation>& operations) {
    for (const auto& [name, start] : operations) {
      int answers = 0;
      // `*server` binds to a `P&` here, so the call goes through the contract and not the concrete
      // class. A negative result from Run is taken as a routine that did not end. EXPECT rather
      // than ASSERT lets the remaining rows run after a failure.
      EXPECT_GE(Run(start(*server, answers)), 0) << name << " never ended";
      // The check waits three more steps, so that a callback arriving just after the routine's
      // end, or a second one, is still counted. Without them a double answer could pass as 1.
      runtime->Step(3);
      EXPECT_EQ(answers, 1) << name;
    }
  }
};

// The account, sync, day-change, popup, stage and equipment members.
TEST_F(FacadeConformance, TheAccountStageAndPopupMembersAnswerOnce) {
  // Done once, ahead of the whole table. The CreateUser row below makes the account during the
  // run, so HasAccount is asked before it and Login after it.
  BootAndConfigure();
  using Rows = std::vector<CFavorMissionRankingData>;
  // The lambdas ignore the values they are given and only count, so a refusal passes just as a
  // success does. Keep related rows in order (CreateUser before Login, StartMatch before
  // ClearMatchRegular), since every row meets the state left by those above it. What the answers
  // contain is left to tests such as those of the favour missions.
  ExpectEachAnswersOnce({
      {"HasAccount", [](P& p, int& n) { return p.HasAccount([&n](E) { ++n; }); }},
      {"CreateUser", [](P& p, int& n) { return p.CreateUser("Mina", [&n](E) { ++n; }); }},
      {"Login", [](P& p, int& n) { return p.Login([&n](bool) { ++n; }); }},
      {"GetUserPublic", [](P& p, int& n) { return p.GetUserPublic("", [&n](bool, const UserPB_DB*) { ++n; }); }},
      {"GetUserPrivate", [](P& p, int& n) { return p.GetUserPrivate("", [&n](bool, const UserPP_DB*) { ++n; }); }},
      {"GetUserItems", [](P& p, int& n) { return p.GetUserItems("", [&n](bool, std::vector<ItemInfo>) { ++n; }); }},
      {"GetUserItem", [](P& p, int& n) { return p.GetUserItem("", 1, [&n](bool, const Item_DB*) { ++n; }); }},
      {"SyncPoints", [](P& p, int& n) { return p.SyncPoints([&n](bool) { ++n; }); }},
      {"CheckAttendanceBasic", [](P& p, int& n) { return p.CheckAttendanceBasic([&n](E) { ++n; }); }},
      {"CheckAttendanceEvent", [](P& p, int& n) { return p.CheckAttendanceEvent(3, [&n](E) { ++n; }); }},
      {"CheckChangeDate", [](P& p, int& n) { return p.CheckChangeDate([&n](E) { ++n; }); }},
      {"GetPatchVersion", [](P& p, int& n) { return p.GetPatchVersion([&n](std::string, E) { ++n; }); }},
      {"SyncMagicSpheres",
       [](P& p, int& n) { return p.SyncMagicSpheres("5/1/2024 1:00:00 PM", 3, 1, [&n](E) { ++n; }); }},
      {"GetMatchList", [](P& p, int& n) { return p.GetMatchList(1, [&n](E, CMatchListData) { ++n; }); }},
      {"UseCoupon", [](P& p, int& n) { return p.UseCoupon("CODE", [&n](std::string, E) { ++n; }); }},
      {"PullMail", [](P& p, int& n) { return p.PullMail([&n](E) { ++n; }); }},
      {"TakeCashbackReward", [](P& p, int& n) { return p.TakeCashbackReward(1, [&n](E) { ++n; }); }},
      {"TakeRouletteReward", [](P& p, int& n) { return p.TakeRouletteReward([&n](E, std::uint32_t) { ++n; }); }},
      {"TakeRouletteAccPoint", [](P& p, int& n) { return p.TakeRouletteAccPoint([&n](E, int) { ++n; }); }},
      {"StartMatch", [](P& p, int& n) { return p.StartMatch({}, 1, false, [&n](bool, std::uint32_t) { ++n; }); }},
      {"ClearMatchRegular",
       [](P& p, int& n) { return p.ClearMatchRegular(1, 0, "", 0, CMatchPlayData{}, [&n](E, int, int) { ++n; }); }},
      {"FailMatch", [](P& p, int& n) { return p.FailMatch(false, "", 0, 0, [&n](bool) { ++n; }); }},
      {"RetryMatchRegular", [](P& p, int& n) { return p.RetryMatchRegular([&n](E) { ++n; }); }},
      {"RetryMatchRegularAD", [](P& p, int& n) { return p.RetryMatchRegularAD([&n](E) { ++n; }); }},
      {"StageClearExtraRewardAD",
       [](P& p, int& n) {
         // An empty reward is enough, because the row looks at the callback and not at the payout.
         // The amounts, the skipped items and the cooldown are checked in
         // AdPaidExtrasPayAndSetTheirCooldowns.
         return p.StageClearExtraRewardAD(1, MatchStageDifficulty::NORMAL, 3, CRewardInfo{}, [&n](E) { ++n; });
       }},
      {"ClearChapter", [](P& p, int& n) { return p.ClearChapter([&n](E) { ++n; }); }},
      {"StartMatch_FM", [](P& p, int& n) { return p.StartMatch_FM(NPCKind::TIRSA, [&n](E) { ++n; }); }},
      {"ClearMatchTimeScore_FM",
       [](P& p, int& n) {
         // Names the same kind as the StartMatch_FM row above. A clear of a kind that was not
         // started is answered with Unknown, which would count as one answer too, so this row does
         // not prove that the clear was accepted.
         return p.ClearMatchTimeScore_FM(NPCKind::TIRSA, CMatchPlayData{}, 3,
                                         [&n](E, std::vector<PointInfo>, bool) { ++n; });
       }},
      {"FailMatch_FM", [](P& p, int& n) { return p.FailMatch_FM(false, NPCKind::TIRSA, [&n](bool) { ++n; }); }},
      {"RetryMatchTimeScore", [](P& p, int& n) { return p.RetryMatchTimeScore([&n](E) { ++n; }); }},
      {"RequestFavorMissionRank",
       [](P& p, int& n) {
         // The flag, the caller's own row and the list arrive in a single call, hence one count.
         // The pointer is not read, so the row also holds for an answer that brings no row of its
         // own.
         return p.RequestFavorMissionRank([&n](bool, const CFavorMissionRankingData*, Rows) { ++n; });
       }},
      {"CheckFMRankingReward", [](P& p, int& n) { return p.CheckFMRankingReward([&n](bool, FMRankType) { ++n; }); }},
      {"StartWeeklyChallengeMatch",
       [](P& p, int& n) { return p.StartWeeklyChallengeMatch("0", {}, [&n](bool, ECODE, std::uint32_t) { ++n; }); }},
      {"ClearMatchWeeklyChallenge",
       [](P& p, int& n) { return p.ClearMatchWeeklyChallenge(1, 0, {}, [&n](E) { ++n; }); }},
      {"EquipItem", [](P& p, int& n) { return p.EquipItem(1, [&n](bool) { ++n; }); }},
  });

  // Startup is called directly instead of being handed to Run, so it does not fit the table and is
  // counted by hand. The lambda refers to this local, which therefore has to stay alive through
  // the steps below.
  int started = 0;
  server->Startup([&](bool) { ++started; });
  runtime->Step(3);
  // Exactly one: 0 would mean that the caller is still waiting after three steps, 2 that it was
  // told twice.
  EXPECT_EQ(started, 1);
  // WithdrawAccount has no callback: it ends.
  EXPECT_GE(Run(server->WithdrawAccount()), 0);
}

// The club, chat, club-event, friend, mission, mail, town-ad and
// witch-world members, each served by its rule: each answers once.
TEST_F(FacadeConformance, TheSocialMembersAnswerOnceWithTheirNeutralValue) {
  // GoogleTest builds a new fixture object for each test, so nothing done by the rows of the first
  // table is left in this fixture's members. The list has no CreateUser row of its own.
  BootAndConfigure();
  using Simple = std::vector<CClubSimpleInfo>;
  using Chat = std::vector<CClubChatInfo>;
  using Uids = std::vector<std::uint32_t>;
  using Levels = std::optional<std::vector<CPomeloMissionInfo>>;
  // As above, any answer counts, so rows such as JoinClub after CreateClub need not succeed. The
  // pointer arguments of FindClub, ShowClubDetail and RequestClubHeart are never read and may be
  // null. The mission claims pass an empty list, while TakeMailReward names one mail, number 1.
  ExpectEachAnswersOnce({
      // Clubs, hearts, club events and chat are served by their rules.
      {"CreateClub", [](P& p, int& n) { return p.CreateClub(1, "Lilac", "Hi", [&n](E) { ++n; }); }},
      {"CheckClubName", [](P& p, int& n) { return p.CheckClubName("Lilac", [&n](E) { ++n; }); }},
      {"EditClub", [](P& p, int& n) { return p.EditClub(1, 2, "Hi", [&n](E) { ++n; }); }},
      {"FindClub", [](P& p, int& n) { return p.FindClub("Lilac", [&n](const CClubSimpleInfo*, E) { ++n; }); }},
      {"JoinClub", [](P& p, int& n) { return p.JoinClub(7, [&n](E) { ++n; }); }},
      {"WithdrawClub", [](P& p, int& n) { return p.WithdrawClub([&n](E) { ++n; }); }},
      {"KickClubUser", [](P& p, int& n) { return p.KickClubUser("15", [&n](E) { ++n; }); }},
      {"RecommendClubList", [](P& p, int& n) { return p.RecommendClubList([&n](Simple, E) { ++n; }); }},
      {"ShowClubDetail", [](P& p, int& n) { return p.ShowClubDetail(7, [&n](const CClubInfo*, E) { ++n; }); }},
      {"ShowClubRank", [](P& p, int& n) { return p.ShowClubRank([&n](Simple, E) { ++n; }); }},
      {"ShowClubHeartList",
       [](P& p, int& n) { return p.ShowClubHeartList([&n](std::vector<CClubHeart>, E) { ++n; }); }},
      {"RequestClubHeart", [](P& p, int& n) { return p.RequestClubHeart([&n](const CClubHeart*, E) { ++n; }); }},
      {"SendClubHeart", [](P& p, int& n) { return p.SendClubHeart("15", [&n](E) { ++n; }); }},
      {"GetClubHeart", [](P& p, int& n) { return p.GetClubHeart([&n](std::uint32_t, E) { ++n; }); }},
      {"GetClubEventRankList", [](P& p, int& n) { return p.GetClubEventRankList([&n](E) { ++n; }); }},
      {"GetClubEventRankReward",
       [](P& p, int& n) { return p.GetClubEventRankReward([&n](ClubEventRankType, E) { ++n; }); }},
      {"GetClubChatList", [](P& p, int& n) { return p.GetClubChatList(0, [&n](E, Chat) { ++n; }); }},
      {"GetClubChatHistoryList", [](P& p, int& n) { return p.GetClubChatHistoryList(5, [&n](E, Chat) { ++n; }); }},
      {"PushClubChat", [](P& p, int& n) { return p.PushClubChat(0, 1, "hi", [&n](E, Chat) { ++n; }); }},
      {"GetMainFriendsList", [](P& p, int& n) { return p.GetMainFriendsList([&n](E) { ++n; }); }},
      // The mission claims are served offline: a claim of nothing is taken.
      {"TakeDailyReward", [](P& p, int& n) { return p.TakeDailyReward(Uids{}, [&n](E) { ++n; }); }},
      {"TakeWeekReward", [](P& p, int& n) { return p.TakeWeekReward(Uids{}, [&n](E) { ++n; }); }},
      {"TakeEventDailyReward", [](P& p, int& n) { return p.TakeEventDailyReward(Uids{}, [&n](E) { ++n; }); }},
      {"TakeAchievementReward",
       [](P& p, int& n) { return p.TakeAchievementReward(Uids{}, [&n](Levels, E) { ++n; }); }},
      // The mail, town-ad, town-witch and witch-world members are served
      // offline: each answers once, whatever it answers.
      {"TakeMailReward", [](P& p, int& n) { return p.TakeMailReward(Uids{1}, [&n](E) { ++n; }); }},
      {"TakeTownADView", [](P& p, int& n) { return p.TakeTownADView([&n](std::uint32_t, E) { ++n; }); }},
      {"RequestWitchWorldTime", [](P& p, int& n) { return p.RequestWitchWorldTime([&n](bool) { ++n; }); }},
      {"GetWitchWorldInfo", [](P& p, int& n) { return p.GetWitchWorldInfo([&n](E) { ++n; }); }},
      {"RefreshWitchWorldShop", [](P& p, int& n) { return p.RefreshWitchWorldShop([&n](E) { ++n; }); }},
      {"PurchaseWitchWorld", [](P& p, int& n) { return p.PurchaseWitchWorld(3, [&n](E) { ++n; }); }},
      {"TouchTownWitch", [](P& p, int& n) { return p.TouchTownWitch(0, [&n](E) { ++n; }); }},
      // The witch world's stages are served by the offline server's stage rules.
      {"StartMatch_Witch", [](P& p, int& n) { return p.StartMatch_Witch(301, {}, [&n](bool, std::uint32_t) { ++n; }); }},
      {"RetryMatchWitch", [](P& p, int& n) { return p.RetryMatchWitch(301, [&n](E) { ++n; }); }},
      {"ClearMatchRegular_Witch", [](P& p, int& n) { return p.ClearMatchRegular_Witch(301, [&n](E) { ++n; }); }},
      {"FailMatch_Witch", [](P& p, int& n) { return p.FailMatch_Witch(false, [&n](bool) { ++n; }); }},
  });
}

// Left silent on purpose: the offline server keeps no weekly challenge, so
// its info request ends (the caller's routine goes on) without calling back.
TEST_F(FacadeConformance, TheWeeklyInfoRequestEndsWithoutAnAnswer) {
  // This member cannot stand in the tables above, because their check demands one answer and this
  // one gives none.
  BootAndConfigure();
  int answers = 0;
  // The reference to the contract keeps the call on the same path as the table rows, which also
  // receive a `P&`.
  P& protocol = *server;
  // Two things are checked apart from each other: the routine must end, which is what lets a
  // waiting caller go on, and the callback must stay unused. A caller may therefore not rely on
  // the callback to close its busy indicator.
  EXPECT_GE(Run(protocol.GetWeeklyChallengeInfo([&answers](E, const CMyWeeklyChallengeInfo*) { ++answers; })), 0);
  // Gives a late callback the same three steps as the tables do, so that the zero below also
  // covers an answer that comes after the routine's end.
  runtime->Step(3);
  // A change that makes the member answer fails here and in the weekly test of WeeklyAndAdOps,
  // which expects the same silence.
  EXPECT_EQ(answers, 0);
}

}  // namespace
