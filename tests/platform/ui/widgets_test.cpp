// Toggles and input fields.
#include <string>
#include <vector>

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
