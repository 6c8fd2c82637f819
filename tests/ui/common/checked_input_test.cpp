// Checked inputs: the field takes, as typed, only what the current
// language's blocks allow; the set follows a language change at the next
// activation, and the check runs after the field's earlier checks.
#include "ui/common/checked_input.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "tests/ui/common/screen_fixture.h"

namespace {

class CheckedInput : public ScreenTest {
 protected:
  struct Field {
    platform::InputField* input;
    PomeloUnicodeChecker* checker;
  };
  Field Make(const std::function<void(platform::InputField&)>& before = {}) {
    platform::GameObject& o = world().CreateObject("Name");
    auto& input = world().AddComponent<platform::InputField>(o);
    if (before) before(input);
    auto& checker = world().AddComponent<PomeloUnicodeChecker>(o);
    checker.m_inputField = &input;
    checker.DoInitialize();
    checker.DoSetup();
    Frames(1);
    input.ActivateInputField();
    return {&input, &checker};
  }
  static std::string Typed(platform::InputField& input, std::string_view text) {
    input.SetTextWithoutNotify("");
    input.Type(text);
    return input.GetText();
  }
  void ChangeLanguage(platform::SystemLanguage language) {
    LocalizationSystemCore::FW()->ChangeLanguage(language);
    Frames(20);
    ASSERT_EQ(LocalizationSystemCore::Language(), language);
  }
};

TEST_F(CheckedInput, WithEnglishABlankAHyphenAndHangulAreDroppedAsTyped) {
  Boot();
  ASSERT_EQ(LocalizationSystemCore::Language(), platform::SystemLanguage::English);
  Field f = Make();
  EXPECT_EQ(Typed(*f.input, "aZ09"), "aZ09");
  EXPECT_EQ(Typed(*f.input, "a b-c\xEA\xB0\x80z"), "abcz");  // blank, hyphen, U+AC00 dropped
  EXPECT_EQ(Typed(*f.input, "\xE3\x81\x82#_"), "");         // hiragana, symbols
}

TEST_F(CheckedInput, AfterALanguageChangeTheNextActivationFollowsTheNewMask) {
  Boot();
  Field f = Make();
  ASSERT_EQ(Typed(*f.input, "\xE3\x81\x82"), "");
  ChangeLanguage(platform::SystemLanguage::Japanese);
  EXPECT_EQ(Typed(*f.input, "\xE3\x81\x82"), "") << "an active field keeps its set";
  f.input->GetGameObject().SetActive(false);
  f.input->GetGameObject().SetActive(true);
  f.input->ActivateInputField();
  EXPECT_EQ(f.checker->BuiltFor(), platform::SystemLanguage::Japanese);
  // Hiragana, katakana, a kanji and a fullwidth A pass; Bopomofo and Hangul do not.
  EXPECT_EQ(Typed(*f.input, "\xE3\x81\x82\xE3\x82\xA2\xE6\xBC\xA2\xEF\xBC\xA1"), "\xE3\x81\x82\xE3\x82\xA2\xE6\xBC\xA2\xEF\xBC\xA1");
  EXPECT_EQ(Typed(*f.input, "\xE3\x84\x85\xEA\xB0\x80" "a"), "a");
}

TEST_F(CheckedInput, TheCheckRunsAfterTheFieldsEarlierChecksAndLeavesWithItsComponent) {
  Boot();
  // An earlier check that turns 'x' into a blank: the language check then drops it.
  Field f = Make([](platform::InputField& input) {
    input.AddValidator([](const std::string&, int, char32_t c) { return c == U'x' ? U' ' : c; });
  });
  EXPECT_EQ(Typed(*f.input, "axb"), "ab");
  world().Destroy(*f.checker);
  Frames(1);
  EXPECT_EQ(Typed(*f.input, "a b"), "a b") << "the earlier check stays; the language check is gone";
}

TEST_F(CheckedInput, AMaskWithOverlappingBlocksAcceptsNothing) {
  Boot();
  platform::GameObject& o = world().CreateObject("Chat");
  auto& input = world().AddComponent<platform::InputField>(o);
  auto& checker = world().AddComponent<PomeloUnicodeChecker>(o);
  checker.m_inputField = &input;
  checker.m_filter_EN = (1u << 9) | (1u << 3);  // all printable ASCII and the digits again
  checker.DoInitialize();
  checker.DoSetup();
  input.ActivateInputField();
  EXPECT_FALSE(checker.IsReady());
  EXPECT_EQ(Typed(input, "a1"), "");
}

}  // namespace

namespace {

struct ShippedField {
  std::string file;
  std::string path;
  std::optional<nlohmann::json> checker;
  bool listedAsAuto = false;
};

// Every object of the shipped templates and scenes that carries a text
// input, with the language check beside it (if any).
std::vector<ShippedField> ShippedInputFields() {
  const std::filesystem::path content = std::filesystem::path(POMELO_SOURCE_DIR) / "content";
  std::vector<ShippedField> out;
  std::ifstream catalogFile(content / "catalog.json");
  const nlohmann::json catalog = nlohmann::json::parse(catalogFile);
  for (const nlohmann::json& entry : catalog["entries"]) {
    if (entry["type"] != "Prefab" && entry["type"] != "Scene") continue;
    const std::string file = entry["file"].get<std::string>();
    std::ifstream in(content / file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find("\"InputField\"") == std::string::npos) continue;
    const nlohmann::json doc = nlohmann::json::parse(text);
    std::set<std::string> autos;
    for (const nlohmann::json& root : doc["objects"]) {
      for (const nlohmann::json& c : root.value("components", nlohmann::json::array())) {
        if (c["type"] != "OpalAutoControl") continue;
        for (const nlohmann::json& a : c["fields"]["m_autos"]) {
          if (a.value("component", "") == "PomeloUnicodeChecker") autos.insert(a["ref"].get<std::string>());
        }
      }
    }
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& o,
                                                                              const std::string& parent) {
      const std::string path = parent.empty() ? o["name"].get<std::string>() : parent + "/" + o["name"].get<std::string>();
      const nlohmann::json* input = nullptr;
      const nlohmann::json* checker = nullptr;
      static const nlohmann::json kNone = nlohmann::json::array();
      for (const nlohmann::json& c : o.contains("components") ? o["components"] : kNone) {
        if (c["type"] == "InputField") input = &c;
        if (c["type"] == "PomeloUnicodeChecker") checker = &c;
      }
      if (input != nullptr) {
        out.push_back({file, path, checker != nullptr ? std::optional<nlohmann::json>(*checker) : std::nullopt,
                       autos.contains(path)});
      }
      for (const nlohmann::json& child : o.value("children", nlohmann::json::array())) walk(child, path);
    };
    for (const nlohmann::json& root : doc["objects"]) walk(root, "");
  }
  return out;
}

}  // namespace

// Names (the nickname, a club's name, a friend's or club's search) take
// letters and digits only; the chat, a club's notice and the coupon (sent as
// typed) take free text. Each checker guards the field beside it; in a scene, the
// scene's automatic components list it, or it would never set itself up.
TEST(ShippedCheckedInputs, EveryShippedTextInputCarriesItsLanguageCheck) {
  const std::map<std::string, std::uint32_t> freeText = {
      {"PF_ClubPanel/Panel/Panels/ChatPanel/Input", 512},
      {"PF_ClubPanel/Panel/Panels/CreatePanel/ClubDescField", 512},
      {"PF_OptionPanel/CouponPanel/Panel/Input", 512},
  };
  const std::vector<ShippedField> fields = ShippedInputFields();
  std::set<std::string> seen;
  for (const ShippedField& f : fields) {
    SCOPED_TRACE(f.file + ": " + f.path);
    seen.insert(f.path);
    ASSERT_TRUE(f.checker.has_value()) << "no PomeloUnicodeChecker beside the field";
    const nlohmann::json& fieldsOf = (*f.checker)["fields"];
    EXPECT_EQ(fieldsOf["m_inputField"]["ref"], f.path);
    const auto it = freeText.find(f.path);
    const std::uint32_t english = fieldsOf.value("m_filter_EN", 168u);
    EXPECT_EQ(english, it == freeText.end() ? 168u : it->second);
    if (f.file.rfind("scenes/", 0) == 0) {
      EXPECT_TRUE(f.listedAsAuto) << "not among the scene's automatic components";
    }
  }
  for (const char* path : {"CreateCanvas/Input", "PF_ClubPanel/Panel/Panels/CreatePanel/ClubNameField",
                           "PF_ClubPanel/Panel/Panels/ChatPanel/Input", "PF_OptionPanel/CouponPanel/Panel/Input"}) {
    EXPECT_TRUE(seen.contains(path)) << path << " is no longer a shipped field";
  }
}
