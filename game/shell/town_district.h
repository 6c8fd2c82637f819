#pragma once
// The town's districts. Their member names are also the names of the
// district scenes and of the tutorial moments of entering each one.
#include <cstdint>

enum class TownDistrictID : std::int32_t {
  SorvelFrontYard = 0,
  Sorvel = 1,
  Market = 2,
  School = 3,
};
