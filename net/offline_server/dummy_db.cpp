/*
 * Converts the offline database's records into the records the client reads, and keeps its
 * date-times in step with their text forms. The conversions build new values, so later changes to
 * the database do not reach a record already handed out. Club data also travels the other way,
 * from the client's form into the database. ReadTextTwins and WriteTextTwins share one list of
 * date and text pairs, so loading and saving cover the same fields.
 */
#include "net/offline_server/dummy_db.h"

#include <algorithm>
#include <utility>

#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_helper.h"
#include "platform/text/stamp.h"

// Built on first use, so the default member initializers of the records can call it at any time,
// even while other statics are being constructed.
const std::string& MinStampText() {
  static const std::string text = platform::ToEnUsStamp(platform::kMinStamp);
  return text;
}

// --- user ---------------------------------------------------------------------

UserLoadoutInfo CDummyUserLoadout_DB::ToUserLoadout() const {
  UserLoadoutInfo loadout;
  loadout.Player = Player;
  // Only column 0 of each row is filled, since the database keeps a single fullbody value per
  // position; the other columns keep their defaults.
  for (std::size_t i = 0; i < Assistant.size(); ++i) loadout.Assistant[i][0] = Assistant[i].fullbody;
  for (std::size_t i = 0; i < Furniture.size(); ++i) loadout.Furniture[i][0] = Furniture[i].fullbody;
  return loadout;
}

// A negative kind turns into a huge unsigned index, so the one upper-bound test rejects it too: -1
// becomes the largest size_t and gives nullptr. Point() has no such test and needs a known kind.
std::uint32_t* CDummyUserInfo_DB::PointOf(PointKind kind) {
  const auto index = static_cast<std::size_t>(static_cast<std::int32_t>(kind));
  return index < Points.size() ? &Points[index] : nullptr;
}

bool CDummyUserInfo_DB::HasItem(std::uint32_t uid) const {
  return std::find(Items.begin(), Items.end(), uid) != Items.end();
}

// Copies a part of the user record: the Points array and the heart, magic sphere and passive item
// stamps are not carried over.
CMyUserInfo CDummyUserInfo_DB::ToUserInfo() const {
  CMyUserInfo info;
  info.AuthID = AuthID;
  info.Nickname = Nickname;
  info.MatchStage = MatchStage;
  info.RecvRewardMatchStage = RecvRewardMatchStage;
  info.MysteryBox = MysteryBox;
  info.ChapterID = ChapterID;
  info.EmblemID = EmblemID;
  info.RubyPoint = RubyPoint;
  info.FreeRubyPoint = FreeRubyPoint;
  info.FactorySlotNum = FactorySlotNum;
  // The client's container is keyed by uid, so a uid listed twice in the database gives one entry.
  for (const std::uint32_t uid : Items) info.Items.insert_or_assign(uid, ItemInfo(uid));
  info.Loadout = Loadout.ToUserLoadout();
  info.ChangeDateStamp = ToUtcStamp(ChangeDateStamp);
  info.AttendanceBasic.m_day = AttendanceBasic.m_day;
  info.AttendanceBasic.m_checkable = AttendanceBasic.m_checkable;
  for (const CDummyUserAttendanceEventInfo_DB& e : AttendanceEvents) {
    // If two events share a uid, the later row wins. m_dayCount stays behind in the database.
    info.AttendanceEvents.insert_or_assign(e.m_uid,
                                           CUserAttendanceEventInfo{e.m_uid, e.m_remainDay, e.m_day, e.m_checkable});
  }
  info.RemainWitchCount = RemainWitchCount;
  info.RecvCashbackIndex = RecvCashbackIndex;
  info.ClubLeaveStamp = ToUtcStamp(ClubLeaveStamp);
  return info;
}

// --- assistants, favour missions, craft -------------------------------------------

CUserAssistInfo CDummyUserAssistInfo_DB::ToUserAssitInfo() const {
  CUserAssistInfo info;
  for (const CDummyUserAssistItemInfo_DB& item : Items) {
    info.Items.insert_or_assign(item.ItemUID, CUserAssistLevelInfo(item.ItemUID));
  }
  return info;
}

UserFavorMissionInfo_DB CDummyUserFavorMission_DB::ToDBInfo() const {
  UserFavorMissionInfo_DB info;
  info.m_kind = m_kind;
  info.m_stageUID = m_stageUID;
  info.m_index = m_index;
  info.m_isClear = m_isClear;
  // The database keeps no update time for this mission, so the client gets the minimum stamp.
  info.UpdateStamp = platform::kMinStamp;
  return info;
}

CUserCraftInfo CDummyUserCraftInfo_DB::ToCraftInfo() const { return CUserCraftInfo{SlotUID, ToUtcStamp(EndStamp)}; }

// --- club ---------------------------------------------------------------------------

void CDummyUserClubInfo_DB::Clear() { *this = CDummyUserClubInfo_DB{}; }

CClubInfo CDummyUserClubInfo_DB::ToClubInfo() const {
  CClubInfo club;
  club.ClubID = ClubID;
  club.LeaderAuthID = LeaderAuthID;
  club.IconUID = IconUID;
  club.TotalScore = TotalScore;
  club.Desc = Desc;
  club.Name = Name;
  club.Rank = Rank;
  for (const CDummyUserClubMembar_DB& m : Member) {
    // A member's Stamp is kept as text in the database, so it is parsed here and needs no twin.
    club.Member.push_back(CClubMember{m.AuthID, m.NickName, m.emblemItemUID, m.badgeItemUID, m.frameItemUID,
                                      m.nameEffectItemUID, m.Score, m.GiveCount, CPomeloHelper::ToDateTime(m.Stamp)});
  }
  return club;
}

void CDummyUserClubInfo_DB::SetClubInfo(const CClubInfo& club) {
  ClubID = club.ClubID;
  LeaderAuthID = club.LeaderAuthID;
  IconUID = club.IconUID;
  TotalScore = club.TotalScore;
  Desc = club.Desc;
  Name = club.Name;
  Rank = club.Rank;
  SetMember(club.Member);
}

// Replaces the whole list; members missing from the input are gone afterwards, and an empty input
// leaves none.
void CDummyUserClubInfo_DB::SetMember(const std::vector<CClubMember>& members) {
  Member.clear();
  for (const CClubMember& m : members) {
    // The values are matched to fields by position. The four item uids and the two counts share
    // one type, so a swapped pair would still compile.
    Member.push_back(CDummyUserClubMembar_DB{m.AuthID, m.NickName, m.emblemItemUID, m.badgeItemUID, m.frameItemUID,
                                             m.nameEffectItemUID, m.Score, m.GiveCount,
                                             CPomeloHelper::ToUTCStr(m.Stamp)});
  }
}

CClubEventScheduleInfo CDummyUserClubEventScheduleInfo_DB::ToInfo() const {
  return CClubEventScheduleInfo{m_uid, m_cond, ToUtcStamp(m_startStamp), ToUtcStamp(m_endStamp)};
}

// A score of 0 gives an empty rank list. Any other score gives a single row for the user in which
// only m_score is set.
CClubEventInfo CDummyUserClubEventInfo_DB::ToInfo() const {
  CClubEventInfo info;
  info.m_isUpdate = false;
  info.m_hasReward = m_hasReward;
  if (m_myClubEventScore != 0) {
    CClubEventRankInfo mine;
    mine.m_score = m_myClubEventScore;
    info.m_rankInfos.push_back(mine);
  }
  return info;
}

// --- store ----------------------------------------------------------------------------

void CDummyUserStoreInfo_DB::AddBuyLimit(std::uint32_t shopUID) {
  const auto it = std::find_if(BuyLimitInfos.begin(), BuyLimitInfos.end(),
                               [shopUID](const CBuyLimitInfo& info) { return info.UID == shopUID; });
  // For a uid not yet listed, the first call appends a row with Count 1 and the second raises it
  // to 2. Searching first keeps one row per uid, which ToInfo relies on.
  if (it != BuyLimitInfos.end()) {
    ++it->Count;
    return;
  }
  CBuyLimitInfo counted(shopUID);
  counted.Count = 1;
  BuyLimitInfos.push_back(counted);
}

// Drops the whole row, not one purchase: a count of 3 disappears and the next AddBuyLimit starts
// again at 1. An unknown uid changes nothing.
void CDummyUserStoreInfo_DB::RemoveBuyLimit(std::uint32_t shopUID) {
  const auto it = std::find_if(BuyLimitInfos.begin(), BuyLimitInfos.end(),
                               [shopUID](const CBuyLimitInfo& info) { return info.UID == shopUID; });
  if (it != BuyLimitInfos.end()) BuyLimitInfos.erase(it);
}

CStoreInfo CDummyUserStoreInfo_DB::ToInfo() const {
  CStoreInfo info;
  info.RefreshStamp = ToUtcStamp(RefreshStamp);
  // emplace keeps the first entry for a key, so a second row with the same uid would be lost.
  for (const CBuyLimitInfo& limit : BuyLimitInfos) info.BuyLimitInfos.emplace(limit.UID, limit);
  return info;
}

// Unlike ToInfo this changes the database: the counts are erased, so a later ToInfo shows none
// either. RefreshStamp is kept.
CStoreInfo CDummyUserStoreInfo_DB::ToDummyInfo() {
  BuyLimitInfos.clear();
  CStoreInfo info;
  info.RefreshStamp = ToUtcStamp(RefreshStamp);
  return info;
}

// --- passes, ads, roulette -------------------------------------------------------------

CSeasonPassInfo CDummySeasonPassInfo_DB::ToPassInfo() const {
  return CSeasonPassInfo{m_uid, m_isPaidPass, ToUtcStamp(m_endStamp), m_score, m_basicScore, m_paidScore};
}

CClothesPassInfo CDummyClothesPassInfo_DB::ToPassInfo() const {
  CClothesPassInfo info;
  info.m_groupID = m_groupID;
  info.m_endStamp = ToUtcStamp(m_endStamp);
  info.m_uid = m_uid;
  // The set orders the uids and folds duplicates, so the order of completion is not passed on.
  info.m_completePassUIDs = std::set<std::uint32_t>(m_completeUIDs.begin(), m_completeUIDs.end());
  info.m_score = m_score;
  info.m_basicScore = m_basicScore;
  return info;
}

// The three end stamps share a type and are matched by position: town view, match basic, extra
// reward.
CUserADInfo CDummyUserADInfo_DB::ToInfo() const {
  return CUserADInfo{m_townViewCount, ToUtcStamp(m_townViewEndStamp), ToUtcStamp(m_matchBasicEndStamp),
                     ToUtcStamp(m_extraRewardEndStamp)};
}

bool CDummyEverydayEventInfo_DB::IsTaken(std::uint32_t uid) const {
  return std::find(m_takenUIDs.begin(), m_takenUIDs.end(), uid) != m_takenUIDs.end();
}

CRouletteEventInfo CDummyRouletteEventInfo::ToInfo() const {
  CRouletteEventInfo info;
  info.m_accPoint = m_accPoint;
  info.m_lastIndex = m_lastIndex;
  return info;
}

// --- text twins --------------------------------------------------------------------------

namespace {

using Twin = std::pair<DummyTime*, std::string*>;

// The order in which both hooks treat the twins.
std::vector<Twin> TwinsOf(CDummyDB& db) {
  CDummyUserInfo_DB& user = db.userInfo;
  // Pointers into the caller's database, valid only while it lives. They point at plain members
  // and fixed arrays, so no list growth can move them. A date-time added to the records must be
  // paired here, or it is neither restored nor saved; the store's RefreshStamp is left out because
  // it is set after every load.
  std::vector<Twin> twins{{&user.ChangeDateStamp, &user.SaveChangeDateStamp},
                          {&user.ChangeWeekMissionStamp, &user.SaveChangeWeekMissionStamp},
                          {&user.HeartStamp, &user.SaveHeartStamp},
                          {&user.MagicSphereStamp, &user.SaveMagicSphereStamp}};
  for (std::size_t i = 0; i < kPassiveTypeCount; ++i) {
    // These texts start out empty, unlike the other twins, which start as the minimum stamp;
    // TwinTime accepts both.
    twins.emplace_back(&user.PassiveItemStamps[i], &user.SavePassiveItemStamp[i]);
  }
  twins.emplace_back(&db.userCraftInfo.EndStamp, &db.userCraftInfo.SaveEndStamp);
  twins.emplace_back(&db.userSeasonPassInfo.m_endStamp, &db.userSeasonPassInfo.m_saveEndStamp);
  twins.emplace_back(&db.userClothesPassInfo.m_endStamp, &db.userClothesPassInfo.m_saveEndStamp);
  twins.emplace_back(&db.userClubEventScheduleInfo.m_startStamp, &db.userClubEventScheduleInfo.SaveStartStamp);
  twins.emplace_back(&db.userClubEventScheduleInfo.m_endStamp, &db.userClubEventScheduleInfo.SaveEndStamp);
  twins.emplace_back(&user.JoinClubEventStamp, &user.SaveJoinClubEventStamp);
  twins.emplace_back(&user.ChangeClubEventStartStamp, &user.SaveChangeClubEventStartStamp);
  twins.emplace_back(&user.ChangeClubEventEndStamp, &user.SaveChangeClubEventEndStamp);
  twins.emplace_back(&user.ClubLeaveStamp, &user.SaveClubLeaveStamp);
  twins.emplace_back(&db.userADInfo.m_townViewEndStamp, &db.userADInfo.SavetownViewEndStamp);
  twins.emplace_back(&db.userADInfo.m_matchBasicEndStamp, &db.userADInfo.SaveMatchBasicEndStamp);
  twins.emplace_back(&db.userADInfo.m_extraRewardEndStamp, &db.userADInfo.SaveExtraRewardEndStamp);
  return twins;
}

// Does not fail: empty text gives the minimum quietly, and unreadable text gives it with an error
// line, so one bad date does not stop the load.
DummyTime TwinTime(const std::string& text) {
  // A twin never written (a record made in memory) is the minimum.
  if (text.empty()) return kDummyMinTime;
  if (const auto stamp = platform::ParseEnUsStamp(text)) return ToDummyTime(*stamp);
  OpalLog::Error("[Pomelo] CDummyDB: a date text of the database is not a date, read as the minimum date.");
  return kDummyMinTime;
}

}  // namespace

// Overwrites every paired date-time, so it belongs right after the texts are loaded; run later, it
// would discard changes not yet written to the twins. The const binding covers only the pointers,
// not what they point at.
void ReadTextTwins(CDummyDB& db) {
  for (const auto& [time, text] : TwinsOf(db)) *time = TwinTime(*text);
}

// Has to run before the records are turned into file text, because only the twins are written; a
// date-time changed afterwards would be saved with its old value.
void WriteTextTwins(CDummyDB& db) {
  for (const auto& [time, text] : TwinsOf(db)) *text = platform::ToEnUsStamp(ToUtcStamp(*time));
}
