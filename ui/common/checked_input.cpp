/*
 * Filters an input field one character at a time against a set built for the interface language.
 * setup hooks the validator and builds the set, and enable rebuilds it after a language change.
 */
#include "ui/common/checked_input.h"

#include "framework/foundation/localization/localization_system.h"

using platform::SystemLanguage;

void PomeloUnicodeChecker::setup() {
  // m_boundField doubles as the guard against adding the validator twice.
  if (platform::InputField* field = m_inputField.Get(); field != nullptr && !m_boundField) {
    const platform::Ref<PomeloUnicodeChecker> self(this);
    m_validatorId = field->AddValidator([self](const std::string&, int, char32_t c) -> char32_t {
      const PomeloUnicodeChecker* checker = self.Get();
      return checker != nullptr ? checker->codeValidate(c) : U'\0';
    });
    m_boundField = field;
  }
  setupFilter(LocalizationSystemCore::Language());
}

void PomeloUnicodeChecker::enable() {
  const SystemLanguage language = LocalizationSystemCore::Language();
  if (language != m_lang) setupFilter(language);
}

void PomeloUnicodeChecker::onDestroy() {
  // Uses the field actually joined, even if m_inputField has been pointed elsewhere since.
  if (platform::InputField* field = m_boundField.Get()) field->RemoveValidator(m_validatorId);
  m_boundField = nullptr;
}

void PomeloUnicodeChecker::setupFilter(SystemLanguage language) {
  std::uint32_t mask = m_filter_KO;
  switch (language) {
    // The default mask already contains bit 26; the OR keeps it when a layout supplies another
    // mask.
    case SystemLanguage::ChineseTraditional: mask = m_filter_CN | (1u << 26); break;
    case SystemLanguage::Japanese: mask = m_filter_JP; break;
    case SystemLanguage::English: mask = m_filter_EN; break;
    default: break;
  }
  m_lang = language;
  m_checker.Clear();
  if (CUnicodeFilter::RegisterUnicodesTo(mask, m_checker)) m_checker.Setup();
}

char32_t PomeloUnicodeChecker::codeValidate(char32_t c) const {
  // Every block lies within 16 bits; a character beyond them is in none.
  if (!m_checker.IsValid() || c > 0xFFFF) return U'\0';
  return m_checker.Check(static_cast<std::uint16_t>(c)) ? c : U'\0';
}
