/*
 * Keeps the game root's shared state: persistent tables, the user's records and the save files.
 * Configuration runs as a routine that registers resource groups, spawns the off-screen cover and
 * starts the table loads, whose callbacks fill the member tables as the texts arrive.
 * SetupSaveGame() opens the two files of an account, and Co_SetupDataAfterLogin() turns user
 * records set beforehand into stage, chapter and mission data. Setters for saved settings change
 * the data in memory first and then save its file. Callbacks of table loads hold a platform::Ref
 * to the root and touch its members only while it is still there.
 */
#include "game/shell/episode_manager.h"
#include "game/shell/full_set_manager.h"
#include "game/shell/heart_mgr.h"
#include "game/shell/magic_sphere_manager.h"
#include "game/shell/passive_item_manager.h"
#include "game/shell/timeline_loading_ui.h"
#include "game/shell/pomelo_game.h"

#include "framework/app/media/opal_sound_manager.h"
#include "game/shell/pomelo_notification.h"
#include "game/shell/sound_components.h"
#include "game/shell/sound_manager.h"
#include "platform/services/game_service.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

#include "game/shell/analytics_manager.h"
#include "game/shell/attribution_manager.h"
#include "framework/app/core/opal_component.h"
#include "framework/app/resources/opal_addressable_sys.h"
#include "framework/app/resources/opal_async_resource_disposer.h"
#include "framework/app/resources/opal_res.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "framework/foundation/localization/localization_system.h"
#include "framework/foundation/opal_errors.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/event_tables.h"
#include "game/shell/pomelo_helper.h"
#include "game/shell/save_file_name.h"
#include "game/shell/table_reader.h"
#include "platform/object/component_registry.h"
#include "platform/routine/scheduler.h"
#include "platform/storage/save_queue.h"
#include "platform/storage/storage.h"
#include "platform/text/format.h"

namespace {

using TextHandle = COpalAssetT<platform::TextAsset>;
using TextHandlePtr = std::shared_ptr<TextHandle>;

// The handle's table, parsed by `read`; none when it did not arrive
// (nothing is reported then) or did not parse (one error line).
template <class TRead>
auto ReadLoaded(const TextHandle& handle, const char* address, TRead read)
    -> decltype(read(std::string_view(), nullptr)) {
  // The result type is whatever `read` returns, so `{}` is an empty optional with ParseTable and a
  // null shared_ptr with ParseTableKept. Callers can test both with `!table`.
  const platform::TextAsset* text = handle.AssetT();
  if (text == nullptr) return {};
  std::string error;
  auto table = read(text->Text(), &error);
  if (!table) OpalLog::Error(platform::Format("[Pomelo] PomeloGame: table \"{0}\" {1}", address, error));
  return table;
}
template <class T>
std::optional<T> ParseLoaded(const TextHandle& handle, const char* address) {
  return ReadLoaded(handle, address, &ParseTable<T>);
}
// The same, read once for the process while the text stays the same: the
// stage tables are loaded again at every stage start, clear and town entry.
template <class T>
std::shared_ptr<const T> ParseLoadedKept(const TextHandle& handle, const char* address) {
  return ReadLoaded(handle, address, &ParseTableKept<T>);
}

// A load that ends with the routine that started it.
TextHandlePtr LoadForRoutine(const char* address) { return OpalRes::GetAssetT<platform::TextAsset>(address); }

// Accepts a null pointer, which lets cleanup() run before the first load has stored a handle.
void Dispose(const TextHandlePtr& handle) {
  if (handle) handle->Dispose();
}

// Lets a load callback refuse a table as a whole before it moves the first dictionary into the
// root. One failed conversion then leaves all the members of that group as they were.
template <class... T>
bool AllPresent(const std::optional<T>&... values) {
  return (values.has_value() && ...);
}

}  // namespace

// The device file object exists from the start, so its settings read as
// their defaults until initialize has loaded the file.
PomeloGame::PomeloGame() : m_saveConfig(std::make_unique<CSaveGame<SaveGameConfig>>(kDeviceFile)) {}
PomeloGame::~PomeloGame() = default;

// For callers that cannot go on without the root: a missing one throws here, where FW() would hand
// back null.
PomeloGame& PomeloGame::Inst() {
  PomeloGame* game = FW();
  if (game == nullptr) throw OpalInvalidOperationError("PomeloGame is missing.");
  return *game;
}

// Adds in 64 bits and caps the sum, so a large balance does not wrap to a small one: 4,000,000,000
// paid and 500,000,000 free ruby give 4,294,967,295.
std::uint32_t PomeloGame::MyTotalRuby() {
  const CMyUserInfo& user = MyUserInfo();
  const std::uint64_t total = std::uint64_t{user.RubyPoint} + user.FreeRubyPoint;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(total, std::numeric_limits<std::uint32_t>::max()));
}

// --- framework hooks -----------------------------------------------------------

void PomeloGame::initialize() {
  // The device file has to be loaded before the next line, or the localization system would get
  // the default language and not the saved one.
  m_saveConfig->Load();
  LocalizationSystemCore::SavedLanguage = static_cast<platform::SystemLanguage>(m_saveConfig->Data.Language);
  bindOnGo([this] { onGo(); });
}

void PomeloGame::onGo() { _LOG(".onGo(): the logo flow waits for its scene loader."); }

// Returns false because the work goes on in the routine; co_configuration() reports the end
// through notifyDoneInConfiguration().
bool PomeloGame::configuration() {
  platform::StartRoutine(*this, co_configuration());
  return false;
}

// Gives back the two handles the root keeps, shop and shared data; the other tables are released
// by their own loads. The pointers are nulled, so a second call does nothing, and a completion
// that still arrives finds no handle and returns. Tables already parsed stay in their members.
void PomeloGame::cleanup() {
  Dispose(m_shopTable);
  m_shopTable = nullptr;
  Dispose(m_sharedData);
  m_sharedData = nullptr;
}

platform::Routine PomeloGame::co_configuration() {
  co_yield OpalAddressableSYS::UpdatingCatalogAsync();

  IOpalResGroupManager& groups = OpalRes::GMgr();
  // Groups can be declared only while the manager is in its REGISTER state. A later configuration
  // pass skips this block and goes straight to the cover and the tables.
  if (groups.GetState() == COpalResGroupManager::State::REGISTER) {
    groups.PersistentPrefabGroup("Preload");
    groups.PersistentAssetGroupT<platform::Sprite>("Preload");
    groups.LoadPersistent();
    groups.RegisterPrefabGroupT<OpalComponent>("TownNPC");
    groups.FinishRegistration();
  }

  spawnOffScreen();
  beginTableLoads();

  // Held in a named variable because its lambda has a capture; Co_UpdateUserStageData() gives the
  // reason at its own wait.
  const platform::WaitUntil untilLoaded{[&groups] { return groups.IsDone(); }};
  co_yield untilLoaded;
  notifyDoneInConfiguration();
}

// Makes the cover once: a later pass finds m_offScreenUI set and returns. The template is reached
// through the modal system's game configuration, and each step may be missing, so the pointers are
// carried along as null and judged at the end. Configuration goes on without a cover when this
// fails.
void PomeloGame::spawnOffScreen() {
  if (m_offScreenUI) return;
  ModalSystem* modal = ModalSystem::__IsExist() ? ModalSystem::FW() : nullptr;
  GameModalConfig* config = modal != nullptr ? modal->GameCfg() : nullptr;
  const auto* game = dynamic_cast<PomeloModalConfig*>(config);
  // A configuration of another type gets its own message. Without a modal system or configuration,
  // `game` is null as well, and the template check below reports it.
  if (config != nullptr && game == nullptr) {
    return _ERR(".configuration(): Reject, the modal system's game configuration is not PomeloModalConfig.");
  }
  const PomeloOffScreen_UICtrl* prefab = game != nullptr ? game->m_offScreenUI.Get() : nullptr;
  if (prefab == nullptr) return _ERR(".configuration(): Not found the off-screen cover template.");
  // `modal` needs no check here: a non-null prefab came from its configuration. Without an
  // off-screen root the cover is spawned with no parent.
  platform::GameObject* root = modal->OffScreenRoot();
  PomeloOffScreen_UICtrl* cover = root != nullptr ? OpalAuto::SpawnT(prefab, *root) : OpalAuto::SpawnT(prefab);
  if (cover == nullptr) return;
  // The cover starts hidden; whoever needs it switches it on.
  cover->GetGameObject().SetActive(false);
  m_offScreenUI = cover;
}

void PomeloGame::beginTableLoads() {
  // Another pass loads the tables anew; the kept ones go back first.
  cleanup();
  // The loads can finish after the root is gone, so the callbacks capture this reference and ask
  // it for the object, where a captured `this` would dangle.
  const platform::Ref<PomeloGame> self(this);
  // Parses the released table and hands it to `apply` while the root lives.
  const auto disposable = [self]<class T>(const char* address, void (*apply)(PomeloGame&, const T&)) {
    OpalRes::DisposableAssetT<platform::TextAsset>(
        address, VoidDelegate<TextHandle&>([self, address, apply](TextHandle& handle) {
          PomeloGame* game = self.Get();
          if (game == nullptr) return;
          if (const std::optional<T> table = ParseLoaded<T>(handle, address)) apply(*game, *table);
        }));
  };

  // The unary plus turns the lambda into a plain function pointer. `T` is deduced from that
  // pointer's second parameter, and a bare lambda would not match it. The table type written in
  // the lambda therefore selects the parser too.
  disposable(
      kWordFilterTable,
      +[](PomeloGame& game, const WordFilterData& table) { game.m_wordFilter.Load(table.ToDictionary()); });

  disposable(
      kItemTable, +[](PomeloGame& game, const PersistentItemData& table) {
        auto items = table.ItemsToDic();
        auto players = table.PlayerItemsToDic();
        auto passives = table.PassiveItemsToDic();
        auto furniture = table.FurnitureToDic();
        auto skins = table.AssistantSkinToDic();
        // The five dictionaries change together or not at all, so a lookup does not meet new items
        // beside old passives of the same table.
        if (!AllPresent(items, players, passives, furniture, skins)) return;
        game.m_itemTBL = std::move(items);
        game.m_playerItemTBL = std::move(players);
        game.m_passiveItemTBL = std::move(passives);
        game.m_furnitureItemTBL = std::move(furniture);
        game.m_assistantSkinTBL = std::move(skins);
      });

  disposable(
      kBoosterTable, +[](PomeloGame& game, const PersistentBoosterData& table) {
        auto passives = table.PassiveTblToDic();
        auto actives = table.ActiveTblToDic();
        if (!AllPresent(passives, actives)) return;
        game.m_boosterPassiveTBL = std::move(passives);
        game.m_boosterActiveTBL = std::move(actives);
      });

  // Shop and shared data are loaded through handles the root keeps until cleanup(), unlike the
  // tables above, whose handle is only lent to the callback.
  m_shopTable = OpalRes::GetAssetT<platform::TextAsset>(kShopTable);
  m_shopTable->SetCompleted(VoidDelegate<>([self] {
    PomeloGame* game = self.Get();
    // The handle is read back from the member, which cleanup() may have nulled in the meantime.
    if (game == nullptr || !game->m_shopTable) return;
    std::optional<PersistentShopData> table = ParseLoaded<PersistentShopData>(*game->m_shopTable, kShopTable);
    if (!table) return;
    auto boosters = table->BoosterShopGoodsToDic();
    auto prices = table->ItemPriceToDic();
    if (!AllPresent(boosters, prices)) return;
    game->m_boosterShopGoodsTBL = std::move(boosters);
    game->m_furnitureShopGoodsTBL = table->FurnitureShopGoodsToDic();
    game->m_itemPriceTBL = std::move(prices);
    // Moved last, because the dictionaries above are built from `table` and it must stay whole
    // until they are done.
    game->m_shopTableData = std::move(table);
  }));

  m_sharedData = OpalRes::GetAssetT<platform::TextAsset>(kSharedData);
  m_sharedData->SetCompleted(VoidDelegate<>([self] {
    PomeloGame* game = self.Get();
    if (game == nullptr || !game->m_sharedData) return;
    // Assigned without a check: a text that is missing or does not parse leaves m_sharedDataTable
    // empty, where the shop callback would keep its former tables.
    game->m_sharedDataTable = ParseLoaded<PomeloSharedData>(*game->m_sharedData, kSharedData);
  }));

  disposable(
      kCraftTable, +[](PomeloGame& game, const PersistentCraftData& table) {
        auto slots = table.SlotsToDic();
        auto rewards = table.SlotRewardsToDic();
        if (!AllPresent(slots, rewards)) return;
        game.m_craftTBL = table.Crafts;
        game.m_craftBySlotUIDTBL = table.CraftsBySlotUID();
        game.m_craftSlotTBL = std::move(slots);
        game.m_craftSlotRewardTBL = std::move(rewards);
      });

  disposable(
      kMissionTable, +[](PomeloGame& game, const PersistentMissionData& table) {
        auto rewards = table.RewardsToDic();
        // Only the rewards conversion can fail, so it is tested before the first member is
        // assigned; the other dictionaries are built directly in place.
        if (!rewards) return;
        game.m_missionDailyTBL = table.DailysToDic();
        game.m_missionWeekTBL = table.WeeksToDic();
        game.m_missionEventDailyTBL = table.EventDailysToDic();
        game.m_missionAchievementTBL = table.AchievementsToDic();
        game.m_missionRewardTBL = std::move(rewards);
      });

  disposable(
      kCollectionBookTable, +[](PomeloGame& game, const PersistentCollectionBookData& table) {
        auto chars = table.CharsToDic();
        auto furniture = table.FurnituresToDic();
        auto items = table.SetItemToDic();
        if (!AllPresent(chars, furniture, items)) return;
        game.m_collectionBookChar = std::move(chars);
        game.m_collectionBookFurniture = std::move(furniture);
        game.m_collectionBookItem = std::move(items);
      });
}

// --- records -----------------------------------------------------------------------

void PomeloGame::SetMyFavorMissionInfo(const UserFavorMissionInfo_DB& record) {
  // Takes over the server's record and drops what was derived from the former one. Mission, stage
  // data and m_isInit come back only when Co_UpdateFavorMissionInfo() runs afterwards, so the two
  // belong together in this order.
  CUserFavorMissionInfo& info = m_myFavorMissionInfo;
  info.m_mission.reset();
  info.m_stageData = nullptr;
  info.m_isInit = false;
  info.m_kind = record.m_kind;
  info.m_index = record.m_index;
  info.m_stageUID = record.m_stageUID;
  info.m_isClear = record.m_isClear;
  info.m_updateStamp = record.UpdateStamp;
}

void PomeloGame::ClearClubEventScheduleInfo() { m_myClubEventScheduleInfo = CClubEventScheduleInfo{}; }

// Replaces the list and raises m_isUpdate when the number of rows changed or the user's own club
// has another rank. Own club going from 3 to 2 raises it; two other clubs trading places do not.
// The flag is not lowered here, so it lasts over several calls until ClearClubEventInfo().
void PomeloGame::UpdateMatchClubEventRankList(std::vector<CClubEventRankInfo> list) {
  CClubEventInfo& info = m_myClubEventInfo;
  if (info.m_rankInfos.size() != list.size()) {
    info.m_isUpdate = true;
  } else {
    const std::uint32_t club = m_myClubInfo.ClubID;
    const auto ofClub = [club](const CClubEventRankInfo& row) { return row.m_clubID == club; };
    const auto before = std::find_if(info.m_rankInfos.begin(), info.m_rankInfos.end(), ofClub);
    const auto after = std::find_if(list.begin(), list.end(), ofClub);
    // A club absent from either list has no rank to compare, and the flag stays as it is.
    if (before != info.m_rankInfos.end() && after != list.end() && before->m_rank != after->m_rank) {
      info.m_isUpdate = true;
    }
  }
  info.m_rankInfos = std::move(list);
}

// Replaces the list without comparing, so a refresh from the town leaves m_isUpdate alone.
void PomeloGame::UpdateTownClubEventRankList(std::vector<CClubEventRankInfo> list) {
  m_myClubEventInfo.m_rankInfos = std::move(list);
}

void PomeloGame::ClearClubEventInfo() {
  m_myClubEventInfo.m_isUpdate = false;
  m_myClubEventInfo.m_hasReward = false;
  m_myClubEventInfo.m_rankInfos.clear();
}

// An event uid that is not in the schedule is ignored; no entry is created for it.
void PomeloGame::UpdateEverydayEventReward(std::uint32_t uid, bool isReward) {
  const auto it = m_everydayEventScheduleInfo.m_events.find(uid);
  if (it != m_everydayEventScheduleInfo.m_events.end()) it->second.m_isReward = isReward;
}

void PomeloGame::ResetEverydayEvent() {
  for (auto& [uid, event] : m_everydayEventScheduleInfo.m_events) event.m_isReward = false;
}

// Stores the amount, then decides whether the cashback red dot is due. The table is loaded only
// when the dot is not already on, and it is released after the callback. This method adds the dot
// but does not remove it.
void PomeloGame::SetAccCashback(std::uint32_t amount) {
  m_myUserInfo.AccCashback = amount;
  if (CPomeloRedDot::__Simple().Has(RedDotSimplePos::Cashback)) return;
  const platform::Ref<PomeloGame> self(this);
  OpalRes::DisposableAssetT<platform::TextAsset>(
      PersistentCashbackTable::_TABLE_ASSET, VoidDelegate<TextHandle&>([self, amount](TextHandle& handle) {
        PomeloGame* game = self.Get();
        if (game == nullptr) return;
        const auto table = ParseLoaded<PersistentCashbackTable>(handle, PersistentCashbackTable::_TABLE_ASSET);
        if (!table) return;
        // Read when the table arrives, so rewards received during the load count. The indices in
        // this list start at 1, the table rows at 0.
        const std::vector<int>& received = game->m_myUserInfo.RecvCashbackIndex;
        if (received.size() >= table->m_table.size()) return;
        for (std::size_t i = 0; i < table->m_table.size(); ++i) {
          const int number = static_cast<int>(i) + 1;
          // Looks for the first row not yet received and lets that row alone decide. With 1 and 2
          // received, the third row is tested: an amount below its m_accPrice adds no dot, and the
          // later rows are not looked at.
          if (std::find(received.begin(), received.end(), number) != received.end()) continue;
          if (amount >= table->m_table[i].m_accPrice) CPomeloRedDot::__Simple().Add(RedDotSimplePos::Cashback);
          return;
        }
      }));
}

// Stores the record first and then derives the flags from it, so the caller can yield on this
// routine and find both in step.
platform::Routine PomeloGame::Co_SetRouletteEventInfo(CRouletteEventInfo info) {
  m_rouletteEventInfo = std::move(info);
  co_yield co_recomputeRoulette();
}

platform::Routine PomeloGame::Co_SetRouletteEventAccPoint(std::uint32_t points) {
  m_rouletteEventInfo.m_accPoint = points;
  co_yield co_recomputeRoulette();
}

// Rebuilds the per-row flags from the points and the last received index. With rows at 100, 200
// and 300 points, 250 points and m_lastIndex 1, reached is true, true, false, received is true,
// false, false, and m_isRequest is true because of the second row. When the table does not arrive,
// the former flags stay.
platform::Routine PomeloGame::co_recomputeRoulette() {
  const TextHandlePtr handle = LoadForRoutine(PersistentRouletteEventTable::_TABLE_ASSET);
  co_yield handle;
  const auto table = ParseLoaded<PersistentRouletteEventTable>(*handle, PersistentRouletteEventTable::_TABLE_ASSET);
  Dispose(handle);
  if (!table) co_return;
  // Taken after the wait, so points or an index changed during the load are the ones used.
  CRouletteEventInfo& info = m_rouletteEventInfo;
  info.m_isRequest = false;
  info.m_isReached.clear();
  info.m_isReceived.clear();
  for (std::size_t i = 0; i < table->m_accPoints.size(); ++i) {
    const bool reached = info.m_accPoint >= table->m_accPoints[i].m_accPoint;
    // m_lastIndex works as a count of received rows: 2 means that rows 0 and 1 are done.
    const bool received = static_cast<int>(i) < info.m_lastIndex;
    info.m_isReached.push_back(reached);
    info.m_isReceived.push_back(received);
    if (reached && static_cast<int>(i) >= info.m_lastIndex) info.m_isRequest = true;
  }
}

// Marks the rows between the old and the new index as received, without loading the table. With
// five flags, going from 1 to 3 sets rows 1 and 2. m_isRequest goes off whatever is left and is
// worked out again by the next co_recomputeRoulette().
void PomeloGame::SetRouletteEventLastIndex(int lastIndex) {
  CRouletteEventInfo& info = m_rouletteEventInfo;
  info.m_isRequest = false;
  // The end is held to the size of the flag list and the start to 0. Before the first recompute
  // the list is empty, and only the index is stored.
  const int end = std::min(lastIndex, static_cast<int>(info.m_isReceived.size()));
  for (int i = std::max(info.m_lastIndex, 0); i < end; ++i) info.m_isReceived[static_cast<std::size_t>(i)] = true;
  info.m_lastIndex = lastIndex;
}

// --- login data ----------------------------------------------------------------------

platform::Routine PomeloGame::Co_SetupDataAfterLogin() {
  // The three routines are started before the first wait, so their loads overlap. The order of the
  // yields does not matter, since a routine already finished ends its wait. The user info and the
  // favor mission record must be set before this, because the routines read them.
  const platform::RoutineHandle stage = platform::StartRoutine(*this, Co_UpdateUserStageData());
  const platform::RoutineHandle chapter = platform::StartRoutine(*this, Co_UpdateUserNextChapterInfo());
  const platform::RoutineHandle favor = platform::StartRoutine(*this, Co_UpdateFavorMissionInfo());
  co_yield stage;
  co_yield chapter;
  co_yield favor;
}

// Finds the row of the user's current stage and builds its match data. Two tables are needed: the
// basic table maps the stage number to a row index in the stage table. The routine ends only after
// the data has been delivered, so a caller that yields on it can use the result.
platform::Routine PomeloGame::Co_UpdateUserStageData() {
  const auto batch = std::make_shared<CAsyncResourceDisposer>();
  const TextHandlePtr basicHandle = batch->GetAssetT<platform::TextAsset>(kBasicMatchTable);
  const TextHandlePtr stageHandle = batch->GetAssetT<platform::TextAsset>(kStageTable);
  co_yield batch;
  const auto basic = ParseLoadedKept<PersistentBasicMatchTable>(*basicHandle, kBasicMatchTable);
  const auto stages = ParseLoadedKept<MatchStageTable>(*stageHandle, kStageTable);
  // Both tables are parsed by now and own their data, so the texts can go back before any of the
  // early exits below.
  batch->Purge();
  if (!basic || !stages) co_return;

  // Set before the range check, so the stage count is known even when the current stage has no
  // row.
  m_maxStageCount = static_cast<int>(basic->m_table.size());
  const int current = m_myUserInfo.CurrentMatchStage;
  // Stages count from 0. A current stage equal to the count, as after the last one, has no row and
  // ends the routine without an error. Any former match data stays in place.
  if (current < 0 || current >= m_maxStageCount) co_return;
  const CPersistentBasicMatchData& basicRow = basic->m_table[static_cast<std::size_t>(current)];
  const int stageIndex = basicRow.m_stageIndex;
  if (stageIndex < 0 || static_cast<std::size_t>(stageIndex) >= stages->m_stageData.size()) {
    _ERR(platform::Format(".Co_UpdateUserStageData(): Reject, stage {0} names stage row {1} of {2}.", current,
                          stageIndex, stages->m_stageData.size()));
    co_return;
  }
  const CPersistentMatchStageData& stageRow = stages->m_stageData[static_cast<std::size_t>(stageIndex)];
  if (stageRow.m_mode != MatchModeType::REGULAR) co_return;

  const platform::Ref<PomeloGame> self(this);
  // Shared between the routine and the callback, because either may outlive the other; a local
  // flag would go away with the routine's frame.
  const auto made = std::make_shared<bool>(false);
  CMatchRegularStageData::Make(stageRow,
                               VoidDelegate<CMatchStageDataPtr>([self, made, basicRow](CMatchStageDataPtr data) {
                                 *made = true;
                                 // The flag above is set even when the root is gone, so the wait
                                 // cannot hang on it. `basicRow` is captured as a copy, which
                                 // leaves the callback independent of the kept table.
                                 if (PomeloGame* game = self.Get()) game->m_userBasicMatchData.emplace(basicRow, data);
                               }));
  // Named first: a braced temporary with captures in a yield is destroyed
  // twice by GCC 12's coroutine lowering.
  const platform::WaitUntil untilMade{[made] { return *made; }};
  co_yield untilMade;
}

// Does its work at once and waits for nothing; it is a routine so that Co_SetupDataAfterLogin()
// can treat it like the others. Without an episode manager an empty table is passed, and
// UpdateNextChapter() then leaves the info unchanged.
platform::Routine PomeloGame::Co_UpdateUserNextChapterInfo() {
  static const std::vector<PersistentChapter> kNoChapters;
  UpdateNextChapter(m_userNextChapterInfo,
                    EpisodeManager::__IsExist() ? EpisodeManager::FW()->GetChapterTable() : kNoChapters,
                    m_myUserInfo.ChapterID);
  co_return;
}

// Works in two ways. With PersistentData already present it moves one chapter on from ChapterIndex
// and does not look at `chapterID`. Otherwise it places the info by `chapterID`, the chapter last
// reached, with 0 for none.
void PomeloGame::UpdateNextChapter(CUserChapterInfo& info, const std::vector<PersistentChapter>& chapters,
                                   std::uint32_t chapterID) {
  if (chapters.empty()) return;
  const int last = static_cast<int>(chapters.size()) - 1;
  if (info.PersistentData) {
    const int index = std::min(info.ChapterIndex + 1, last);
    // At the last chapter the index cannot grow. The data stays on that chapter and only
    // IsPlayable is cleared. A normal step forward leaves IsPlayable as it was.
    if (index == info.ChapterIndex) {
      info.IsPlayable = false;
      return;
    }
    info.ChapterIndex = index;
    info.PersistentData = chapters[static_cast<std::size_t>(index)];
    return;
  }
  int index = 0;
  bool playable = true;
  // With UIDs 1 to 5 and `chapterID` 3, the search stops at index 2 and the next chapter is index
  // 3, playable. With 5 it stops at index 4, is held there, and is not playable. The search takes
  // the first UID that is not lower, so the table must be in ascending order; if none is found,
  // the info stays untouched.
  if (chapterID != 0) {
    const auto found = std::find_if(chapters.begin(), chapters.end(),
                                    [chapterID](const PersistentChapter& c) { return c.UID >= chapterID; });
    if (found == chapters.end()) return;
    index = std::min(static_cast<int>(found - chapters.begin()) + 1, last);
    playable = chapterID != chapters.size();
  }
  info.ChapterIndex = index;
  info.PersistentData = chapters[static_cast<std::size_t>(index)];
  info.IsPlayable = playable;
}

// Completes the record stored by SetMyFavorMissionInfo(): the kind and index give the mission, and
// the stage UID gives a row of the stage table. Each step that finds nothing ends the routine with
// m_isInit still as that method left it.
platform::Routine PomeloGame::Co_UpdateFavorMissionInfo() {
  const auto batch = std::make_shared<CAsyncResourceDisposer>();
  const TextHandlePtr missionHandle = batch->GetAssetT<platform::TextAsset>(kFavorMissionTable);
  const TextHandlePtr stageHandle = batch->GetAssetT<platform::TextAsset>(kFavorMissionStageTable);
  co_yield batch;
  const auto missions = ParseLoaded<PersistentFavorMissionTable>(*missionHandle, kFavorMissionTable);
  const auto stages = ParseLoaded<MatchStageTable>(*stageHandle, kFavorMissionStageTable);
  batch->Purge();
  if (!missions || !stages) co_return;

  CUserFavorMissionInfo& info = m_myFavorMissionInfo;
  // A named local, because `entry` and `datas` below point into it.
  const auto byKind = missions->MissionToDic();
  const auto entry = byKind.find(info.m_kind);
  if (entry == byKind.end()) co_return;
  const std::vector<CPersistentFavorMissionData>& datas = entry->second.m_datas;
  if (info.m_index < 0 || static_cast<std::size_t>(info.m_index) >= datas.size()) {
    _ERR(platform::Format(".Co_UpdateFavorMissionInfo(): Reject, mission index {0} of {1}.", info.m_index,
                          datas.size()));
    co_return;
  }
  // Stored before the stage is looked up, so the mission can be present while m_isInit is still
  // false.
  info.m_mission = datas[static_cast<std::size_t>(info.m_index)];

  const std::uint32_t stageUID = info.m_stageUID;
  const auto row =
      std::find_if(missions->StageTBL.begin(), missions->StageTBL.end(),
                   [stageUID](const CPersistentFavorMissionStageData& r) { return r.m_stageUID == stageUID; });
  if (row == missions->StageTBL.end()) co_return;
  if (row->m_stageIndex < 0 || static_cast<std::size_t>(row->m_stageIndex) >= stages->m_stageData.size()) {
    _ERR(platform::Format(".Co_UpdateFavorMissionInfo(): Reject, stage {0} names stage row {1} of {2}.", stageUID,
                          row->m_stageIndex, stages->m_stageData.size()));
    co_return;
  }
  const CPersistentMatchStageData& stageRow = stages->m_stageData[static_cast<std::size_t>(row->m_stageIndex)];
  const platform::Ref<PomeloGame> self(this);
  // One delegate serves both stage kinds. A stage of another mode builds nothing and leaves
  // m_stageData unchanged.
  const VoidDelegate<CMatchStageDataPtr> store([self](CMatchStageDataPtr data) {
    if (PomeloGame* game = self.Get()) game->m_myFavorMissionInfo.m_stageData = std::move(data);
  });
  if (stageRow.m_mode == MatchModeType::TIME_SCORE) {
    CMatchTimeScoreStageData::Make(stageRow, store);
  } else if (stageRow.m_mode == MatchModeType::REGULAR) {
    CMatchRegularStageData::Make(stageRow, store);
  }
  // Set without waiting for `store`, so this flag alone does not tell that m_stageData has
  // arrived. Readers of the stage data test the pointer as well.
  info.m_isInit = true;
}

// --- save files ----------------------------------------------------------------------

void PomeloGame::SetupSaveGame(std::string_view accountId) {
  m_saveAccountId = std::string(accountId);
  const std::string name = SaveFileNameOf(accountId);
  m_saveGame = std::make_unique<CSaveGame<SaveGameData>>(name);
  // The hooks are attached before Load(), so the first load already passes through them. They can
  // capture `this` because the root owns the file object that holds them.
  m_saveGame->OnPostLoadEvent += VoidDelegate<>([this] { onProgressPostLoad(); });
  m_saveGame->OnPreSaveEvent += VoidDelegate<>([this] { onProgressPreSave(); });
  m_saveGame->Load();
  m_saveNotify = std::make_unique<CSaveGame<SavedIssueData>>(name + kNotifySuffix);
  m_saveNotify->Load();
}

// Deletes both account files and loads again, in that order. SetupSaveGame() must have run before,
// since the paths come from its file objects.
void PomeloGame::ResetSaveGame() {
  if (!m_saveGame || !m_saveNotify) return _ERR(".ResetSaveGame(): Reject, the save files were not opened.");
  // The game stops over a file it cannot read: nothing is deleted either.
  if (platform::StorageFault::Raised()) return;
  // A save still queued would bring a deleted file back.
  platform::SaveQueue::Shared().Drain();
  for (const std::filesystem::path& path : {m_saveGame->SaveFilePath(), m_saveNotify->SaveFilePath()}) {
    std::error_code ec;
    // A file that does not exist is no error for this overload: it returns false and leaves `ec`
    // clear. A real failure is reported, and the loop still goes on to the other file.
    if (!path.empty()) std::filesystem::remove(path, ec);
    if (ec) _ERR(".ResetSaveGame(): Could not delete a save file, " + ec.message());
  }
  // Loading again brings the data in memory in line with the deleted files.
  m_saveGame->Load();
  m_saveNotify->Load();
}

// Brings loaded progress to the form the rest of the class relies on. A matching version with no
// flag list, or one of the right length, passes unchanged. Another version gets all tutorials to
// show and the current version number, while its other fields are kept.
void PomeloGame::onProgressPostLoad() {
  SaveGameData& data = m_saveGame->Data;
  if (data.version == SaveGameData::VERSION) {
    if (!data.AvilableTutorial || data.AvilableTutorial->size() == kTutorialFlagCount) return;
    // A flag list of another length would be indexed past its end.
    _WARN(platform::Format(".SetupSaveGame(): {0} tutorial flags, expected {1}; the missing ones are to be shown.",
                           data.AvilableTutorial->size(), kTutorialFlagCount));
    // Entries added at the end are true, meaning still to be shown; a list that is too long loses
    // its tail. Flags already stored keep their values.
    data.AvilableTutorial->resize(kTutorialFlagCount, true);
    m_saveGame->Save();
    return;
  }
  data.AvilableTutorial = SaveGameData::AllTutorialsToShow();
  data.version = SaveGameData::VERSION;
  m_saveGame->Save();
}

// A progress file is not written without its flag list: a missing one is filled with all tutorials
// to show just before the save.
void PomeloGame::onProgressPreSave() {
  if (!m_saveGame->Data.AvilableTutorial) m_saveGame->Data.AvilableTutorial = SaveGameData::AllTutorialsToShow();
}

// The common gate to the progress file. Before SetupSaveGame() it reports the calling operation by
// name and returns null, so getters fall back to a default and setters change nothing.
CSaveGame<SaveGameData>* PomeloGame::progress(const char* operation) const {
  if (m_saveGame) return m_saveGame.get();
  _ERR(platform::Format(".{0}(): Reject, the progress file is not open.", operation));
  return nullptr;
}

void PomeloGame::saveProgress(const char* operation) {
  if (CSaveGame<SaveGameData>* file = progress(operation)) file->Save();
}

// One setting drives both the effect and the UI volume. The checked value is stored first and then
// passed on, so the file and the sound manager agree. Without a sound manager the setting is still
// saved.
void PomeloGame::SetSFXVolume(float volume) {
  m_saveConfig->Data.sfxVolume = CheckedVolume(volume, m_saveConfig->Data.sfxVolume, "PomeloGame.SetSFXVolume()");
  if (OpalSoundManagerCore::IsExist()) {
    OpalSoundManagerCore::DInst()->SetSFXVolume(m_saveConfig->Data.sfxVolume);
    OpalSoundManagerCore::DInst()->SetUIVolume(m_saveConfig->Data.sfxVolume);
  }
  m_saveConfig->Save();
}

void PomeloGame::SetMusicVolume(float volume) {
  m_saveConfig->Data.musicVolume =
      CheckedVolume(volume, m_saveConfig->Data.musicVolume, "PomeloGame.SetMusicVolume()");
  if (OpalSoundManagerCore::IsExist()) OpalSoundManagerCore::DInst()->SetMusicVolume(m_saveConfig->Data.musicVolume);
  m_saveConfig->Save();
}

// The same choice lives in three places: the device file, the notification object if there is one,
// and the service's push configuration. All three are set here, so a new way to change it should
// go through this method.
void PomeloGame::SetEnablePush(bool enable) {
  m_saveConfig->Data.EnablePush = enable;
  if (PomeloNotification::IsExist()) PomeloNotification::DInst()->EnablePush = enable;
  platform::GameServiceManager::PushConfiguration().pushEnabled = enable;
  m_saveConfig->Save();
}

void PomeloGame::SetEnableNightPush(bool enable) {
  m_saveConfig->Data.EnableNightPush = enable;
  if (PomeloNotification::IsExist()) PomeloNotification::DInst()->EnableNight = enable;
  platform::GameServiceManager::PushConfiguration().adAgreementNight = enable;
  m_saveConfig->Save();
}

// Only stores the choice; this method does not set LocalizationSystemCore::SavedLanguage, which
// initialize() fills from the file.
void PomeloGame::SetSavedLanguage(int language) {
  m_saveConfig->Data.Language = CheckedLanguage(language, "PomeloGame.SetSavedLanguage()");
  m_saveConfig->Save();
}

// An empty optional means either that the file is not open or that no list was stored. Unlike the
// getters that use progress(), this one reports nothing.
std::optional<std::vector<std::uint32_t>> PomeloGame::IssueCraftSlotUIDs() const {
  if (!m_saveNotify) return std::nullopt;
  return m_saveNotify->Data.m_slotUIDs;
}

void PomeloGame::SetIssueCraftSlotUIDs(std::optional<std::vector<std::uint32_t>> slots) {
  if (!m_saveNotify) return _ERR(".SetIssueCraftSlotUIDs(): Reject, the news file is not open.");
  m_saveNotify->Data.m_slotUIDs = std::move(slots);
  m_saveNotify->Save();
}

std::optional<std::vector<std::uint32_t>> PomeloGame::CraftBookmarks() const {
  const auto* file = progress("CraftBookmarks");
  return file != nullptr ? file->Data.craftBookmarks : std::nullopt;
}

// An empty optional is a valid argument and is saved as no list.
void PomeloGame::SetCraftBookmarks(std::optional<std::vector<std::uint32_t>> bookmarks) {
  if (auto* file = progress("SetCraftBookmarks")) {
    file->Data.craftBookmarks = std::move(bookmarks);
    file->Save();
  }
}

std::optional<std::vector<std::uint32_t>> PomeloGame::CashPackageRedDots() const {
  const auto* file = progress("CashPackageRedDots");
  return file != nullptr ? file->Data.CashPackageRedDots : std::nullopt;
}

void PomeloGame::SetCashPackageRedDots(std::optional<std::vector<std::uint32_t>> seen) {
  if (auto* file = progress("SetCashPackageRedDots")) {
    file->Data.CashPackageRedDots = std::move(seen);
    file->Save();
  }
}

std::uint32_t PomeloGame::TownBgmUID() const {
  const auto* file = progress("TownBgmUID");
  return file != nullptr ? file->Data.TownBgmUID : 0;
}

void PomeloGame::SetTownBgmUID(std::uint32_t uid) {
  if (auto* file = progress("SetTownBgmUID")) {
    file->Data.TownBgmUID = uid;
    file->Save();
  }
}

// Gives the default track both when the file is not open and when no name was stored, so callers
// need no fallback of their own.
std::string PomeloGame::TownBgmName() const {
  const auto* file = progress("TownBgmName");
  if (file == nullptr || file->Data.TownBgmName.empty()) return kDefaultTownBgm;
  return file->Data.TownBgmName;
}

void PomeloGame::SetTownBgmName(std::string name) {
  if (auto* file = progress("SetTownBgmName")) {
    file->Data.TownBgmName = std::move(name);
    file->Save();
  }
}

int PomeloGame::SaveCashPackageMatchFailedCount() const {
  const auto* file = progress("SaveCashPackageMatchFailedCount");
  return file != nullptr ? file->Data.CashPackageMatchFailedCount : 0;
}

void PomeloGame::SetSaveCashPackageMatchFailedCount(int count) {
  if (auto* file = progress("SetSaveCashPackageMatchFailedCount")) {
    file->Data.CashPackageMatchFailedCount = count;
    file->Save();
  }
}

// Maps a guide to its text field in the progress data. The pointer leads into m_saveGame, so it is
// for immediate use and must not be kept over another SetupSaveGame(). A new DailyStamp value
// needs a case here, or it ends as null.
std::string* PomeloGame::stampField(DailyStamp which) const {
  if (!m_saveGame) return nullptr;
  SaveGameData& d = m_saveGame->Data;
  switch (which) {
    case DailyStamp::ClubEventGuide:
      return &d.TodayClubEventGuideStamp;
    case DailyStamp::CashPackageMagicSphereGuide:
      return &d.TodayCashPackageMagicSphereGuideStamp;
    case DailyStamp::SeasonPassEventGuide:
      return &d.TodaySeasonPassEventGuideStamp;
    case DailyStamp::Cashback:
      return &d.TodayCashbackStamp;
    case DailyStamp::CashPackageNoviceGuide:
      return &d.TodayCashPackageNoviceGuideStamp;
    case DailyStamp::CashPackageFavorMissionGuide:
      return &d.TodayCashPackageFavorMissionGuideStamp;
    case DailyStamp::CashPackageChallengeGuide:
      return &d.TodayCashPackageChallengeGuideStamp;
    case DailyStamp::ExchangeEvent:
      return &d.TodayExchangeEventStamp;
  }
  return nullptr;
}

// progress() is asked first for its error line, since stampField() fails silently. A file that is
// not open reads as the minimum stamp, so the guide counts as not shown at any later date.
platform::UtcStamp PomeloGame::TodayStamp(DailyStamp which) const {
  const std::string* field = progress("TodayStamp") != nullptr ? stampField(which) : nullptr;
  return field != nullptr ? CPomeloHelper::ToDateTime(*field) : platform::kMinStamp;
}

void PomeloGame::SetTodayStamp(DailyStamp which, platform::UtcStamp stamp) {
  std::string* field = progress("SetTodayStamp") != nullptr ? stampField(which) : nullptr;
  if (field == nullptr) return;
  *field = CPomeloHelper::ToUTCStr(stamp);
  m_saveGame->Save();
}

void PomeloGame::UpdateTutorialData() { saveProgress("UpdateTutorialData"); }

// Marks one tutorial as no longer to be shown. An id outside the flag list is dropped before the
// file is touched, without an error.
void PomeloGame::RemoveAtTutorialOnSaveData(int id) {
  if (id < 0 || static_cast<std::size_t>(id) >= kTutorialFlagCount) return;
  auto* file = progress("RemoveAtTutorialOnSaveData");
  if (file == nullptr) return;
  std::optional<std::vector<bool>>& flags = file->Data.AvilableTutorial;
  // A missing list is created at full length, so the index checked above is valid for it as well.
  if (!flags) flags = SaveGameData::AllTutorialsToShow();
  (*flags)[static_cast<std::size_t>(id)] = false;
  file->Save();
}

void PomeloGame::AddTryStageCount() {
  if (auto* file = progress("AddTryStageCount")) {
    ++file->Data.TryStageCnt;
    file->Save();
  }
}

void PomeloGame::ClearTryStageCount() {
  if (auto* file = progress("ClearTryStageCount")) {
    file->Data.TryStageCnt = 0;
    file->Save();
  }
}

// Stores the present moment, in the UTC text form that the other stamps use.
void PomeloGame::UpdateWitchWorldStamp() {
  if (auto* file = progress("UpdateWitchWorldStamp")) {
    file->Data.WatchedWitchWorldStamp = CPomeloHelper::ToUTCStr(CPomeloHelper::UtcNow());
    file->Save();
  }
}

void PomeloGame::UpdateWitchWorldQuickOpenUIStamp() {
  if (auto* file = progress("UpdateWitchWorldQuickOpenUIStamp")) {
    file->Data.WatchedWitchWorldQuickOpenUIStamp = CPomeloHelper::ToUTCStr(CPomeloHelper::UtcNow());
    file->Save();
  }
}

void PomeloGame::UpdateUnlockSkinItem(std::uint32_t uid) {
  if (auto* file = progress("UpdateUnlockSkinItem")) {
    file->Data.Tutorial_UnlockSkinID = uid;
    file->Save();
  }
}

// Gives the next Thursday midnight strictly after today, by the calendar day LocalMidnightOf()
// returns.
platform::UtcStamp PomeloGame::NextFavorMissionPlayStamp(platform::UtcStamp now) {
  const platform::UtcStamp midnight = CPomeloHelper::LocalMidnightOf(now);
  const unsigned weekday = std::chrono::weekday{std::chrono::floor<std::chrono::days>(midnight)}.c_encoding();
  // Sunday is 0 and Thursday 4 in this encoding. Wednesday gives 4 - 3 = 1 day and Saturday 11 - 6
  // = 5. Thursday itself gives 11 - 4 = 7, a full week and not 0.
  const int days = weekday < 4 ? 4 - static_cast<int>(weekday) : 11 - static_cast<int>(weekday);
  return midnight + std::chrono::days{days};
}

// Unlike the witch world stamps, the saved value lies ahead: it is the next play time and not the
// time of this call.
void PomeloGame::UpdateFavorMissionPlayStamp() {
  if (auto* file = progress("UpdateFavorMissionPlayStamp")) {
    file->Data.FavorMisionPlayStamp = CPomeloHelper::ToUTCStr(NextFavorMissionPlayStamp(CPomeloHelper::UtcNow()));
    file->Save();
  }
}

void PomeloGame::UpdateInformationFlag(int type) {
  if (auto* file = progress("UpdateInformationFlag")) {
    // Brings any type into 0 to 31, as a shift by a negative count or by 32 and more is undefined:
    // 33 gives bit 1 and -1 gives bit 31. Types 32 apart therefore share a bit. Bits are only
    // added here.
    const int bit = ((type % 32) + 32) % 32;
    file->Data.InformationFlags |= 1u << bit;
    file->Save();
  }
}

// Ties the component types to the text names they are registered under. The names are plain
// strings, so renaming a class does not change them. A new shell component gets its line here; the
// sound components come in through the last call.
void RegisterShellTypes() {
  platform::ComponentRegistry::Register<PomeloGame>("PomeloGame");
  platform::ComponentRegistry::Register<SoundManager>("SoundManager");
  platform::ComponentRegistry::Register<PomeloNotification>("PomeloNotification");
  platform::ComponentRegistry::Register<PomeloModalConfig>("PomeloModalConfig");
  platform::ComponentRegistry::Register<PomeloOffScreen_UICtrl>("PomeloOffScreen_UICtrl");
  platform::ComponentRegistry::Register<AnalyticsManager>("AnalyticsManager");
  platform::ComponentRegistry::Register<AttributionManager>("AttributionManager");
  platform::ComponentRegistry::Register<TempCopyAtlasedSprite>("TempCopyAtlasedSprite");
  platform::ComponentRegistry::Register<PomeloTimelineLoadingUICtrl>("PomeloTimelineLoadingUICtrl");
  platform::ComponentRegistry::Register<PassiveItemManager>("PassiveItemManager");
  platform::ComponentRegistry::Register<HeartMgr>("HeartMgr");
  platform::ComponentRegistry::Register<MagicSphereManager>("MagicSphereManager");
  platform::ComponentRegistry::Register<FullSetManager>("FullSetManager");
  platform::ComponentRegistry::Register<EpisodeManager>("EpisodeManager");
  RegisterSoundComponents();
}
