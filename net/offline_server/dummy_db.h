#pragma once
// The offline database: the whole state of the one local account, kept in
// the save file "DummyDB" of the data folder. Records hold values only; the
// client's records are built from them by the conversions below (copies:
// where the client shows a list of the database, the operation that
// changes the list copies it over again).
//
// In the file, every record is an object of its written fields, named as
// the fields. Date-times are not written: each one that must outlast the
// process has a text twin, a string in the fixed "en-US" form that the save
// and load hooks keep in step with it (whole seconds, UTC).
#include <array>
#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/favor_mission_contract.h"
#include "game/shell/mission_table.h"
#include "game/shell/reward_records.h"
#include "game/shell/user_enums.h"
#include "game/shell/user_info.h"
#include "game/shell/user_state_records.h"
#include "net/offline_server/offline_environment.h"

// "1/1/0001 12:00:00 AM", the twin of a date-time never set.
const std::string& MinStampText();

inline constexpr std::size_t kPlayerSlotCount = static_cast<std::size_t>(LoadoutPosPlayer::COUNT);
inline constexpr std::size_t kPassiveTypeCount = static_cast<std::size_t>(PassiveItemLayout::COUNT);
inline constexpr std::size_t kNPCCount = static_cast<std::size_t>(NPCKindLayout::COUNT);

// --- user ---------------------------------------------------------------------

struct CDummyAssistantLoadout_DB {
  std::uint32_t fullbody = 0;
};

struct CDummyFurnitureLoadout_DB {
  std::uint32_t fullbody = 0;
};

struct CDummyUserLoadout_DB {
  std::array<std::uint32_t, kPlayerSlotCount> Player{};  // by LoadoutPosPlayer; 0 empty
  std::array<CDummyAssistantLoadout_DB, kAssistantCount> Assistant{};
  std::array<CDummyFurnitureLoadout_DB, kFurniturePositionCount> Furniture{};

  UserLoadoutInfo ToUserLoadout() const;
};

struct CDummyUserAttendanceBasicInfo_DB {
  int m_day = 1;  // 1-based row of the basic table
  bool m_checkable = true;
};

struct CDummyUserAttendanceEventInfo_DB {
  int m_uid = 1;
  int m_remainDay = 1;
  int m_day = 1;
  int m_dayCount = 1;
  bool m_checkable = true;
};

struct CDummyUserInfo_DB {
  std::string AuthID;
  std::string Nickname;
  int MatchStage = 0;
  int RecvRewardMatchStage = 0;
  bool MysteryBox = false;
  int FailedMatchStageCnt = 0;
  // The best stars of each cleared regular stage, by stage index; the stage
  // list's pages are read from it (a stage never cleared has no entry).
  std::vector<int> MatchStars;
  int RemainWitchCount = 0;
  std::vector<int> RecvCashbackIndex;
  std::uint32_t AccCashback = 0;
  std::uint32_t EmblemID = 0;
  std::uint32_t ChapterID = 0;
  std::uint32_t RubyPoint = 0;
  std::uint32_t FreeRubyPoint = 0;
  std::array<std::uint32_t, kPointKindCount> Points{};  // by PointKind
  int FactorySlotNum = 1;
  std::vector<std::uint32_t> Items;  // in the order gained
  CDummyUserLoadout_DB Loadout;
  std::string SaveHeartStamp = MinStampText();
  DummyTime HeartStamp = kDummyMinTime;  // full charge; minimum: not charging
  std::string SaveMagicSphereStamp = MinStampText();
  DummyTime MagicSphereStamp = kDummyMinTime;
  std::array<std::string, kPassiveTypeCount> SavePassiveItemStamp{};
  std::array<DummyTime, kPassiveTypeCount> PassiveItemStamps{kDummyMinTime, kDummyMinTime, kDummyMinTime,
                                                             kDummyMinTime};
  // When the user last left a club: the 24-hour wait before creating or
  // joining one outlasts a restart.
  DummyTime ClubLeaveStamp = kDummyMinTime;
  std::string SaveClubLeaveStamp = MinStampText();
  DummyTime ChangeWeekMissionStamp = kDummyMinTime;
  std::string SaveChangeWeekMissionStamp = MinStampText();
  DummyTime ChangeDateStamp = kDummyMinTime;
  std::string SaveChangeDateStamp = MinStampText();
  CDummyUserAttendanceBasicInfo_DB AttendanceBasic;
  std::vector<CDummyUserAttendanceEventInfo_DB> AttendanceEvents;
  int ClubEventScheduleIdx = 0;
  DummyTime JoinClubEventStamp = kDummyMinTime;
  std::string SaveJoinClubEventStamp = MinStampText();
  DummyTime ChangeClubEventStartStamp = kDummyMinTime;
  std::string SaveChangeClubEventStartStamp = MinStampText();
  DummyTime ChangeClubEventEndStamp = kDummyMinTime;
  std::string SaveChangeClubEventEndStamp = MinStampText();

  std::uint32_t TotalRuby() const { return RubyPoint + FreeRubyPoint; }
  // Kinds come from content rows: none for a kind outside the 20 kinds.
  std::uint32_t* PointOf(PointKind kind);
  std::uint32_t& Point(PointKind kind) { return Points[static_cast<std::size_t>(kind)]; }  // a known kind
  std::uint32_t Point(PointKind kind) const { return Points[static_cast<std::size_t>(kind)]; }
  bool HasItem(std::uint32_t uid) const;

  CMyUserInfo ToUserInfo() const;
};

// --- assistants, favour missions, craft, witch world ---------------------------

struct CDummyUserAssistItemInfo_DB {
  std::uint32_t ItemUID = 0;
};

struct CDummyUserAssistInfo_DB {
  std::vector<CDummyUserAssistItemInfo_DB> Items;

  CUserAssistInfo ToUserAssitInfo() const;
};

struct CDummyUserFavorMission_DB {
  std::array<CFavorMissionNPCInfo, kNPCCount> NPC{};
  NPCKind m_kind = kNoNPCKind;
  std::uint32_t m_stageUID = 0;
  int m_index = 0;
  bool m_isClear = false;
  int m_topScore = 0;
  int m_ranking = 0;

  UserFavorMissionInfo_DB ToDBInfo() const;
};

struct CDummyFavorMissionRankingInfo {
  std::string m_nickname;
  int m_score = 0;
  std::uint32_t m_badgeUID = 0;
  std::uint32_t m_nameEffectUID = 0;

  bool operator==(const CDummyFavorMissionRankingInfo&) const = default;
};

struct CDummyFavorMissionRankingTable_DB {
  std::vector<CDummyFavorMissionRankingInfo> m_rankings;  // best first, at most 100
};

struct CDummyUserCraftInfo_DB {
  std::uint32_t SlotUID = 0;
  DummyTime EndStamp = kDummyMinTime;
  std::string SaveEndStamp = MinStampText();

  CUserCraftInfo ToCraftInfo() const;
};

struct CDummyUserWitchInfo_DB {
  static constexpr int _MAX_STAGE = 5;
  static constexpr int _MAX_SHOP = 6;

  int m_refresh = 0;
  std::array<CUserWitchStageInfo, _MAX_STAGE> m_stages{};
  std::array<CUserWitchShopInfo, _MAX_SHOP> m_shops{};
};

// --- club and club event --------------------------------------------------------

struct CDummyUserClubMembar_DB {
  std::string AuthID;
  std::string NickName;
  std::uint32_t emblemItemUID = 0;
  std::uint32_t badgeItemUID = 0;
  std::uint32_t frameItemUID = 0;
  std::uint32_t nameEffectItemUID = 0;
  std::uint32_t Score = 0;
  std::uint32_t GiveCount = 0;
  std::string Stamp = MinStampText();  // last activity, as text
};

struct CDummyUserClubInfo_DB {
  std::uint32_t ClubID = 0;  // 0: no club
  std::string LeaderAuthID;
  std::uint32_t IconUID = 0;
  std::uint32_t TotalScore = 0;
  std::string Desc;
  std::string Name;
  std::uint32_t Rank = 0;
  std::vector<CDummyUserClubMembar_DB> Member;

  void Clear();
  CClubInfo ToClubInfo() const;
  void SetClubInfo(const CClubInfo& club);
  void SetMember(const std::vector<CClubMember>& members);
};

struct CDummyUserClubEventScheduleInfo_DB {
  std::uint32_t m_uid = 0;  // 0: never scheduled
  ClubEventRankCondition m_cond = ClubEventRankCondition::Airplane_Use;
  DummyTime m_startStamp = kDummyMinTime;
  std::string SaveStartStamp = MinStampText();
  DummyTime m_endStamp = kDummyMinTime;
  std::string SaveEndStamp = MinStampText();

  CClubEventScheduleInfo ToInfo() const;
};

struct CDummyUserClubEventInfo_DB {
  bool m_hasReward = false;
  std::uint32_t m_myClubEventScore = 0;

  void Clear() { *this = CDummyUserClubEventInfo_DB{}; }
  CClubEventInfo ToInfo() const;
};

// --- store ------------------------------------------------------------------------

struct CDummyUserStoreInfo_DB {
  static inline int __REFRESH_Minute = 60;

  DummyTime RefreshStamp = kDummyMinTime;    // not written; set after every load
  std::vector<CBuyLimitInfo> BuyLimitInfos;  // each UID once, in the order first counted

  void AddBuyLimit(std::uint32_t shopUID);
  void RemoveBuyLimit(std::uint32_t shopUID);
  CStoreInfo ToInfo() const;
  // Empties the counts; the client's view starts over.
  CStoreInfo ToDummyInfo();
};

// --- missions ---------------------------------------------------------------------

struct CDummyPMMissionData {
  std::uint32_t m_uid = 0;
  std::uint32_t m_rewardUID = 0;
  int m_level = 1;
  int m_cond = 0;
  int m_value = 0;
  bool m_isReward = false;
};
struct CDummyPMDailyData : CDummyPMMissionData {};
struct CDummyPMWeekData : CDummyPMMissionData {};
struct CDummyPMEventDailyData : CDummyPMMissionData {};

struct CDummyPMAchieveData {
  std::uint32_t m_uid = 0;
  std::uint32_t m_rewardUID = 0;
  int m_level = 1;
  int m_cond = 0;
  bool m_isReward = false;  // the last level's reward was taken
};

struct CDummyPMAchieveCondData {
  int m_cond = 0;
  int m_value = 0;
};

// A list that is missing (no table when it was built) is read as empty and
// never counted into; the file writes it as an empty list.
struct CDummyUserPomeloMission_DB {
  std::optional<std::vector<CDummyPMDailyData>> m_dailys;
  std::optional<std::vector<CDummyPMWeekData>> m_weeks;
  std::optional<std::vector<CDummyPMAchieveData>> m_achievements;
  std::optional<std::vector<CDummyPMAchieveCondData>> m_achievementConds;
  std::optional<std::vector<CDummyPMEventDailyData>> m_eventDailys;

  std::vector<CPomeloMissionInfo> GetDailys() const;
  std::vector<CPomeloMissionInfo> GetWeeks() const;
  std::map<PomeloMissionEventType, std::vector<CPomeloMissionInfo>> GetEventDailys(
      const std::optional<MissionDic<PersistentMissionEventDaily>>& table) const;
  std::vector<CPomeloMissionInfo> GetAchieves() const;

  std::uint32_t FindDailyRewardUID(std::uint32_t uid) const;
  std::uint32_t FindWeekRewardUID(std::uint32_t uid) const;
  std::uint32_t FindEventDailyRewardUID(std::uint32_t uid) const;
  std::uint32_t FindAchieveRewardUID(std::uint32_t uid) const;

  void UpdateRewardStateDailys(const std::vector<std::uint32_t>& uids);
  void UpdateRewardStateWeeks(const std::vector<std::uint32_t>& uids);
  void UpdateRewardStateEventDailys(const std::vector<std::uint32_t>& uids);
  // None when either achievement list is missing.
  std::optional<std::vector<CPomeloMissionInfo>> UpdateRewardStateAchieves(
      const std::vector<std::uint32_t>& uids, const std::optional<MissionDic<PersistentMissionAchievement>>& table);

  void updateValueDaily(int cond, int amount);
  void updateValueWeek(int cond, int amount);
  void updateValueEventDaily(int cond, int amount);
  void updateValueAchievement(int cond, int amount);

  int AchieveValue(int cond) const;
};

// --- passes, ads, roulette ------------------------------------------------------

struct CDummySeasonPassInfo_DB {
  std::uint32_t m_uid = 0;
  bool m_isPaidPass = false;
  DummyTime m_endStamp = kDummyMinTime;
  std::string m_saveEndStamp = MinStampText();
  int m_score = 0;
  int m_basicScore = -1;
  int m_paidScore = -1;

  CSeasonPassInfo ToPassInfo() const;
};

struct CDummyClothesPassInfo_DB {
  std::uint32_t m_groupID = 0;
  std::uint32_t m_uid = 0;
  int m_score = 0;
  int m_basicScore = -1;
  std::vector<std::uint32_t> m_completeUIDs;
  DummyTime m_endStamp = kDummyMinTime;
  std::string m_saveEndStamp = MinStampText();

  CClothesPassInfo ToPassInfo() const;
};

struct CDummyUserADInfo_DB {
  int m_townViewCount = 0;
  DummyTime m_townViewEndStamp = kDummyMinTime;
  std::string SavetownViewEndStamp = MinStampText();
  DummyTime m_matchBasicEndStamp = kDummyMinTime;
  std::string SaveMatchBasicEndStamp = MinStampText();
  DummyTime m_extraRewardEndStamp = kDummyMinTime;
  std::string SaveExtraRewardEndStamp = MinStampText();

  CUserADInfo ToInfo() const;
};

struct CDummyRouletteEventInfo {
  std::uint32_t m_accPoint = 0;
  int m_lastIndex = 0;

  CRouletteEventInfo ToInfo() const;
};

// The everyday event's rewards taken today (free or bought), so a reward
// is taken once a day, also across launches; the day change empties it.
struct CDummyEverydayEventInfo_DB {
  std::vector<std::uint32_t> m_takenUIDs;
  bool IsTaken(std::uint32_t uid) const;
};

// --- the root ---------------------------------------------------------------------

struct CDummyDB {
  static constexpr int VER_USER = 66;

  int ver_user = 0;
  CDummyUserInfo_DB userInfo;
  CDummyUserAssistInfo_DB userAssistInfo;
  CDummyUserFavorMission_DB userFavorMission;
  CDummyFavorMissionRankingTable_DB favorMissionRankings;
  CDummyUserCraftInfo_DB userCraftInfo;
  CDummyUserWitchInfo_DB userWitchInfo;
  CDummyUserClubInfo_DB userClubInfo;
  CDummyUserStoreInfo_DB userStoreInfo;
  CDummyUserPomeloMission_DB userPomeloMissionInfo;
  CDummySeasonPassInfo_DB userSeasonPassInfo;
  CDummyClothesPassInfo_DB userClothesPassInfo;
  CDummyUserClubEventScheduleInfo_DB userClubEventScheduleInfo;
  CDummyUserClubEventInfo_DB userUserClubEventInfo;
  CDummyUserADInfo_DB userADInfo;
  CDummyRouletteEventInfo userRouletteEventInfo;
  CDummyEverydayEventInfo_DB userEverydayEventInfo;
  int QueensBuffTier = 0;
};

// Every date-time from its twin (load), or every twin from its date-time
// (save). A twin that is not a date reads as the minimum, with an error line.
void ReadTextTwins(CDummyDB& db);
void WriteTextTwins(CDummyDB& db);

// The save file's JSON. Reading is lenient about members (a missing one
// keeps its default, an unknown one is passed over, an array longer than
// its record is cut) but strict about values: a value of the wrong kind or
// an integer out of its field's range fails the whole file.
void to_json(nlohmann::json& j, const CDummyDB& db);
void from_json(const nlohmann::json& j, CDummyDB& db);
// The save file's text (compact JSON), written straight from the records;
// it reads back as `to_json` writes.
std::string DummyDBText(const CDummyDB& db);
