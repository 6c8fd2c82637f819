/*
 * Gathers the run's user records, converted content tables and save objects into one instance, so
 * that game code can reach them without passing a pointer around. User records are value members:
 * a setter replaces the whole record and its accessor returns a reference to the same member, so
 * readers and writers share one live copy. Tables are optionals that callers test before use. For
 * the shop table and the shared data, an asset handle sits beside the converted result. Progress
 * data is reachable only after SetupSaveGame, while device settings sit in a separate save object
 * whose getters do no null check.
 */
#pragma once
// The game root: the framework component that owns the signed-in user's
// state, the preloaded content tables, the three save files, the word
// filter and the off-screen cover for the whole run, and binds the
// framework's go step.
//
// The static accessors read the one instance; calling them when there is
// none is a programming error (logged, then raised). Tables are absent
// until their load in the configuration pass has completed; a table whose
// asset does not arrive, does not parse or repeats a unique key leaves its
// dictionaries absent, with an error line naming the table.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/app/core/opal_framework.h"
#include "framework/app/resources/opal_resource.h"
#include "framework/foundation/save_game.h"
#include "framework/foundation/text/word_filter.h"
#include "game/shell/favor_mission_contract.h"
#include "game/shell/item_tables.h"
#include "game/shell/mission_table.h"
#include "game/shell/save_records.h"
#include "game/shell/shared_data.h"
#include "game/shell/shop_table.h"
#include "game/shell/ui_contract.h"
#include "game/shell/user_info.h"
#include "game/shell/user_point_container.h"
#include "game/shell/user_state_records.h"
#include "platform/content/assets.h"
#include "platform/routine/routine.h"

// Two states must be told apart: an empty optional means the table is not available, while an
// optional holding an empty map means it converted to no rows. The map iterates in key order, so
// the order of rows in the source table is lost here.
template <class K, class V>
using TableDic = std::optional<std::map<K, V>>;

// The class passes itself to its base as the template argument. The static accessors go through
// Inst(), while the save-file methods are ordinary members and need the object itself.
class PomeloGame : public OpalStaticFWComponent<PomeloGame> {
 public:
  PomeloGame();
  ~PomeloGame() override;

  // --- addresses -------------------------------------------------------------
  static constexpr const char* kWordFilterTable = "Assets/Contents/Remote/Preload/ScriptDatas/WordFilter";
  // These strings are asset addresses, not file names: they carry no extension and have to match
  // the content layout exactly, so moving an asset means changing its constant too.
  static constexpr const char* kItemTable = "Assets/Contents/Remote/Preload/ScriptDatas/PersistentItemTable";
  static constexpr const char* kBoosterTable = "Assets/Contents/Remote/Preload/ScriptDatas/PersistentBoosterTable";
  static constexpr const char* kShopTable = "Assets/Contents/Remote/Preload/ScriptDatas/PersistentShopTable";
  static constexpr const char* kSharedData = "Assets/Contents/Remote/Preload/ScriptDatas/PomeloSharedData";
  static constexpr const char* kCraftTable = "Assets/Contents/Remote/Preload/ScriptDatas/PersistentCraftTable";
  static constexpr const char* kMissionTable = "Assets/Contents/Remote/Preload/ScriptDatas/PersistentMissionTable";
  static constexpr const char* kCollectionBookTable =
      "Assets/Contents/Remote/Preload/ScriptDatas/PersistentCollectionBookData";
  // This address and the three after it lie outside the Preload folder that the ones above share.
  // No dictionary member below holds their rows. What the class keeps about stages is the user's
  // current record and a row count.
  static constexpr const char* kBasicMatchTable = "Assets/Contents/Remote/ScriptDatas/PersistentBasicMatchTable";
  static constexpr const char* kStageTable = "Assets/Contents/Remote/ScriptDatas/PersistentStageTable";
  static constexpr const char* kFavorMissionTable = "Assets/Contents/Remote/ScriptDatas/FavorMissionTBL";
  static constexpr const char* kFavorMissionStageTable = "Assets/Contents/Remote/ScriptDatas/FavorMissionStageTBL";
  // A fixed name with no account in it, so it does not vary with who is signed in.
  static constexpr const char* kDeviceFile = "save";
  static constexpr const char* kNotifySuffix = "_notify";
  static constexpr const char* kDefaultTownBgm = "BGM_Town1";

  // --- the user's state ------------------------------------------------------
  static CMyUserInfo& MyUserInfo() { return Inst().m_myUserInfo; }
  // The reference is writable, but OnChangedRuby is raised by the protocol's ruby update and not
  // by this accessor. Do not count on listeners hearing of a change made directly through it.
  static UserPointContainer& MyPoints() { return Inst().m_myPoints; }
  // Paid + free ruby; never wraps (a sum past the largest amount reads as it).
  static std::uint32_t MyTotalRuby();
  static CStoreInfo& MyStoreInfo() { return Inst().m_storeInfo; }
  static CUserAssistInfo& MyAssistInfo() { return Inst().m_myAssistInfo; }
  // There is no whole-record setter for this one, unlike its neighbours, so outside code changes
  // it in place through this reference.
  static CUserWitchInfo& MyWitchInfo() { return Inst().m_myWitchInfo; }
  static CUserFavorMissionInfo& MyFavorMissionInfo() { return Inst().m_myFavorMissionInfo; }
  static CUserCraftInfo& MyCraftInfo() { return Inst().m_myCraftInfo; }
  static CClubInfo& MyClubInfo() { return Inst().m_myClubInfo; }
  static CClubEventScheduleInfo& MyClubEventScheduleInfo() { return Inst().m_myClubEventScheduleInfo; }
  static CClubEventInfo& MyClubEventInfo() { return Inst().m_myClubEventInfo; }
  static CUserADInfo& MyADInfo() { return Inst().m_myADInfo; }
  static CUserQueensBuffInfo& MyQueensBuffInfo() { return Inst().m_myQueensBuffInfo; }
  // Holds a default record until the chapter data is worked out, and Clear() puts it back to that
  // default on the way to the title.
  static CUserChapterInfo& UserNextChapterInfo() { return Inst().m_userNextChapterInfo; }
  static CSeasonPassInfo& SeasonPassInfo() { return Inst().m_seasonPassInfo; }
  static CClothesPassInfo& ClothesPassInfo() { return Inst().m_clothesPassInfo; }
  static CCashbackScheduleInfo& CashbackScheduleInfo() { return Inst().m_cashbackScheduleInfo; }
  static CRouletteEventInfo& RouletteEventInfo() { return Inst().m_rouletteEventInfo; }
  // This record and the one returned by MyWeeklyChallengeInfo are separate objects of different
  // types, each with its own setter. Setting one leaves the other as it was, so a caller with new
  // data has to update both.
  static CMyWeeklyChallengeInfo& MyWeeklyChallengeInfoOri() { return Inst().m_weeklyChallengeInfoOri; }
  static WeeklyChallengeInfo& MyWeeklyChallengeInfo() { return Inst().m_weeklyChallengeInfo; }
  // The vector itself is exposed. SetCashPackageInfo replaces its contents, so do not keep
  // iterators or element references across that call.
  static std::vector<CCashPackageInfo>& GetCashPackageInfos() { return Inst().m_cashPackageInfos; }
  static CExchangeEventInfo& GetExchangeEventInfo() { return Inst().m_exchangeEventInfo; }
  static CEverydayEventScheduleInfo& GetEverydayEventScheduleInfo() { return Inst().m_everydayEventScheduleInfo; }
  // Absent before the first build after login.
  static const std::optional<CUserBasicMatchInfo>& UserBasicMatchInfo() { return Inst().m_userBasicMatchData; }
  // Returns the stored row count unchanged, with nothing subtracted: a count of 200 gives 200, not
  // 199. It is 0 until a count has been stored.
  static int MaxStageIndex() { return Inst().m_maxStageCount; }
  // Tests: the current stage's record and the table's row count as a
  // rebuild would leave them.
  static void __SetUserBasicMatchInfo(std::optional<CUserBasicMatchInfo> info, int maxStageCount) {
    // The record and the count are written together because they describe the same table. Passing
    // nullopt brings back the absent state that callers see before the first build.
    Inst().m_userBasicMatchData = std::move(info);
    Inst().m_maxStageCount = maxStageCount;
  }
  // Being a set, it keeps one entry per item however often the same uid is inserted, and it
  // iterates in ascending uid order. Callers may insert and erase through the reference.
  static std::set<std::uint32_t>& UserNewItems() { return Inst().m_userNewItems; }
  // The queen's buff is switched off in this build.
  static bool IsAvailableQueensBuff() { return false; }
  // The raw pointer gives the caller no share in the cover's lifetime, so fetch it at each use
  // rather than storing it.
  static PomeloOffScreen_UICtrl* OffScreen() { return Inst().m_offScreenUI.Get(); }
  // This count is a plain member that starts at 0 with the object and is not read from a save file
  // here. The saved count has its own pair of methods, SaveCashPackageMatchFailedCount and its
  // setter.
  static int RealCashPackageMatchFailedCount() { return Inst().m_realCashPackageMatchFailedCount; }
  static void IncRealCashPackageMatchFailedCount() { ++Inst().m_realCashPackageMatchFailedCount; }
  // Null until the asset has loaded.
  static const PomeloSharedData* SharedData() {
    // The pointer aims at storage inside the optional member, so it is usable only while that
    // optional holds a value and the instance exists.
    return Inst().m_sharedDataTable ? &*Inst().m_sharedDataTable : nullptr;
  }

  // Raised by the protocol's ruby update with (old total, new total).
  static inline VoidDelegate<std::uint32_t, std::uint32_t> OnChangedRuby;

  // --- the converted tables --------------------------------------------------
  static const TableDic<std::uint32_t, PersistentItem>& ItemTBL() { return Inst().m_itemTBL; }
  // As with the other table accessors, the optional itself is returned. Check that it holds a
  // value before searching it, because dereferencing an empty optional is undefined behaviour.
  static const TableDic<std::uint32_t, PersistentPlayerItem>& PlayerItemTBL() { return Inst().m_playerItemTBL; }
  static const TableDic<std::uint32_t, PersistentPassiveItem>& PassiveItemTBL() { return Inst().m_passiveItemTBL; }
  static const TableDic<std::uint32_t, PersistentFurnitureItem>& FurnitureItemTBL() {
    return Inst().m_furnitureItemTBL;
  }
  static const TableDic<std::uint32_t, PersistentAssistantSkinItem>& AssistantSkinTBL() {
    return Inst().m_assistantSkinTBL;
  }
  // Keyed by point kind with a single value, so a kind can have only one goods row. Compare the
  // furniture goods, where one kind holds a list.
  static const TableDic<PointKind, PersistentBoosterShopGoods>& BoosterShopGoodsTBL() {
    return Inst().m_boosterShopGoodsTBL;
  }
  // One item kind maps to a vector because several goods can share it. A caller has to handle both
  // an absent table and a kind with no entry.
  static const TableDic<ItemKind, std::vector<PersistentFurnitureGoods>>& FurnitureShopGoodsTBL() {
    return Inst().m_furnitureShopGoodsTBL;
  }
  // The passive and active maps have identical types, so the compiler will not notice if one is
  // used in place of the other. Pick by the effect wanted, not by the key.
  static const TableDic<PointKind, PersistentBoosterInfo>& BoosterPassiveTBL() { return Inst().m_boosterPassiveTBL; }
  static const TableDic<PointKind, PersistentBoosterInfo>& BoosterActiveTBL() { return Inst().m_boosterActiveTBL; }
  static const TableDic<std::uint32_t, PersistentItemPrice>& ItemPriceTBL() { return Inst().m_itemPriceTBL; }
  // The recipes themselves, in table order.
  static const std::optional<std::vector<PersistentCraft>>& CraftTBL() { return Inst().m_craftTBL; }
  // Holds whole recipe values keyed by slot uid, not pointers into the CraftTBL vector. Changing
  // how one is filled does not update the other, so the two have to be built from the same rows.
  static const TableDic<std::uint32_t, PersistentCraft>& CraftBySlotUIDTBL() { return Inst().m_craftBySlotUIDTBL; }
  static const TableDic<std::uint32_t, PersistentCraftSlot>& CraftSlotTBL() { return Inst().m_craftSlotTBL; }
  static const TableDic<std::uint32_t, PersistentCraftSlotReward>& CraftSlotRewardTBL() {
    return Inst().m_craftSlotRewardTBL;
  }
  static const std::optional<MissionDic<PersistentMissionDaily>>& MissionDailyTBL() { return Inst().m_missionDailyTBL; }
  static const std::optional<MissionDic<PersistentMissionWeek>>& MissionWeekTBL() { return Inst().m_missionWeekTBL; }
  static const std::optional<MissionDic<PersistentMissionEventDaily>>& MissionEventDailyTBL() {
    return Inst().m_missionEventDailyTBL;
  }
  static const std::optional<MissionDic<PersistentMissionAchievement>>& MissionAchievementTBL() {
    return Inst().m_missionAchievementTBL;
  }
  static const TableDic<std::uint32_t, PersistentMissionReward>& MissionRewardTBL() {
    return Inst().m_missionRewardTBL;
  }
  // The character and furniture full sets are split into two maps of the same type. An id missing
  // from one may still be in the other, so a miss here does not prove that the set is unknown.
  static const TableDic<std::uint32_t, PersistentCollectionBookFullSet>& CollectionBookCharByFullSetID() {
    return Inst().m_collectionBookChar;
  }
  static const TableDic<std::uint32_t, PersistentCollectionBookFullSet>& CollectionBookFurnitureByFullSetID() {
    return Inst().m_collectionBookFurniture;
  }
  static const TableDic<std::uint32_t, PersistentCollectionBookItem>& CollectionBookItemByItemUID() {
    return Inst().m_collectionBookItem;
  }

  // --- instance members ------------------------------------------------------
  // Null before `SetupSaveGame`.
  SaveGameData* SaveData() { return m_saveGame ? &m_saveGame->Data : nullptr; }
  // Null until the shop table has loaded.
  const PersistentShopData* ShopTable() const { return m_shopTableData ? &*m_shopTableData : nullptr; }

  // Taking the record by value and moving it in lets a caller hand over a temporary without a deep
  // copy. The old record is replaced, not merged, so a field left at its default in the argument
  // overwrites what was there.
  void SetMyUserInfo(CMyUserInfo info) { m_myUserInfo = std::move(info); }
  void SetStoreInfo(CStoreInfo info) { m_storeInfo = std::move(info); }
  void SetMyAssistInfo(CUserAssistInfo info) { m_myAssistInfo = std::move(info); }
  void SetMyCraftInfo(CUserCraftInfo info) { m_myCraftInfo = info; }
  void SetClubInfo(CClubInfo info) { m_myClubInfo = std::move(info); }
  void SetClubEventScheduleInfo(CClubEventScheduleInfo info) { m_myClubEventScheduleInfo = info; }
  void SetClubEventInfo(CClubEventInfo info) { m_myClubEventInfo = std::move(info); }
  void SetUserADInfo(CUserADInfo info) { m_myADInfo = info; }
  // Replaces the full list: passing two packages when five were held leaves two, and an empty
  // vector clears it.
  void SetCashPackageInfo(std::vector<CCashPackageInfo> infos) { m_cashPackageInfos = std::move(infos); }
  void SetExchangeEventInfo(CExchangeEventInfo info) { m_exchangeEventInfo = std::move(info); }
  void SetEverydayEventScheduleInfo(CEverydayEventScheduleInfo info) { m_everydayEventScheduleInfo = std::move(info); }
  void SetMyQueensBuffInfo(CUserQueensBuffInfo info) { m_myQueensBuffInfo = info; }
  void SetSeasonPassInfo(CSeasonPassInfo info) { m_seasonPassInfo = info; }
  void SetClothesPassInfo(CClothesPassInfo info) { m_clothesPassInfo = std::move(info); }
  void SetWeeklyChallengeInfoOri(CMyWeeklyChallengeInfo info) { m_weeklyChallengeInfoOri = std::move(info); }
  void SetWeeklyChallengeInfo(WeeklyChallengeInfo info) { m_weeklyChallengeInfo = std::move(info); }
  // From the offline server's record: the cached mission row, stage data and
  // ready flag are dropped, then kind, index, stage, cleared and stamp copied.
  void SetMyFavorMissionInfo(const UserFavorMissionInfo_DB& record);

  void ClearClubEventScheduleInfo();
  void UpdateMatchClubEventRankList(std::vector<CClubEventRankInfo> list);
  void UpdateTownClubEventRankList(std::vector<CClubEventRankInfo> list);
  void ClearClubEventInfo();

  void UpdateEverydayEventReward(std::uint32_t uid, bool isReward);
  void ResetEverydayEvent();

  void SetAccCashback(std::uint32_t amount);
  platform::Routine Co_SetRouletteEventInfo(CRouletteEventInfo info);
  platform::Routine Co_SetRouletteEventAccPoint(std::uint32_t points);
  void SetRouletteEventLastIndex(int lastIndex);
  // Only the last index goes back to 0. The other fields of the roulette record keep their values,
  // so this is not the same as assigning a fresh record.
  void ResetRouletteEvent() { m_rouletteEventInfo.m_lastIndex = 0; }

  // Forbidden words become '*' in place; true when any matched.
  bool WordFiltering(std::string& text) const { return m_wordFilter.Filtering(text); }
  // Read-only access for callers that need the filter itself. WordFiltering differs in that it
  // rewrites the caller's string.
  const CWordFilter& WordFilter() const { return m_wordFilter; }

  // Login data: routines for the caller to run or wait on.
  platform::Routine Co_SetupDataAfterLogin();
  platform::Routine Co_UpdateUserStageData();
  platform::Routine Co_UpdateUserNextChapterInfo();
  platform::Routine Co_UpdateFavorMissionInfo();
  // The next-chapter rule over a chapter list in play order.
  static void UpdateNextChapter(CUserChapterInfo& info, const std::vector<PersistentChapter>& chapters,
                                std::uint32_t chapterID);

  // Returning to the title.
  void Clear() { m_userNextChapterInfo = CUserChapterInfo{}; }

  // --- save files --------------------------------------------------------------
  // Opens the signed-in account's progress and news files.
  void SetupSaveGame(std::string_view accountId);
  // Deletes both files of the account opened by `SetupSaveGame` and opens
  // them again with defaults.
  void ResetSaveGame();
  const std::string& SaveAccountID() const { return m_saveAccountId; }

  // Dereferences m_saveConfig without a null test, as do the other device getters here. The device
  // save object must therefore exist before the first call, whereas SaveData() copes with a
  // missing file by returning null.
  float SFXVolume() const { return m_saveConfig->Data.sfxVolume; }
  void SetSFXVolume(float volume);
  float MusicVolume() const { return m_saveConfig->Data.musicVolume; }
  void SetMusicVolume(float volume);
  bool EnablePush() const { return m_saveConfig->Data.EnablePush; }
  void SetEnablePush(bool enable);
  bool EnableNightPush() const { return m_saveConfig->Data.EnableNightPush; }
  void SetEnableNightPush(bool enable);
  int SavedLanguage() const { return m_saveConfig->Data.Language; }
  void SetSavedLanguage(int language);
  // The reference is const so that readers can see all settings at once, while changes go through
  // the setters above.
  const SaveGameConfig& DeviceSettings() const { return m_saveConfig->Data; }

  // The optional separates having no list from having an empty one. The result is a copy, so
  // editing it has no effect until it is handed back through SetIssueCraftSlotUIDs.
  std::optional<std::vector<std::uint32_t>> IssueCraftSlotUIDs() const;
  void SetIssueCraftSlotUIDs(std::optional<std::vector<std::uint32_t>> slots);

  // Returned by value as well: to add a bookmark, read the list, change the copy and pass the
  // whole list to SetCraftBookmarks.
  std::optional<std::vector<std::uint32_t>> CraftBookmarks() const;
  void SetCraftBookmarks(std::optional<std::vector<std::uint32_t>> bookmarks);
  std::optional<std::vector<std::uint32_t>> CashPackageRedDots() const;
  void SetCashPackageRedDots(std::optional<std::vector<std::uint32_t>> seen);
  std::uint32_t TownBgmUID() const;
  void SetTownBgmUID(std::uint32_t uid);
  std::string TownBgmName() const;
  void SetTownBgmName(std::string name);
  int SaveCashPackageMatchFailedCount() const;
  void SetSaveCashPackageMatchFailedCount(int count);

  // The once-a-day popup stamps (UTC).
  enum class DailyStamp : std::int32_t {
    // The enumerators number from 0 here to 7 for ExchangeEvent, in order of declaration.
    // Inserting one in the middle shifts the values after it, which matters to any code that
    // relies on the numbers.
    ClubEventGuide,
    CashPackageMagicSphereGuide,
    SeasonPassEventGuide,
    Cashback,
    CashPackageNoviceGuide,
    CashPackageFavorMissionGuide,
    CashPackageChallengeGuide,
    ExchangeEvent,
  };
  // The public pair works in time stamps, whereas stampField yields a string, so reading and
  // writing a stamp involves a conversion to or from text.
  platform::UtcStamp TodayStamp(DailyStamp which) const;
  void SetTodayStamp(DailyStamp which, platform::UtcStamp stamp);

  void UpdateTutorialData();
  void RemoveAtTutorialOnSaveData(int id);
  void AddTryStageCount();
  void ClearTryStageCount();
  void UpdateWitchWorldStamp();
  void UpdateWitchWorldQuickOpenUIStamp();
  void UpdateUnlockSkinItem(std::uint32_t uid);
  void UpdateFavorMissionPlayStamp();
  void UpdateInformationFlag(int type);

  // Local midnight of the next Thursday after the instant's local date, a
  // week ahead on a Thursday.
  static platform::UtcStamp NextFavorMissionPlayStamp(platform::UtcStamp now);

 protected:
  // These three overrides are protected, so they are meant to be reached through the framework's
  // base class and not called by game code.
  void initialize() override;
  bool configuration() override;
  void cleanup() override;

 private:
  // The inline accessors that read a member all come through here, which makes it the one place
  // where they can detect a missing instance.
  static PomeloGame& Inst();

  void onGo();
  platform::Routine co_configuration();
  void spawnOffScreen();
  void beginTableLoads();
  platform::Routine co_recomputeRoulette();

  void onProgressPostLoad();
  void onProgressPreSave();
  // Null (and logged) before `SetupSaveGame`.
  CSaveGame<SaveGameData>* progress(const char* operation) const;
  void saveProgress(const char* operation);
  // A const method can still hand out a writable string, because the save objects hang off
  // unique_ptr members and constness does not pass through those to what they point at.
  std::string* stampField(DailyStamp which) const;

  // The three save objects are owned separately and are null until created, so each can be opened
  // or replaced without touching the others.
  std::unique_ptr<CSaveGame<SaveGameConfig>> m_saveConfig;
  // SaveData() tests this pointer and returns null while it is empty. Replacing the object
  // invalidates any SaveGameData pointer obtained earlier.
  std::unique_ptr<CSaveGame<SaveGameData>> m_saveGame;
  std::unique_ptr<CSaveGame<SavedIssueData>> m_saveNotify;
  std::string m_saveAccountId;
  CWordFilter m_wordFilter;
  platform::Ref<PomeloOffScreen_UICtrl> m_offScreenUI;
  // The handle to the loaded asset is kept apart from its converted form in the next member.
  // ShopTable() looks only at the converted form, so holding a handle does not yet mean there are
  // rows to read.
  std::shared_ptr<COpalAssetT<platform::TextAsset>> m_shopTable;
  std::optional<PersistentShopData> m_shopTableData;
  std::optional<CUserBasicMatchInfo> m_userBasicMatchData;
  int m_maxStageCount = 0;
  int m_realCashPackageMatchFailedCount = 0;
  // This record and those that follow are held by value, so their accessors return a real object
  // from construction on. Before login data arrives, callers see defaults and not a null.
  CMyUserInfo m_myUserInfo;
  CStoreInfo m_storeInfo;
  CUserAssistInfo m_myAssistInfo;
  CUserWitchInfo m_myWitchInfo;
  UserPointContainer m_myPoints;
  CUserFavorMissionInfo m_myFavorMissionInfo;
  CUserCraftInfo m_myCraftInfo;
  CClubInfo m_myClubInfo;
  CClubEventScheduleInfo m_myClubEventScheduleInfo;
  CClubEventInfo m_myClubEventInfo;
  CUserADInfo m_myADInfo;
  std::vector<CCashPackageInfo> m_cashPackageInfos;
  CExchangeEventInfo m_exchangeEventInfo;
  CEverydayEventScheduleInfo m_everydayEventScheduleInfo;
  CUserQueensBuffInfo m_myQueensBuffInfo;
  CUserChapterInfo m_userNextChapterInfo;
  CSeasonPassInfo m_seasonPassInfo;
  CClothesPassInfo m_clothesPassInfo;
  // No setter replaces this record as a whole. It changes through the writable accessor or
  // SetAccCashback.
  CCashbackScheduleInfo m_cashbackScheduleInfo;
  CRouletteEventInfo m_rouletteEventInfo;
  CMyWeeklyChallengeInfo m_weeklyChallengeInfoOri;
  WeeklyChallengeInfo m_weeklyChallengeInfo;
  std::set<std::uint32_t> m_userNewItems;
  // Each optional from here to the collection book starts empty, so a table that never converts
  // stays distinguishable from one with no rows.
  TableDic<std::uint32_t, PersistentItem> m_itemTBL;
  TableDic<std::uint32_t, PersistentPlayerItem> m_playerItemTBL;
  TableDic<std::uint32_t, PersistentPassiveItem> m_passiveItemTBL;
  TableDic<std::uint32_t, PersistentFurnitureItem> m_furnitureItemTBL;
  TableDic<std::uint32_t, PersistentAssistantSkinItem> m_assistantSkinTBL;
  TableDic<PointKind, PersistentBoosterShopGoods> m_boosterShopGoodsTBL;
  TableDic<ItemKind, std::vector<PersistentFurnitureGoods>> m_furnitureShopGoodsTBL;
  TableDic<PointKind, PersistentBoosterInfo> m_boosterPassiveTBL;
  TableDic<PointKind, PersistentBoosterInfo> m_boosterActiveTBL;
  TableDic<std::uint32_t, PersistentItemPrice> m_itemPriceTBL;
  // A vector and not a map, since recipe order has to survive for callers that list them. Look up
  // by slot in m_craftBySlotUIDTBL instead of scanning this.
  std::optional<std::vector<PersistentCraft>> m_craftTBL;
  TableDic<std::uint32_t, PersistentCraft> m_craftBySlotUIDTBL;
  TableDic<std::uint32_t, PersistentCraftSlot> m_craftSlotTBL;
  TableDic<std::uint32_t, PersistentCraftSlotReward> m_craftSlotRewardTBL;
  std::optional<MissionDic<PersistentMissionDaily>> m_missionDailyTBL;
  std::optional<MissionDic<PersistentMissionWeek>> m_missionWeekTBL;
  std::optional<MissionDic<PersistentMissionEventDaily>> m_missionEventDailyTBL;
  std::optional<MissionDic<PersistentMissionAchievement>> m_missionAchievementTBL;
  TableDic<std::uint32_t, PersistentMissionReward> m_missionRewardTBL;
  TableDic<std::uint32_t, PersistentCollectionBookFullSet> m_collectionBookChar;
  TableDic<std::uint32_t, PersistentCollectionBookFullSet> m_collectionBookFurniture;
  TableDic<std::uint32_t, PersistentCollectionBookItem> m_collectionBookItem;
  std::shared_ptr<COpalAssetT<platform::TextAsset>> m_sharedData;
  std::optional<PomeloSharedData> m_sharedDataTable;
};

// Registers the shell's authored component types by name.
void RegisterShellTypes();
