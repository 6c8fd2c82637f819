#pragma once
// The shop interior's music table: which pieces of music come with which
// furniture item (the music box the player owns). The indoor music popup
// reads it from "Assets/Contents/Remote/ScriptDatas/TownBgmTable.asset" and
// asks for the pieces grouped by item.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/object/reflection.h"

struct PersistentTownBgmInfo {
  std::uint32_t ItemUID = 0;
  std::uint32_t UID = 0;
  std::string Name;
  std::string FileName;
  FIELDS(ItemUID, UID, Name, FileName)
};

class PersistentTownBgmData {
 public:
  static constexpr const char* kAddress = "Assets/Contents/Remote/ScriptDatas/TownBgmTable.asset";
  using BgmByItem = std::map<std::uint32_t, std::vector<PersistentTownBgmInfo>>;

  // The rows in authored order.
  std::vector<PersistentTownBgmInfo> townBgmInfos;
  FIELDS(townBgmInfos)

  // Built on the first call, in table order within each item, and never
  // rebuilt: later calls answer the same map.
  const BgmByItem& GetBgmFurnitureInfos();

 private:
  std::optional<BgmByItem> dicBgmFurnitureInfos;
};
