#pragma once
// STAND-IN until the game root and the timed managers land: the least the
// protocol writes into. It holds the user-state records of game/shell by
// value under the names the game root gives them, the events and resets
// the protocol calls, and recorders in place of the heart, magic-sphere,
// passive-item and full-set managers, the item red dots and the mission
// component. `ProtocolGameRoot` (protocol_game_root.h) is the only way in;
// when `PomeloGame` lands, point that alias at it and delete this file.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/foundation/delegates.h"
#include "game/shell/item_tables.h"
#include "game/shell/shared_data.h"
#include "game/shell/user_info.h"
#include "game/shell/user_point_container.h"
#include "game/shell/user_state_records.h"
#include "platform/routine/routine.h"
#include "platform/text/stamp.h"

struct PendingTimedManager {
  struct InitCall {
    platform::UtcStamp serverNow{};
    std::uint32_t max = 0;
    std::uint32_t price = 0;
    int chargeSeconds = 0;
  };
  std::vector<InitCall> inits;
  std::vector<platform::UtcStamp> stamps;
  void Init(platform::UtcStamp serverNow, std::uint32_t max, std::uint32_t price, int chargeSeconds) {
    inits.push_back({serverNow, max, price, chargeSeconds});
  }
  void SetStamp(platform::UtcStamp stamp) { stamps.push_back(stamp); }
};

struct PendingPassiveItemManager {
  std::vector<platform::UtcStamp> inits;
  std::map<std::uint32_t, platform::UtcStamp> ends;
  void Init(platform::UtcStamp serverNow) { inits.push_back(serverNow); }
  void SetPassiveTime(std::uint32_t type, platform::UtcStamp end) { ends[type] = end; }
};

struct PendingFullSetManager {
  std::vector<std::uint32_t> added;
  int initItemsCalls = 0;
  void AddItem(std::uint32_t uid) { added.push_back(uid); }
  void InitItems() { ++initItemsCalls; }
};

struct PendingRedDotGameItem {
  std::vector<std::pair<std::uint32_t, ItemKind>> newItems;
  void AddNewItem(std::uint32_t uid, ItemKind kind) { newItems.emplace_back(uid, kind); }
};

struct PendingPomeloMission {
  std::optional<std::vector<CPomeloMissionInfo>> daily, week, achievement;
  std::optional<std::map<std::string, std::vector<CPomeloMissionInfo>>> eventDaily;
  int resetDaily = 0, resetWeek = 0, resetAllEventDaily = 0;
  void MakeDaily(std::vector<CPomeloMissionInfo> list) {
    if (!list.empty()) daily = std::move(list);
  }
  void MakeWeek(std::vector<CPomeloMissionInfo> list) {
    if (!list.empty()) week = std::move(list);
  }
  void MakeAchievement(std::vector<CPomeloMissionInfo> list) {
    if (!list.empty()) achievement = std::move(list);
  }
  void MakeEventDaily(std::map<std::string, std::vector<CPomeloMissionInfo>> map) {
    if (!map.empty()) eventDaily = std::move(map);
  }
  void ResetDaily() { ++resetDaily; }
  void ResetWeek() { ++resetWeek; }
  void ResetAllEventDaily() { ++resetAllEventDaily; }
};

// Shaped like the game root's own surface (static accessors, instance
// setters through `FW()`), so pointing `ProtocolGameRoot` at it is the
// whole swap.
class PendingPomeloGame {
 public:
  static PendingPomeloGame* FW() { return &Inst(); }
  static void __Reset();

  static CMyUserInfo& MyUserInfo() { return Inst().m_myUserInfo; }
  static UserPointContainer& MyPoints() { return Inst().m_myPoints; }
  static std::uint32_t MyTotalRuby() { return MyUserInfo().RubyPoint + MyUserInfo().FreeRubyPoint; }
  static CStoreInfo& MyStoreInfo() { return Inst().m_storeInfo; }
  static CUserWitchInfo& MyWitchInfo() { return Inst().m_myWitchInfo; }
  static CUserFavorMissionInfo& MyFavorMissionInfo() { return Inst().m_myFavorMissionInfo; }
  static CUserCraftInfo& MyCraftInfo() { return Inst().m_myCraftInfo; }
  static CClubInfo& MyClubInfo() { return Inst().m_myClubInfo; }
  static CClubEventScheduleInfo& MyClubEventScheduleInfo() { return Inst().m_myClubEventScheduleInfo; }
  static CClubEventInfo& MyClubEventInfo() { return Inst().m_myClubEventInfo; }
  static CUserADInfo& MyADInfo() { return Inst().m_myADInfo; }
  static CUserQueensBuffInfo& MyQueensBuffInfo() { return Inst().m_myQueensBuffInfo; }
  static CSeasonPassInfo& SeasonPassInfo() { return Inst().m_seasonPassInfo; }
  static CClothesPassInfo& ClothesPassInfo() { return Inst().m_clothesPassInfo; }
  static CCashbackScheduleInfo& CashbackScheduleInfo() { return Inst().m_cashbackScheduleInfo; }
  static CRouletteEventInfo& RouletteEventInfo() { return Inst().m_rouletteEventInfo; }
  static std::vector<CCashPackageInfo>& GetCashPackageInfos() { return Inst().m_cashPackageInfos; }
  static CExchangeEventInfo& GetExchangeEventInfo() { return Inst().m_exchangeEventInfo; }
  static CEverydayEventScheduleInfo& GetEverydayEventScheduleInfo() { return Inst().m_everydayEventScheduleInfo; }
  static int MaxStageIndex() { return Inst().m_maxStageCount; }
  static std::set<std::uint32_t>& UserNewItems() { return Inst().m_userNewItems; }
  static const PomeloSharedData* SharedData() { return &Inst().m_sharedData; }
  static const std::optional<std::map<std::uint32_t, PersistentItem>>& ItemTBL() { return Inst().m_itemTBL; }
  static inline VoidDelegate<std::uint32_t, std::uint32_t> OnChangedRuby;

  void SetStoreInfo(CStoreInfo info) { m_storeInfo = std::move(info); }
  void SetMyCraftInfo(CUserCraftInfo info) { m_myCraftInfo = info; }
  void SetClubInfo(CClubInfo info) { m_myClubInfo = std::move(info); }
  void SetClubEventScheduleInfo(CClubEventScheduleInfo info) { m_myClubEventScheduleInfo = info; }
  void SetClubEventInfo(CClubEventInfo info) { m_myClubEventInfo = std::move(info); }
  void SetCashPackageInfo(std::vector<CCashPackageInfo> infos) { m_cashPackageInfos = std::move(infos); }
  void SetExchangeEventInfo(CExchangeEventInfo info) { m_exchangeEventInfo = std::move(info); }
  void SetEverydayEventScheduleInfo(CEverydayEventScheduleInfo info) { m_everydayEventScheduleInfo = std::move(info); }
  void SetMyQueensBuffInfo(CUserQueensBuffInfo info) { m_myQueensBuffInfo = info; }
  void SetSeasonPassInfo(CSeasonPassInfo info) { m_seasonPassInfo = info; }
  void SetClothesPassInfo(CClothesPassInfo info) { m_clothesPassInfo = std::move(info); }
  void SetAccCashback(std::uint32_t amount) { m_myUserInfo.AccCashback = amount; }
  platform::Routine Co_SetRouletteEventInfo(CRouletteEventInfo info);
  void ResetEverydayEvent() { ++resetEverydayEvent; }
  void ResetRouletteEvent() { m_rouletteEventInfo.m_lastIndex = 0; }

  // Test set-up of what the real root loads from content.
  PomeloSharedData& EditSharedData() { return m_sharedData; }
  std::optional<std::map<std::uint32_t, PersistentItem>>& EditItemTBL() { return m_itemTBL; }
  void SetMaxStageIndex(int n) { m_maxStageCount = n; }

  int resetEverydayEvent = 0;
  int rouletteFrames = 0;  // frames the roulette store took

 private:
  static PendingPomeloGame& Inst();

  CMyUserInfo m_myUserInfo;
  UserPointContainer m_myPoints;
  CClubInfo m_myClubInfo;
  CUserCraftInfo m_myCraftInfo;
  CStoreInfo m_storeInfo;
  std::vector<CCashPackageInfo> m_cashPackageInfos;
  CUserFavorMissionInfo m_myFavorMissionInfo;
  CUserWitchInfo m_myWitchInfo;
  CUserQueensBuffInfo m_myQueensBuffInfo;
  CSeasonPassInfo m_seasonPassInfo;
  CClothesPassInfo m_clothesPassInfo;
  CClubEventScheduleInfo m_myClubEventScheduleInfo;
  CClubEventInfo m_myClubEventInfo;
  CUserADInfo m_myADInfo;
  CExchangeEventInfo m_exchangeEventInfo;
  CEverydayEventScheduleInfo m_everydayEventScheduleInfo;
  CCashbackScheduleInfo m_cashbackScheduleInfo;
  CRouletteEventInfo m_rouletteEventInfo;
  PomeloSharedData m_sharedData;
  std::optional<std::map<std::uint32_t, PersistentItem>> m_itemTBL = std::map<std::uint32_t, PersistentItem>{};
  std::set<std::uint32_t> m_userNewItems;
  int m_maxStageCount = 0;
};

// The managers and components the protocol calls that are not in the tree
// yet: timed heart and magic-sphere managers, passive items, full sets, the
// item red dots and the mission component.
struct PendingManagers {
  static PendingManagers& Inst();
  static void __Reset();

  PendingTimedManager HeartMgr;
  PendingTimedManager MagicSphereManager;
  PendingPassiveItemManager PassiveItemManager;
  PendingFullSetManager FullSetManager;
  PendingRedDotGameItem RedDotGameItem;
  PendingPomeloMission PomeloMission;
};
