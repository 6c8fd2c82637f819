// Every shipped scene and template of the catalogue, read as the game reads
// it: each label's key has its words in every shipped language (the game
// table or the system table of that language), no label carries a key as
// its own text, and every automatic component of a scene is baked into its
// scene's auto control, which is the only thing that ever initialises one
// in a scene (one left out never sets its words and says "Use OpalAuto.Spawn
// instead!" on its first frame).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/startup_component.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/spawn/opal_auto_component.h"
#include "framework/app/spawn/opal_auto_control.h"
#include "framework/foundation/localization/localized_text.h"
#include "platform/content/object_tree.h"
#include "platform/core/type_name.h"
#include "platform/runtime/runtime.h"
#include "platform/input/system_language.h"
#include "platform/text/utf16.h"
#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "ui/common/options_screen.h"
#include "tests/support/log_recorder.h"
#include "tests/support/shipped_tree.h"

namespace {

constexpr const char* kSystemTables = "Assets/OpalSYS/Loc/";
constexpr const char* kGameTables = "Assets/Contents/Loc/";

// The object's path from its file's root, for the failure lines.
std::string PathOf(const platform::GameObject& object) {
  std::string path = object.Name();
  for (const platform::GameObject* p = object.Parent(); p != nullptr; p = p->Parent()) path = p->Name() + "/" + path;
  return path;
}

class ShippedCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    for (const platform::CatalogEntry& entry : runtime.Catalog().Entries()) {
      for (const char* prefix : {kSystemTables, kGameTables}) {
        const std::string head(prefix);
        if (entry.address.rfind(head, 0) != 0 || !entry.address.ends_with(".asset")) continue;
        const std::string language = entry.address.substr(head.size(), entry.address.size() - head.size() - 6);
        std::ifstream in(runtime.Catalog().PathOf(entry));
        const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(table.is_object() && table.contains("list")) << entry.address;
        std::set<std::string>& keys = texts[language];
        for (const nlohmann::json& row : table["list"]) {
          if (row.value("localize", std::string()).empty()) continue;
          keys.insert(row.value("key", std::string()));
          words[language].push_back(row.value("localize", std::string()));
        }
      }
    }
  }

  // Calls `visit` with each root of every shipped scene and template,
  // loaded into a scene that never runs a hook.
  template <class F>
  void ForEachTree(F visit) {
    platform::World& world = runtime.GetWorld();
    for (const platform::CatalogEntry& entry : runtime.Catalog().Entries()) {
      if (entry.type != "Scene" && entry.type != "Prefab") continue;
      constexpr platform::SceneHandle kProbe = 1000;
      world.SetSceneActive(kProbe, false);
      const auto loaded = shipped_tree::Load(world, runtime.Catalog(), entry, kProbe);
      EXPECT_TRUE(loaded.ok) << entry.address << ": " << loaded.error;
      if (loaded.ok) visit(entry, loaded.roots);
      world.DestroySceneObjects(kProbe);
    }
  }

  LogRecorder log;
  platform::Runtime runtime{platform::RuntimeOptions{.contentDir = std::string(POMELO_SOURCE_DIR) + "/content"}};
  std::map<std::string, std::set<std::string>> texts;  // language: keys with words (both tables)
  std::map<std::string, std::vector<std::string>> words;  // language: every text of its tables
};

TEST_F(ShippedCatalogue, EveryLabelKeyHasItsWordsInEveryShippedLanguage) {
  ASSERT_TRUE(texts.contains("English"));
  ASSERT_GE(texts.size(), 2u) << "English and at least one more language ship";
  std::vector<std::string> missing;
  int labels = 0;
  ForEachTree([&](const platform::CatalogEntry& entry, const std::vector<platform::GameObject*>& roots) {
    for (platform::GameObject* root : roots) {
      for (LocalizedTextCore* text : root->GetComponentsInChildren<LocalizedTextCore>(true)) {
        ++labels;
        // A label without a key takes the one its screen's code chooses.
        const std::string& key = text->Key();
        if (key.empty()) continue;
        for (const auto& [language, keys] : texts) {
          if (!keys.contains(key)) {
            missing.push_back(entry.address + ": " + PathOf(text->GetGameObject()) + ": \"" + key + "\" in " + language);
          }
        }
      }
    }
  });
  EXPECT_GT(labels, 100) << "the walk reached the shipped labels";
  EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << missing.front();
  for (std::size_t i = 0; i < missing.size() && i < 40; ++i) ADD_FAILURE() << missing[i];
}

// A key written as a label's own text is drawn as it stands: the label
// must carry it as its localized text's key instead.
// The code names keys too (boxes, messages): every shipped language has
// words for every key the English tables have.
TEST_F(ShippedCatalogue, EveryShippedLanguageHasWordsForEveryEnglishKey) {
  ASSERT_TRUE(texts.contains("English"));
  ASSERT_GE(texts.size(), 2u);
  for (const auto& [language, keys] : texts) {
    std::vector<std::string> missing;
    for (const std::string& key : texts.at("English")) {
      if (!keys.contains(key)) missing.push_back(key);
    }
    EXPECT_TRUE(missing.empty()) << language << " lacks " << ::testing::PrintToString(missing);
  }
}

// Every language the options offer ships its tables, so choosing one
// changes the words (a language without them stays on the last one).
TEST_F(ShippedCatalogue, EveryLanguageTheOptionsOfferShipsItsTables) {
  for (const platform::SystemLanguage language : PomeloOption_UICtrl::OPTION_SYSTEM_LANGUAGE_BY_LANGUAGE) {
    const std::string name(platform::LanguageName(language));
    for (const char* prefix : {kSystemTables, kGameTables}) {
      EXPECT_NE(runtime.Catalog().Find(std::string(prefix) + name + ".asset"), nullptr) << prefix << name;
    }
    EXPECT_TRUE(texts.contains(name)) << name;
  }
}

// Every character of every shipped text table is drawn: the labels' font,
// or the fonts it falls back on, has its glyph.
TEST_F(ShippedCatalogue, TheFontsDrawEveryCharacterOfEveryShippedTable) {
  platform::Font* font = platform::FontLibrary::Find(platform::FontLibrary::DefaultFontName());
  ASSERT_NE(font, nullptr);
  for (const auto& [language, table] : words) {
    std::set<char32_t> lacking;
    for (const std::string& text : table) {
      for (std::size_t at = 0; at < text.size();) {
        const char32_t cp = platform::DecodeUtf8(text, at);
        if (cp >= 0x20 && !font->Covers(cp)) lacking.insert(cp);
      }
    }
    std::string shown;
    for (const char32_t cp : lacking) platform::AppendUtf8(shown, cp);
    EXPECT_TRUE(lacking.empty()) << language << ": no glyph for " << lacking.size() << " characters: " << shown;
  }
}

TEST_F(ShippedCatalogue, NoLabelCarriesAKeyAsItsOwnText) {
  std::vector<std::string> raw;
  ForEachTree([&](const platform::CatalogEntry& entry, const std::vector<platform::GameObject*>& roots) {
    for (platform::GameObject* root : roots) {
      for (platform::Text* text : root->GetComponentsInChildren<platform::Text>(true)) {
        const std::string& words = text->GetText();
        if (words.rfind("ID_", 0) == 0 || words.rfind("#ID_", 0) == 0) {
          raw.push_back(entry.address + ": " + PathOf(text->GetGameObject()) + ": " + words);
        }
      }
    }
  });
  for (const std::string& line : raw) ADD_FAILURE() << line;
}

TEST_F(ShippedCatalogue, EveryAutomaticComponentOfAShippedSceneIsBakedInItsAutoControl) {
  std::vector<std::string> unbaked;
  int scenes = 0;
  ForEachTree([&](const platform::CatalogEntry& entry, const std::vector<platform::GameObject*>& roots) {
    if (entry.type != "Scene") return;
    ++scenes;
    std::set<const OpalAutoComponent*> baked;
    for (platform::GameObject* root : roots) {
      if (root->Name() != "_OpalAutoAgent") continue;
      if (const OpalAutoControlCore* control = root->GetComponent<OpalAutoControlCore>()) {
        if (const OpalAutoList* autos = control->Autos()) {
          for (const platform::Ref<OpalAutoComponent>& a : *autos) baked.insert(a.Get());
        }
      }
      break;  // the first agent is the one the spawn core looks at
    }
    for (platform::GameObject* root : roots) {
      for (OpalAutoComponent* component : root->GetComponentsInChildren<OpalAutoComponent>(true)) {
        if (!baked.contains(component)) {
          unbaked.push_back(entry.address + ": " + PathOf(component->GetGameObject()) + " " +
                            platform::TypeName(typeid(*component)));
        }
      }
    }
  });
  EXPECT_GT(scenes, 10);
  for (const std::string& line : unbaked) ADD_FAILURE() << line;
}

}  // namespace
