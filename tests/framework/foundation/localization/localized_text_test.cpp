// Localized labels: keys and literals, builders kept across changes, fonts
// per language that never add up.
#include "tests/framework/foundation/localization/localization_fixture.h"

// Each test starts in English with both tables merged, so a label can use system and game keys
// from its first line.
class LocalizedLabels : public LocalizationTest {
 protected:
  void SetUp() override {
    LocalizationSystemCore::SavedLanguage = SystemLanguage::English;
    Boot();
    Configure();
  }
  void ChangeTo(SystemLanguage language) {
    Loc().ChangeLanguage(language);
    // The change loads its tables over frames; ten are enough for it to finish before the caller
    // looks at a label.
    runtime->Step(10);
  }
};

// The mark is handled by the helper: "#LABEL" is looked up as LABEL, while "LABEL" is shown as it
// stands although a key of that name exists.
TEST_F(LocalizedLabels, HashMarksAKeyAnythingElseIsLiteral) {
  platform::Text& key = MakeLabel("Key");
  platform::Text& literal = MakeLabel("Literal");
  platform::Text& fmtKey = MakeLabel("FmtKey");
  platform::Text& fmtLiteral = MakeLabel("FmtLiteral");
  runtime->Step();
  LocalizedText_Helper::SetText(key, "#LABEL");
  LocalizedText_Helper::SetText(literal, "LABEL");
  LocalizedText_Helper::SetText(fmtKey, "#HELLO", LocArgs{std::string("Bo")});
  // A literal can have holes too. They are filled from the arguments without any lookup.
  LocalizedText_Helper::SetText(fmtLiteral, "Hi {0}", LocArgs{42});
  EXPECT_EQ(key.GetText(), "Label EN");
  EXPECT_EQ(literal.GetText(), "LABEL");
  EXPECT_EQ(fmtKey.GetText(), "Hello Bo");
  EXPECT_EQ(fmtLiteral.GetText(), "Hi 42");

  // No text is set again after the change, so each label must have kept its key or literal
  // together with its arguments. "Hello Bo" can only become "こんにちは Bo" if the argument was kept
  // and the new format filled with it.
  ChangeTo(SystemLanguage::Japanese);
  EXPECT_EQ(key.GetText(), "ラベル");
  EXPECT_EQ(literal.GetText(), "LABEL");
  EXPECT_EQ(fmtKey.GetText(), "こんにちは Bo");
  EXPECT_EQ(fmtLiteral.GetText(), "Hi 42");
}

TEST_F(LocalizedLabels, FontSizeAdjustmentsDoNotAddUp) {
  platform::Text& label = MakeLabel("Label", 20);
  // The adjustment is already in place when the component is added, before a frame has run.
  EXPECT_EQ(label.FontSize(), 22);  // English: +2
  runtime->Step();
  ChangeTo(SystemLanguage::Japanese);
  // Working from the shown size would give 22 + 4 = 26. The system has to keep the original 20 and
  // add to that.
  EXPECT_EQ(label.FontSize(), 24);  // Japanese: +4 on the original 20
  ChangeTo(SystemLanguage::English);
  EXPECT_EQ(label.FontSize(), 22);
}

TEST_F(LocalizedLabels, DisabledLabelsCatchUpWhenEnabledAndBlankStaysBlank) {
  platform::Text& label = MakeLabel("Label");
  platform::Text& blank = MakeLabel("Blank");
  runtime->Step();
  LocalizedText_Helper::SetText(blank, "#LABEL");
  // An empty key set on the component clears the label and also replaces the key it had before. If
  // the old LABEL were kept, the later change would fill the label again.
  blank.GetGameObject().GetComponent<LocalizedText>()->SetText("");
  EXPECT_EQ(blank.GetText(), "");

  World().SetActive(label.GetGameObject(), false);
  // Setting a key works on a disabled label and shows the current language at once; what a
  // disabled label misses is the language change.
  label.GetGameObject().GetComponent<LocalizedText>()->SetText("LABEL");  // set while disabled
  ChangeTo(SystemLanguage::Japanese);
  EXPECT_EQ(label.GetText(), "Label EN");  // missed the change
  World().SetActive(label.GetGameObject(), true);
  // There is no frame between enabling and this check, so the text and the font size must catch up
  // inside the enabling itself.
  EXPECT_EQ(label.GetText(), "ラベル");
  EXPECT_EQ(label.FontSize(), 24);
  EXPECT_EQ(blank.GetText(), "");
}

TEST_F(LocalizedLabels, KeySetInTheSceneAndTheLoadingForm) {
  platform::GameObject& o = World().CreateObject("Scene");
  World().AddComponent<platform::Text>(o);
  // Added by hand and not through AutoAddComponent, because the key has to be in place before the
  // three calls below run, as it would be when a scene is loaded.
  auto& comp = World().AddComponent<LocalizedText>(o);
  SetAuthored(comp, "m_key", std::string("LABEL"));
  // The spawn core is not involved here, so the test runs the phases itself, in this order.
  comp.DoInitialize();
  comp.DoSetup();
  comp.DoPrepare();
  EXPECT_EQ(o.GetComponent<platform::Text>()->GetText(), "Label EN");

  // Made inactive so that the font size is set before the component wakes and takes it as its
  // base: 10 gives 12 in English and 14 in Japanese.
  platform::GameObject& l = World().CreateInactiveObject("Loading");
  auto& text = World().AddComponent<platform::Text>(l);
  text.SetFontSize(10);
  auto& loading = World().AddComponent<LoadingLocalizedText>(l);
  World().SetActive(l, true);
  // The loading form is given its key after it woke, and it has to keep the arguments for the
  // Japanese text as well.
  loading.SetText("HELLO", LocArgs{std::string("Cy")});
  runtime->Step();
  EXPECT_EQ(text.GetText(), "Hello Cy");
  EXPECT_EQ(text.FontSize(), 12);
  ChangeTo(SystemLanguage::Japanese);
  EXPECT_EQ(text.GetText(), "こんにちは Cy");
  EXPECT_EQ(text.FontSize(), 14);

  // No label: the component stays inert.
  platform::GameObject& bare = World().CreateObject("Bare");
  // With no text component on the object there is nothing to write to. That is logged with the
  // object's name and does not throw.
  OpalAutoExtension::AutoAddComponent<LocalizedText>(&bare);
  EXPECT_TRUE(log.Contains("Bare.LocalizedText.initialize(): Not found Text of TMP Component!"));
}

// A text-mesh label shows new text after its mesh is rebuilt, so the number of rebuilds tells
// whether the component asked for one, and for no more than one.
TEST_F(LocalizedLabels, TextMeshLabelsRebuildTheirMeshAndClearFonts) {
  platform::GameObject& o = World().CreateObject("Mesh");
  auto& mesh = World().AddComponent<platform::TextMeshLabel>(o);
  mesh.SetFontSize(30.0f);
  mesh.SetFontAsset("DejaVuSans");
  auto* comp = OpalAutoExtension::AutoAddComponent<LocalizedText>(&o);
  runtime->Step();
  comp->SetText("LABEL");
  EXPECT_EQ(mesh.GetText(), "Label EN");
  const int rebuilt = mesh.MeshUpdates();
  EXPECT_EQ(rebuilt, 1);  // one new text, one rebuild
  Loc().ClearFontAssetData();  // English has no text-mesh font: only the labels hear it
  // Clearing the font data makes the registered labels refresh even when their text stays the
  // same, which costs one more rebuild.
  EXPECT_EQ(mesh.MeshUpdates(), rebuilt + 1);
}

// Per-language outline materials: the game configuration names one material
// per language; a text-mesh label that uses the group takes the language's
// material, with its shader, and a change of language swaps it.
class LocalizedMaterials : public LocalizedLabels {
 protected:
  // Each id is used twice, as the guid of a material asset and inside the game configuration, and
  // the two must match for the material to be found.
  static constexpr const char* kEnglishMaterial = "00000000000000000000000000000e01";
  static constexpr const char* kJapaneseMaterial = "00000000000000000000000000000a01";

  // The assets and the new configuration have to be in the folder before the base SetUp runs,
  // since that boots the runtime and saves the folder to disk.
  void SetUp() override {
    folder.Add("Assets/Shaders/TextOutline", "Shader", "shaders/text_outline.json", R"({"blend": "alpha"})");
    folder.Add("Assets/Materials/OutlineEN", "Material", "materials/outline_en.json",
               R"({"shader": "Assets/Shaders/TextOutline", "outlineColor": [0, 0, 1, 1], "outlineWidth": 2})")
        ["guid"] = kEnglishMaterial;
    folder.Add("Assets/Materials/OutlineJA", "Material", "materials/outline_ja.json",
               R"({"shader": "Assets/Shaders/TextOutline", "color": [1, 1, 0, 1], "outlineWidth": 3.5})")
        ["guid"] = kJapaneseMaterial;
    const nlohmann::json group = [] {
      nlohmann::json g = nlohmann::json::array();
      // Content files store a language as a number: 10 goes with the English material here and 22
      // with the Japanese one.
      g.push_back({{"Language", 10}, {"group", {{{"m_assetGUID", kEnglishMaterial}}}}});
      g.push_back({{"Language", 22}, {"group", {{{"m_assetGUID", kJapaneseMaterial}}}}});
      return g;
    }();
    const nlohmann::json config = {
        {"objects",
         {{{"name", "LocalizationGameConfig"},
           {"components", {{{"type", "LocalizationGameConfig"}, {"fields", {{"m_materialGroup", group}}}}}}}}}};
    // Takes the place of the plain template that the fixture's constructor added at the same path.
    // The asset keeps its place, so the reference set in Boot leads to this content.
    folder.Rewrite("Assets/Contents/Loc/LocalizationGameConfig", config.dump());
    LocalizedLabels::SetUp();
  }

  platform::TextMeshLabel& MakeMeshLabel() {
    platform::GameObject& o = World().CreateObject("Mesh");
    auto& mesh = World().AddComponent<platform::TextMeshLabel>(o);
    mesh.SetFontAsset("DejaVuSans");
    auto& comp = World().AddComponent<LocalizedText>(o);
    SetAuthored(comp, "m_useMaterialGroup", true);
    // The type is spelled out because SetAuthored writes through a pointer to exactly that type.
    // Index 0 is the one entry each language has in its group.
    SetAuthored(comp, "m_materialGroup", std::int32_t{0});
    // The material fields are read in these phases, so they must be set before the first of them.
    comp.DoInitialize();
    comp.DoSetup();
    comp.DoPrepare();
    return mesh;
  }
};

TEST_F(LocalizedMaterials, EachLanguageGetsItsOutlineMaterialWithItsShader) {
  platform::TextMeshLabel& mesh = MakeMeshLabel();
  // Materials load over frames as the tables do, so the label has none straight after it is made.
  runtime->Step(5);
  const platform::Material* english = mesh.FontSharedMaterial();
  // On failure the whole log is printed, since a material that was not found is reported there.
  ASSERT_NE(english, nullptr) << ::testing::PrintToString(log.Lines());
  EXPECT_EQ(english->Name(), "OutlineEN");
  EXPECT_EQ(english->OutlineWidth(), 2.0f);
  EXPECT_EQ(english->OutlineColor(), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
  // The English file names no colour, so the tint is white. The Japanese file names one, which
  // shows below that the value is read and not merely defaulted.
  EXPECT_EQ(english->Color(), glm::vec4(1.0f));  // the default tint
  ASSERT_NE(english->GetShader(), nullptr);
  EXPECT_EQ(english->GetShader()->Name(), "TextOutline");
  EXPECT_EQ(english->Blend(), platform::BlendMode::Alpha);
  // One refresh per material applied: a second one here would mean that the label was set twice
  // for one language.
  EXPECT_EQ(mesh.FontRefreshes(), 1);

  ChangeTo(SystemLanguage::Japanese);
  const platform::Material* japanese = mesh.FontSharedMaterial();
  ASSERT_NE(japanese, nullptr);
  EXPECT_EQ(japanese->Name(), "OutlineJA");
  EXPECT_EQ(japanese->OutlineWidth(), 3.5f);
  EXPECT_EQ(japanese->Color(), glm::vec4(1.0f, 1.0f, 0.0f, 1.0f));
  EXPECT_EQ(mesh.FontRefreshes(), 2);
  EXPECT_FALSE(log.Contains("Material Not Found"));
}
