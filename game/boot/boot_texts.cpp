/*
 * Plain functions that keep no state: each works from its arguments alone, and the nickname check
 * can change one of them, through the filter.
 */
#include "game/boot/boot_texts.h"

#include <cstdio>

#include "framework/foundation/text/word_filter.h"

bool LaunchStatusGoesOn(int status) { return status == 200 || status == 203 || status == 204 || status == 205; }

std::optional<std::string> DownloadSizeText(std::uint64_t bytes) {
  // Zero bytes gives no text at all, so the caller can tell it from a tiny download.
  if (bytes < 1) return std::nullopt;
  double mb = static_cast<double>(bytes) / 1048576.0;
  // Anything below about 5 KB would round to "0.00MB" and read as nothing to download.
  if (mb < 0.01) mb = 0.01;
  char text[48];
  std::snprintf(text, sizeof text, "%.2fMB", mb);
  return std::string(text);
}

namespace {
// UTF-16 units of UTF-8 text: one per code point, two above the basic plane.
std::size_t Utf16Units(const std::string& text) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // A continuation byte belongs to a code point already counted, and a lead byte from 0xF0 on
    // starts one that needs a surrogate pair. So one emoji counts 2 and passes the length check,
    // while one Hangul syllable counts 1 and is too short.
    if ((c & 0xC0) == 0x80) continue;
    units += c >= 0xF0 ? 2 : 1;
  }
  return units;
}
}  // namespace

NicknameCheck CheckNickname(std::string& nickname, const CWordFilter* filter) {
  if (Utf16Units(nickname) < 2) return NicknameCheck::TooShort;
  if (filter != nullptr && filter->Filtering(nickname)) return NicknameCheck::Forbidden;
  return NicknameCheck::Ok;
}

platform::GameServicePushConfiguration PushRegistrationOf(
    const std::optional<platform::GameServicePushConfiguration>& consent, const std::string& sdkLanguageCode) {
  platform::GameServicePushConfiguration push;
  push.showInForeground = true;
  push.priority = 1;
  push.displayLanguageCode = consent ? consent->displayLanguageCode : sdkLanguageCode;
  if (!consent) return push;
  push.pushEnabled = consent->pushEnabled;
  push.adAgreement = consent->adAgreement;
  push.adAgreementNight = consent->adAgreementNight;
  return push;
}
