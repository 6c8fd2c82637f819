#pragma once
// A player's typed text (a nickname, a club's name) shown as it stands: its
// tags are not read, so a typed "<color=...>" can never restyle or hide what
// others see.
#include <string>

#include "platform/ui/graphic.h"

void SetPlayerText(platform::Text* label, const std::string& text);
