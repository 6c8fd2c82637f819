#pragma once
// The user-activity events that the mission conditions listen to. Ids with
// a count carry it as the one int argument; the others carry none.
#include <cstdint>

#include "framework/foundation/event_trigger.h"

enum class UserActivityIDs : std::int32_t {
  ChangeDate = 0,
  Send_ClubHeart = 1,
  Get_ClubHeart = 2,  // hearts received
  StartCraft = 3,
  NPC_Witch_Find = 4,
  Show_AD = 5,
  CompleteDaily = 6,  // missions completed
  CompleteWeek = 7,   // missions completed
  MatchPlay_Basic = 8,
  MatchPlay_FavorMission = 9,
  MatchPlayEnd_BasicSucceed = 10,
  MatchPlay_Use_MagicSphere = 11,  // spheres used
  MatchStar = 12,                  // stars earned
};

class CPomeloUserActivityTrigger : public CEventTriggerTableSingleton<CPomeloUserActivityTrigger, UserActivityIDs> {
  friend class CSimpleSingletonBase<CPomeloUserActivityTrigger>;

 public:
  // Whether the id's listeners take the int argument.
  static bool HasArgument(UserActivityIDs id);

 protected:
  CPomeloUserActivityTrigger();
  int _toInt(UserActivityIDs id) const override { return static_cast<int>(id); }
};
