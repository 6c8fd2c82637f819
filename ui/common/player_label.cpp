/*
 * Turns rich text off before setting the text, skipping null labels.
 */
#include "ui/common/player_label.h"

void SetPlayerText(platform::Text* label, const std::string& text) {
  if (label == nullptr) return;
  label->SetRichText(false);
  label->SetText(text);
}
