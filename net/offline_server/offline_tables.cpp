/*
 * Loads table assets as text and turns the rotation table's JSON into checked rows. LoadText
 * fetches one asset and leaves the text empty on failure, and LoadThen wraps it to pass the
 * outcome to a reader. ReadRotation reports a problem through its error string with the JSON path
 * of the fault, in a form ReportUnreadable can log.
 */
#include "net/offline_server/offline_tables.h"

#include <nlohmann/json.hpp>

#include "framework/app/resources/opal_res.h"
#include "framework/foundation/opal_log.h"
#include "platform/content/assets.h"
#include "platform/core/json_read.h"

namespace offline_tables {

// The caller's text is filled across a wait, so it must outlive the routine; the address is a copy
// for the same reason.
platform::Routine LoadText(std::string address, std::optional<std::string>& text) {
  text.reset();
  std::shared_ptr<COpalAssetT<platform::TextAsset>> handle = OpalRes::GetAssetT<platform::TextAsset>(address);
  co_yield handle;
  if (const platform::TextAsset* asset = handle->AssetT()) {
    text = asset->Text();
  } else {
    OpalLog::Error("[Pomelo] CPomeloProtocolWithDummy: the table \"" + address + "\" could not be loaded.");
  }
  // Disposed only after the text has been copied out of the asset.
  handle->Dispose();
}

platform::Routine LoadThen(std::string address,
                           std::function<void(const std::string&, const std::optional<std::string>&)> read) {
  std::optional<std::string> text;
  co_yield LoadText(address, text);
  // Runs after a failed load too, so the reader must handle an empty text.
  read(address, text);
}

void ReportUnreadable(const std::string& address, const std::string& error) {
  OpalLog::Error("[Pomelo] CPomeloProtocolWithDummy: the table \"" + address + "\" could not be read, " + error);
}

// One bad row rejects the whole table, so callers never get a partial list. The error pointer must
// not be null.
std::optional<std::vector<CPersistentFavorMissionRotation>> ReadRotation(const std::string& text, std::string* error) {
  nlohmann::json doc;
  if (std::string bad = platform::ParseJson(text, doc); !bad.empty()) {
    *error = "/: " + bad;
    return std::nullopt;
  }
  const nlohmann::json* list = platform::JsonMember(doc, "RotationTBL");
  if (list == nullptr || !list->is_array()) {
    *error = "/RotationTBL: expected an array";
    return std::nullopt;
  }
  std::vector<CPersistentFavorMissionRotation> rows;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string at = "/RotationTBL/" + std::to_string(i);
    const nlohmann::json& row = (*list)[i];
    const nlohmann::json* kind = platform::JsonMember(row, "m_kind");
    const nlohmann::json* stage = platform::JsonMember(row, "m_stageID");
    if (kind == nullptr || stage == nullptr) {
      *error = at + ": expected an object with \"m_kind\" and \"m_stageID\"";
      return std::nullopt;
    }
    // The kind indexes the per-character records: only characters pass.
    std::int64_t k = 0;
    std::uint32_t stageId = 0;
    if (std::string bad = platform::JsonInt(*kind, 0, static_cast<std::int64_t>(NPCKindLayout::COUNT) - 1, k);
        !bad.empty()) {
      *error = at + "/m_kind: " + bad;
      return std::nullopt;
    }
    if (std::string bad = platform::JsonInt(*stage, stageId); !bad.empty()) {
      *error = at + "/m_stageID: " + bad;
      return std::nullopt;
    }
    rows.push_back({static_cast<NPCKind>(k), stageId});
  }
  return rows;
}

}  // namespace offline_tables
