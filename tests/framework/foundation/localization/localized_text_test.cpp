// Localized labels: keys and literals, builders kept across changes, fonts
// per language that never add up.
#include "tests/framework/foundation/localization/localization_fixture.h"

class LocalizedLabels : public LocalizationTest {
 protected:
  void SetUp() override {
    LocalizationSystemCore::SavedLanguage = SystemLanguage::English;
    Boot();
    Configure();
  }
  void ChangeTo(SystemLanguage language) {
    Loc().ChangeLanguage(language);
    runtime->Step(10);
  }
};

TEST_F(LocalizedLabels, HashMarksAKeyAnythingElseIsLiteral) {
  platform::Text& key = MakeLabel("Key");
  platform::Text& literal = MakeLabel("Literal");
  platform::Text& fmtKey = MakeLabel("FmtKey");
  platform::Text& fmtLiteral = MakeLabel("FmtLiteral");
  runtime->Step();
  LocalizedText_Helper::SetText(key, "#LABEL");
  LocalizedText_Helper::SetText(literal, "LABEL");
  LocalizedText_Helper::SetText(fmtKey, "#HELLO", LocArgs{std::string("Bo")});
  LocalizedText_Helper::SetText(fmtLiteral, "Hi {0}", LocArgs{42});
  EXPECT_EQ(key.GetText(), "Label EN");
  EXPECT_EQ(literal.GetText(), "LABEL");
  EXPECT_EQ(fmtKey.GetText(), "Hello Bo");
  EXPECT_EQ(fmtLiteral.GetText(), "Hi 42");

  ChangeTo(SystemLanguage::Japanese);
  EXPECT_EQ(key.GetText(), "ラベル");
  EXPECT_EQ(literal.GetText(), "LABEL");
  EXPECT_EQ(fmtKey.GetText(), "こんにちは Bo");
  EXPECT_EQ(fmtLiteral.GetText(), "Hi 42");
}

TEST_F(LocalizedLabels, FontSizeAdjustmentsDoNotAddUp) {
  platform::Text& label = MakeLabel("Label", 20);
  EXPECT_EQ(label.FontSize(), 22);  // English: +2
  runtime->Step();
  ChangeTo(SystemLanguage::Japanese);
  EXPECT_EQ(label.FontSize(), 24);  // Japanese: +4 on the original 20
  ChangeTo(SystemLanguage::English);
  EXPECT_EQ(label.FontSize(), 22);
}

TEST_F(LocalizedLabels, DisabledLabelsCatchUpWhenEnabledAndBlankStaysBlank) {
  platform::Text& label = MakeLabel("Label");
  platform::Text& blank = MakeLabel("Blank");
  runtime->Step();
  LocalizedText_Helper::SetText(blank, "#LABEL");
  blank.GetGameObject().GetComponent<LocalizedText>()->SetText("");
  EXPECT_EQ(blank.GetText(), "");

  World().SetActive(label.GetGameObject(), false);
  label.GetGameObject().GetComponent<LocalizedText>()->SetText("LABEL");  // set while disabled
  ChangeTo(SystemLanguage::Japanese);
  EXPECT_EQ(label.GetText(), "Label EN");  // missed the change
  World().SetActive(label.GetGameObject(), true);
  EXPECT_EQ(label.GetText(), "ラベル");
  EXPECT_EQ(label.FontSize(), 24);
  EXPECT_EQ(blank.GetText(), "");
}

TEST_F(LocalizedLabels, KeySetInTheSceneAndTheLoadingForm) {
  platform::GameObject& o = World().CreateObject("Scene");
  World().AddComponent<platform::Text>(o);
  auto& comp = World().AddComponent<LocalizedText>(o);
  SetAuthored(comp, "m_key", std::string("LABEL"));
  comp.DoInitialize();
  comp.DoSetup();
  comp.DoPrepare();
  EXPECT_EQ(o.GetComponent<platform::Text>()->GetText(), "Label EN");

  platform::GameObject& l = World().CreateInactiveObject("Loading");
  auto& text = World().AddComponent<platform::Text>(l);
  text.SetFontSize(10);
  auto& loading = World().AddComponent<LoadingLocalizedText>(l);
  World().SetActive(l, true);
  loading.SetText("HELLO", LocArgs{std::string("Cy")});
  runtime->Step();
  EXPECT_EQ(text.GetText(), "Hello Cy");
  EXPECT_EQ(text.FontSize(), 12);
  ChangeTo(SystemLanguage::Japanese);
  EXPECT_EQ(text.GetText(), "こんにちは Cy");
  EXPECT_EQ(text.FontSize(), 14);

  // No label: the component stays inert.
  platform::GameObject& bare = World().CreateObject("Bare");
  OpalAutoExtension::AutoAddComponent<LocalizedText>(&bare);
  EXPECT_TRUE(log.Contains("Bare.LocalizedText.initialize(): Not found Text of TMP Component!"));
}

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
  EXPECT_GE(rebuilt, 1);
  Loc().ClearFontAssetData();  // English has no text-mesh font: only the labels hear it
  EXPECT_EQ(mesh.MeshUpdates(), rebuilt + 1);
}
