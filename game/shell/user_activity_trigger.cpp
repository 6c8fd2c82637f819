/*
 * Builds one trigger per UserActivityIDs value, typed by HasArgument as taking one int or nothing,
 * and hands the finished table to the base class.
 */
#include "game/shell/user_activity_trigger.h"

#include <memory>

#include "platform/text/enum_traits.h"

bool CPomeloUserActivityTrigger::HasArgument(UserActivityIDs id) {
  switch (id) {
    case UserActivityIDs::Get_ClubHeart:
    case UserActivityIDs::CompleteDaily:
    case UserActivityIDs::CompleteWeek:
    case UserActivityIDs::MatchPlay_Use_MagicSphere:
    case UserActivityIDs::MatchStar:
      return true;
    default:
      return false;
  }
}

CPomeloUserActivityTrigger::CPomeloUserActivityTrigger() {
  CEventTriggerTable table;
  // The push order sets each trigger's place in the table, so it follows the order of Values().
  for (const UserActivityIDs id : platform::EnumTraits<UserActivityIDs>::Values()) {
    if (HasArgument(id)) {
      table.push_back(std::make_unique<CEventTrigger<int>>());
    } else {
      table.push_back(std::make_unique<CEventTrigger<>>());
    }
  }
  _initTriggerTable(std::move(table));
}
