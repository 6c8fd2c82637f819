#pragma once
// The NPC table: one row per character kind, in kind order, naming the
// character's template (after "<TownNPCManager::_PATH_NPC>/"), the way
// stations it belongs to, whether it has a speech cut scene when met and
// whether it is a wandering witch. Content: "NpcInfoData" of the script
// data, held with the town from its entry on.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/resources/opal_res.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/table_reader.h"
#include "game/shell/user_enums.h"
#include "platform/content/assets.h"
#include "platform/object/reflection.h"
#include "platform/text/format.h"

struct PersistentTownNpcInfo {
  // Named as the row's member; the type is spelled `::NPCKind` below.
  ::NPCKind NPCKind = kNoNPCKind;
  std::string LocalizingKey;
  std::string Model;
  std::string StrAreaPoints;
  bool IsCutScene = false;
  bool IsWitch = false;
  FIELDS(NPCKind, LocalizingKey, Model, StrAreaPoints, IsCutScene, IsWitch)

  // The station numbers of `StrAreaPoints`: each run of decimal digits is
  // one number, anything else separates; parsed on the first read.
  const std::vector<std::uint32_t>& AreaPoints() const;
  // "<kind>, <key>, <model>, <stations>".
  std::string ToString() const;

 private:
  mutable std::optional<std::vector<std::uint32_t>> areaPoints;
};

class PersistentNpcData {
 public:
  static constexpr const char* kAddress = "Assets/Contents/Remote/ScriptDatas/NpcInfoData";

  std::vector<PersistentTownNpcInfo> datas;
  FIELDS(datas)

  // Row `kind`, or none past the end of the table.
  const PersistentTownNpcInfo* Row(::NPCKind kind) const;
  // A new map of every row under its own kind.
  std::map<::NPCKind, PersistentTownNpcInfo> NPCToDic() const;
  // The rows must stand in kind order (row i of kind i): empty when they
  // do, else what is wrong.
  std::string CheckOrder() const;
};

// A table the resource manager holds now (the town loader's), parsed: none
// when it is not held (nothing logged), one error line when it does not
// read.
template <class T>
std::optional<T> ReadHeldTable(const char* address) {
  // Asked first, so that a town without the table (a test's) logs nothing.
  auto* resources = dynamic_cast<COpalResourceManager*>(&OpalRes::RMgr());
  const auto* record =
      resources != nullptr ? resources->FindRecord(OpalRes::__makeResKey(address, typeid(platform::TextAsset))) : nullptr;
  const platform::TextAsset* text =
      record != nullptr && record->Res() != nullptr ? dynamic_cast<platform::TextAsset*>(record->Res()->Resource()) : nullptr;
  if (text == nullptr) return std::nullopt;
  std::string error;
  std::optional<T> table = ParseTable<T>(text->Text(), &error);
  if (!table) OpalLog::Error(platform::Format("[Pomelo] table \"{0}\" {1}", address, error));
  return table;
}
