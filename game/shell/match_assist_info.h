#pragma once
// The assistants' match data ("Assets/Contents/Remote/ScriptDatas/MatchAssistInfo",
// loaded with a stage): which item is which assistant character.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/match_stage_contract.h"
#include "platform/object/reflection.h"

struct PersistentMatchAssist {
  std::uint32_t ItemUID = 0;
  MatchAssistant Assistant = MatchAssistant::POMELO;
  FIELDS(ItemUID, Assistant)
};

struct MatchAssistInfoData {
  std::vector<PersistentMatchAssist> list;
  FIELDS(list)

  // The first row with that item or that character; none without one.
  const PersistentMatchAssist* GetInfo(std::uint32_t itemUID) const;
  const PersistentMatchAssist* GetInfo(MatchAssistant assistant) const;
  // The asset's text; none (and `error` set) when it does not read.
  static std::optional<MatchAssistInfoData> Parse(std::string_view text, std::string* error);

  // The rows the match loader read for the running stage; none until it
  // has, or when the asset did not read.
  static const std::optional<MatchAssistInfoData>& Loaded();
  static void __SetLoaded(std::optional<MatchAssistInfoData> data);
};

// The assistant table of the stage being loaded or played: the match loader
// reads it with the stage's assets, the stage's assistant takes its rows
// from here. None before a load read it, and after a load whose table did
// not read (logged).
class CMatchAssistTable {
 public:
  static const MatchAssistInfoData* Current();
  static void Set(std::optional<MatchAssistInfoData> table);
  static void __Reset() { Set(std::nullopt); }
};
