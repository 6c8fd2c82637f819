#pragma once
// The alpha fade of a full-screen image that the loading screens and the
// off-screen cover share. It steps by the scaled frame time; the alpha is
// elapsed / duration (or its complement) without clamping, since a value
// past 1 shows as opaque anyway. The image's colour is kept.
#include "framework/foundation/delegates.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"

enum class FadeTo { Opaque, Transparent };

platform::Routine CoFadeImage(platform::Ref<platform::Image> image, float seconds, FadeTo to,
                              VoidDelegate<> onEnd = {});

// Sets the image's alpha, keeping its colour; nothing for a missing image.
void SetImageAlpha(const platform::Ref<platform::Image>& image, float alpha);
