/*
 * Builds a content folder of language tables, boots a runtime on it and lets tests drive the
 * localization system frame by frame. The constructor fills the folder, Boot saves it, wires the
 * framework object while it is inactive and then wakes it, and Configure runs the later pass that
 * merges the game table. Boot has to come before Configure and before the accessors, which reach
 * the systems through the running framework. The saved language and the device language are static
 * state, so a test sets them before Boot and the destructor puts them back.
 */
#pragma once
// A booted framework with the screen, back-key and localization systems
// over a content folder of tables: English and Japanese in full, French
// without a game table, Korean without a system table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_framework.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "framework/app/ui/opal_screen_system.h"
#include "framework/foundation/localization/localization_system.h"
#include "framework/foundation/localization/localization_types.h"
#include "framework/foundation/localization/localized_text.h"
#include "platform/input/screen.h"
#include "platform/runtime/runtime.h"
#include "tests/platform/content/content_folder.h"
#include "tests/support/log_recorder.h"

using platform::SystemLanguage;

// Both the prefab added to the folder and the m_gameCFG reference set in Boot use this id, which
// is how the reference finds its asset.
inline constexpr const char* kGameCfgGuid = "0123456789abcdef0123456789abcdef";

// Rows are a list of pairs and not a map, because some tables repeat a key on purpose and the
// order of the repeats decides which text wins.
inline std::string Table(const std::string& language, const std::vector<std::pair<std::string, std::string>>& rows) {
  nlohmann::json doc = {{"Language", language}, {"list", nlohmann::json::array()}};
  for (const auto& [key, text] : rows) doc["list"].push_back({{"key", key}, {"localize", text}});
  return doc.dump();
}

// Sets an authored field as a scene file would.
template <class T>
void SetAuthored(platform::Component& c, std::string_view name, T value) {
  platform::FieldCollector fields;
  c.VisitFields(fields);
  for (const auto& f : fields.fields) {
    // The cast is unchecked, so T has to be the field's exact type: a plain int literal for a
    // std::int32_t field is fine, a const char* for a std::string field is not. A name that
    // matches no field changes nothing and reports nothing.
    if (f.name == name) *static_cast<T*>(f.field.ptr) = value;
  }
}

class LocalizationTest : public ::testing::Test {
 protected:
  LocalizationTest() : folder("loc") {
    // The odd rows each serve a test: DUP repeats inside one table, SHARED is also in the game
    // table with another text, and BAD has the hole {1}, which a single argument cannot fill.
    AddTable("OpalSYS/Loc", "English",
             {{"ID_CONFIRM", "OK"}, {"SHARED", "system"}, {"DUP", "first"}, {"DUP", "second"},
              {"HELLO", "Hello {0}"}, {"BAD", "Bad {1}"}, {"LABEL", "Label EN"}});
    AddTable("OpalSYS/Loc", "Japanese", {{"ID_CONFIRM", "確認"}, {"LABEL", "ラベル"}, {"HELLO", "こんにちは {0}"}});
    AddTable("OpalSYS/Loc", "French", {{"ID_CONFIRM", "Valider"}, {"LABEL", "Étiquette"}});
    // REP repeats inside the game table, where the last row wins, unlike DUP in the system table,
    // where the first does.
    AddTable("Contents/Loc", "English", {{"SHARED", "game"}, {"REP", "first"}, {"REP", "last"}, {"GAME", "Game EN"}});
    AddTable("Contents/Loc", "Japanese", {{"GAME", "ゲーム"}});
    AddTable("Contents/Loc", "Korean", {{"GAME", "게임"}});
    folder.Add("Assets/Contents/Loc/LocalizationGameConfig", "Prefab", "loc/game_config.json",
               ContentFolder::Template("LocalizationGameConfig", {"LocalizationGameConfig"}))["guid"] = kGameCfgGuid;
  }
  ~LocalizationTest() override {
    // The runtime goes first, while the static language and screen settings it ran with are still
    // in place. Without the resets below, the next test would start with this one's language.
    runtime.reset();
    platform::Screen::Reset();
    platform::Device::ResetSystemLanguage();
    LocalizationSystemCore::SavedLanguage = SystemLanguage::Unknown;
  }

  void AddTable(const std::string& folderPath, const std::string& language,
                const std::vector<std::pair<std::string, std::string>>& rows) {
    folder.Add("Assets/" + folderPath + "/" + language + ".asset", "Table",
               "loc/" + folderPath + "/" + language + ".json", Table(language, rows));
  }

  // A fresh runtime whose framework object carries the three systems; the
  // configuration is made by `configure` before the object wakes. Runs the
  // set-up pass.
  template <class Configure>
  void Boot(Configure configure, int frames = 8) {
    // A test may boot several times, so the old runtime is destroyed before the folder is written
    // again and a new one is made.
    runtime.reset();
    // The runtime reads the folder from disk, so assets added after this line are not seen by this
    // boot.
    folder.Save();
    RegisterFrameworkTypes();
    RegisterLocalizationTypes();
    runtime = std::make_unique<platform::Runtime>(platform::RuntimeOptions{.contentDir = folder.Content()});
    runtime->Content().SetOptions({.loadFrames = 2});
    OpalApp::__runtimeInitialize();
    OpalAppHelper::__runtimeInitialize();
    platform::World& w = runtime->GetWorld();
    // Created inactive so that the components can be given their fields before they wake in
    // SetActive below.
    platform::GameObject& o = w.CreateInactiveObject("Framework");
    w.AddComponent<OpalFramework>(o).SetGoListener([this] { went = true; });
    w.AddComponent<OpalScreenSystem>(o);
    w.AddComponent<OpalESCSystem>(o);
    auto& config = w.AddComponent<LocalizationSysConfig>(o);
    config.SupportLanguage = {SystemLanguage::English, SystemLanguage::Japanese, SystemLanguage::French,
                              SystemLanguage::Korean};
    // Each group has one entry, so index 0 is the one valid index: English adds 2 to the font size
    // and Japanese adds 4. French and Korean have no group.
    config.m_fontGroup = {{SystemLanguage::English, {{"", 2, "", 0.0f}}}, {SystemLanguage::Japanese, {{"", 4, "", 0.0f}}}};
    auto& loc = w.AddComponent<LocalizationSystem>(o);
    SetAuthored(loc, "m_config", platform::Ref<LocalizationSysConfigCore>(&config));
    SetAuthored(loc, "m_gameCFG", platform::AssetReference(kGameCfgGuid));
    // Runs after the default fields are set, so a test can replace any of them, even the two
    // references above.
    configure(config, loc);
    // Cleared just before the object wakes, so the log holds what the set-up pass says and nothing
    // from the wiring.
    log.Clear();
    w.SetActive(o, true);
    runtime->Step(frames);
  }
  void Boot() {
    Boot([](LocalizationSysConfig&, LocalizationSystem&) {});
  }

  void Configure(int frames = 10) {
    // The callback sets the flag when the pass completes, which takes several frames because
    // tables load over frames. A test checks the flag to know that the given frames were enough.
    OpalFrameworkCore::FW()->ApplyConfiguration([this] { configured = true; });
    runtime->Step(frames);
  }

  static ILocalizationSystem& Loc() { return *OpalIStaticFWComponent<LocalizationSystemCore, ILocalizationSystem>::FW(); }
  static OpalScreenSystemCore& Screen() { return *OpalStaticFWComponent<OpalScreenSystemCore>::FW(); }
  platform::World& World() { return runtime->GetWorld(); }

  // A label with a LocalizedText, driven as the spawn core drives it.
  platform::Text& MakeLabel(const std::string& name, int size = 20) {
    platform::GameObject& o = World().CreateObject(name);
    auto& text = World().AddComponent<platform::Text>(o);
    // The size has to be set before the component is added, as the component takes the label's
    // size at that moment as the base for its adjustments.
    text.SetFontSize(size);
    OpalAutoExtension::AutoAddComponent<LocalizedText>(&o);
    return text;
  }

  ContentFolder folder;
  LogRecorder log;
  // Declared after the folder and the log, so it is destroyed before them.
  std::unique_ptr<platform::Runtime> runtime;
  bool went = false;
  bool configured = false;
};
