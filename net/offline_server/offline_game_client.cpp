/*
 * Connects the offline server to the running game by passing its calls on to the game object, the
 * managers, the mission sink and the mail holder. The targets are looked up on each call and not
 * kept, so a call reaches whichever object lives at that moment. Where a target is tested and
 * found absent, a change is dropped silently and a pointer query answers null. Records and tables
 * are handed out by reference or pointer and stay owned by the game side, so what the server
 * writes through them is what the game reads. The two ruby methods at the top belong to the
 * interface and work through its accessors.
 */
#include "net/offline_server/offline_game_client.h"

#include <algorithm>
#include <limits>

#include "game/shell/episode_manager.h"
#include "game/shell/full_set_manager.h"
#include "game/shell/heart_mgr.h"
#include "game/shell/magic_sphere_manager.h"
#include "game/shell/passive_item_manager.h"
#include "game/shell/red_dot.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/protocol_sinks.h"

// Paid and free ruby are added in 64 bits and capped, since a 32-bit sum could wrap to a small
// number: 4,294,967,000 and 1,000 give 4,294,967,295.
std::uint32_t IOfflineClient::MyTotalRuby() {
  const CMyUserInfo& user = MyUserInfo();
  const std::uint64_t total = std::uint64_t{user.RubyPoint} + user.FreeRubyPoint;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(total, std::numeric_limits<std::uint32_t>::max()));
}

// Reports the totals it is given and does not compare them, so the caller decides whether there
// was a change and must read the old total before making it.
void IOfflineClient::RaiseChangedRuby(std::uint32_t oldTotal, std::uint32_t newTotal) {
  // A copy: a listener may change the event it was called through.
  const VoidDelegate<std::uint32_t, std::uint32_t> listeners = OnChangedRuby();
  if (listeners) listeners(oldTotal, newTotal);
}

// The accessors below forward without this test, so code that may run while no game exists has to
// ask here first.
bool COfflineGameClient::IsAlive() { return PomeloGame::__IsExist(); }
// A reference and not a copy: a change made through it lands directly in the game's record. The
// same holds for the other records below.
CMyUserInfo& COfflineGameClient::MyUserInfo() { return PomeloGame::MyUserInfo(); }
UserPointContainer& COfflineGameClient::MyPoints() { return PomeloGame::MyPoints(); }
CUserAssistInfo& COfflineGameClient::MyAssistInfo() { return PomeloGame::MyAssistInfo(); }
CStoreInfo& COfflineGameClient::MyStoreInfo() { return PomeloGame::MyStoreInfo(); }
CUserWitchInfo& COfflineGameClient::MyWitchInfo() { return PomeloGame::MyWitchInfo(); }
CUserQueensBuffInfo& COfflineGameClient::MyQueensBuffInfo() { return PomeloGame::MyQueensBuffInfo(); }
CUserCraftInfo& COfflineGameClient::MyCraftInfo() { return PomeloGame::MyCraftInfo(); }
CClubInfo& COfflineGameClient::MyClubInfo() { return PomeloGame::MyClubInfo(); }
CClubEventScheduleInfo& COfflineGameClient::MyClubEventScheduleInfo() { return PomeloGame::MyClubEventScheduleInfo(); }
CClubEventInfo& COfflineGameClient::MyClubEventInfo() { return PomeloGame::MyClubEventInfo(); }
CUserADInfo& COfflineGameClient::MyADInfo() { return PomeloGame::MyADInfo(); }
CSeasonPassInfo& COfflineGameClient::SeasonPassInfo() { return PomeloGame::SeasonPassInfo(); }
CClothesPassInfo& COfflineGameClient::ClothesPassInfo() { return PomeloGame::ClothesPassInfo(); }
CCashbackScheduleInfo& COfflineGameClient::CashbackScheduleInfo() { return PomeloGame::CashbackScheduleInfo(); }
std::vector<CCashPackageInfo>& COfflineGameClient::CashPackageInfos() { return PomeloGame::GetCashPackageInfos(); }
CExchangeEventInfo& COfflineGameClient::ExchangeEventInfo() { return PomeloGame::GetExchangeEventInfo(); }
CEverydayEventScheduleInfo& COfflineGameClient::EverydayEventScheduleInfo() {
  return PomeloGame::GetEverydayEventScheduleInfo();
}
std::set<std::uint32_t>& COfflineGameClient::UserNewItems() { return PomeloGame::UserNewItems(); }
// Hands out the event itself, so listeners can be added or removed through it, even during a call;
// `RaiseChangedRuby` therefore calls a copy.
VoidDelegate<std::uint32_t, std::uint32_t>& COfflineGameClient::OnChangedRuby() { return PomeloGame::OnChangedRuby; }

// The update goes to the game object, and without one it is lost: nothing here keeps it for a game
// made later. The other setters that go through `FW()` behave the same way.
void COfflineGameClient::SetMyFavorMissionInfo(const UserFavorMissionInfo_DB& record) {
  if (PomeloGame* game = PomeloGame::FW()) game->SetMyFavorMissionInfo(record);
}
void COfflineGameClient::SetAccCashback(std::uint32_t amount) {
  if (PomeloGame* game = PomeloGame::FW()) game->SetAccCashback(amount);
}
void COfflineGameClient::UpdateEverydayEventReward(std::uint32_t uid, bool isReward) {
  if (PomeloGame* game = PomeloGame::FW()) game->UpdateEverydayEventReward(uid, isReward);
}
void COfflineGameClient::ResetEverydayEvent() {
  if (PomeloGame* game = PomeloGame::FW()) game->ResetEverydayEvent();
}
// The info is taken by value because the routine may still run after the caller's own object is
// gone, and it is then moved into the game's routine.
platform::Routine COfflineGameClient::Co_SetRouletteEventInfo(CRouletteEventInfo info) {
  PomeloGame* game = PomeloGame::FW();
  // Ends at once without a game, so a caller that yields this routine simply goes on.
  if (game == nullptr) co_return;
  co_yield game->Co_SetRouletteEventInfo(std::move(info));
}
void COfflineGameClient::SetRouletteEventLastIndex(int lastIndex) {
  if (PomeloGame* game = PomeloGame::FW()) game->SetRouletteEventLastIndex(lastIndex);
}
// The game is looked up when the body runs and not when the routine is created, so the null test
// applies to the moment of use.
platform::Routine COfflineGameClient::Co_SetRouletteEventAccPoint(std::uint32_t points) {
  PomeloGame* game = PomeloGame::FW();
  if (game == nullptr) co_return;
  co_yield game->Co_SetRouletteEventAccPoint(points);
}

void COfflineGameClient::ClearClubEventInfo() {
  if (PomeloGame* game = PomeloGame::FW()) game->ClearClubEventInfo();
}
void COfflineGameClient::ClearClubEventScheduleInfo() {
  if (PomeloGame* game = PomeloGame::FW()) game->ClearClubEventScheduleInfo();
}
// The list belongs to this call, so it can be moved on without copying the rows; a caller that no
// longer needs its own list can move it in as well.
void COfflineGameClient::UpdateMatchClubEventRankList(std::vector<CClubEventRankInfo> list) {
  if (PomeloGame* game = PomeloGame::FW()) game->UpdateMatchClubEventRankList(std::move(list));
}
void COfflineGameClient::UpdateTownClubEventRankList(std::vector<CClubEventRankInfo> list) {
  if (PomeloGame* game = PomeloGame::FW()) game->UpdateTownClubEventRankList(std::move(list));
}

// For the managers, existence is asked first and `FW()` is called only after a yes. Keep that
// order when adding a call here.
void COfflineGameClient::HeartInit(platform::UtcStamp now, std::uint32_t max, std::uint32_t price, int chargeSeconds) {
  if (HeartMgr::__IsExist()) HeartMgr::FW()->Init(now, max, price, chargeSeconds);
}
// A stamp that arrives while no manager exists is not kept, so a manager made later has to be
// given it again. This goes for the magic sphere and passive item stamps too.
void COfflineGameClient::HeartSetStamp(platform::UtcStamp stamp) {
  if (HeartMgr::__IsExist()) HeartMgr::FW()->SetHeartStamp(stamp);
}
void COfflineGameClient::HeartClearStamp() {
  if (HeartMgr::__IsExist()) HeartMgr::FW()->ClearHeartStamp();
}
void COfflineGameClient::MagicSphereInit(platform::UtcStamp now, std::uint32_t max, int chargeSeconds) {
  if (MagicSphereManager::__IsExist()) MagicSphereManager::FW()->Init(now, max, chargeSeconds);
}
void COfflineGameClient::MagicSphereSetStamp(platform::UtcStamp stamp) {
  if (MagicSphereManager::__IsExist()) MagicSphereManager::FW()->SetStamp(stamp);
}
void COfflineGameClient::PassiveInit(platform::UtcStamp now) {
  if (PassiveItemManager::__IsExist()) PassiveItemManager::FW()->Init(now);
}
void COfflineGameClient::PassiveSetTime(PassiveItemType type, platform::UtcStamp end) {
  if (PassiveItemManager::__IsExist()) PassiveItemManager::FW()->SetPassiveTime(type, end);
}
void COfflineGameClient::FullSetInitItems() {
  if (FullSetManager::__IsExist()) FullSetManager::FW()->InitItems();
}
void COfflineGameClient::FullSetAddItem(std::uint32_t uid) {
  if (FullSetManager::__IsExist()) FullSetManager::FW()->AddItem(uid);
}
// Goes to the red dot's own holder without an existence test, unlike the manager calls above.
void COfflineGameClient::RedDotAddNewItem(std::uint32_t uid, ItemKind kind) {
  CPomeloRedDot::__GameItem().AddNewItem(uid, kind);
}
// The mission calls go to the mission component when one lives.
void COfflineGameClient::MissionMakeDaily(std::vector<CPomeloMissionInfo> list) {
  // The sink is fetched for each call, so a mission component that comes or goes between calls
  // needs no registration here. The list dies when this method returns, so a sink that needs it
  // later must take a copy and not hold a reference.
  if (IMissionListSink* sink = IMissionListSink::Current()) sink->MakeDaily(list);
}
void COfflineGameClient::MissionMakeWeek(std::vector<CPomeloMissionInfo> list) {
  if (IMissionListSink* sink = IMissionListSink::Current()) sink->MakeWeek(list);
}
void COfflineGameClient::MissionMakeAchievement(std::vector<CPomeloMissionInfo> list) {
  if (IMissionListSink* sink = IMissionListSink::Current()) sink->MakeAchievement(list);
}
void COfflineGameClient::MissionMakeEventDaily(
    std::map<PomeloMissionEventType, std::vector<CPomeloMissionInfo>> lists) {
  // One call carries the lists of all event types given, keyed by type; the same lifetime rule
  // holds for the map.
  if (IMissionListSink* sink = IMissionListSink::Current()) sink->MakeEventDaily(lists);
}
void COfflineGameClient::MissionResetDaily() {
  if (IMissionListSink* sink = IMissionListSink::Current()) sink->ResetDaily();
}
void COfflineGameClient::MissionResetWeek() {
  if (IMissionListSink* sink = IMissionListSink::Current()) sink->ResetWeek();
}
void COfflineGameClient::MissionResetAllEventDaily() {
  if (IMissionListSink* sink = IMissionListSink::Current()) sink->ResetAllEventDaily();
}
// The town's one mail holder, the one the protocol's mail operations fill.
void COfflineGameClient::SetMail(std::map<std::uint32_t, CMailInfo> mails) {
  ProtocolMailHolder::Inst().SetMail(std::move(mails));
}
// The holder's own map and not a copy: removing a mail here removes it for the other users of the
// holder, and a later `SetMail` changes what this reference shows.
std::map<std::uint32_t, CMailInfo>& COfflineGameClient::Mails() { return ProtocolMailHolder::Inst().mails; }

// The pointer can be null, so callers need a fallback, as `shared()` in the protocol has with its
// default values.
const PomeloSharedData* COfflineGameClient::SharedData() { return PomeloGame::SharedData(); }
// The result must be tested before a lookup, as `findItem` does: a table that is not there tests
// false, which is different from a table without the wanted row.
const OfflineTableDic<std::uint32_t, PersistentItem>& COfflineGameClient::ItemTBL() { return PomeloGame::ItemTBL(); }
const OfflineTableDic<std::uint32_t, PersistentPassiveItem>& COfflineGameClient::PassiveItemTBL() {
  return PomeloGame::PassiveItemTBL();
}
const OfflineTableDic<std::uint32_t, PersistentItemPrice>& COfflineGameClient::ItemPriceTBL() {
  return PomeloGame::ItemPriceTBL();
}
// The shop table is reached through the game object and not through a static call, so it is null
// while no game exists.
const PersistentShopData* COfflineGameClient::ShopTable() {
  PomeloGame* game = PomeloGame::FW();
  return game == nullptr ? nullptr : game->ShopTable();
}
// The mission tables come as optionals, and reading an empty one is undefined, so test it before
// use. An empty optional is also not the same as a table with no rows.
const std::optional<MissionDic<PersistentMissionDaily>>& COfflineGameClient::MissionDailyTBL() {
  return PomeloGame::MissionDailyTBL();
}
const std::optional<MissionDic<PersistentMissionWeek>>& COfflineGameClient::MissionWeekTBL() {
  return PomeloGame::MissionWeekTBL();
}
const std::optional<MissionDic<PersistentMissionEventDaily>>& COfflineGameClient::MissionEventDailyTBL() {
  return PomeloGame::MissionEventDailyTBL();
}
const std::optional<MissionDic<PersistentMissionAchievement>>& COfflineGameClient::MissionAchievementTBL() {
  return PomeloGame::MissionAchievementTBL();
}
const OfflineTableDic<std::uint32_t, PersistentMissionReward>& COfflineGameClient::MissionRewardTBL() {
  return PomeloGame::MissionRewardTBL();
}
const OfflineTableDic<std::uint32_t, PersistentCraftSlot>& COfflineGameClient::CraftSlotTBL() {
  return PomeloGame::CraftSlotTBL();
}
const OfflineTableDic<std::uint32_t, PersistentCraftSlotReward>& COfflineGameClient::CraftSlotRewardTBL() {
  return PomeloGame::CraftSlotRewardTBL();
}
LoadoutPosPlayer COfflineGameClient::ToLoadoutPosPlayer(const PersistentItem& item) {
  return PersistentItemHelper::ToLoadoutPosPlayer(item);
}

// Without a game the answer is 0, so a caller cannot tell that case from a real index of 0 by the
// value alone.
int COfflineGameClient::MaxStageIndex() { return PomeloGame::__IsExist() ? PomeloGame::MaxStageIndex() : 0; }
const CRewardInfo* COfflineGameClient::CurrentStageReward() {
  if (!PomeloGame::__IsExist()) return nullptr;
  const std::optional<CUserBasicMatchInfo>& info = PomeloGame::UserBasicMatchInfo();
  // Null has two causes: no game, or a game without match info. Otherwise the pointer leads into
  // the game's optional and ends with it, so read it at once and do not keep it across a yield.
  return info ? &info->BasicData.m_reward : nullptr;
}
// `Record` keeps the ownership, and the pointer is null while it holds nothing.
const CMatchPlayData* COfflineGameClient::RunningPlay() { return CRunningMatchPlay::Record.get(); }
const PersistentWitchWorldData* COfflineGameClient::RunningWitchStage() {
  // Tested first because an empty `Row` must not be dereferenced; the address is that of the row
  // itself, so it is valid only as long as `Row` holds it.
  return CRunningWitchStage::Row ? &*CRunningWitchStage::Row : nullptr;
}
const std::vector<PersistentChapter>* COfflineGameClient::ChapterTable() {
  EpisodeManager* episodes = EpisodeManager::FW();
  // The table belongs to the episode manager. Null means that there is no manager, while an
  // existing manager with no chapters gives a pointer to an empty vector.
  return episodes == nullptr ? nullptr : &episodes->GetChapterTable();
}
