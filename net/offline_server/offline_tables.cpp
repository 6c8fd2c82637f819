#include "net/offline_server/offline_tables.h"

#include <nlohmann/json.hpp>

#include "framework/app/resources/opal_res.h"
#include "framework/foundation/opal_log.h"
#include "platform/content/assets.h"

namespace offline_tables {

platform::Routine LoadText(std::string address, std::optional<std::string>& text) {
  text.reset();
  std::shared_ptr<COpalAssetT<platform::TextAsset>> handle = OpalRes::GetAssetT<platform::TextAsset>(address);
  co_yield handle;
  if (const platform::TextAsset* asset = handle->AssetT()) {
    text = asset->Text();
  } else {
    OpalLog::Error("[Pomelo] CPomeloProtocolWithDummy: the table \"" + address + "\" could not be loaded.");
  }
  handle->Dispose();
}

void ReportUnreadable(const std::string& address, const std::string& error) {
  OpalLog::Error("[Pomelo] CPomeloProtocolWithDummy: the table \"" + address + "\" could not be read, " + error);
}

std::optional<std::vector<CPersistentFavorMissionRotation>> ReadRotation(const std::string& text) {
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  const auto list = doc.is_object() ? doc.find("RotationTBL") : doc.end();
  if (doc.is_discarded() || !doc.is_object() || list == doc.end() || !list->is_array()) return std::nullopt;
  std::vector<CPersistentFavorMissionRotation> rows;
  for (const nlohmann::json& row : *list) {
    const auto kind = row.find("m_kind");
    const auto stage = row.find("m_stageID");
    if (!row.is_object() || kind == row.end() || !kind->is_number_integer() || stage == row.end() ||
        !stage->is_number_unsigned()) {
      return std::nullopt;
    }
    // The kind indexes the per-character records: only characters pass.
    const std::int64_t k = kind->get<std::int64_t>();
    if (k < 0 || k >= static_cast<std::int64_t>(NPCKindLayout::COUNT)) return std::nullopt;
    rows.push_back({static_cast<NPCKind>(k), stage->get<std::uint32_t>()});
  }
  return rows;
}

}  // namespace offline_tables
