#pragma once
// The decisions of the boot screens that need no scene: which launching
// statuses let the game go on, the download prompt's size text and the
// local checks of a new nickname.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/services/game_service.h"

class CWordFilter;

// In service, in test, in review or in beta: everything else stops.
bool LaunchStatusGoesOn(int status);

// The prompt's size in megabytes with two decimals ("1.50MB"), at least
// "0.01MB"; none below one byte, when there is nothing to download.
std::optional<std::string> DownloadSizeText(std::uint64_t bytes);

enum class NicknameCheck { Ok, TooShort, Forbidden };

// Fewer than two UTF-16 units is too short; a forbidden word found by the
// filter masks `nickname` in place. No filter: no word is forbidden.
NicknameCheck CheckNickname(std::string& nickname, const CWordFilter* filter);

// The push registration from the player's consent: each agreement from its
// own answer (push, ads, ads at night) and the consent's language; no
// consent registers every one off in the SDK's current language. A
// notification shows in the foreground, at the high priority.
platform::GameServicePushConfiguration PushRegistrationOf(
    const std::optional<platform::GameServicePushConfiguration>& consent, const std::string& sdkLanguageCode = {});
