/*
 * Surrounds the offline server with a client, a clock and a random source that a test controls
 * through public fields. A test fills the fields, runs a server operation and reads the same
 * fields back: the record getters return references, so both sides work on one object. Calls to
 * managers end up as counters, as lists in call order or as the last value handed over. Tables and
 * stage data start out absent until a test supplies them. Time moves when the test assigns it, and
 * random values are taken from the front of a queue, so they must be queued in the order in which
 * the server draws.
 */
#pragma once
// A client of the offline server that owns its records and tables and
// records what the server hands the managers and screens; a fixed clock and
// a scripted random source.
#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "net/offline_server/offline_client.h"
#include "net/offline_server/offline_environment.h"

// Getters hand out references and pointers into this object, so it must outlive whatever still
// uses them.
class FakeOfflineClient final : public IOfflineClient {
 public:
  // Constant, so a client that goes away in the middle of an operation cannot be played with this
  // class.
  bool IsAlive() override { return true; }
  // This getter and those after it return the live record, not a copy. A test can thus change the
  // client's side alone, for example raise the gold in `points`, and have the server meet that
  // value at its next sync.
  CMyUserInfo& MyUserInfo() override { return user; }
  UserPointContainer& MyPoints() override { return points; }
  CUserAssistInfo& MyAssistInfo() override { return assist; }
  CStoreInfo& MyStoreInfo() override { return store; }
  CUserWitchInfo& MyWitchInfo() override { return witch; }
  CUserQueensBuffInfo& MyQueensBuffInfo() override { return queensBuff; }
  CUserCraftInfo& MyCraftInfo() override { return craft; }
  CClubInfo& MyClubInfo() override { return club; }
  CClubEventScheduleInfo& MyClubEventScheduleInfo() override { return clubSchedule; }
  CClubEventInfo& MyClubEventInfo() override { return clubEvent; }
  CUserADInfo& MyADInfo() override { return ad; }
  CSeasonPassInfo& SeasonPassInfo() override { return seasonPass; }
  CClothesPassInfo& ClothesPassInfo() override { return clothesPass; }
  CCashbackScheduleInfo& CashbackScheduleInfo() override { return cashback; }
  std::vector<CCashPackageInfo>& CashPackageInfos() override { return cashPackages; }
  CExchangeEventInfo& ExchangeEventInfo() override { return exchange; }
  CEverydayEventScheduleInfo& EverydayEventScheduleInfo() override { return everyday; }
  std::set<std::uint32_t>& UserNewItems() override { return newItems; }
  VoidDelegate<std::uint32_t, std::uint32_t>& OnChangedRuby() override { return onChangedRuby; }

  // Kept apart from the server's stored record, so a test can compare the two; they differ when a
  // clear is told to the client but not stored. The optional stays empty until the first
  // hand-over.
  void SetMyFavorMissionInfo(const UserFavorMissionInfo_DB& record) override { favorMission = record; }
  void SetAccCashback(std::uint32_t amount) override { accCashback = amount; }
  // A uid without an event is passed over. Using find instead of the index operator keeps an
  // unknown uid from adding an empty event.
  void UpdateEverydayEventReward(std::uint32_t uid, bool isReward) override {
    if (auto it = everyday.m_events.find(uid); it != everyday.m_events.end()) it->second.m_isReward = isReward;
  }
  void ResetEverydayEvent() override { ++everydayResets; }
  // Stores the info one frame late, so a caller that does not run the routine to its end leaves
  // the old info in place. The parameter is taken by value because it has to survive the wait
  // inside the coroutine.
  platform::Routine Co_SetRouletteEventInfo(CRouletteEventInfo info) override {
    co_yield platform::WaitNextFrame{};
    roulette = std::move(info);
  }
  // Takes effect at once. If a Co_SetRouletteEventInfo is still waiting, its later assignment
  // replaces the whole info, this index included.
  void SetRouletteEventLastIndex(int lastIndex) override { roulette.m_lastIndex = lastIndex; }
  // Resets these three fields and leaves the rest of the record alone, whereas the schedule below
  // is replaced as a whole.
  void ClearClubEventInfo() override {
    clubEvent.m_isUpdate = false;
    clubEvent.m_hasReward = false;
    clubEvent.m_rankInfos.clear();
  }
  void ClearClubEventScheduleInfo() override { clubSchedule = CClubEventScheduleInfo{}; }
  // Match and town lists land in the same field, the later one winning. The counter is what tells
  // a test that the match path was used.
  void UpdateMatchClubEventRankList(std::vector<CClubEventRankInfo> list) override {
    ++matchRankHandOvers;
    clubEvent.m_rankInfos = std::move(list);
  }
  void UpdateTownClubEventRankList(std::vector<CClubEventRankInfo> list) override {
    clubEvent.m_rankInfos = std::move(list);
  }
  // Also waits one frame, then changes the points alone and keeps the other roulette fields.
  platform::Routine Co_SetRouletteEventAccPoint(std::uint32_t accPoint) override {
    co_yield platform::WaitNextFrame{};
    roulette.m_accPoint = accPoint;
  }

  // The arguments are dropped; a test can see how often this was called but not with what.
  void HeartInit(platform::UtcStamp, std::uint32_t, std::uint32_t, int) override { ++heartInits; }
  // Appends instead of overwriting, so repeated stamps and their order stay visible.
  // HeartClearStamp counts and does not empty this list.
  void HeartSetStamp(platform::UtcStamp stamp) override { heartStamps.push_back(stamp); }
  void HeartClearStamp() override { ++heartClears; }
  void MagicSphereInit(platform::UtcStamp, std::uint32_t, int) override { ++magicSphereInits; }
  void MagicSphereSetStamp(platform::UtcStamp stamp) override { magicSphereStamps.push_back(stamp); }
  void PassiveInit(platform::UtcStamp) override { ++passiveInits; }
  // Keeps one end per type: a second call for the same type replaces the first.
  void PassiveSetTime(PassiveItemType type, platform::UtcStamp end) override { passiveEnds[type] = end; }
  void FullSetInitItems() override { ++fullSetInits; }
  void FullSetAddItem(std::uint32_t uid) override { fullSetAdded.push_back(uid); }
  void RedDotAddNewItem(std::uint32_t uid, ItemKind) override { redDots.push_back(uid); }
  void MissionMakeDaily(std::vector<CPomeloMissionInfo> list) override { daily = std::move(list); }
  void MissionMakeWeek(std::vector<CPomeloMissionInfo> list) override { week = std::move(list); }
  void MissionMakeAchievement(std::vector<CPomeloMissionInfo> list) override { achievement = std::move(list); }
  void MissionMakeEventDaily(std::map<PomeloMissionEventType, std::vector<CPomeloMissionInfo>> lists) override {
    eventDaily = std::move(lists);
  }
  // The resets count and leave the lists alone, so `daily` still holds the last list made after a
  // reset.
  void MissionResetDaily() override { ++resetDaily; }
  void MissionResetWeek() override { ++resetWeek; }
  void MissionResetAllEventDaily() override { ++resetEventDaily; }
  // An empty box is counted but does not replace the mails. After a box of two mails and then an
  // empty one, `mailSets` is 2 and `mails` still holds both.
  void SetMail(std::map<std::uint32_t, CMailInfo> box) override {
    ++mailSets;
    if (!box.empty()) mails = std::move(box);
  }
  std::map<std::uint32_t, CMailInfo>& Mails() override { return mails; }

  const PomeloSharedData* SharedData() override { return &shared; }
  const OfflineTableDic<std::uint32_t, PersistentItem>& ItemTBL() override { return items; }
  const OfflineTableDic<std::uint32_t, PersistentPassiveItem>& PassiveItemTBL() override { return passiveItems; }
  const OfflineTableDic<std::uint32_t, PersistentItemPrice>& ItemPriceTBL() override { return itemPrices; }
  // Null until a test sets the table. The pointer leads into the optional, so resetting the
  // optional leaves an earlier pointer dangling; the stage getters below work the same way.
  const PersistentShopData* ShopTable() override { return shop ? &*shop : nullptr; }
  const std::optional<MissionDic<PersistentMissionDaily>>& MissionDailyTBL() override { return missionDaily; }
  const std::optional<MissionDic<PersistentMissionWeek>>& MissionWeekTBL() override { return missionWeek; }
  const std::optional<MissionDic<PersistentMissionEventDaily>>& MissionEventDailyTBL() override {
    return missionEventDaily;
  }
  const std::optional<MissionDic<PersistentMissionAchievement>>& MissionAchievementTBL() override {
    return missionAchievement;
  }
  const OfflineTableDic<std::uint32_t, PersistentMissionReward>& MissionRewardTBL() override { return missionRewards; }
  const OfflineTableDic<std::uint32_t, PersistentCraftSlot>& CraftSlotTBL() override { return craftSlots; }
  const OfflineTableDic<std::uint32_t, PersistentCraftSlotReward>& CraftSlotRewardTBL() override {
    return craftRewards;
  }
  // Goes by the item's uid and not by its kind, so a test has to list each item in `playerSlots`;
  // an unlisted one gets COUNT.
  LoadoutPosPlayer ToLoadoutPosPlayer(const PersistentItem& item) override {
    if (const auto it = playerSlots.find(item.ItemUID); it != playerSlots.end()) return it->second;
    return LoadoutPosPlayer::COUNT;
  }

  int MaxStageIndex() override { return maxStageIndex; }
  const CRewardInfo* CurrentStageReward() override { return stageReward ? &*stageReward : nullptr; }
  const CMatchPlayData* RunningPlay() override { return runningPlay ? &*runningPlay : nullptr; }
  const PersistentWitchWorldData* RunningWitchStage() override { return witchStage ? &*witchStage : nullptr; }
  const std::vector<PersistentChapter>* ChapterTable() override { return chapters ? &*chapters : nullptr; }

  // Adds an item row (and a passive row for a passive item).
  void AddItem(std::uint32_t uid, ItemKind kind) {
    // The table starts without a map, and using it through the arrow before this would be
    // undefined. Later calls keep the rows already there.
    if (!items) items.emplace();
    // A second call with the same uid replaces the row, so the last kind given counts.
    items->insert_or_assign(uid, PersistentItem{uid, kind});
  }

  CMyUserInfo user;
  UserPointContainer points;
  CUserAssistInfo assist;
  CStoreInfo store;
  CUserWitchInfo witch;
  CUserQueensBuffInfo queensBuff;
  CUserCraftInfo craft;
  CClubInfo club;
  CClubEventScheduleInfo clubSchedule;
  CClubEventInfo clubEvent;
  CUserADInfo ad;
  CSeasonPassInfo seasonPass;
  CClothesPassInfo clothesPass;
  CCashbackScheduleInfo cashback;
  std::vector<CCashPackageInfo> cashPackages;
  CExchangeEventInfo exchange;
  CEverydayEventScheduleInfo everyday;
  std::set<std::uint32_t> newItems;
  VoidDelegate<std::uint32_t, std::uint32_t> onChangedRuby;
  std::optional<UserFavorMissionInfo_DB> favorMission;
  std::uint32_t accCashback = 0;
  int everydayResets = 0;
  int matchRankHandOvers = 0;
  CRouletteEventInfo roulette;

  int heartInits = 0, heartClears = 0, magicSphereInits = 0, passiveInits = 0, fullSetInits = 0;
  std::vector<platform::UtcStamp> heartStamps, magicSphereStamps;
  std::map<PassiveItemType, platform::UtcStamp> passiveEnds;
  std::vector<std::uint32_t> fullSetAdded, redDots;
  std::vector<CPomeloMissionInfo> daily, week, achievement;
  std::map<PomeloMissionEventType, std::vector<CPomeloMissionInfo>> eventDaily;
  int resetDaily = 0, resetWeek = 0, resetEventDaily = 0;
  std::map<std::uint32_t, CMailInfo> mails;
  int mailSets = 0;

  PomeloSharedData shared;
  OfflineTableDic<std::uint32_t, PersistentItem> items;
  OfflineTableDic<std::uint32_t, PersistentPassiveItem> passiveItems;
  OfflineTableDic<std::uint32_t, PersistentItemPrice> itemPrices;
  std::optional<PersistentShopData> shop;
  std::optional<MissionDic<PersistentMissionDaily>> missionDaily;
  std::optional<MissionDic<PersistentMissionWeek>> missionWeek;
  std::optional<MissionDic<PersistentMissionEventDaily>> missionEventDaily;
  std::optional<MissionDic<PersistentMissionAchievement>> missionAchievement;
  OfflineTableDic<std::uint32_t, PersistentMissionReward> missionRewards;
  OfflineTableDic<std::uint32_t, PersistentCraftSlot> craftSlots;
  OfflineTableDic<std::uint32_t, PersistentCraftSlotReward> craftRewards;
  std::map<std::uint32_t, LoadoutPosPlayer> playerSlots;
  int maxStageIndex = 10;
  std::optional<CRewardInfo> stageReward;
  std::optional<CMatchPlayData> runningPlay;
  std::optional<PersistentWitchWorldData> witchStage;
  std::optional<std::vector<PersistentChapter>> chapters;
};

// Every read gives the same instant until a test assigns `now`, so operations that take several
// steps happen at one moment.
class FixedClock final : public IOfflineClock {
 public:
  DummyTime UtcNow() const override { return now; }
  // The instant is ignored: one offset holds for all dates, with no daylight-saving change.
  std::chrono::seconds LocalOffsetAt(DummyTime) const override { return offset; }

  // Midnight at the start of 1 May 2024, a Wednesday, unless the test sets another time.
  DummyTime now = DummyTime{std::chrono::sys_days{std::chrono::year{2024} / 5 / 1}};
  std::chrono::seconds offset{0};
};

// Answers the queued values in turn (each kept inside the asked range),
// then the range's low end.
class ScriptedRandom final : public IOfflineRandom {
 public:
  // `max` is exclusive. A queued 0 asked for in 3 to 5 gives 3, and a queued 9 gives 4. An empty
  // range returns `min` without taking a value, so the queue does not move on, while a range of
  // one value, such as 3 to 4, does use one up.
  int Range(int min, int max) override {
    if (queue.empty() || max <= min) return min;
    const int v = queue.front();
    queue.pop_front();
    return std::clamp(v, min, max - 1);
  }
  std::deque<int> queue;
};
