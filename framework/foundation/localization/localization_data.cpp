#include "framework/foundation/localization/localization_data.h"

#include <nlohmann/json.hpp>

#include "framework/foundation/opal_log.h"

LocDictionary LocalizationDataCore::ToDictionary() const {
  LocDictionary out;
  out.reserve(list.size());
  for (const Param& p : list) {
    if (!out.emplace(p.key, p.localize).second) {
      OpalLog::Error("LocalizationData::ToDictionary - Duplicate Key[" + p.key + "]");
    }
  }
  return out;
}

std::optional<LocalizationDataCore> LocalizationDataCore::FromText(const platform::TextAsset& asset,
                                                                   std::string* error) {
  const nlohmann::json doc = nlohmann::json::parse(asset.Text(), nullptr, false);
  if (doc.is_discarded()) {
    *error = asset.Name() + ": not JSON";
    return std::nullopt;
  }
  if (!doc.is_object() || !doc.contains("list") || !doc["list"].is_array()) {
    *error = asset.Name() + ": /list: expected an array";
    return std::nullopt;
  }
  LocalizationDataCore data;
  if (doc.contains("Language") && doc["Language"].is_string()) data.Language = doc["Language"];
  const nlohmann::json& list = doc["list"];
  data.list.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& e = list[i];
    if (!e.is_object() || !e.contains("key") || !e["key"].is_string() || !e.contains("localize") ||
        !e["localize"].is_string()) {
      *error = asset.Name() + ": /list/" + std::to_string(i) + ": expected string \"key\" and \"localize\"";
      return std::nullopt;
    }
    data.list.push_back(Param{e["key"], e["localize"]});
  }
  return data;
}

const LocalizedFontGroupInfo* LocalizationSysConfigCore::GetFontGroupInfo(platform::SystemLanguage language) const {
  for (const LocalizedFontGroupInfo& info : m_fontGroup) {
    if (info.Language == language) return &info;
  }
  return nullptr;
}

const LocalizedMaterialGroupInfo* LocalizationGameConfigCore::GetMaterialGroupInfo(
    platform::SystemLanguage language) const {
  for (const LocalizedMaterialGroupInfo& info : m_materialGroup) {
    if (info.Language == language) return &info;
  }
  return nullptr;
}
