/*
 * Converts between a district and its bit in the town's state word, and defines the wandering
 * goal.
 */
#include "town/world/town_state_flag.h"

const CDistrictInfo CDistrictInfo::__WANDER{TownDistrictID::SorvelFrontYard, 30};

std::uint32_t TownStateFlagHelper::DistrictBit(TownDistrictID district) {
  switch (district) {
    case TownDistrictID::SorvelFrontYard: return TownStateFlag::SORVEL_FRONT_YARD;
    case TownDistrictID::Sorvel: return TownStateFlag::SORVEL;
    case TownDistrictID::Market: return TownStateFlag::MARKET;
    case TownDistrictID::School: return TownStateFlag::SCHOOL;
  }
  return 0;
}

// The order decides when several bits are set: 5 (SORVEL and MARKET) gives Sorvel. The front
// yard's bit needs no test, as it shares the fallback's answer.
TownDistrictID TownStateFlagHelper::DistrictOf(std::uint32_t src) {
  if ((src & TownStateFlag::SORVEL) != 0) return TownDistrictID::Sorvel;
  if ((src & TownStateFlag::MARKET) != 0) return TownDistrictID::Market;
  if ((src & TownStateFlag::SCHOOL) != 0) return TownDistrictID::School;
  return TownDistrictID::SorvelFrontYard;
}
