/*
 * Groups the state of the user's features into small value records, with the smaller ones nested
 * in the vectors and maps of the larger. Records refer to items, clubs and content rows by uid or
 * ID number, and a date not yet set holds kMinStamp. Behaviour is limited to a few constructors,
 * one comparison, CUserAssistInfo::GetLevelInfo and CUserWitchInfo::SetOpen, so whoever changes a
 * record keeps its members consistent.
 */
#pragma once
// The records of the user's state that the game root holds besides the
// user's own record: assistants, stages, chapters, favour mission, craft,
// club, events, passes, ads, shop, witch world, missions. Plain data; the
// protocol replaces or changes them, screens read them.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/foundation/goal_analyzer.h"
#include "game/shell/favor_mission_contract.h"
#include "game/shell/match_stage_contract.h"
#include "game/shell/reward_records.h"
#include "game/shell/story_tables.h"
#include "game/shell/user_enums.h"
#include "platform/object/ref.h"
#include "platform/text/stamp.h"

namespace platform {
// A forward declaration is enough, since this header names Sprite only as the argument of a Ref.
class Sprite;
}

struct CUserAssistLevelInfo {
  CUserAssistLevelInfo() = default;
  // Being explicit, it keeps a bare uid from turning silently into a level record; try_emplace in
  // GetLevelInfo can still construct one from it.
  explicit CUserAssistLevelInfo(std::uint32_t itemUID) : ItemUID(itemUID) {}

  std::uint32_t ItemUID = 0;
  int Level = 1;
  std::uint32_t Exp = 0;
};

struct CUserAssistInfo {
  // Keyed by item uid, the number that an entry made by GetLevelInfo also holds in ItemUID.
  // std::map does not move its entries, so the returned reference stays valid across later
  // insertions, until that entry is erased.
  std::map<std::uint32_t, CUserAssistLevelInfo> Items;

  // Adds an entry at level 1 for an assistant not seen yet.
  CUserAssistLevelInfo& GetLevelInfo(std::uint32_t itemUID);
};

struct CUserBasicMatchInfo {
  // Both arguments are taken by value and moved in. There is no default constructor, so basic data
  // and stage data must be supplied together.
  CUserBasicMatchInfo(CPersistentBasicMatchData basicData, CMatchStageDataPtr stageData)
      : BasicData(std::move(basicData)), StageData(std::move(stageData)) {}

  CPersistentBasicMatchData BasicData;
  CMatchStageDataPtr StageData;
};

struct CUserChapterInfo {
  int ChapterIndex = 0;
  std::optional<PersistentChapter> PersistentData;
  bool IsPlayable = false;
};

struct CUserFavorMissionInfo {
  // The default is 28, one past the last character, so compare with kNoNPCKind before using it as
  // an index into kNPCKindCount entries.
  NPCKind m_kind = kNoNPCKind;
  int m_index = 0;
  std::uint32_t m_stageUID = 0;
  bool m_isClear = false;
  bool m_isInit = false;
  platform::UtcStamp m_updateStamp = platform::kMinStamp;
  std::optional<CPersistentFavorMissionData> m_mission;
  CMatchStageDataPtr m_stageData;
};

struct CFavorMissionNPCInfo {
  int m_index = 0;
};

struct CUserCraftInfo {
  std::uint32_t SlotUID = 0;
  // The minimum stamp lies before any current time, so a record whose end was never set reads as
  // already ended in a plain comparison.
  platform::UtcStamp EndStamp = platform::kMinStamp;
};

// --- Club --------------------------------------------------------------------

struct CClubMember {
  std::string AuthID;
  std::string NickName;
  std::uint32_t emblemItemUID = 0;
  std::uint32_t badgeItemUID = 0;
  std::uint32_t frameItemUID = 0;
  std::uint32_t nameEffectItemUID = 0;
  std::uint32_t Score = 0;
  std::uint32_t GiveCount = 0;
  platform::UtcStamp Stamp = platform::kMinStamp;
};

struct CClubInfo {
  std::uint32_t ClubID = 0;  // 0: no club
  std::string LeaderAuthID;
  std::uint32_t IconUID = 0;
  std::uint32_t TotalScore = 0;
  std::string Desc;
  std::string Name;
  std::uint32_t Rank = 0;
  std::vector<CClubMember> Member;
};

struct CClubSimpleInfo {
  std::uint32_t ClubID = 0;
  std::uint32_t IconUID = 0;
  std::uint32_t TotalScore = 0;
  // Only a number here; the members' own records are in CClubInfo::Member.
  int MemberCount = 0;
  std::string ClubName;
};

struct CClubHeart {
  std::string AuthID;
  std::string NickName;
  std::uint32_t emblemItemUID = 0;
  platform::UtcStamp Stamp = platform::kMinStamp;
  std::uint32_t RecvHeart = 0;
  std::uint32_t GiveUser = 0;
  bool IsGive = false;
};

struct CClubEventScheduleInfo {
  std::uint32_t m_uid = 0;
  // AssistSkill_Use is a real condition, not an empty marker, so the default cannot be told from a
  // schedule that asks for it.
  ClubEventRankCondition m_cond = ClubEventRankCondition::AssistSkill_Use;
  platform::UtcStamp m_startStamp = platform::kMinStamp;
  platform::UtcStamp m_endStamp = platform::kMinStamp;
};

struct CClubEventRankInfo {
  int m_rank = 0;
  std::uint32_t m_clubID = 0;
  std::uint32_t m_iconUID = 0;
  std::uint32_t m_score = 0;
  std::string m_clubName;
  // Compares member by member, so two rows are equal only when rank, club, icon, score and name
  // all match.
  bool operator==(const CClubEventRankInfo&) const = default;
};

struct CClubEventInfo {
  bool m_isUpdate = false;
  bool m_hasReward = false;
  std::vector<CClubEventRankInfo> m_rankInfos;
};

struct CPersistentClubEventRankReward {
  ClubEventRankType m_type = ClubEventRankType::UNDER_6P;
  CRewardInfo m_reward;

  FIELDS(m_type, m_reward)
};

// --- Events ------------------------------------------------------------------

struct CExchangeEventInfo {
  std::uint32_t m_groupID = 0;
  platform::UtcStamp m_startStamp = platform::kMinStamp;
  platform::UtcStamp m_endStamp = platform::kMinStamp;
  // Use find to tell a missing row from one with 0 exchanges left; operator[] would insert the
  // missing row with 0.
  std::map<std::uint32_t, std::uint32_t> m_exchangeLimitInfos;  // row uid -> exchanges still allowed
};

struct CEverydayEventInfo {
  std::uint32_t m_uid = 0;
  bool m_isReward = false;
  // Held as seconds rather than as a stamp, so 09:30 is 34200 and the value carries no date.
  std::chrono::seconds m_start{0};  // times of day
  std::chrono::seconds m_end{0};
};

struct CEverydayEventScheduleInfo {
  std::uint32_t m_groupID = 0;
  platform::UtcStamp m_startStamp = platform::kMinStamp;
  platform::UtcStamp m_endStamp = platform::kMinStamp;
  // Iteration goes by ascending key, not by time of day, so finding the event running now means
  // testing each start and end.
  std::map<std::uint32_t, CEverydayEventInfo> m_events;
};

struct CCashbackScheduleInfo {
  platform::UtcStamp m_startStamp = platform::kMinStamp;
  platform::UtcStamp m_endStamp = platform::kMinStamp;
};

struct CCashPackageInfo {
  std::uint32_t m_uid = 0;
  platform::UtcStamp m_startStamp = platform::kMinStamp;
  platform::UtcStamp m_endStamp = platform::kMinStamp;
};

struct CMailInfo {
  std::uint32_t m_mailID = 0;
  std::string m_contents;
  platform::UtcStamp m_endStamp = platform::kMinStamp;
  platform::UtcStamp m_authStamp = platform::kMinStamp;
  // The contents are split over items, points and free ruby, so code that hands a mail over has to
  // look at all three.
  std::vector<RewardItemInfo> m_items;
  std::vector<PointInfo> m_points;
  std::uint32_t m_freeRuby = 0;
};

struct CRouletteEventInfo {
  platform::UtcStamp m_startStamp = platform::kMinStamp;
  platform::UtcStamp m_endStamp = platform::kMinStamp;
  std::uint32_t m_accPoint = 0;
  int m_lastIndex = 0;       // steps received so far
  bool m_isRequest = false;  // a reached step waits to be taken
  // std::vector<bool> may pack its flags into bits, so an element yields a proxy object and cannot
  // be bound to a bool reference.
  std::vector<bool> m_isReached;
  std::vector<bool> m_isReceived;
};

// --- Ads, attendance, shop ---------------------------------------------------

struct CUserADInfo {
  int m_townViewCount = 0;
  platform::UtcStamp m_townViewEndStamp = platform::kMinStamp;
  platform::UtcStamp m_matchBasicEndStamp = platform::kMinStamp;
  platform::UtcStamp m_extraRewardEndStamp = platform::kMinStamp;
};

struct CStoreInfo {
  platform::UtcStamp RefreshStamp = platform::kMinStamp;
  std::map<std::uint32_t, CBuyLimitInfo> BuyLimitInfos;
};

// --- Witch world -------------------------------------------------------------

struct CUserWitchStageInfo {
  CUserWitchStageInfo() = default;
  CUserWitchStageInfo(std::uint32_t witchUID, bool clear) : m_witchUID(witchUID), m_clear(clear) {}

  std::uint32_t m_witchUID = 0;
  bool m_clear = false;
};

struct CUserWitchShopInfo {
  CUserWitchShopInfo() = default;
  CUserWitchShopInfo(std::uint32_t shopUID, bool purchased) : m_shopUID(shopUID), m_purchased(purchased) {}

  std::uint32_t m_shopUID = 0;
  bool m_purchased = false;
};

struct CUserWitchInfo {
  WitchState State = WitchState::CLOSE;
  platform::UtcStamp m_remainStamp = platform::kMinStamp;
  int Refresh = 0;
  std::vector<CUserWitchStageInfo> Stages;
  std::vector<CUserWitchShopInfo> Shop;
  bool m_recv = false;

  // Begins a new opening by clearing both lists, the refresh count and m_recv, so Stages and Shop
  // have to be filled after this call, not before it.
  void SetOpen(platform::UtcStamp stamp);
};

// --- Buffs and passes --------------------------------------------------------

struct CUserQueensBuffInfo {
  QueensBuff m_type = QueensBuff::WEEKDAY;
  QueensBuffTier m_tier = QueensBuffTier::TIER_0;
  platform::UtcStamp m_stamp = platform::kMinStamp;
};

struct CSeasonPassInfo {
  std::uint32_t m_uid = 0;
  bool m_isPaidPass = false;
  platform::UtcStamp m_endStamp = platform::kMinStamp;
  int m_score = 0;
  int m_basicScore = 0;
  int m_paidScore = 0;
};

struct CClothesPassInfo {
  std::uint32_t m_groupID = 0;
  platform::UtcStamp m_endStamp = platform::kMinStamp;
  std::uint32_t m_uid = 0;
  // Being a set, it ignores a uid added twice and keeps the uids in ascending order.
  std::set<std::uint32_t> m_completePassUIDs;
  int m_score = 0;
  int m_basicScore = 0;
};

struct CAssistantAppearsInfo {
  int m_assistantType = 0;
  int m_assistantSkin = 0;
  std::uint32_t m_assistantItemUID = 0;
};

// --- Weekly challenge --------------------------------------------------------

// As the server sends it (the reply's common error fields stay with the
// protocol's reply records).
struct CMyWeeklyChallengeInfo {
  int id_user = 0;
  int id_week = 0;
  // The day and the dates are text here, unlike the UtcStamp members of other records, so using
  // them as times takes a parsing step first.
  std::string start_day;
  std::string dt_start;
  std::string dt_end;
  std::string stage;
  std::string score_levels;
  std::string str_add_rwd;
  std::string cost;
  int best_score = 0;
};

// As the town keeps it.
struct WeeklyChallengeInfo {
  int idweek = 0;
  std::string stageName;
  int scoreLevel = 0;
  std::string scoreLevels;
  std::string str_add_rwd;
  // Three separate texts stand here where CMyWeeklyChallengeInfo has the single string cost.
  std::string cost1;
  std::string cost2;
  std::string cost3;
  int bestScore = 0;
  CMatchStageDataPtr stageData;
};

// --- Stage list, purchases, missions, crafting ------------------------------

struct CMatchData {
  int match_stage = 0;
  int difficulty = 0;
  int star2 = 0;
  int star3 = 0;
  int star = 0;
};

struct CMatchListData {
  int m_curMatchStage = 0;
  int m_currentPage = 0;
  int m_totalPage = 0;
  std::vector<CMatchData> m_matches;
  int m_TotalStar = 0;
};

struct ServerPurchasableReceipt {
  std::string UserId;
  std::string PaymentSeq;
  std::string PurchaseToken;
  std::string GameServiceProductId;
};

struct CPomeloMissionInfo {
  std::uint32_t m_uid = 0;
  int m_level = 0;
  int m_value = 0;
  bool m_isReward = false;
};

// Holds its own values, not references: m_level and m_isReward do not follow a later change of the
// CPomeloMissionInfo with the same uid until they are written again.
struct CPomeloMissionDetail {
  std::uint32_t m_uid = 0;
  int m_condition = 0;
  std::string m_name;
  int m_level = 0;
  int m_curVal = 0;
  int m_goalVal = 0;
  bool m_isReward = false;
  std::vector<RewardItemInfo> m_items;
  std::vector<PointInfo> m_points;
  std::uint32_t m_freeRuby = 0;
  // Weak: the detector owns the detail, and a screen holding only the
  // detail must not keep a dropped detector alive.
  std::weak_ptr<CGoalAnalyzer::CDetector> m_detector;
};

struct CCraftSlotInfo {
  std::uint32_t m_slotUID = 0;
  std::uint32_t m_itemUID = 0;
  bool m_selected = false;
  bool m_hasItem = false;
  platform::Ref<platform::Sprite> m_itemSprite;
};

struct CCraftPieceInfo {
  std::uint32_t m_craftUID = 0;
  int m_unlockStage = 0;
  std::string m_name;
  std::string m_fullSetText;
  int m_hasItemCount = 0;
  int m_craftType = 0;
  // Held by value, so copying a piece copies its slots too, and selecting a slot in the copy
  // leaves the original unchanged.
  std::vector<CCraftSlotInfo> m_slotInfos;
};

struct CProbabilityInfo {
  std::string m_name;
  float m_weight = 0.0f;

  FIELDS(m_name, m_weight)
};
