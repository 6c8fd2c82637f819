#pragma once
// The town's state word and its districts. One 32-bit word holds the
// district the player stands in, whether a district change runs, which
// interface owns the screen (HUD menu, furniture panel) and which locks are
// held; every test of "may the player act now" is a plain mask test on it.
#include <cstdint>

#include "game/shell/town_district.h"

// Bits, combined; the word itself is a plain `TownStateWord` so masks read
// as they are written.
using TownStateWord = std::uint32_t;
struct TownStateFlag {
  static constexpr TownStateWord NONE = 0;
  static constexpr TownStateWord SORVEL = 1;
  static constexpr TownStateWord SORVEL_FRONT_YARD = 2;
  static constexpr TownStateWord MARKET = 4;
  static constexpr TownStateWord SCHOOL = 8;
  static constexpr TownStateWord CHANGE_AREA = 16;
  static constexpr TownStateWord MAIN_UI = 32;
  static constexpr TownStateWord CHANGE_FURNITURE = 64;
  static constexpr TownStateWord CUTSCENE = 128;
  static constexpr TownStateWord TUTORIAL = 256;
  static constexpr TownStateWord TOWN_NEWS_LOCK = 512;
  static constexpr TownStateWord LOCK_MAIN_ACTION = 1024;

  static constexpr TownStateWord NOT_AREA_FILTER = 16;
  static constexpr TownStateWord IDLE_AREA_MASK = 15;
  static constexpr TownStateWord AVAILABLE_CAMERA_MOVE_UI_MASK = 96;
  static constexpr TownStateWord AVAILABLE_CAMERA_MOVE_MASK = 400;
  static constexpr TownStateWord AVAILABLE_MAIN_ACTION_MASK = 464;
  static constexpr TownStateWord NOT_TOWN_NEWS_MASK = 785;
};

struct TownStateFlagLayout {
  static constexpr std::uint32_t AREA_BEGIN = 1;
  static constexpr std::uint32_t AREA_END = 16;
  static constexpr std::uint32_t AREA_TYPE_MASK = 31;
  static constexpr std::uint32_t UI_BEGIN = 32;
  static constexpr std::uint32_t UI_END = 64;
  static constexpr std::uint32_t UI_TYPE_MASK = 96;
};

// The same flags by bit position.
enum class TownStateType : std::int32_t {
  SORVEL = 0,
  SORVEL_FRONT_YARD = 1,
  MARKET = 2,
  SCHOOL = 3,
  CHANGE_AREA = 4,
  MAIN_UI = 5,
  CHANGE_FURNITURE = 6,
  CUTSCENE = 7,
  TUTORIAL = 8,
  TOWN_NEWS_LOCK = 9,
  LOCK_MAIN_ACTION = 10,
};

struct TownStateLayout {
  static constexpr int AREA_BEGIN = 0;
  static constexpr int AREA_END = 4;
  static constexpr int AREA_COUNT = 5;
  static constexpr int UI_BEGIN = 5;
  static constexpr int UI_END = 6;
  static constexpr int UI_COUNT = 2;
};

struct TownDistrictIDLayout {
  static constexpr int LAST = 3;
  static constexpr int COUNT = 4;
  static constexpr int ORIGIN = 0;
};

class TownStateFlagHelper {
 public:
  static bool IsFlagON(std::uint32_t src, std::uint32_t flag) { return (src & flag) == flag; }
  static bool IsFlagOFF(std::uint32_t src, std::uint32_t flag) { return (src & flag) == 0; }
  // MAIN_UI set and none of the change, furniture, cut-scene, tutorial and
  // main-action lock bits; the news lock does not count.
  static bool IsMainAction(std::uint32_t src) { return (src & 1520u) == 32u; }
  static bool IsTownNews(std::uint32_t src) { return (src & TownStateFlag::NOT_TOWN_NEWS_MASK) == 0; }
  static bool IsCameraMoving(std::uint32_t src) {
    return (src & TownStateFlag::AVAILABLE_CAMERA_MOVE_UI_MASK) != 0 && (src & TownStateFlag::AVAILABLE_CAMERA_MOVE_MASK) == 0;
  }
  static bool IsIdleArea(std::uint32_t src) { return (src & TownStateFlag::CHANGE_AREA) == 0; }
  static bool IsClosedMainUI(std::uint32_t src) { return (src & TownStateFlag::MAIN_UI) == 0; }
  // The district's bit; 0 for a value outside the four districts.
  static std::uint32_t DistrictBit(TownDistrictID district);
  // The district a word's area part names (the first district bit set),
  // SorvelFrontYard when none is.
  static TownDistrictID DistrictOf(std::uint32_t src);
};

// A place in the town: a district and one of its way stations. Station 30
// is no station; as a travel goal it means wandering.
struct CDistrictInfo {
  TownDistrictID District = TownDistrictID::SorvelFrontYard;
  std::uint32_t Station = 30;
  CDistrictInfo() = default;
  CDistrictInfo(TownDistrictID district, std::uint32_t station) : District(district), Station(station) {}
  static const CDistrictInfo __WANDER;
};
