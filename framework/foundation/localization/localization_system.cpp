/*
 * Holds the current language's key-to-text map with copies of its font and material groups, and
 * answers lookups from them. At boot, setup() loads the system table and configuration() merges
 * the game table and fetches the game configuration; both return false at once and report
 * completion later through a notify call. A later language change runs both table loads in one
 * coroutine, replaces the map and then tells the registered listeners. m_curLanguage moves on only
 * after a system table has been read, so Unknown means that none has been loaded yet.
 */
#include "framework/foundation/localization/localization_system.h"

#include <algorithm>

#include "framework/app/resources/opal_res.h"
#include "framework/app/ui/opal_screen_system.h"
#include "framework/foundation/opal_async.h"
#include "framework/foundation/opal_log.h"
#include "platform/routine/scheduler.h"
#include "platform/text/format.h"
#include "platform/ui/text_mesh.h"

namespace {

using platform::SystemLanguage;

const platform::TextAsset* TableOf(COpalAssetT<platform::TextAsset>& handle) { return handle.Asset(); }

// The table a load answered; none when it answered nothing usable.
std::optional<LocalizationDataCore> ReadTable(const platform::TextAsset* asset) {
  // A null asset answers none without a log line here; a table that fails to parse is logged with
  // its reason.
  if (asset == nullptr) return std::nullopt;
  std::string error;
  std::optional<LocalizationDataCore> table = LocalizationDataCore::FromText(*asset, &error);
  if (!table) OpalLog::Error("LocalizationData::FromText - " + error);
  return table;
}

OpalScreenSystemCore* ScreenSystem() { return OpalStaticFWComponent<OpalScreenSystemCore>::FW(); }

template <class T>
void RemoveFirst(std::vector<T*>& list, T* item) {
  // Takes out one occurrence and keeps the order of the rest. An item registered twice needs two
  // removals, and an absent one is ignored.
  const auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

}  // namespace

SystemLanguage LocalizationSystemCore::Language() {
  const ILocalizationSystem* inst = __IsExist() ? FW() : nullptr;
  return inst != nullptr ? inst->CurrentLanguage() : SystemLanguage::Unknown;
}

std::string LocalizationSystemCore::TableAddress(const std::string& folder, SystemLanguage language) {
  return platform::Format("Assets/{0}/{1}.asset", folder, platform::LanguageName(language));
}

// --- framework steps -----------------------------------------------------------

void LocalizationSystemCore::initialize() {
  if (m_config) return;
  _fatalSYS();
  _ERR(".initialize(): Reject, Config is null!");
}

SystemLanguage LocalizationSystemCore::chooseStartLanguage() const {
  const LocalizationSysConfigCore& cfg = *config();
  // The saved language comes first, then the configured default or the device language. Whatever
  // was picked must be in SupportLanguage: with only English listed, any other device language
  // ends as English. The final fallback is English even when the list does not contain it.
  SystemLanguage candidate = SavedLanguage;
  if (candidate == SystemLanguage::Unknown) {
    candidate = cfg.UseDefaultLanguage ? cfg.DefaultLanguage : platform::Device::GetSystemLanguage();
  }
  const auto& supported = cfg.SupportLanguage;
  if (std::find(supported.begin(), supported.end(), candidate) != supported.end()) return candidate;
  return SystemLanguage::English;
}

void LocalizationSystemCore::setFontGroup(SystemLanguage language) {
  const LocalizedFontGroupInfo* info = config() != nullptr ? config()->GetFontGroupInfo(language) : nullptr;
  // Stores a copy, so the group does not point into the configuration. A language without a group
  // leaves none, and GetFont() then answers its fallback.
  m_fontGroup = info != nullptr ? std::optional<LocalizedFontGroupInfo>(*info) : std::nullopt;
}

void LocalizationSystemCore::setMaterialGroup(SystemLanguage language) {
  // The game configuration exists only from the configuration pass on; before that this leaves no
  // material group.
  const LocalizationGameConfigCore* cfg = m_gameCfgAsset ? m_gameCfgAsset->CompT() : nullptr;
  const LocalizedMaterialGroupInfo* info = cfg != nullptr ? cfg->GetMaterialGroupInfo(language) : nullptr;
  m_materialGroup = info != nullptr ? std::optional<LocalizedMaterialGroupInfo>(*info) : std::nullopt;
}

bool LocalizationSystemCore::setup() {
  const SystemLanguage language = chooseStartLanguage();
  // Fonts are set ahead of the load, so GetFont() can serve the chosen language even if its table
  // turns out to be missing.
  setFontGroup(language);
  loadLocSYS(language);
  return false;
}

// A missing table reports the step done anyway: lookups then answer
// "failed load localization data" instead of the boot waiting for ever.
void LocalizationSystemCore::loadLocSYS(SystemLanguage language) {
  if (language == SystemLanguage::Unknown) {
    _ERR(".loadLocSYS() - unknown type");
    notifyDoneInSetup();
    return;
  }
  const std::string address = TableAddress(config()->SysFilePath, language);
  // The callback may run after this call has returned, so it holds a reference it can test instead
  // of a bare `this`, and its own copy of the address.
  const platform::Ref<LocalizationSystemCore> self(this);
  OpalRes::DisposableAssetT<platform::TextAsset>(
      address, VoidDelegate<COpalAssetT<platform::TextAsset>&>([self, language, address](auto& handle) {
        LocalizationSystemCore* sys = self.Get();
        if (sys == nullptr) return;
        std::optional<LocalizationDataCore> table = ReadTable(TableOf(handle));
        if (!table) {
          sys->_ERR(".loadLocSYS() - Reject, Not Found Asset[" + address + "]");
          sys->notifyDoneInSetup();
          return;
        }
        // The map and the language must be in place before the step is reported done, because the
        // configuration pass reads m_curLanguage to build the game table's address.
        sys->m_localizedDatas = table->ToDictionary();
        sys->m_curLanguage = language;
        sys->setFontGroup(language);
        sys->notifyDoneInSetup();
      }));
}

bool LocalizationSystemCore::configuration() {
  platform::StartRoutine(*this, co_procConfiguration());
  return false;
}

// Every way out reports the step done, after its error line, so a missing
// table or configuration never holds the configuration pass for ever.
platform::Routine LocalizationSystemCore::co_procConfiguration() {
  // Still Unknown here means that the set-up pass read no system table, so there is no language to
  // load a game table for.
  if (m_curLanguage == SystemLanguage::Unknown) {
    _ERR(".co_procConfiguration() - Reject, unknown type");
    notifyDoneInConfiguration();
    co_return;
  }
  const std::shared_ptr<IAsyncChain> chain = OpalAsync::MakeChain();
  const std::string address = TableAddress(config()->GameFilePath, m_curLanguage);
  const platform::Ref<LocalizationSystemCore> self(this);
  chain->SetAsync(OpalRes::DisposableAssetT<platform::TextAsset>(
      address, VoidDelegate<COpalAssetT<platform::TextAsset>&>([self, address](auto& handle) {
        LocalizationSystemCore* sys = self.Get();
        if (sys == nullptr) return;
        const std::optional<LocalizationDataCore> table = ReadTable(TableOf(handle));
        if (!table) {
          // The system texts stay in force.
          sys->_ERR(".co_procConfiguration() - Reject, Not Found Asset[" + address + "]");
          return;
        }
        sys->mergeGameTable(*table, ".co_procConfiguration() - duplicate Key[");
      })));
  if (m_gameCfgAsset) {
    _ERR(".co_procConfiguration() - Reject, Already Exist GameCFG.");
    notifyDoneInConfiguration();
    co_return;
  }
  m_gameCfgAsset = OpalRes::GetPrefabT<LocalizationGameConfigCore>(m_gameCFG, true);
  // The table load and the prefab load share one chain, so the single yield below waits for both.
  chain->SetAsync(m_gameCfgAsset);
  co_yield chain;
  // A missing component is only logged: setMaterialGroup() handles it by leaving no material
  // group, and the step still ends normally.
  if (m_gameCfgAsset->CompT() == nullptr) {
    _ERR(".co_procConfiguration() - Reject, Not Found GameCFG[" + m_gameCFG.RuntimeKey() + "]");
  }
  setMaterialGroup(m_curLanguage);
  notifyDoneInConfiguration();
}

void LocalizationSystemCore::cleanup() {
  if (!m_gameCfgAsset) return;
  m_gameCfgAsset->Dispose();
  m_gameCfgAsset = nullptr;
}

void LocalizationSystemCore::mergeGameTable(const LocalizationDataCore& table, const char* logPrefix) {
  if (!m_localizedDatas) m_localizedDatas.emplace();
  // Walking backwards makes the last duplicate within the game table win, unlike ToDictionary(),
  // where the first wins. With a=S already stored and a game list of a=1, b=2, b=3, the result is
  // a=S and b=3; b=2 and a=1 are logged as duplicates.
  for (auto it = table.list.rbegin(); it != table.list.rend(); ++it) {
    if (!m_localizedDatas->emplace(it->key, it->localize).second) _ERR(logPrefix + it->key + "]");
  }
}

// --- lookups -------------------------------------------------------------------

// Answers the text to show and points `text` at the stored text when the
// key is found.
std::string LocalizationSystemCore::lookup(const std::string& key, const std::string** text) {
  *text = nullptr;
  // Each miss leaves `text` null and has its own answer: a fixed message without a table, an empty
  // string for an empty key, and the key itself when it is unknown. A found pointer leads into
  // m_localizedDatas and must not be kept across a language change, which replaces the map.
  if (!m_localizedDatas) return "failed load localization data";
  if (key.empty()) {
    _WARN(".GetLocalizedText(): - key is NULL or Empty[" + key + "]");
    return {};
  }
  const auto it = m_localizedDatas->find(key);
  if (it == m_localizedDatas->end()) {
    _WARN(".GetLocalizedText(): - Not Found Key[" + key + "]");
    return key;
  }
  *text = &it->second;
  return {};
}

std::string LocalizationSystemCore::GetLocalizedText(const std::string& key) {
  const std::string* text = nullptr;
  std::string answer = lookup(key, &text);
  return text != nullptr ? *text : answer;
}

std::string LocalizationSystemCore::GetLocalizedText(const std::string& key, const LocArgs* datas) {
  const std::string* text = nullptr;
  std::string answer = lookup(key, &text);
  if (text == nullptr) return answer;
  // Without arguments the stored text skips the formatter, so "{0}" or "{{" in it is shown exactly
  // as written.
  if (datas == nullptr || datas->empty()) return *text;
  std::string error;
  // A failed format shows the key instead of a half-filled text, and the log names both the key
  // and the reason.
  if (std::optional<std::string> formatted = TryCompositeFormat(*text, *datas, &error)) return *std::move(formatted);
  OpalLog::Error(".GetLocalizedText(): - FormatError : key[" + key + "], exception[" + error + "]");
  return key;
}

// --- fonts and materials -------------------------------------------------------

const LocalizedFontInfo& LocalizationSystemCore::GetFont(int group) const {
  // An index outside the group answers the fallback: with two entries, groups -1 and 2 both do.
  // The reference may lead into m_fontGroup, which a language change replaces, so callers should
  // use it at once.
  const LocalizedFontInfo& fallback = config() != nullptr ? config()->m_defaultInfo : m_noFont;
  if (!m_fontGroup || group < 0 || group >= static_cast<int>(m_fontGroup->group.size())) return fallback;
  return m_fontGroup->group[static_cast<std::size_t>(group)];
}

const platform::AssetReference* LocalizationSystemCore::GetMaterial(int group) const {
  if (!m_materialGroup || group < 0 || group >= static_cast<int>(m_materialGroup->group.size())) return nullptr;
  return &m_materialGroup->group[static_cast<std::size_t>(group)];
}

void LocalizationSystemCore::ClearFontAssetData() {
  if (!m_fontGroup) return;
  const int count = config() != nullptr ? config()->FontGroupCount : 0;
  // Bounded by both the configured count and the entries present, since the two are set
  // separately: a count of 3 with 2 entries visits 2.
  for (int i = 0; i < count && i < static_cast<int>(m_fontGroup->group.size()); ++i) {
    const std::string& name = m_fontGroup->group[static_cast<std::size_t>(i)].m_fontTMP;
    platform::FontAsset* asset = name.empty() ? nullptr : platform::FontAsset::Get(name);
    // Static atlases are left alone; only fonts with another population mode are cleared.
    if (asset != nullptr && asset->PopulationMode() != platform::AtlasPopulationMode::Static) {
      asset->ClearFontAssetData(true);
    }
  }
  // Runs over a copy, so a callback that changes m_localizedTexts does not invalidate this loop's
  // iterators.
  const std::vector<ILocalizedTextListener*> listeners = m_localizedTexts;
  for (ILocalizedTextListener* l : listeners) l->onClearFont();
}

// --- listeners -----------------------------------------------------------------

void LocalizationSystemCore::RegisterLocalizedText(ILocalizedTextListener* listener) {
  if (listener == nullptr) return;
  if (m_localizedTexts.size() == m_localizedTexts.capacity()) {
    // Grows by doubling, or further when the kept room asks for it. With 4 texts, capacity 4 and a
    // room of 10 the request is max(8, 15) = 15, which leaves 10 places free after the push.
    m_localizedTexts.reserve(std::max(2 * m_localizedTexts.capacity(), m_localizedTexts.size() + 1 + m_textRoom));
  }
  m_localizedTexts.push_back(listener);
}

void LocalizationSystemCore::KeepRoomForTexts(std::size_t count) {
  // The room never shrinks: asking for 5 after 10 keeps 10.
  m_textRoom = std::max(m_textRoom, count);
  m_localizedTexts.reserve(m_localizedTexts.size() + m_textRoom);
}

void LocalizationSystemCore::UnregisterLocalizedText(ILocalizedTextListener* listener) {
  RemoveFirst(m_localizedTexts, listener);
}

void LocalizationSystemCore::RegisterListener(IChangedLanguageEventListener* listener) {
  if (listener != nullptr) m_changeEventListeners.push_back(listener);
}

void LocalizationSystemCore::UnregisterListener(IChangedLanguageEventListener* listener) {
  RemoveFirst(m_changeEventListeners, listener);
}

// --- language change -----------------------------------------------------------

void LocalizationSystemCore::ChangeLanguage(SystemLanguage language) {
  if (language == SystemLanguage::Unknown) {
    _ERR("._changeLanguage() - unknown type");
    return;
  }
  // Asking for the language already in force does nothing: no load, no input lock and no
  // callbacks.
  if (language == m_curLanguage) return;
  platform::StartRoutine(*this, co_changeLanguage(language));
}

platform::Routine LocalizationSystemCore::co_changeLanguage(SystemLanguage language) {
  if (OpalScreenSystemCore* screen = ScreenSystem()) screen->LockInputArea();
  // Looks the screen system up again rather than keeping the pointer, because the coroutine is
  // suspended in between and the system may be gone by then.
  const auto unlock = [] {
    if (OpalScreenSystemCore* screen = ScreenSystem()) screen->UnlockInputArea();
  };
  const std::string sysAddress = TableAddress(config()->SysFilePath, language);
  const std::string gameAddress = TableAddress(config()->GameFilePath, language);

  const auto sysTable = OpalRes::GetAssetT<platform::TextAsset>(sysAddress, true);
  co_yield sysTable;
  // The parsed table owns its strings, so the asset can be disposed right after reading.
  const std::optional<LocalizationDataCore> sys = ReadTable(sysTable->Asset());
  sysTable->Dispose();
  // Nothing has been changed up to this point, so a failed load leaves the old language, fonts and
  // texts in force.
  if (!sys) {
    unlock();
    co_return;
  }
  m_curLanguage = language;
  setFontGroup(language);
  setMaterialGroup(language);
  // Assigning the whole map also drops the old language's game texts. It has to come before the
  // merge, which only adds keys that are not there yet.
  m_localizedDatas = sys->ToDictionary();

  const auto gameTable = OpalRes::GetAssetT<platform::TextAsset>(gameAddress, true);
  co_yield gameTable;
  if (const std::optional<LocalizationDataCore> game = ReadTable(gameTable->Asset())) {
    mergeGameTable(*game, "._changeLanguage() - duplicate Key[");
    // Indexes instead of iterators, because a callback may register a label and make the vector
    // reallocate. The count taken beforehand leaves out listeners added during the loop, and the
    // second bound ends it if the list has shrunk.
    const std::size_t texts = m_localizedTexts.size();
    for (std::size_t i = 0; i < texts && i < m_localizedTexts.size(); ++i) {
      m_localizedTexts[i]->onChangedLanguage(*this, language);
    }
    const std::size_t others = m_changeEventListeners.size();
    for (std::size_t i = 0; i < others && i < m_changeEventListeners.size(); ++i) {
      m_changeEventListeners[i]->onChangedLanguage(language);
    }
  }
  unlock();
  gameTable->Dispose();
}
