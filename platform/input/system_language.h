#pragma once
// The platform's language enumeration and the device's language. The
// numbers are stored in settings and the names are part of table
// addresses, so neither may change.
#include <cstdint>
#include <string_view>

namespace platform {

enum class SystemLanguage : std::int32_t {
  Afrikaans = 0, Arabic = 1, Basque = 2, Belarusian = 3, Bulgarian = 4, Catalan = 5, Chinese = 6,
  Czech = 7, Danish = 8, Dutch = 9, English = 10, Estonian = 11, Faroese = 12, Finnish = 13,
  French = 14, German = 15, Greek = 16, Hebrew = 17, Hungarian = 18, Icelandic = 19, Indonesian = 20,
  Italian = 21, Japanese = 22, Korean = 23, Latvian = 24, Lithuanian = 25, Norwegian = 26, Polish = 27,
  Portuguese = 28, Romanian = 29, Russian = 30, SerboCroatian = 31, Slovak = 32, Slovenian = 33,
  Spanish = 34, Swedish = 35, Thai = 36, Turkish = 37, Ukrainian = 38, Vietnamese = 39,
  ChineseSimplified = 40, ChineseTraditional = 41, Unknown = 42,
};

// The member's name; "Unknown" for a value outside the enumeration.
std::string_view LanguageName(SystemLanguage language);

class Device {
 public:
  // Set by the backend or a test; otherwise read once from $LANGUAGE,
  // $LC_ALL, $LC_MESSAGES or $LANG ("ja_JP.UTF-8" is Japanese), English
  // when none names a known language.
  static SystemLanguage GetSystemLanguage();
  static void SetSystemLanguage(SystemLanguage language);
  static void ResetSystemLanguage();
  // The language of a locale name such as "pt_BR.UTF-8" or "zh_TW".
  static SystemLanguage LanguageOfLocale(std::string_view locale);
};

}  // namespace platform
