// Toggles, input fields and the labels they set.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/text_mesh.h"
#include "tests/platform/ui/ui_fixture.h"

using platform::InputField;

TEST_F(UiTest, ToggleRaisesOnlyOnChange) {
  platform::Canvas& canvas = MakeCanvas("C", 0);
  platform::RectTransform& rt = MakeElement("T", canvas.GetGameObject());
  Add<platform::Image>(rt);
  auto& toggle = Add<platform::Toggle>(rt);
  std::vector<bool> seen;
  toggle.OnValueChanged().AddListener([&](bool on) { seen.push_back(on); });
  platform::UiEvents::Click({5, 5});
  toggle.SetIsOn(true);  // no change
  toggle.SetIsOnWithoutNotify(false);
  platform::UiEvents::Click({5, 5});
  EXPECT_EQ(seen, (std::vector<bool>{true, true}));
}

TEST_F(UiTest, InputFieldValidatesLimitsAndNotifies) {
  platform::GameObject& o = world.CreateObject("Field");
  auto& field = world.AddComponent<InputField>(o);
  auto& label = world.AddComponent<platform::Text>(world.CreateObject("Label", &o));
  field.SetTextComponent(&label);
  field.SetCharacterLimit(4);
  // Digits only: anything else is dropped.
  field.SetValidator([](const std::string&, int, char32_t c) { return (c >= U'0' && c <= U'9') ? c : U'\0'; });
  std::vector<std::string> changes;
  std::vector<std::string> ends;
  field.OnValueChanged().AddListener([&](const std::string& t) { changes.push_back(t); });
  field.OnEndEdit().AddListener([&](const std::string& t) { ends.push_back(t); });

  EXPECT_EQ(field.Type("1"), 0);  // not focused
  field.ActivateInputField();
  EXPECT_EQ(field.Type("1a2b345"), 4);
  EXPECT_EQ(field.GetText(), "1234");
  EXPECT_EQ(label.GetText(), "1234");
  EXPECT_EQ(changes, (std::vector<std::string>{"1", "12", "123", "1234"}));
  field.DeactivateInputField();
  field.DeactivateInputField();
  EXPECT_EQ(ends, (std::vector<std::string>{"1234"}));

  field.SetTextWithoutNotify("日本語テキスト");
  EXPECT_EQ(field.GetText(), "日本語テ");  // cut by characters, not bytes
  EXPECT_EQ(changes.size(), 4u);
  field.SetText("99");
  EXPECT_EQ(changes.back(), "99");
}

TEST_F(UiTest, InputFieldChecksRunInTheOrderAddedEachOnTheAnswerBefore) {
  platform::GameObject& o = world.CreateObject("Field");
  auto& field = world.AddComponent<InputField>(o);
  std::vector<std::string> calls;
  // Lower case to upper case, then letters only.
  const InputField::ValidatorId upper = field.AddValidator([&](const std::string&, int, char32_t c) {
    calls.push_back("upper");
    return (c >= U'a' && c <= U'z') ? c - U'a' + U'A' : c;
  });
  field.AddValidator([&](const std::string& text, int at, char32_t c) {
    calls.push_back("letters " + text + std::to_string(at));
    return (c >= U'A' && c <= U'Z') ? c : U'\0';
  });
  field.ActivateInputField();
  EXPECT_EQ(field.Type("a1b"), 2);
  EXPECT_EQ(field.GetText(), "AB");
  EXPECT_EQ(calls, (std::vector<std::string>{"upper", "letters 0", "upper", "letters A1", "upper", "letters A1"}));

  // A dropped character ends the chain: later checks never see it.
  calls.clear();
  field.SetTextWithoutNotify("");
  field.AddValidator([&](const std::string&, int, char32_t c) {
    calls.push_back("last");
    return c;
  });
  EXPECT_EQ(field.Type("1"), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"upper", "letters 0"}));

  field.RemoveValidator(upper);
  EXPECT_EQ(field.Type("c"), 0);  // no longer raised to a capital
  field.SetValidator(nullptr);    // replaces the whole chain: none is left
  EXPECT_EQ(field.Type("c1"), 2);
  EXPECT_EQ(field.GetText(), "c1");
}

// A label set every frame with the text it shows keeps its string as it is,
// and a new text goes into the room it already has.
TEST_F(UiTest, ALabelSetAgainKeepsItsStringAndANewTextReusesItsRoom) {
  platform::GameObject& o = world.CreateObject("Labels");
  auto& text = world.AddComponent<platform::Text>(world.CreateObject("Text", &o));
  auto& mesh = world.AddComponent<platform::TextMeshLabel>(world.CreateObject("Mesh", &o));
  auto& field = world.AddComponent<InputField>(world.CreateObject("Field", &o));
  auto& fieldLabel = world.AddComponent<platform::Text>(world.CreateObject("FieldLabel", &o));
  field.SetTextComponent(&fieldLabel);
  int changes = 0;
  field.OnValueChanged().AddListener([&](const std::string&) { ++changes; });
  struct Case {
    const char* name;
    std::function<void(std::string_view)> set;
    std::function<const std::string&()> get;
  };
  const std::vector<Case> cases = {
      {"Text", [&](std::string_view t) { text.SetText(t); }, [&]() -> const std::string& { return text.GetText(); }},
      {"TextMeshLabel", [&](std::string_view t) { mesh.SetText(t); },
       [&]() -> const std::string& { return mesh.GetText(); }},
      {"InputField", [&](std::string_view t) { field.SetText(t); },
       [&]() -> const std::string& { return field.GetText(); }},
      {"InputField's label", [&](std::string_view t) { field.SetText(t); },
       [&]() -> const std::string& { return fieldLabel.GetText(); }},
  };
  const std::string longer = "Hearts refill in 12 minutes and 30 seconds";
  const std::string shorter = "Hearts refill in 9 minutes";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set(longer);
    const char* kept = c.get().data();
    c.set(std::string(longer));  // the same line, built anew as a frame does
    EXPECT_EQ(c.get().data(), kept);
    c.set(shorter);
    EXPECT_EQ(c.get(), shorter);
    EXPECT_EQ(c.get().data(), kept);
    c.set(shorter.c_str());
    EXPECT_EQ(c.get(), shorter);
  }
  // The field raised a change for each new text, none for a repeat.
  EXPECT_EQ(changes, 4);
}
