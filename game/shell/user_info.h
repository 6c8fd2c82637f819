#pragma once
// The signed-in user's own record and what it wears. Dates are UTC stamps;
// a date never set holds the minimum stamp.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/reward_records.h"
#include "game/shell/user_enums.h"
#include "platform/text/stamp.h"

struct CUserAttendanceInfo {
  int m_day = 1;
  bool m_checkable = false;
};

struct CUserAttendanceEventInfo {
  int m_uid = 0;
  int m_remainDay = 0;
  int m_day = 1;
  bool m_checkable = false;
};

inline constexpr std::size_t kAssistantCount = 5;
inline constexpr std::size_t kFurniturePositionCount = 31;

// 0 means nothing worn or placed.
struct UserLoadoutInfo {
  std::array<std::uint32_t, static_cast<std::size_t>(LoadoutPosPlayer::COUNT)> Player{};
  // [assistant][LoadoutPosAssistant]
  std::array<std::array<std::uint32_t, static_cast<std::size_t>(LoadoutPosAssistant::COUNT)>, kAssistantCount>
      Assistant{};
  // [furniture position][LoadoutPosFurniture]
  std::array<std::array<std::uint32_t, static_cast<std::size_t>(LoadoutPosFurniture::COUNT)>, kFurniturePositionCount>
      Furniture{};

  // Slots that come from outside are checked here: none for a slot out of
  // range.
  std::optional<std::uint32_t> PlayerAt(int pos) const;
  bool SetPlayerAt(int pos, std::uint32_t itemUID);
};

struct CChangedPlayerItemInfo {
  CChangedPlayerItemInfo() = default;
  CChangedPlayerItemInfo(int pos, std::uint32_t uid) : LoadoutPos(pos), ItemUID(uid) {}

  int LoadoutPos = 0;
  std::uint32_t ItemUID = 0;
};

// A user as others see them.
class CUserInfo {
 public:
  virtual ~CUserInfo() = default;

  std::optional<std::string> AuthID;
  std::string Nickname;
  std::uint32_t EmblemID = 0;
};

class CMyUserInfo : public CUserInfo {
 public:
  int MatchStage = 0;
  int CurrentMatchStage = 0;
  int CompletedMatchStage = -1;
  int RecvRewardMatchStage = 0;
  bool MysteryBox = false;
  std::uint32_t ChapterID = 0;
  std::map<std::uint32_t, ItemInfo> Items;
  std::uint32_t RubyPoint = 0;
  std::uint32_t FreeRubyPoint = 0;
  UserLoadoutInfo Loadout;
  int FactorySlotNum = 1;
  platform::UtcStamp ClubLeaveStamp = platform::kMinStamp;
  platform::UtcStamp LastReqStamp = platform::kMinStamp;
  platform::UtcStamp ChangeDateStamp = platform::kMinStamp;
  CUserAttendanceInfo AttendanceBasic;
  std::map<int, CUserAttendanceEventInfo> AttendanceEvents;
  int RemainWitchCount = 0;
  std::vector<int> RecvCashbackIndex;
  std::uint32_t AccCashback = 0;
};
