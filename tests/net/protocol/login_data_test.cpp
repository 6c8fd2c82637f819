// The login data step over a full recorded login reply, and the change
// application with its heart and magic-sphere stamps.
#include <chrono>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "net/protocol/pomelo_rpc.h"
#include "net/protocol/protocol_with_server.h"
#include "tests/net/protocol/recorded_missions.h"
#include "tests/net/protocol/fixture.h"

namespace {
// "Never" in stamps: 0001-01-01 00:00:00 UTC.
constexpr std::chrono::sys_seconds kYearOne{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};
}  // namespace

namespace {

using P = CPomeloProtocolWithServer;
using Root = PomeloGame;
using platform::UtcStamp;

// A UTC stamp from calendar parts; the time of day may be left out, so At(2024, 5, 3) is midnight.
UtcStamp At(int y, unsigned m, unsigned d, int h = 0, int mi = 0, int s = 0) {
  return std::chrono::sys_days{std::chrono::year{y} / m / d} + std::chrono::hours(h) + std::chrono::minutes(mi) +
         std::chrono::seconds(s);
}

// A file that cannot be opened raises nothing here: the result is an empty text, which the caller
// then tries to parse.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Uses EXPECT_TRUE because the fatal ASSERT macros need a function that returns void. A reply that
// does not parse therefore marks the test as failed, but the test runs on with whatever was filled
// in.
DoLoginOutput RecordedLogin() {
  DoLoginOutput reply;
  std::string error;
  EXPECT_TRUE(ReadReply(ReadFile(std::string(POMELO_SOURCE_DIR) + "/tests/net/protocol/data/login_reply.json"), reply,
                        &error))
      << error;
  return reply;
}

class LoginData : public ProtocolTest {
 protected:
  void SetUp() override {
    ProtocolTest::SetUp();
    // A fixed time, so that the exact durations and stamps in the tests can be repeated.
    runtime.Clock().SetUtcNow(At(2024, 5, 1, 12, 0, 0));
  }
  // Keeps the mission lists that the login step hands over. Each is empty until its list arrives,
  // so "not handed over" can be told from "handed over with no missions".
  CRecordedMissions missions;
  static CRedDotGameItem& Dots() { return CPomeloRedDot::__GameItem(); }
  // One full set of the given pieces, so marking an owned piece shows.
  static void SetOfPieces(std::vector<std::uint32_t> pieces) {
    PersistentFullSetTable table;
    // One set is enough: HasItem() then shows piece by piece which ones were marked as owned.
    table.m_datas.push_back(CPersistentFullSetData{1, std::move(pieces), {}});
    FullSetManager::FW()->Build(table);
  }
};

TEST_F(LoginData, AFullLoginReplyFillsTheWholeUserStateInOnePass) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> rubyEvents;
  Root::OnChangedRuby = [&](std::uint32_t o, std::uint32_t n) { rubyEvents.emplace_back(o, n); };
  bool ended = false;
  // The reply and the flag are parameters and not captures: a coroutine copies its parameters into
  // its own frame, while captures stay in the lambda object and are gone when that is.
  auto run = [](DoLoginOutput reply, bool* done) -> platform::Routine {
    co_yield P::__loginUserDataSetting(std::move(reply));
    *done = true;
  };
  // 1101 is among the items of the recorded reply and 4242 is not, so only the first may end up
  // marked.
  SetOfPieces({1101, 4242});
  CPomeloRPCHelper::Call(run(RecordedLogin(), &ended));
  // The roulette store takes a frame; the full sets are marked after it.
  EXPECT_FALSE(ended);
  EXPECT_FALSE(FullSetManager::FW()->HasItem(1101));
  ASSERT_TRUE(StepUntil([&] { return ended; }, 10));
  EXPECT_TRUE(FullSetManager::FW()->HasItem(1101));
  EXPECT_FALSE(FullSetManager::FW()->HasItem(4242));

  const CMyUserInfo& me = Root::MyUserInfo();
  EXPECT_EQ(me.AuthID, std::optional<std::string>("90210"));
  EXPECT_EQ(APIServer::S_KEY, "4711-q8ZkLm2PwX");
  EXPECT_EQ(me.Nickname, "Mina");
  const auto& player = me.Loadout.Player;
  EXPECT_EQ(player[static_cast<int>(LoadoutPosPlayer::HAIR)], 1101u);
  EXPECT_EQ(player[static_cast<int>(LoadoutPosPlayer::BODY)], 1201u);
  EXPECT_EQ(player[static_cast<int>(LoadoutPosPlayer::EMBLEM)], 302u);  // the loadout list comes after the profile
  EXPECT_EQ(me.EmblemID, 302u);
  EXPECT_EQ(player[static_cast<int>(LoadoutPosPlayer::FRAME)], 601u);
  EXPECT_EQ(player[static_cast<int>(LoadoutPosPlayer::BADGE)], 701u);
  EXPECT_EQ(player[static_cast<int>(LoadoutPosPlayer::NAME_EFFECT)], 801u);
  EXPECT_EQ(me.Loadout.Assistant[0][0], 10501u);
  EXPECT_EQ(me.Loadout.Furniture[0][0], 9001u);
  EXPECT_EQ(me.MatchStage, 150);
  EXPECT_EQ(me.CurrentMatchStage, 150);
  EXPECT_EQ(me.ChapterID, 7u);
  EXPECT_EQ(me.RubyPoint, 120u);
  EXPECT_EQ(me.FreeRubyPoint, 35u);
  // The listener gets the total of both ruby counts, and gets it once: from 0 to 120 + 35 = 155,
  // not one event for each count.
  EXPECT_EQ(rubyEvents, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 155}}));

  const UserPointContainer& pts = Root::MyPoints();
  EXPECT_EQ(pts[PointKind::GOLD], 3000u);
  EXPECT_EQ(pts[PointKind::BOOSTER_AIRPLANE], 2u);
  EXPECT_EQ(pts[PointKind::BOOSTER_BOMB_MISSILE], 1u);
  EXPECT_EQ(pts[PointKind::FAVOR_MISSION], 4u);
  EXPECT_EQ(pts[PointKind::HEART], 3u + 1u);          // 2700 s before full: 3, plus one extra
  EXPECT_EQ(pts[PointKind::MAGIC_SPHERE], 10u + 2u);  // already full, plus two extra
  // What the login writes does not count as a change to the points, so no kind is left marked
  // dirty.
  EXPECT_EQ(pts.DirtyBits(), 0u);

  // The heart manager runs on the server's clock: 45 minutes to full, the
  // next heart in 15 at 1800 s a heart.
  const HeartMgr& hearts = *HeartMgr::FW();
  ASSERT_TRUE(hearts.IsInitialized());
  EXPECT_EQ(HeartMgr::MaxHeart(), 5u);
  EXPECT_EQ(HeartMgr::PurchasePrice(), 2500u);
  EXPECT_EQ(hearts.ChargeTime(), std::chrono::minutes(45));
  EXPECT_EQ(hearts.chargeTimeForUI(), "15:00");
  EXPECT_TRUE(hearts.IsCharging());
  // Spheres above their maximum: nothing to charge, whatever the stamp.
  ASSERT_TRUE(MagicSphereManager::FW()->IsInitialized());
  EXPECT_FALSE(MagicSphereManager::FW()->IsCharging());

  // The item list of the reply replaces what was owned, so this is the whole count and not an
  // addition.
  EXPECT_EQ(me.Items.size(), 7u);
  EXPECT_TRUE(me.Items.contains(10501));
  // Replacing the owned items marks nothing new.
  EXPECT_EQ(Dots().Count(CRedDotGameItem::PlayerToPos(ItemKind::HAIR)), 0);
  EXPECT_EQ(Dots().Count(RedDotPos::Menu_Frame), 0);
  const PassiveItemManager& passives = *PassiveItemManager::FW();
  ASSERT_TRUE(passives.IsInitialized());
  EXPECT_TRUE(passives.IsActivated(PassiveItemType::BOOSTER_AIRPLANE));
  EXPECT_EQ(passives.RemainTime(PassiveItemType::BOOSTER_AIRPLANE), std::chrono::hours(6));
  EXPECT_FALSE(passives.IsActivated(PassiveItemType::HEART));  // ended on 4/30

  const CUserFavorMissionInfo& fm = Root::MyFavorMissionInfo();
  EXPECT_EQ(fm.m_kind, NPCKind::BELVA);
  EXPECT_EQ(fm.m_index, 2);
  EXPECT_EQ(fm.m_stageUID, 44u);
  EXPECT_TRUE(fm.m_isClear);
  EXPECT_FALSE(fm.m_isInit);
  EXPECT_EQ(fm.m_updateStamp, At(2024, 5, 3));
  EXPECT_EQ(Root::MyWitchInfo().State, WitchState::OPEN);
  EXPECT_EQ(Root::MyWitchInfo().m_remainStamp, At(2024, 5, 1, 20));

  const CClubInfo& club = Root::MyClubInfo();
  EXPECT_EQ(club.ClubID, 77u);
  EXPECT_EQ(club.LeaderAuthID, "90210");
  EXPECT_EQ(club.IconUID, 5u);
  EXPECT_EQ(club.Name, "Lemons");
  EXPECT_EQ(club.Desc, "We play daily");
  EXPECT_EQ(club.Rank, 3u);
  EXPECT_EQ(club.TotalScore, 70u);
  ASSERT_EQ(club.Member.size(), 2u);
  EXPECT_EQ(club.Member[1].NickName, "Jun");
  EXPECT_EQ(club.Member[1].nameEffectItemUID, 802u);
  EXPECT_EQ(me.ClubLeaveStamp, At(2024, 4, 1, 8));
  EXPECT_EQ(me.ChangeDateStamp, At(2024, 5, 2, 0, 0, 20));
  EXPECT_TRUE(me.AttendanceBasic.m_checkable);
  EXPECT_EQ(me.AttendanceBasic.m_day, 4);
  ASSERT_EQ(me.AttendanceEvents.size(), 1u);
  // The events are keyed by their id, here 9, not by their place in the reply.
  EXPECT_EQ(me.AttendanceEvents.at(9).m_remainDay, 5);
  EXPECT_FALSE(me.AttendanceEvents.at(9).m_checkable);
  EXPECT_TRUE(me.MysteryBox);
  EXPECT_EQ(me.RemainWitchCount, 3);
  EXPECT_EQ(Root::MyQueensBuffInfo().m_type, QueensBuff::WEEKEND);
  EXPECT_EQ(Root::MyQueensBuffInfo().m_tier, QueensBuffTier::TIER_1);
  EXPECT_EQ(Root::MyQueensBuffInfo().m_stamp, At(2024, 5, 5));
  EXPECT_EQ(Root::MyStoreInfo().RefreshStamp, At(2024, 5, 2));
  ASSERT_EQ(Root::MyStoreInfo().BuyLimitInfos.size(), 2u);
  EXPECT_EQ(Root::MyStoreInfo().BuyLimitInfos.at(3001).Count, 2u);
  EXPECT_EQ(Root::MyCraftInfo().SlotUID, 61u);
  EXPECT_EQ(Root::MyCraftInfo().EndStamp, At(2024, 5, 1, 13));

  // The missions do not land in the user state; they are read back from the recorder.
  ASSERT_TRUE(missions.achievement);
  EXPECT_EQ(missions.achievement->at(0).m_level, 2);
  EXPECT_TRUE(missions.achievement->at(0).m_isReward);
  ASSERT_TRUE(missions.daily);
  EXPECT_EQ(missions.daily->size(), 2u);
  EXPECT_EQ(missions.daily->at(0).m_level, 1);
  ASSERT_TRUE(missions.week);
  EXPECT_EQ(missions.week->at(0).m_value, 7);
  ASSERT_TRUE(missions.eventDaily);
  EXPECT_EQ(missions.eventDaily->at(PomeloMissionEventType::Roulette).size(), 2u);

  EXPECT_EQ(Root::SeasonPassInfo().m_uid, 4u);
  EXPECT_FALSE(Root::SeasonPassInfo().m_isPaidPass);  // only 1 is the paid pass
  EXPECT_EQ(Root::SeasonPassInfo().m_paidScore, 50);
  EXPECT_EQ(Root::ClothesPassInfo().m_completePassUIDs, (std::set<std::uint32_t>{81, 82}));
  EXPECT_EQ(Root::ClothesPassInfo().m_basicScore, 20);
  EXPECT_EQ(Root::MyClubEventScheduleInfo().m_cond, ClubEventRankCondition::Missile_Use);
  EXPECT_TRUE(Root::MyClubEventInfo().m_isUpdate);
  ASSERT_EQ(Root::MyClubEventInfo().m_rankInfos.size(), 2u);
  EXPECT_EQ(Root::MyClubEventInfo().m_rankInfos[1].m_rank, 2);
  EXPECT_EQ(Root::MyADInfo().m_townViewCount, 2);
  EXPECT_EQ(Root::MyADInfo().m_extraRewardEndStamp, At(2024, 5, 1, 15));
  EXPECT_EQ(me.RecvCashbackIndex, (std::vector<int>{1, 2}));
  EXPECT_EQ(me.AccCashback, 4400u);
  EXPECT_EQ(Root::CashbackScheduleInfo().m_endStamp, At(2024, 5, 10));
  // A limit of 0 is kept as an entry of its own, so 602 is in the map and not left out.
  EXPECT_EQ(Root::GetExchangeEventInfo().m_exchangeLimitInfos,
            (std::map<std::uint32_t, std::uint32_t>{{601, 3}, {602, 0}}));
  ASSERT_EQ(Root::GetCashPackageInfos().size(), 1u);
  EXPECT_EQ(Root::GetCashPackageInfos()[0].m_uid, 401u);
  const auto& every = Root::GetEverydayEventScheduleInfo();
  EXPECT_EQ(every.m_groupID, 7u);
  EXPECT_TRUE(every.m_events.at(5).m_isReward);
  // Held as a time of day counted from midnight, 18:30, and not as a dated stamp.
  EXPECT_EQ(every.m_events.at(6).m_end, std::chrono::hours(18) + std::chrono::minutes(30));
  EXPECT_EQ(Root::RouletteEventInfo().m_accPoint, 250u);
  EXPECT_EQ(Root::RouletteEventInfo().m_lastIndex, 2);
}

TEST_F(LoginData, ChargedCountFollowsTheFullChargeStamp) {
  struct Case {
    int aheadSeconds;
    std::uint32_t hearts;
  };
  // The missing hearts are the seconds ahead divided by 1800 and rounded up, taken from the
  // maximum of 5. 2700 s makes 2 missing and 3 left; 1 s and 1800 s both make 1 missing and 4
  // left; 7200 s makes 4 and leaves 1, one second more makes 5 and leaves 0. 20000 s would make 12
  // missing: the result stops at 0 and must not wrap round, since the count is unsigned. A stamp
  // at or before now means full.
  const Case cases[] = {{2700, 3}, {-60, 5}, {0, 5}, {1, 4}, {1800, 4}, {7200, 1}, {7201, 0}, {9000, 0}, {20000, 0}};
  const UtcStamp now = At(2024, 5, 1, 12);
  for (const Case& c : cases) {
    EXPECT_EQ(P::ChargedCount(now + std::chrono::seconds(c.aheadSeconds), now, 5, 1800), c.hearts) << c.aheadSeconds;
  }
  EXPECT_EQ(P::ChargedCount(now + std::chrono::seconds(10), now, 5, 0), 5u);  // no rate: nothing to wait for
}

TEST_F(LoginData, HeartStampsAddTheExtraCountOnTop) {
  // The stamps are worked out against these values: the clock at noon, a maximum of 5 and 1800 s a
  // heart.
  HeartMgr::FW()->Init(At(2024, 5, 1, 12), 5, 2500, 1800);
  P::__UpdateHeartStamp("2024-05-01 11:00:00", 2);  // in the past: full
  // A full 5 plus the extra 2; the extra count may go above the maximum.
  EXPECT_EQ(Root::MyPoints()[PointKind::HEART], 7u);
  EXPECT_FALSE(HeartMgr::FW()->IsCharging());
  // 45 minutes are 2700 s, which leaves two hearts missing: 5 - 2 = 3, with no extra.
  P::__UpdateHeartStamp("2024-05-01 12:45:00", 0);
  EXPECT_EQ(Root::MyPoints()[PointKind::HEART], 3u);
  EXPECT_EQ(HeartMgr::FW()->ChargeTime(), std::chrono::minutes(45));
  P::__UpdateHeartStamp("", 9);  // nothing named: nothing changes
  P::__UpdateHeartStamp("soon", 9);
  // The extra 9 is dropped together with the stamp that cannot be read; it is not added on its
  // own.
  EXPECT_EQ(Root::MyPoints()[PointKind::HEART], 3u);
  EXPECT_EQ(HeartMgr::FW()->ChargeTime(), std::chrono::minutes(45));
}

TEST_F(LoginData, ChangeApplicationTouchesOnlyWhatItNames) {
  // The checks below rest on these two facts of the item table: the frame item is of the frame
  // kind, and 999 has no row.
  ASSERT_EQ(Root::ItemTBL()->at(ProtocolContent::kFrameItemUID).Kind, ItemKind::FRAME);
  ASSERT_FALSE(Root::ItemTBL()->contains(999));
  Root::MyUserInfo().Items.emplace(301, ItemInfo(301));
  // Gold is not named in the changes below, so it has to keep this value.
  Root::MyPoints().SetWithoutDirty(PointKind::GOLD, 10);
  int rubyEvents = 0;
  Root::OnChangedRuby = [&](std::uint32_t o, std::uint32_t n) {
    ++rubyEvents;
    EXPECT_EQ(o, n);
  };
  // A direct write raises no event. It also makes the "5_0" below leave the total as it is, which
  // is why the listener expects the old and new totals to be equal.
  Root::MyUserInfo().RubyPoint = 5;
  SetOfPieces({501, 502});
  P::__UpdateChangeRes(std::nullopt);
  EXPECT_EQ(rubyEvents, 0);

  ServerChangeRes changes;
  changes.ruby_s = "5_0";
  changes.point_s = "3_1@3_4";  // the same kind twice: the later wins
  // Three outcomes in one list: 301 is owned already, 501 is new and 999 is unknown to the table.
  // The owned items therefore grow from 1 to 2, and the unknown one does not stop the rest.
  changes.item_s = "301_501_999";
  P::__UpdateChangeRes(changes);
  EXPECT_EQ(rubyEvents, 1);  // raised even with equal totals
  EXPECT_EQ(Root::MyPoints()[PointKind::BOOSTER_AIRPLANE], 4u);
  EXPECT_EQ(Root::MyPoints()[PointKind::GOLD], 10u);
  EXPECT_EQ(Root::MyUserInfo().Items.size(), 2u);  // 999 is not in the item table
  EXPECT_TRUE(log.Contains("item 999 is not in the item table"));
  const RedDotPos frames = RedDotPos::Menu_Frame;
  // One new item leaves its mark in three places: the red dot of its menu, the list of new items
  // and its piece in the full set. 301 was owned before and leaves none of them, so the counts
  // stay at 1.
  EXPECT_TRUE(Dots().Has(501, frames));
  EXPECT_EQ(Dots().Count(frames), 1);
  EXPECT_EQ(Root::UserNewItems(), (std::set<std::uint32_t>{501}));
  EXPECT_TRUE(FullSetManager::FW()->HasItem(501));
  EXPECT_FALSE(FullSetManager::FW()->HasItem(502));
  P::__UpdateChangeRes(changes);  // owned items are never marked new again
  EXPECT_EQ(Dots().Count(frames), 1);
}

TEST_F(LoginData, KindsAndSlotsFromTheReplyAreCheckedBeforeTheyIndex) {
  // Records are split at '@' and a record's kind and value at '_'. Kinds 25 and -1 are outside the
  // range and are passed over; 1 is the heart and takes the 2. The valid record stands last, so a
  // bad one before it must not end the reading.
  P::__UpdatePoints("25_9@-1_3@1_2");
  EXPECT_EQ(Root::MyPoints()[PointKind::HEART], 2u);
  P::__EquipPlayerItems("9_55@12_56@2_57");
  // Slot 2 takes its item although slots 9 and 12 before it were refused.
  EXPECT_EQ(Root::MyUserInfo().Loadout.Player[2], 57u);
  EXPECT_TRUE(log.Contains("__EquipPlayerItems(): Reject, slot 9."));
  P::__UpdateLoadout("81_1@9_2@-4_3@14_4");  // beyond the furniture, not a placed kind, negative, the last assistant
  EXPECT_EQ(Root::MyUserInfo().Loadout.Assistant[4][0], 4u);
  // The manager needs a clock before it can judge a stamp; at noon both 18:00 stamps below are
  // still ahead.
  PassiveItemManager::FW()->Init(At(2024, 5, 1, 12));
  // Kind 7 names no passive item and 2 is the bomb missile.
  P::__UpdatePassive("7_2024-05-01 18:00:00@2_2024-05-01 18:00:00");
  EXPECT_TRUE(PassiveItemManager::FW()->IsActivated(PassiveItemType::BOOSTER_BOMB_MISSILE));
  // The unknown kind 7 must not have landed on one of the other items either.
  for (const PassiveItemType other :
       {PassiveItemType::HEART, PassiveItemType::BOOSTER_AIRPLANE, PassiveItemType::BOOSTER_MIRROR_BALL}) {
    EXPECT_FALSE(PassiveItemManager::FW()->IsActivated(other));
  }
  ServerQueensBuff buff;
  buff.buff_type = 0;  // one below the first kind
  P::__UpdateQueensBuff(buff);
  // The stamp still says "never", so a buff with an unknown kind is refused as a whole.
  EXPECT_EQ(Root::MyQueensBuffInfo().m_stamp, kYearOne);
}

TEST_F(LoginData, AbsentRecordsAndEmptyTextsLeaveTheirTargets) {
  // A value that is not the default, so a reset by mistake would show.
  Root::MyUserInfo().AttendanceBasic.m_day = 6;
  P::__UpdateAttendanceBasic(std::nullopt);
  EXPECT_EQ(Root::MyUserInfo().AttendanceBasic.m_day, 6);
  Root::FW()->SetCashPackageInfo({CCashPackageInfo{1}});
  P::__UpdateShopDate(std::nullopt);
  EXPECT_EQ(Root::GetCashPackageInfos().size(), 1u);
  // An empty text is not the same as an absent one here: it names a list with nothing in it and so
  // clears the packages, while nullopt above left them alone.
  P::__UpdateShopDate(std::string());
  EXPECT_TRUE(Root::GetCashPackageInfos().empty());
  // The two arguments are applied separately: no limits come from the empty text, but the refresh
  // stamp is still set.
  P::__SetBuyLimit("", "2024-05-02 00:00:00");
  EXPECT_TRUE(Root::MyStoreInfo().BuyLimitInfos.empty());
  EXPECT_EQ(Root::MyStoreInfo().RefreshStamp, At(2024, 5, 2));
  ServerCraftData craft;
  craft.dt_craft_end = "2024-05-01 13:00:00";
  // The end stamp is valid, yet it is ignored because it belongs to no slot.
  P::__UpdateCraftInfo(craft);  // slot 0: no running craft
  EXPECT_EQ(Root::MyCraftInfo().SlotUID, 0u);
  EXPECT_EQ(Root::MyCraftInfo().EndStamp, kYearOne);
  // An empty text hands over no list at all, not an empty one.
  P::__SetMsnDay("");
  EXPECT_FALSE(missions.daily);
}

// An event kind given twice, or one that names no event kind, does not
// parse: the login step stops on the fatal path, what it applied before
// stays and nothing after it is applied.
TEST_F(LoginData, AnEventKindGivenTwiceOrUnknownStopsTheStepOnTheFatalPath) {
  struct Case {
    const char* text;
    const char* line;
  };
  // The first text repeats a kind, the second has a good record before the bad one, and the third
  // gives a number in place of a name. In the first two the good record must not be handed over
  // either.
  const Case cases[] = {
      {"Roulette__31_1_0@@0__32_2_1", "Kind 'Roulette' given twice."},
      {"Roulette__31_1_0@@Bingo__32_2_1", "Unknown kind 'Bingo'."},
      {"7__31_1_0", "Unknown kind '7'."},
  };
  UseFake();
  for (const Case& c : cases) {
    // A fresh copy of the whole reply for each case, since the step takes it by move; only the
    // event missions are changed.
    DoLoginOutput reply = RecordedLogin();
    reply.arr_msn_evt_s = c.text;
    bool ended = false;
    // Starts as true, so a step that ended without writing the flag would fail the check.
    bool applied = true;
    auto run = [](DoLoginOutput r, bool* done, bool* ok) -> platform::Routine {
      co_yield P::__loginUserDataSetting(std::move(r), ok);
      *done = true;
    };
    // The message boxes of earlier cases may still be open, so each case compares with its own
    // count from before.
    const int boxesBefore = OpenBoxes(BoxKind::System, "#ID_ERROR_INVALID_PATCH_DATA");
    // The state outlives a case, so the traces are wiped first. The nickname and the daily
    // missions have to come back, since they are applied before the bad text; the view count has
    // to stay 0, though the reply holds 2.
    Root::MyUserInfo().Nickname.clear();
    Root::MyADInfo().m_townViewCount = 0;
    missions.daily.reset();
    missions.eventDaily.reset();
    // Cleared for each case so that the count of 1 below covers this run alone.
    log.Clear();
    CPomeloRPCHelper::Call(run(std::move(reply), &ended, &applied));
    ASSERT_TRUE(StepUntil([&] { return ended; }, 10)) << c.text;
    // The step ends and its caller resumes even on the fatal path, so a caller has to look at this
    // flag: the end alone does not mean the login data was applied.
    EXPECT_FALSE(applied) << c.text;
    EXPECT_EQ(Root::MyUserInfo().Nickname, "Mina") << c.text << ": the records before it stay applied";
    EXPECT_TRUE(missions.daily) << c.text << ": the daily missions come before it";
    EXPECT_FALSE(missions.eventDaily) << c.text << ": no event missions are made from it";
    EXPECT_EQ(Root::MyADInfo().m_townViewCount, 0) << c.text << ": the records after it are not applied";
    EXPECT_EQ(log.Count(c.line), 1) << c.text;
    EXPECT_EQ(OpenBoxes(BoxKind::System, "#ID_ERROR_INVALID_PATCH_DATA"), boxesBefore + 1) << c.text << ": the fatal message";
  }
}

// Without a game root the protocol's writes are a programming error: they
// raise instead of reaching through nothing.
TEST(LoginDataWithoutARoot, TheRootsSettersAndAccessorsRaise) {
  LogRecorder log;
  // A bare runtime that is not booted, so there is no game root.
  platform::Runtime runtime;
  // The empty text asks for a write, to clear the packages, and so needs the root.
  EXPECT_THROW(P::__UpdateShopDate(std::string()), OpalInvalidOperationError);
  EXPECT_THROW(P::__UpdateRuby("5_0"), OpalInvalidOperationError);
  EXPECT_NO_THROW(P::__UpdateShopDate(std::nullopt));  // nothing named: nothing is reached
}

}  // namespace
