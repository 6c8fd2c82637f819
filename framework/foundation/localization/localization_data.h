#pragma once
// The data of the localization system: one language's table, the font and
// material groups per language, and the two configurations.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/content/asset_reference.h"
#include "platform/content/assets.h"
#include "platform/input/system_language.h"
#include "platform/object/object.h"

using LocDictionary = std::unordered_map<std::string, std::string>;

struct LocalizationDataCore {
  struct Param {
    std::string key;
    std::string localize;
    FIELDS(key, localize)
  };

  // For information only: the address decides which language a table serves.
  std::string Language = "Unknown";
  std::vector<Param> list;

  // Keys in stored order; a repeated key keeps its first text and is logged.
  LocDictionary ToDictionary() const;
  // The table a text asset holds; none (with `error` set) when it holds none.
  static std::optional<LocalizationDataCore> FromText(const platform::TextAsset& asset, std::string* error);

  FIELDS(Language, list)
};
using LocalizationData = LocalizationDataCore;

struct LocalizedFontInfo {
  // An empty font name keeps the label's own font.
  std::string m_font;
  std::int32_t m_addFontSize = 0;
  std::string m_fontTMP;
  float m_addFontSizeTMP = 0.0f;
  FIELDS(m_font, m_addFontSize, m_fontTMP, m_addFontSizeTMP)
};

struct LocalizedFontGroupInfo {
  platform::SystemLanguage Language = platform::SystemLanguage::English;
  std::vector<LocalizedFontInfo> group;
  FIELDS(Language, group)
};

struct LocalizedMaterialGroupInfo {
  platform::SystemLanguage Language = platform::SystemLanguage::English;
  std::vector<platform::AssetReference> group;
  FIELDS(Language, group)
};

class LocalizationSysConfigCore : public platform::Component {
 public:
  bool UseDefaultLanguage = false;
  platform::SystemLanguage DefaultLanguage = platform::SystemLanguage::English;
  std::string SysFilePath = "OpalSYS/Loc";
  std::string GameFilePath = "Contents/Loc";
  LocalizedFontInfo m_defaultInfo;
  std::int32_t FontGroupCount = 1;
  std::vector<platform::SystemLanguage> SupportLanguage{platform::SystemLanguage::English};
  std::vector<LocalizedFontGroupInfo> m_fontGroup;

  const LocalizedFontGroupInfo* GetFontGroupInfo(platform::SystemLanguage language) const;

  FIELDS(UseDefaultLanguage, DefaultLanguage, SysFilePath, GameFilePath, m_defaultInfo, FontGroupCount,
         SupportLanguage, m_fontGroup)
};
class LocalizationSysConfig : public LocalizationSysConfigCore {};

class LocalizationGameConfigCore : public platform::Component {
 public:
  std::int32_t MaterialGroupCount = 1;
  std::vector<LocalizedMaterialGroupInfo> m_materialGroup;

  const LocalizedMaterialGroupInfo* GetMaterialGroupInfo(platform::SystemLanguage language) const;

  FIELDS(MaterialGroupCount, m_materialGroup)
};
class LocalizationGameConfig : public LocalizationGameConfigCore {};
