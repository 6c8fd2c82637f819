/*
 * Lets the offline server reach the running game through IOfflineClient, so that the client's copy
 * of the player's state follows the stored one. Record accessors return mutable references: the
 * server changes its stored record first, then writes the new value through the reference. Table
 * accessors give read-only data, and those that return a pointer can have nothing to give. The
 * Heart, MagicSphere, Passive, Mission and mail methods pass on values the server has already
 * worked out.
 */
#pragma once
// The client in play: the game root's records and tables, and the managers
// the offline server drives.
#include "net/offline_server/offline_client.h"

// An offline operation that changes the player has two copies to keep in step: the stored record,
// which is saved, and the record reached through this class.
class COfflineGameClient final : public IOfflineClient {
 public:
  bool IsAlive() override;
  CMyUserInfo& MyUserInfo() override;
  // The server copies a stored count in here with SetWithoutDirty once it has settled it. After a
  // successful point sync, the retry and clear operations call ClearDirty first.
  UserPointContainer& MyPoints() override;
  CUserAssistInfo& MyAssistInfo() override;
  CStoreInfo& MyStoreInfo() override;
  CUserWitchInfo& MyWitchInfo() override;
  CUserQueensBuffInfo& MyQueensBuffInfo() override;
  CUserCraftInfo& MyCraftInfo() override;
  CClubInfo& MyClubInfo() override;
  CClubEventScheduleInfo& MyClubEventScheduleInfo() override;
  CClubEventInfo& MyClubEventInfo() override;
  CUserADInfo& MyADInfo() override;
  CSeasonPassInfo& SeasonPassInfo() override;
  CClothesPassInfo& ClothesPassInfo() override;
  CCashbackScheduleInfo& CashbackScheduleInfo() override;
  std::vector<CCashPackageInfo>& CashPackageInfos() override;
  CExchangeEventInfo& ExchangeEventInfo() override;
  CEverydayEventScheduleInfo& EverydayEventScheduleInfo() override;
  std::set<std::uint32_t>& UserNewItems() override;
  VoidDelegate<std::uint32_t, std::uint32_t>& OnChangedRuby() override;

  void SetMyFavorMissionInfo(const UserFavorMissionInfo_DB& record) override;
  void SetAccCashback(std::uint32_t amount) override;
  void UpdateEverydayEventReward(std::uint32_t uid, bool isReward) override;
  void ResetEverydayEvent() override;
  platform::Routine Co_SetRouletteEventInfo(CRouletteEventInfo info) override;
  void SetRouletteEventLastIndex(int lastIndex) override;
  void ClearClubEventInfo() override;
  void ClearClubEventScheduleInfo() override;
  void UpdateMatchClubEventRankList(std::vector<CClubEventRankInfo> list) override;
  void UpdateTownClubEventRankList(std::vector<CClubEventRankInfo> list) override;
  platform::Routine Co_SetRouletteEventAccPoint(std::uint32_t points) override;

  void HeartInit(platform::UtcStamp now, std::uint32_t max, std::uint32_t price, int chargeSeconds) override;
  // Takes the moment at which the hearts are full again, not the last charge. A match start moves
  // it later by one charge period, a clear moves it back, and full hearts send the server's
  // minimum date.
  void HeartSetStamp(platform::UtcStamp stamp) override;
  void HeartClearStamp() override;
  void MagicSphereInit(platform::UtcStamp now, std::uint32_t max, int chargeSeconds) override;
  void MagicSphereSetStamp(platform::UtcStamp stamp) override;
  void PassiveInit(platform::UtcStamp now) override;
  void PassiveSetTime(PassiveItemType type, platform::UtcStamp end) override;
  void FullSetInitItems() override;
  void FullSetAddItem(std::uint32_t uid) override;
  void RedDotAddNewItem(std::uint32_t uid, ItemKind kind) override;
  void MissionMakeDaily(std::vector<CPomeloMissionInfo> list) override;
  void MissionMakeWeek(std::vector<CPomeloMissionInfo> list) override;
  void MissionMakeAchievement(std::vector<CPomeloMissionInfo> list) override;
  void MissionMakeEventDaily(std::map<PomeloMissionEventType, std::vector<CPomeloMissionInfo>> lists) override;
  void MissionResetDaily() override;
  void MissionResetWeek() override;
  void MissionResetAllEventDaily() override;
  void SetMail(std::map<std::uint32_t, CMailInfo> mails) override;
  std::map<std::uint32_t, CMailInfo>& Mails() override;

  const PomeloSharedData* SharedData() override;
  const OfflineTableDic<std::uint32_t, PersistentItem>& ItemTBL() override;
  const OfflineTableDic<std::uint32_t, PersistentPassiveItem>& PassiveItemTBL() override;
  const OfflineTableDic<std::uint32_t, PersistentItemPrice>& ItemPriceTBL() override;
  const PersistentShopData* ShopTable() override;
  const std::optional<MissionDic<PersistentMissionDaily>>& MissionDailyTBL() override;
  const std::optional<MissionDic<PersistentMissionWeek>>& MissionWeekTBL() override;
  const std::optional<MissionDic<PersistentMissionEventDaily>>& MissionEventDailyTBL() override;
  const std::optional<MissionDic<PersistentMissionAchievement>>& MissionAchievementTBL() override;
  const OfflineTableDic<std::uint32_t, PersistentMissionReward>& MissionRewardTBL() override;
  const OfflineTableDic<std::uint32_t, PersistentCraftSlot>& CraftSlotTBL() override;
  const OfflineTableDic<std::uint32_t, PersistentCraftSlotReward>& CraftSlotRewardTBL() override;
  LoadoutPosPlayer ToLoadoutPosPlayer(const PersistentItem& item) override;

  // Acts as a count for the stored stage: with 100 here, a clear leaves MatchStage at 99 at most.
  int MaxStageIndex() override;
  // May be null, in which case a clear pays no stage reward.
  const CRewardInfo* CurrentStageReward() override;
  const CMatchPlayData* RunningPlay() override;
  const PersistentWitchWorldData* RunningWitchStage() override;
  // May be null; ClearChapter then refuses as it does for an unknown chapter.
  const std::vector<PersistentChapter>* ChapterTable() override;
};
