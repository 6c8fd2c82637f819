#pragma once
// What the offline server reaches of the client: the signed-in user's
// records held by the game root (written straight, not through replies),
// the timed managers and screens it drives, and the content tables it
// reads. One object answers all of it, so the server is handed the game's
// client in play and a recording one in tests.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "framework/foundation/delegates.h"
#include "game/shell/match_play_data.h"
#include "game/shell/reward_records.h"
#include "game/shell/favor_mission_contract.h"
#include "game/shell/item_tables.h"
#include "game/shell/mission_table.h"
#include "game/shell/shared_data.h"
#include "game/shell/shop_table.h"
#include "game/shell/story_tables.h"
#include "game/shell/user_info.h"
#include "game/shell/user_point_container.h"
#include "game/shell/user_state_records.h"
#include "game/shell/witch_stage_record.h"
#include "platform/routine/routine.h"
#include "platform/text/stamp.h"

template <class K, class V>
using OfflineTableDic = std::optional<std::map<K, V>>;

class IOfflineClient {
 public:
  virtual ~IOfflineClient() = default;

  // False once the game root is gone (the end of the run): its records and
  // point container are not reached any more. The ruby event stays.
  virtual bool IsAlive() = 0;

  // --- records of the game root (replaced by assignment, changed in place) ---
  virtual CMyUserInfo& MyUserInfo() = 0;
  virtual UserPointContainer& MyPoints() = 0;
  virtual CUserAssistInfo& MyAssistInfo() = 0;
  virtual CStoreInfo& MyStoreInfo() = 0;
  virtual CUserWitchInfo& MyWitchInfo() = 0;
  virtual CUserQueensBuffInfo& MyQueensBuffInfo() = 0;
  virtual CUserCraftInfo& MyCraftInfo() = 0;
  virtual CClubInfo& MyClubInfo() = 0;
  virtual CClubEventScheduleInfo& MyClubEventScheduleInfo() = 0;
  virtual CClubEventInfo& MyClubEventInfo() = 0;
  virtual CUserADInfo& MyADInfo() = 0;
  virtual CSeasonPassInfo& SeasonPassInfo() = 0;
  virtual CClothesPassInfo& ClothesPassInfo() = 0;
  virtual CCashbackScheduleInfo& CashbackScheduleInfo() = 0;
  virtual std::vector<CCashPackageInfo>& CashPackageInfos() = 0;
  virtual CExchangeEventInfo& ExchangeEventInfo() = 0;
  virtual CEverydayEventScheduleInfo& EverydayEventScheduleInfo() = 0;
  virtual std::set<std::uint32_t>& UserNewItems() = 0;
  // The game root's ruby event, (old total, new total).
  virtual VoidDelegate<std::uint32_t, std::uint32_t>& OnChangedRuby() = 0;

  // --- operations of the game root -----------------------------------------
  virtual void SetMyFavorMissionInfo(const UserFavorMissionInfo_DB& record) = 0;
  virtual void SetAccCashback(std::uint32_t amount) = 0;
  virtual void UpdateEverydayEventReward(std::uint32_t uid, bool isReward) = 0;
  virtual void ResetEverydayEvent() = 0;
  virtual platform::Routine Co_SetRouletteEventInfo(CRouletteEventInfo info) = 0;
  virtual void SetRouletteEventLastIndex(int lastIndex) = 0;
  // The club-event records: emptied, or the ranking handed over (a stage
  // clear's hand-over flags a change of the club's rank for the screens).
  virtual void ClearClubEventInfo() = 0;
  virtual void ClearClubEventScheduleInfo() = 0;
  virtual void UpdateMatchClubEventRankList(std::vector<CClubEventRankInfo> list) = 0;
  virtual void UpdateTownClubEventRankList(std::vector<CClubEventRankInfo> list) = 0;
  // Brings the roulette's reached steps up to the accumulated points.
  virtual platform::Routine Co_SetRouletteEventAccPoint(std::uint32_t points) = 0;

  // --- managers and screens ------------------------------------------------
  virtual void HeartInit(platform::UtcStamp now, std::uint32_t max, std::uint32_t price, int chargeSeconds) = 0;
  virtual void HeartSetStamp(platform::UtcStamp stamp) = 0;
  virtual void HeartClearStamp() = 0;
  virtual void MagicSphereInit(platform::UtcStamp now, std::uint32_t max, int chargeSeconds) = 0;
  virtual void MagicSphereSetStamp(platform::UtcStamp stamp) = 0;
  virtual void PassiveInit(platform::UtcStamp now) = 0;
  virtual void PassiveSetTime(PassiveItemType type, platform::UtcStamp end) = 0;
  virtual void FullSetInitItems() = 0;
  virtual void FullSetAddItem(std::uint32_t uid) = 0;
  virtual void RedDotAddNewItem(std::uint32_t uid, ItemKind kind) = 0;
  virtual void MissionMakeDaily(std::vector<CPomeloMissionInfo> list) = 0;
  virtual void MissionMakeWeek(std::vector<CPomeloMissionInfo> list) = 0;
  virtual void MissionMakeAchievement(std::vector<CPomeloMissionInfo> list) = 0;
  virtual void MissionMakeEventDaily(std::map<PomeloMissionEventType, std::vector<CPomeloMissionInfo>> lists) = 0;
  virtual void MissionResetDaily() = 0;
  virtual void MissionResetWeek() = 0;
  virtual void MissionResetAllEventDaily() = 0;
  // The whole mailbox of the town's mail manager.
  // An empty box leaves the held mails as they are.
  virtual void SetMail(std::map<std::uint32_t, CMailInfo> mails) = 0;
  virtual std::map<std::uint32_t, CMailInfo>& Mails() = 0;

  // --- content tables ------------------------------------------------------
  // Null before the game constants have loaded.
  virtual const PomeloSharedData* SharedData() = 0;
  virtual const OfflineTableDic<std::uint32_t, PersistentItem>& ItemTBL() = 0;
  virtual const OfflineTableDic<std::uint32_t, PersistentPassiveItem>& PassiveItemTBL() = 0;
  virtual const OfflineTableDic<std::uint32_t, PersistentItemPrice>& ItemPriceTBL() = 0;
  // Null before the shop table has loaded.
  virtual const PersistentShopData* ShopTable() = 0;
  virtual const std::optional<MissionDic<PersistentMissionDaily>>& MissionDailyTBL() = 0;
  virtual const std::optional<MissionDic<PersistentMissionWeek>>& MissionWeekTBL() = 0;
  virtual const std::optional<MissionDic<PersistentMissionEventDaily>>& MissionEventDailyTBL() = 0;
  virtual const std::optional<MissionDic<PersistentMissionAchievement>>& MissionAchievementTBL() = 0;
  virtual const OfflineTableDic<std::uint32_t, PersistentMissionReward>& MissionRewardTBL() = 0;
  virtual const OfflineTableDic<std::uint32_t, PersistentCraftSlot>& CraftSlotTBL() = 0;
  virtual const OfflineTableDic<std::uint32_t, PersistentCraftSlotReward>& CraftSlotRewardTBL() = 0;
  // Only the item-table lookup of a player item's slot needs the player rows.
  virtual LoadoutPosPlayer ToLoadoutPosPlayer(const PersistentItem& item) = 0;

  // --- the stage road ------------------------------------------------------
  // The number of regular stages (0 before the stage table loaded).
  virtual int MaxStageIndex() = 0;
  // The reward of the stage row the player is on; none before it is known.
  virtual const CRewardInfo* CurrentStageReward() = 0;
  // The running stage's play record; none outside a stage.
  virtual const CMatchPlayData* RunningPlay() = 0;
  // The row of the witch stage being played; none outside one.
  virtual const PersistentWitchWorldData* RunningWitchStage() = 0;
  // The story's chapters in play order; none before the episode table loaded.
  virtual const std::vector<PersistentChapter>* ChapterTable() = 0;

  // --- derived ---------------------------------------------------------------
  std::uint32_t MyTotalRuby();
  // Raises the ruby event when anyone listens.
  void RaiseChangedRuby(std::uint32_t oldTotal, std::uint32_t newTotal);
};
