/*
 * Fades an image's alpha frame by frame in a routine and then calls the end callback.
 */
#include "game/shell/ui_fade.h"

#include "platform/core/clock.h"

void SetImageAlpha(const platform::Ref<platform::Image>& image, float alpha) {
  platform::Image* img = image.Get();
  if (img == nullptr || img->IsDestroyed()) return;
  glm::vec4 color = img->Color();
  color.a = alpha;
  img->SetColor(color);
}

platform::Routine CoFadeImage(platform::Ref<platform::Image> image, float seconds, FadeTo to, VoidDelegate<> onEnd) {
  float elapsed = 0.0f;
  // A duration of 0 or less skips the loop, so the division never sees it and the alpha stays
  // untouched.
  while (elapsed < seconds) {
    elapsed += static_cast<float>(platform::Time::DeltaTime());
    const float t = elapsed / seconds;
    SetImageAlpha(image, to == FadeTo::Opaque ? t : 1.0f - t);
    co_yield platform::WaitNextFrame{};
  }
  if (onEnd) onEnd();
}
