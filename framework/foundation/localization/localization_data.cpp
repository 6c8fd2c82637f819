/*
 * Parses a language table from JSON text into an ordered list of key and text pairs, and turns
 * that list into a hash map for lookups. Parsing is all or nothing: one bad entry rejects the
 * whole table, with an error that names its position. The group getters scan their lists and
 * answer pointers into them.
 */
#include "framework/foundation/localization/localization_data.h"

#include <nlohmann/json.hpp>

#include "framework/foundation/opal_log.h"
#include "platform/core/json_read.h"

LocDictionary LocalizationDataCore::ToDictionary() const {
  LocDictionary out;
  out.reserve(list.size());
  for (const Param& p : list) {
    // emplace leaves an existing entry alone: a=1 followed by a=2 gives a=1, and the second is
    // logged.
    if (!out.emplace(p.key, p.localize).second) {
      OpalLog::Error("LocalizationData::ToDictionary - Duplicate Key[" + p.key + "]");
    }
  }
  return out;
}

std::optional<LocalizationDataCore> LocalizationDataCore::FromText(const platform::TextAsset& asset,
                                                                   std::string* error) {
  nlohmann::json doc;
  if (std::string bad = platform::ParseJson(asset.Text(), doc); !bad.empty()) {
    *error = asset.Name() + ": " + bad;
    return std::nullopt;
  }
  if (!doc.is_object() || !doc.contains("list") || !doc["list"].is_array()) {
    *error = asset.Name() + ": /list: expected an array";
    return std::nullopt;
  }
  LocalizationDataCore data;
  if (const nlohmann::json* language = platform::JsonMember(doc, "Language")) {
    if (std::string bad = platform::JsonString(*language, data.Language); !bad.empty()) {
      *error = asset.Name() + ": /Language: " + bad;
      return std::nullopt;
    }
  }
  const nlohmann::json& list = doc["list"];
  data.list.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& e = list[i];
    // contains() has to come before each [] here, since reading a missing key of a const JSON
    // object is undefined.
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
  // The first entry for a language wins. The pointer is valid only while m_fontGroup stays
  // unchanged.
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
