#pragma once
// A text input that takes, character by character, only what the current
// interface language's Unicode blocks allow. The component sits in a
// layout next to the field it guards; at its first activation it joins
// the field's check chain (after the checks already there) and builds its
// character set, and it builds the set again at an activation after the
// language changed.
#include <cstdint>

#include "framework/app/spawn/opal_auto_component.h"
#include "framework/foundation/text/unicode_filter.h"
#include "platform/input/system_language.h"
#include "platform/object/reflection.h"
#include "platform/ui/selectable.h"

class PomeloUnicodeChecker : public OpalAutoComponent {
 public:
  platform::Ref<platform::InputField> m_inputField;
  std::uint32_t m_filter_EN = 168;       // digits and ASCII letters
  std::uint32_t m_filter_KO = 7336;      // those and Hangul
  std::uint32_t m_filter_JP = 16769192;  // those and kana, kanji, fullwidth forms
  std::uint32_t m_filter_CN = 134086824;
  FIELDS(m_inputField, m_filter_EN, m_filter_KO, m_filter_JP, m_filter_CN)

  // The character when the current set holds it, else code 0 (which the
  // field drops); everything is refused until the set is ready.
  char32_t codeValidate(char32_t c) const;
  platform::SystemLanguage BuiltFor() const { return m_lang; }
  bool IsReady() const { return m_checker.IsValid(); }

 protected:
  void setup() override;
  void enable() override;
  void onDestroy() override;

 private:
  void setupFilter(platform::SystemLanguage language);

  CUnicodeChecker m_checker;
  platform::SystemLanguage m_lang = platform::SystemLanguage::Unknown;
  platform::Ref<platform::InputField> m_boundField;
  platform::InputField::ValidatorId m_validatorId = 0;
};
