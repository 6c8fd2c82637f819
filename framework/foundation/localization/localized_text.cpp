/*
 * Keeps labels in step with the current language. A label stores a function that builds its text
 * rather than the text alone, so refresh() can run it again after a change. initialize() picks an
 * adapter for the kind of text component found, and font, size and material changes go through it.
 * The localization system holds bare pointers to labels, so enable() registers and disable() or
 * the destructor must unregister. The loading variant works without adapters and keeps its key and
 * arguments, while the helper functions choose between lookup and literal text.
 */
#include "framework/foundation/localization/localized_text.h"

#include <cmath>

#include "framework/app/resources/opal_res.h"
#include "framework/foundation/opal_log.h"
#include "platform/core/type_name.h"
#include "platform/text/format.h"

namespace {

using LocFW = OpalIStaticFWComponent<LocalizationSystemCore, ILocalizationSystem>;

// The system, quietly none once it is gone (labels outliving it at the end
// of a run must not complain).
ILocalizationSystem* Quiet() { return LocFW::__IsExist() ? LocFW::FW() : nullptr; }

std::string Lookup(const std::string& key, const LocArgs* args) {
  ILocalizationSystem* mgr = LocFW::FW();
  // Without a system the key itself is shown, so the label is not left blank.
  if (mgr == nullptr) return key;
  return args != nullptr ? mgr->GetLocalizedText(key, args) : mgr->GetLocalizedText(key);
}

}  // namespace

// --- adapters ------------------------------------------------------------------

LocalizedTextCore::CLocalizedLogic_Text::CLocalizedLogic_Text(LocalizedTextCore& owner, platform::Text& text)
    : m_owner(&owner), m_text(&text), m_origFontSize(text.FontSize()) {}

// The base is always the size the label had when the adapter was made, so
// adjustments never add up.
void LocalizedTextCore::CLocalizedLogic_Text::updateFontInfo(const LocalizedFontInfo& fontInfo) {
  // Remembers the language these fonts belong to; enable() compares it to decide whether the label
  // missed a change.
  if (LocalizedTextCore* owner = m_owner.Get()) owner->m_lastLang = LocalizationSystemCore::Language();
  platform::Text* text = m_text.Get();
  if (text == nullptr) return;
  if (!fontInfo.m_font.empty()) text->SetFont(fontInfo.m_font);
  // With an original size of 20, an addition of 2 gives 22, and a later language with -1 gives 19,
  // not 21.
  text->SetFontSize(m_origFontSize + fontInfo.m_addFontSize);
}

void LocalizedTextCore::CLocalizedLogic_Text::setText(const std::string& localizedText) {
  if (platform::Text* text = m_text.Get()) text->SetText(localizedText);
}

LocalizedTextCore::CLocalizedLogic_TextTMP::CLocalizedLogic_TextTMP(LocalizedTextCore& owner,
                                                                    platform::TextMeshLabel& text)
    : m_owner(&owner), m_text(&text), m_origFontSize(text.FontSize()) {}

// Disposes the material handle with the adapter, also when onCleanup() was not called first.
LocalizedTextCore::CLocalizedLogic_TextTMP::~CLocalizedLogic_TextTMP() { Vanish(); }

void LocalizedTextCore::CLocalizedLogic_TextTMP::updateFontInfo(const LocalizedFontInfo& fontInfo) {
  if (LocalizedTextCore* owner = m_owner.Get()) owner->m_lastLang = LocalizationSystemCore::Language();
  platform::TextMeshLabel* text = m_text.Get();
  if (text == nullptr) return;
  if (!fontInfo.m_fontTMP.empty()) text->SetFontAsset(fontInfo.m_fontTMP);
  text->SetFontSize(m_origFontSize + fontInfo.m_addFontSizeTMP);
}

void LocalizedTextCore::CLocalizedLogic_TextTMP::setText(const std::string& localizedText) {
  platform::TextMeshLabel* text = m_text.Get();
  if (text == nullptr) return;
  text->SetText(localizedText);
  text->ForceMeshUpdate(true, true);
}

void LocalizedTextCore::CLocalizedLogic_TextTMP::updateMaterial(const platform::AssetReference& reference) {
  // The same GUID means that this material was already requested, so the call from enable() after
  // the one in initialize() does not load it twice.
  if (reference.AssetGUID() == m_assetGUID) return;
  // The previous handle is released before its pointer is overwritten; otherwise nothing here
  // could dispose it any more.
  Vanish();
  m_assetGUID = reference.AssetGUID();
  platform::AssetReference request(reference.AssetGUID(), reference.SubObjectName());
  m_materialAsset = OpalRes::GetAssetT<platform::Material>(request, true);
  // The callback belongs to the handle, so a strong capture would make the handle keep itself
  // alive. The weak one also lets an answer for a released or replaced material be ignored, so it
  // cannot overwrite a newer one.
  const std::weak_ptr<COpalAssetT<platform::Material>> weak = m_materialAsset;
  const platform::Ref<platform::TextMeshLabel> label = m_text;
  const std::string name = reference.RuntimeKey();
  // Taken now because the callback does not capture the adapter, which may be gone when the load
  // completes.
  const std::string typeName = platform::TypeName(typeid(*this));
  m_materialAsset->SetCompleted(VoidDelegate<>([weak, label, name, typeName] {
    const auto handle = weak.lock();
    if (!handle || handle->IsDisposed()) return;
    platform::Material* material = handle->Asset();
    if (material == nullptr) {
      OpalLog::Error(typeName + ".updateMaterial() - Reject, Material Not Found.[" + name + "]");
      return;
    }
    if (platform::TextMeshLabel* text = label.Get()) {
      text->SetFontSharedMaterial(material);
      text->UpdateFontAsset();
    }
  }));
}

void LocalizedTextCore::CLocalizedLogic_TextTMP::Vanish() {
  // May run twice, from onCleanup() and again from the destructor; the second run finds a null
  // handle and does nothing.
  if (m_materialAsset) m_materialAsset->Dispose();
  m_materialAsset = nullptr;
}

// --- LocalizedTextCore ---------------------------------------------------------

LocalizedTextCore::LocalizedTextCore() = default;

LocalizedTextCore::~LocalizedTextCore() {
  // m_registered is true only between enable() and disable(), so this covers a label destroyed
  // while still enabled. Leaving it registered would give the system a dangling pointer.
  if (!m_registered) return;
  if (ILocalizationSystem* mgr = Quiet()) mgr->UnregisterLocalizedText(this);
}

void LocalizedTextCore::applyFont(const ILocalizationSystem& mgr) { m_logic->updateFontInfo(mgr.GetFont(m_fontGroup)); }

void LocalizedTextCore::initialize() {
  const ILocalizationSystem* mgr = LocFW::FW();
  platform::GameObject& object = GetGameObject();
  // A plain Text takes precedence: when the object has both kinds of component, the mesh label is
  // not touched. This path returns before the material step, which is for mesh labels only.
  if (platform::Text* text = object.GetComponent<platform::Text>()) {
    m_logic = std::make_unique<CLocalizedLogic_Text>(*this, *text);
    if (mgr != nullptr) applyFont(*mgr);
    return;
  }
  platform::TextMeshLabel* mesh = object.GetComponent<platform::TextMeshLabel>();
  // With neither component m_logic stays null, and the setters and callbacks then return without
  // doing anything.
  if (mesh == nullptr) {
    _ERR(".initialize(): Not found Text of TMP Component!");
    return;
  }
  m_logic = std::make_unique<CLocalizedLogic_TextTMP>(*this, *mesh);
  if (mgr == nullptr) return;
  applyFont(*mgr);
  if (!m_useMaterialGroup) return;
  const platform::AssetReference* material = mgr->GetMaterial(m_materialGroup);
  if (material == nullptr) {
    _ERR(platform::Format(".initialize() - Reject, Invalid Material.[{0}]", m_materialGroup));
    return;
  }
  m_logic->updateMaterial(*material);
}

void LocalizedTextCore::setup() {
  // An empty authored key leaves the label showing whatever text it already has.
  if (m_key.empty() || !m_logic) return;
  // The builder captures a copy, so it does not depend on m_key or on this object.
  const std::string key = m_key;
  m_buildFunc = [key] { return Lookup(key, nullptr); };
  m_showsLiteral = false;
  refresh();
}

void LocalizedTextCore::enable() {
  if (!m_logic) return;
  ILocalizationSystem* mgr = LocFW::FW();
  if (mgr == nullptr) return;
  mgr->RegisterLocalizedText(this);
  m_registered = true;
  // A disabled label is not registered and so gets no onChangedLanguage() call. A differing
  // language shows that it missed a change, and the steps below catch up on font, material and
  // text; when the languages match, there is nothing to redo.
  if (m_lastLang == mgr->CurrentLanguage()) return;
  applyFont(*mgr);
  if (m_useMaterialGroup) {
    if (m_logic->Type() == LogicType::DEFAULT) {
      const ILocalizedLogic& logic = *m_logic;
      _ERR(".enable() - Reject, Invalid UseMaterialGroup[" + platform::TypeName(typeid(logic)) + "]");
    }
    const platform::AssetReference* material = mgr->GetMaterial(m_materialGroup);
    if (material == nullptr || !material->RuntimeKeyIsValid()) {
      _ERR(".enable() - Reject, Invalid Material.[" + std::to_string(m_materialGroup) + "]");
      return;
    }
    m_logic->updateMaterial(*material);
  }
  refresh();
}

void LocalizedTextCore::disable() {
  if (!m_registered) return;
  // Cleared even if the system is already gone, so that the destructor does not try to unregister
  // a second time.
  m_registered = false;
  if (ILocalizationSystem* mgr = Quiet()) mgr->UnregisterLocalizedText(this);
}

void LocalizedTextCore::onCleanup() {
  if (m_logic) m_logic->Vanish();
  m_logic = nullptr;
}

void LocalizedTextCore::refresh() {
  if (!m_logic) return;
  // Passes the kept line straight to the adapter, without the copy the builder would return. The
  // builder is still needed for onClearFont(), which calls it directly.
  if (m_showsLiteral) return m_logic->setText(m_literal);
  if (m_buildFunc) m_logic->setText(m_buildFunc());
}

void LocalizedTextCore::SetText(const std::string& text) {
  if (!m_logic) return;
  // Dropping the builder keeps the label blank: with none set, a later refresh() after a language
  // change writes nothing. An empty key is also never sent to the lookup, which would warn about
  // it.
  if (text.empty()) {
    m_buildFunc = nullptr;
    m_showsLiteral = false;
    m_logic->setText(std::string());
    return;
  }
  m_buildFunc = [text] { return Lookup(text, nullptr); };
  m_showsLiteral = false;
  refresh();
}

void LocalizedTextCore::SetText(const std::string& text, std::shared_ptr<const LocArgs> args) {
  if (!m_logic) return;
  if (text.empty()) {
    m_buildFunc = nullptr;
    m_showsLiteral = false;
    m_logic->setText(std::string());
    return;
  }
  // The shared arguments live as long as the builder does, so the text can be formatted again in
  // each new language.
  m_buildFunc = [text, args] { return Lookup(text, args.get()); };
  m_showsLiteral = false;
  refresh();
}

void LocalizedTextCore::SetTextBuilder(tTextBuildFunc func) {
  if (!m_logic) return;
  // An empty function is accepted; refresh() then leaves the text on the label as it is.
  m_buildFunc = std::move(func);
  m_showsLiteral = false;
  refresh();
}

// The builder reads the kept line (a pointer-sized capture, held inline),
// and the line is copied into the string it had, which keeps its room.
void LocalizedTextCore::SetLiteral(const std::string& text) {
  if (!m_logic) return;
  m_literal = text;
  // The builder is replaced only when another one may be installed. The other setters and setup()
  // clear m_showsLiteral whenever they touch m_buildFunc, so a true flag guarantees that the
  // literal builder is in place.
  if (!m_showsLiteral) m_buildFunc = [this] { return m_literal; };
  m_showsLiteral = true;
  refresh();
}

void LocalizedTextCore::onChangedLanguage(ILocalizationSystem& mgr, platform::SystemLanguage /*language*/) {
  if (!m_logic) return;
  // Applying the font also records the new language, so a later enable() in that language does not
  // repeat this work.
  applyFont(mgr);
  if (m_useMaterialGroup) {
    const platform::AssetReference* material = mgr.GetMaterial(m_materialGroup);
    if (material == nullptr) {
      _ERR(platform::Format(".onChangedLanguage() - Reject, Invalid Material.[{0}]", m_materialGroup));
      return;
    }
    m_logic->updateMaterial(*material);
  }
  refresh();
}

void LocalizedTextCore::onClearFont() {
  // Only mesh labels with a builder take part; the text is built anew and handed to the adapter.
  if (!m_logic || m_logic->Type() != LogicType::TMP || !m_buildFunc) return;
  m_logic->onClearFont(m_buildFunc());
}

// --- LoadingLocalizedTextCore --------------------------------------------------

LoadingLocalizedTextCore::~LoadingLocalizedTextCore() {
  if (!m_registered) return;
  if (ILocalizationSystem* mgr = Quiet()) mgr->UnregisterLocalizedText(this);
}

void LoadingLocalizedTextCore::initialize() {
  platform::Text* text = GetGameObject().GetComponent<platform::Text>();
  m_text = text;
  // The authored size is kept as the base for every later adjustment, as in the adapters.
  if (text != nullptr) m_origFontSize = text->FontSize();
}

void LoadingLocalizedTextCore::applyFont(const ILocalizationSystem& mgr) {
  platform::Text* text = m_text.Get();
  if (text == nullptr) return;
  const LocalizedFontInfo& info = mgr.GetFont(m_fontGroup);
  if (!info.m_font.empty()) text->SetFont(info.m_font);
  text->SetFontSize(m_origFontSize + info.m_addFontSize);
}

void LoadingLocalizedTextCore::setup() {
  if (const ILocalizationSystem* mgr = LocFW::FW()) applyFont(*mgr);
  refresh();
}

void LoadingLocalizedTextCore::enable() {
  ILocalizationSystem* mgr = LocFW::FW();
  if (mgr == nullptr) return;
  mgr->RegisterLocalizedText(this);
  m_registered = true;
}

void LoadingLocalizedTextCore::disable() {
  if (!m_registered) return;
  m_registered = false;
  if (ILocalizationSystem* mgr = Quiet()) mgr->UnregisterLocalizedText(this);
}

void LoadingLocalizedTextCore::onChangedLanguage(ILocalizationSystem& mgr, platform::SystemLanguage /*language*/) {
  applyFont(mgr);
  refresh();
}

void LoadingLocalizedTextCore::SetText(const std::string& key) {
  m_key = key;
  // Drops the arguments of an earlier call, so they are not formatted into the new key's text.
  m_args.reset();
  refresh();
}

void LoadingLocalizedTextCore::SetText(const std::string& key, LocArgs args) {
  m_key = key;
  m_args = std::move(args);
  refresh();
}

void LoadingLocalizedTextCore::refresh() {
  platform::Text* text = m_text.Get();
  if (text == nullptr) return;
  // An empty key blanks the label directly instead of going through the lookup, which would log a
  // warning.
  if (m_key.empty()) {
    text->SetText(std::string());
    return;
  }
  // The pointer leads into m_args and is used only during this call. Without arguments the stored
  // text is shown unformatted.
  text->SetText(Lookup(m_key, m_args ? &*m_args : nullptr));
}

// --- LocalizedText_Helper ------------------------------------------------------

void LocalizedText_Helper::SetText(platform::Text& label, const std::string& text) {
  LocalizedTextCore* comp = label.GetGameObject().GetComponent<LocalizedTextCore>();
  // A label without the localizing component is left unchanged; the text is not written to it
  // directly.
  if (comp == nullptr) return;
  // A leading '#' marks a key: "#title" looks up "title", while "title" is shown as it is. A lone
  // "#" leaves an empty key, which blanks the label.
  if (!text.empty() && text.front() == '#') return comp->SetText(text.substr(1));
  comp->SetLiteral(text);
}

// A literal format is formatted once; a broken one is logged and shown as
// it stands.
void LocalizedText_Helper::SetText(platform::Text& label, const std::string& format, LocArgs args) {
  LocalizedTextCore* comp = label.GetGameObject().GetComponent<LocalizedTextCore>();
  if (comp == nullptr) return;
  if (!format.empty() && format.front() == '#') return comp->SetText(format.substr(1), std::move(args));
  std::string error;
  std::string fixed = TryCompositeFormat(format, args, &error).value_or(format);
  if (!error.empty()) OpalLog::Error("LocalizedText_Helper.SetText(): FormatError : format[" + format + "], " + error);
  // The builder returns the finished string and keeps neither format nor arguments: "{0}/{1}" with
  // 3 and 10 stays "3/10" after a language change.
  comp->SetTextBuilder([fixed] { return fixed; });
}

void LocalizedText_Helper::SetLocalizedText(platform::Text& label, const std::string& key) {
  // The whole string is the key here, without any '#' handling, so "#title" would be looked up
  // with its '#'.
  if (LocalizedTextCore* comp = label.GetGameObject().GetComponent<LocalizedTextCore>()) comp->SetText(key);
}

void LocalizedText_Helper::SetLocalizedText(platform::Text& label, const std::string& key, LocArgs args) {
  if (LocalizedTextCore* comp = label.GetGameObject().GetComponent<LocalizedTextCore>()) {
    comp->SetText(key, std::move(args));
  }
}
