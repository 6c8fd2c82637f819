#include "platform/ui/selectable.h"

#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/font.h"

namespace platform {

bool Selectable::IsInteractable() const {
  return m_interactable && IsLive() && GroupsAllowInteraction(GetGameObject());
}

void Button::OnPointerClick(const PointerEventData& /*data*/) {
  if (IsInteractable()) m_onClick.Invoke();
}

void Toggle::SetIsOn(bool on) {
  if (m_isOn == on) return;
  m_isOn = on;
  m_onValueChanged.Invoke(m_isOn);
}

void Toggle::OnPointerClick(const PointerEventData& /*data*/) {
  if (IsInteractable()) SetIsOn(!m_isOn);
}

namespace {

// The first `limit` characters (all of them for 0), as a part of the text.
std::string_view CutToLimit(std::string_view text, int limit) {
  if (limit <= 0) return text;
  std::size_t at = 0;
  for (int n = 0; n < limit && at < text.size(); ++n) DecodeUtf8(text, at);
  return text.substr(0, at);
}

}  // namespace

void InputField::SetText(std::string_view text) {
  text = CutToLimit(text, m_characterLimit);
  if (text == m_text) return;
  m_text.assign(text);
  ShowText();
  m_onValueChanged.Invoke(m_text);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
  m_text.assign(CutToLimit(text, m_characterLimit));
  ShowText();
}

void InputField::SetValidator(Validator validator) {
  m_onValidateInput.clear();
  if (validator) AddValidator(std::move(validator));
}

InputField::ValidatorId InputField::AddValidator(Validator validator) {
  const ValidatorId id = m_nextValidator++;
  if (validator) m_onValidateInput.push_back({id, std::move(validator)});
  return id;
}

void InputField::RemoveValidator(ValidatorId id) {
  std::erase_if(m_onValidateInput, [id](const ValidatorEntry& e) { return e.id == id; });
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  m_focused = true;
  // Focus given by code (a form pointing at the field it refused) takes the
  // keyboard too: typing goes to the selected object's field.
  GameObject* selected = UiEvents::SelectedObject();
  for (GameObject* o = selected; o != nullptr; o = o->Parent()) {
    if (o == &GetGameObject()) return;
  }
  UiEvents::SetSelectedObject(&GetGameObject());
}

int InputField::Type(std::string_view utf8) {
  if (!m_focused || !IsInteractable()) return 0;
  m_composition.clear();
  int accepted = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    if (AppendChar(DecodeUtf8(utf8, at))) ++accepted;
  }
  return accepted;
}

bool InputField::AppendChar(char32_t c) {
  const int count = static_cast<int>(CountCodePoints(m_text));
  if (m_characterLimit > 0 && count >= m_characterLimit) return false;
  // A copy: a check may add or remove checks.
  const std::vector<ValidatorEntry> chain = m_onValidateInput;
  for (const ValidatorEntry& entry : chain) {
    c = entry.check(m_text, count, c);
    if (c == U'\0') return false;
  }
  if (c == U'\0') return false;
  AppendUtf8(m_text, c);
  ShowText();
  m_onValueChanged.Invoke(m_text);
  return true;
}

void InputField::SetCompositionText(std::string composing) {
  if (!m_focused) return;
  m_composition = std::move(composing);
  ShowText();
}

bool InputField::Backspace() {
  if (!m_focused || !IsInteractable() || m_text.empty()) return false;
  std::size_t cut = m_text.size() - 1;
  // Back over UTF-8 continuation bytes to the start of the character.
  while (cut > 0 && (static_cast<unsigned char>(m_text[cut]) & 0xC0) == 0x80) --cut;
  m_text.resize(cut);
  ShowText();
  m_onValueChanged.Invoke(m_text);
  return true;
}

void InputField::DeactivateInputField() {
  if (!m_focused) return;
  m_focused = false;
  m_composition.clear();
  ShowText();
  m_onEndEdit.Invoke(m_text);
}

void InputField::OnPointerClick(const PointerEventData& /*data*/) { ActivateInputField(); }

void InputField::ShowText() {
  Text* label = m_textComponent.Get();
  if (label == nullptr) return;
  // The text itself when nothing is being composed: no joined copy.
  if (m_composition.empty()) return label->SetText(m_text);
  label->SetText(m_text + m_composition);
}

}  // namespace platform
