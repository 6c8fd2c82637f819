/*
 * Maps locale names to languages and languages to their names, and keeps the device's language in
 * one optional. The first query fills that optional from the environment unless a setter did so
 * before, and later queries return what it holds. Resetting empties it, so the next query reads
 * the environment again.
 */
#include "platform/input/system_language.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace platform {
namespace {

// Indexed by the enumeration's number, so the order must follow the enumeration: English = 10
// finds the entry at index 10, and "Unknown" stays last at 42.
constexpr std::array<std::string_view, 43> kNames = {
    "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese", "Czech", "Danish",
    "Dutch", "English", "Estonian", "Faroese", "Finnish", "French", "German", "Greek", "Hebrew",
    "Hungarian", "Icelandic", "Indonesian", "Italian", "Japanese", "Korean", "Latvian", "Lithuanian",
    "Norwegian", "Polish", "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak", "Slovenian",
    "Spanish", "Swedish", "Thai", "Turkish", "Ukrainian", "Vietnamese", "ChineseSimplified",
    "ChineseTraditional", "Unknown"};

struct CodeEntry {
  std::string_view code;
  SystemLanguage language;
};

// ISO 639-1 codes of the members; Chinese is split by region below.
constexpr std::array<CodeEntry, 39> kCodes = {{
    {"af", SystemLanguage::Afrikaans}, {"ar", SystemLanguage::Arabic}, {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian}, {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech}, {"da", SystemLanguage::Danish}, {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English}, {"et", SystemLanguage::Estonian}, {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish}, {"fr", SystemLanguage::French}, {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek}, {"he", SystemLanguage::Hebrew}, {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic}, {"id", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese}, {"ko", SystemLanguage::Korean}, {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian}, {"nb", SystemLanguage::Norwegian}, {"no", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish}, {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian}, {"sh", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian}, {"es", SystemLanguage::Spanish}, {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai}, {"tr", SystemLanguage::Turkish}, {"uk", SystemLanguage::Ukrainian},
}};

// Holds a language that was set or one read from the environment; nothing records which of the two
// it was.
std::optional<SystemLanguage>& Override() {
  static std::optional<SystemLanguage> language;
  return language;
}

SystemLanguage FromEnvironment() {
  // The first variable that names a known language wins. One that is set but names none, such as
  // "C.UTF-8" with the code "C", is passed over like an empty one.
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    const SystemLanguage language = Device::LanguageOfLocale(value);
    if (language != SystemLanguage::Unknown) return language;
  }
  return SystemLanguage::English;
}

}  // namespace

std::string_view LanguageName(SystemLanguage language) {
  const auto index = static_cast<std::int32_t>(language);
  if (index < 0 || index >= static_cast<std::int32_t>(kNames.size())) return "Unknown";
  return kNames[static_cast<std::size_t>(index)];
}

SystemLanguage Device::LanguageOfLocale(std::string_view locale) {
  // Cuts at the first separator: "pt_BR.UTF-8" gives "pt". Without one, find_first_of returns npos
  // and substr keeps the whole name. In a list such as "de:fr" only the first entry counts.
  const std::string_view code = locale.substr(0, locale.find_first_of("_.@:-"));
  // Vietnamese is answered here because `kCodes` has no entry for it.
  if (code == "vi") return SystemLanguage::Vietnamese;
  if (code == "zh") {
    // Searches the whole name, since the region or script stands after the code: "zh_TW.UTF-8" and
    // "zh-Hant" are traditional, "zh_CN" and a bare "zh" simplified. The match is case-sensitive.
    const bool traditional = locale.find("TW") != std::string_view::npos ||
                             locale.find("HK") != std::string_view::npos ||
                             locale.find("Hant") != std::string_view::npos;
    return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
  }
  for (const CodeEntry& e : kCodes) {
    if (e.code == code) return e.language;
  }
  return SystemLanguage::Unknown;
}

SystemLanguage Device::GetSystemLanguage() {
  // A later change of the environment goes unseen until `ResetSystemLanguage`.
  if (!Override()) Override() = FromEnvironment();
  return *Override();
}

// Unknown is kept like any other value: the optional is then filled, so the environment is not
// consulted.
void Device::SetSystemLanguage(SystemLanguage language) { Override() = language; }
void Device::ResetSystemLanguage() { Override().reset(); }

}  // namespace platform
