#pragma once
// The localization system: turns keys into display text in the player's
// language, from a system table loaded in the framework's set-up pass and
// a game table merged in its configuration pass, and tells every localized
// label when the language changes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/core/opal_framework.h"
#include "framework/app/resources/opal_resource.h"
#include "framework/foundation/localization/loc_args.h"
#include "framework/foundation/localization/localization_data.h"
#include "platform/content/asset_reference.h"
#include "platform/input/system_language.h"

class ILocalizationSystem;

class ILocalizedTextListener {
 public:
  virtual ~ILocalizedTextListener() = default;
  virtual void onChangedLanguage(ILocalizationSystem& mgr, platform::SystemLanguage language) = 0;
  virtual void onClearFont() = 0;
};

class IChangedLanguageEventListener {
 public:
  virtual ~IChangedLanguageEventListener() = default;
  virtual void onChangedLanguage(platform::SystemLanguage language) = 0;
};

class ILocalizationSystem {
 public:
  virtual ~ILocalizationSystem() = default;
  virtual const LocalizedFontInfo& GetFont(int group) const = 0;
  // None when the language has no material for the group.
  virtual const platform::AssetReference* GetMaterial(int group) const = 0;
  virtual void RegisterLocalizedText(ILocalizedTextListener* listener) = 0;
  virtual void UnregisterLocalizedText(ILocalizedTextListener* listener) = 0;
  // Keeps the text list with room for `count` texts past those registered,
  // now and whenever it grows: texts shown and hidden in frames (the
  // town's balloons) then take their place without growing it.
  virtual void KeepRoomForTexts(std::size_t count) = 0;
  virtual std::string GetLocalizedText(const std::string& key) = 0;
  virtual std::string GetLocalizedText(const std::string& key, const LocArgs* datas) = 0;
  virtual void RegisterListener(IChangedLanguageEventListener* listener) = 0;
  virtual void UnregisterListener(IChangedLanguageEventListener* listener) = 0;
  virtual void ChangeLanguage(platform::SystemLanguage language) = 0;
  virtual void ClearFontAssetData() = 0;
  virtual platform::SystemLanguage CurrentLanguage() const = 0;
};

class LocalizationSystemCore : public OpalIStaticFWComponent<LocalizationSystemCore, ILocalizationSystem>,
                               public ILocalizationSystem {
 public:
  // Restored from the player's settings by the game before the set-up pass.
  static inline platform::SystemLanguage SavedLanguage = platform::SystemLanguage::Unknown;
  // The instance's current language; Unknown without one.
  static platform::SystemLanguage Language();

  const LocalizedFontInfo& GetFont(int group) const override;
  const platform::AssetReference* GetMaterial(int group) const override;
  void RegisterLocalizedText(ILocalizedTextListener* listener) override;
  void UnregisterLocalizedText(ILocalizedTextListener* listener) override;
  void KeepRoomForTexts(std::size_t count) override;
  std::string GetLocalizedText(const std::string& key) override;
  std::string GetLocalizedText(const std::string& key, const LocArgs* datas) override;
  void RegisterListener(IChangedLanguageEventListener* listener) override;
  void UnregisterListener(IChangedLanguageEventListener* listener) override;
  void ChangeLanguage(platform::SystemLanguage language) override;
  void ClearFontAssetData() override;
  platform::SystemLanguage CurrentLanguage() const override { return m_curLanguage; }

  // Text and change listeners registered now.
  std::size_t TextListenerCount() const { return m_localizedTexts.size(); }
  // "Assets/{folder}/{language}.asset".
  static std::string TableAddress(const std::string& folder, platform::SystemLanguage language);

 protected:
  FWComponentType FWType() const override { return FWComponentType::LOCALIZATION_SYSTEM; }
  void initialize() override;
  bool setup() override;
  bool configuration() override;
  void cleanup() override;

 private:
  platform::SystemLanguage chooseStartLanguage() const;
  void loadLocSYS(platform::SystemLanguage language);
  platform::Routine co_procConfiguration();
  platform::Routine co_changeLanguage(platform::SystemLanguage language);
  // Game-table entries from the last to the first; keys already present win.
  void mergeGameTable(const LocalizationDataCore& table, const char* logPrefix);
  std::string lookup(const std::string& key, const std::string** text);
  const LocalizationSysConfigCore* config() const { return m_config.Get(); }
  void setFontGroup(platform::SystemLanguage language);
  void setMaterialGroup(platform::SystemLanguage language);

  platform::Ref<LocalizationSysConfigCore> m_config;
  platform::AssetReference m_gameCFG;
  std::shared_ptr<COpalPrefabT<LocalizationGameConfigCore>> m_gameCfgAsset;
  std::optional<LocDictionary> m_localizedDatas;
  platform::SystemLanguage m_curLanguage = platform::SystemLanguage::Unknown;
  std::optional<LocalizedFontGroupInfo> m_fontGroup;
  std::optional<LocalizedMaterialGroupInfo> m_materialGroup;
  std::vector<ILocalizedTextListener*> m_localizedTexts;           // not owned
  std::size_t m_textRoom = 0;  // kept past the registered texts
  std::vector<IChangedLanguageEventListener*> m_changeEventListeners;  // not owned
  LocalizedFontInfo m_noFont;

 public:
  FIELDS(m_config, m_gameCFG)
};

class LocalizationSystem : public LocalizationSystemCore {};
