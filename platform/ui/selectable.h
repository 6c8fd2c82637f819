#pragma once
// Widgets the player operates: buttons, toggles and input fields. Each is
// usable only while it is interactable, live, and every canvas group above
// it allows interaction; code can always raise their events directly.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_event.h"

namespace platform {

class Selectable : public Component {
 public:
  bool Interactable() const { return m_interactable; }
  void SetInteractable(bool interactable) { m_interactable = interactable; }
  // Interactable, live and allowed by the canvas groups above.
  bool IsInteractable() const;

 protected:
  bool m_interactable = true;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  // The click event; invoking it is a click made by code, which runs its
  // listeners whether or not the button is interactable.
  UiEvent<>& OnClick() { return m_onClick; }
  // A click made by the player: ignored unless the button is interactable.
  void OnPointerClick(const PointerEventData& data) override;

 private:
  UiEvent<> m_onClick;

 public:
  FIELDS(m_interactable)
};

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool IsOn() const { return m_isOn; }
  // Raises the value-changed event when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { m_isOn = on; }
  UiEvent<bool>& OnValueChanged() { return m_onValueChanged; }
  void OnPointerClick(const PointerEventData& data) override;

 private:
  bool m_isOn = false;
  UiEvent<bool> m_onValueChanged;

 public:
  FIELDS(m_interactable, m_isOn)
};

// A single-line text field. Typed characters pass the validation hook
// (answering '\0' drops the character) and the character limit (0: none);
// the hook is a chain: each check sees what the checks before it answered,
// and the first that drops a character ends the chain for it.
// each accepted change raises value-changed, and ending the edit raises
// end-edit. The shown label, when set, follows the text.
class InputField : public Selectable, public IPointerClickHandler {
 public:
  using Validator = std::function<char32_t(const std::string& text, int charIndex, char32_t addedChar)>;

  const std::string& GetText() const { return m_text; }
  // Cut to the character limit; raises value-changed when the text changes.
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);
  int CharacterLimit() const { return m_characterLimit; }
  void SetCharacterLimit(int limit) { m_characterLimit = limit; }
  using ValidatorId = std::uint32_t;
  // Replaces the whole chain by one check.
  void SetValidator(Validator validator);
  // Appends a check after those already there; the id removes it again.
  ValidatorId AddValidator(Validator validator);
  void RemoveValidator(ValidatorId id);
  Text* TextComponent() const { return m_textComponent.Get(); }
  void SetTextComponent(Text* text) { m_textComponent = text; }

  UiEvent<const std::string&>& OnValueChanged() { return m_onValueChanged; }
  UiEvent<const std::string&>& OnEndEdit() { return m_onEndEdit; }

  bool IsFocused() const { return m_focused; }
  // Typing: characters are appended one by one while the field is focused
  // and interactable; answers how many were accepted.
  void ActivateInputField();
  int Type(std::string_view utf8);
  // Ends the edit: raises end-edit with the text.
  void DeactivateInputField();
  // Text being composed by an input method, not yet typed: shown after the
  // text while the field is focused, never validated or counted. Typing or
  // ending the edit clears it.
  const std::string& CompositionText() const { return m_composition; }
  void SetCompositionText(std::string composing);
  // Removes the last character while focused; answers whether one went.
  bool Backspace();
  void OnPointerClick(const PointerEventData& data) override;

 private:
  bool AppendChar(char32_t c);
  void ShowText();

  std::string m_text;
  int m_characterLimit = 0;
  Ref<Text> m_textComponent;
  struct ValidatorEntry {
    ValidatorId id;
    Validator check;
  };
  std::vector<ValidatorEntry> m_onValidateInput;
  ValidatorId m_nextValidator = 1;
  UiEvent<const std::string&> m_onValueChanged;
  UiEvent<const std::string&> m_onEndEdit;
  bool m_focused = false;
  std::string m_composition;

 public:
  FIELDS(m_interactable, m_text, m_characterLimit, m_textComponent)
};

}  // namespace platform
