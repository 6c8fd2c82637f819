#pragma once
// Labels that show localized text and keep it right when the language
// changes: `LocalizedText` (driven by the automatic lifecycle, plain or
// text-mesh labels, fonts and materials per language), the lighter
// `LoadingLocalizedText` (plain labels, ordinary lifecycle), and the
// helper through which screens set a label's text ("#key" or literal).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/app/core/opal_component.h"
#include "framework/app/resources/opal_resource.h"
#include "framework/app/spawn/opal_auto_component.h"
#include "framework/foundation/localization/localization_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_mesh.h"

class LocalizedTextCore : public OpalAutoComponent, public ILocalizedTextListener {
 public:
  using tTextBuildFunc = std::function<std::string()>;
  enum class LogicType : std::int32_t { DEFAULT = 0, TMP = 1 };

  class ILocalizedLogic {
   public:
    virtual ~ILocalizedLogic() = default;
    virtual LogicType Type() const = 0;
    virtual void updateFontInfo(const LocalizedFontInfo& fontInfo) = 0;
    virtual void updateMaterial(const platform::AssetReference& reference) = 0;
    virtual void setText(const std::string& localizedText) = 0;
    virtual void onClearFont(const std::string& localizedText) = 0;
    virtual void Vanish() = 0;
  };

  class CLocalizedLogic_Text final : public ILocalizedLogic {
   public:
    CLocalizedLogic_Text(LocalizedTextCore& owner, platform::Text& text);
    LogicType Type() const override { return LogicType::DEFAULT; }
    void updateFontInfo(const LocalizedFontInfo& fontInfo) override;
    void updateMaterial(const platform::AssetReference&) override {}
    void setText(const std::string& localizedText) override;
    void onClearFont(const std::string&) override {}
    void Vanish() override {}

   private:
    platform::Ref<LocalizedTextCore> m_owner;
    platform::Ref<platform::Text> m_text;
    std::int32_t m_origFontSize;
  };

  class CLocalizedLogic_TextTMP final : public ILocalizedLogic {
   public:
    CLocalizedLogic_TextTMP(LocalizedTextCore& owner, platform::TextMeshLabel& text);
    ~CLocalizedLogic_TextTMP() override;
    LogicType Type() const override { return LogicType::TMP; }
    void updateFontInfo(const LocalizedFontInfo& fontInfo) override;
    void updateMaterial(const platform::AssetReference& reference) override;
    void setText(const std::string& localizedText) override;
    void onClearFont(const std::string& localizedText) override { setText(localizedText); }
    void Vanish() override;

   private:
    platform::Ref<LocalizedTextCore> m_owner;
    platform::Ref<platform::TextMeshLabel> m_text;
    float m_origFontSize;
    std::shared_ptr<COpalAssetT<platform::Material>> m_materialAsset;
    std::string m_assetGUID;
  };

  LocalizedTextCore();

  void SetText(const std::string& text);
  // Keeps the arguments: a rebuild after a language change formats them
  // again.
  void SetText(const std::string& text, std::shared_ptr<const LocArgs> args);
  void SetText(const std::string& text, LocArgs args) {
    SetText(text, std::make_shared<const LocArgs>(std::move(args)));
  }
  void SetTextBuilder(tTextBuildFunc func);
  // Shows the line as it stands, also after a language change. The line is
  // kept in the label's own string, so setting one line after another
  // makes no new builder.
  void SetLiteral(const std::string& text);
  // Gives the kept line room for `length` characters, so a label that
  // shows one line after another makes room once, when it is made.
  void ReserveLiteral(std::size_t length) { m_literal.reserve(length); }

  void onChangedLanguage(ILocalizationSystem& mgr, platform::SystemLanguage language) override;
  void onClearFont() override;

  platform::SystemLanguage LastLanguage() const { return m_lastLang; }
  // The key (or literal text) the label shows.
  const std::string& Key() const { return m_key; }
  bool HasLogic() const { return m_logic != nullptr; }

  ~LocalizedTextCore() override;

 protected:
  void initialize() override;
  void setup() override;
  void enable() override;
  void disable() override;
  void onCleanup() override;

 private:
  void refresh();
  void applyFont(const ILocalizationSystem& mgr);

  std::string m_key;
  std::int32_t m_fontGroup = 0;
  bool m_useMaterialGroup = false;
  std::int32_t m_materialGroup = 0;
  std::unique_ptr<ILocalizedLogic> m_logic;
  tTextBuildFunc m_buildFunc;
  std::string m_literal;
  bool m_showsLiteral = false;
  platform::SystemLanguage m_lastLang = platform::SystemLanguage::Unknown;
  bool m_registered = false;

 public:
  FIELDS(m_key, m_fontGroup, m_useMaterialGroup, m_materialGroup)
};

class LocalizedText : public LocalizedTextCore {};

class LoadingLocalizedTextCore : public OpalComponent, public ILocalizedTextListener {
 public:
  void SetText(const std::string& key);
  void SetText(const std::string& key, LocArgs args);

  void onChangedLanguage(ILocalizationSystem& mgr, platform::SystemLanguage language) override;
  void onClearFont() override {}

  ~LoadingLocalizedTextCore() override;

 protected:
  void initialize() override;
  void setup() override;
  void enable() override;
  void disable() override;

 private:
  void applyFont(const ILocalizationSystem& mgr);
  void refresh();

  std::int32_t m_fontGroup = 0;
  std::string m_key;
  std::optional<LocArgs> m_args;
  platform::Ref<platform::Text> m_text;
  std::int32_t m_origFontSize = 0;
  bool m_registered = false;

 public:
  FIELDS(m_fontGroup, m_key)
};

class LoadingLocalizedText : public LoadingLocalizedTextCore {};

class LocalizedText_Helper {
 public:
  // "#key" is looked up and follows language changes; any other text is
  // shown as it is in every language.
  static void SetText(platform::Text& label, const std::string& text);
  static void SetText(platform::Text& label, const std::string& format, LocArgs args);
  static void SetLocalizedText(platform::Text& label, const std::string& key);
  static void SetLocalizedText(platform::Text& label, const std::string& key, LocArgs args);
};
