/*
 * Binds one picker button to its emoji code and sprite, and hands the code to the owning chat when
 * the button is clicked.
 */
#include "social/club_chat/club_chat_emoji_button.h"

#include "platform/content/assets.h"
#include "social/club/club_screen.h"
#include "social/club_chat/club_chat_panel.h"
#include "ui/common/screen_ops.h"

using pomelo_screen::Live;

void TownClubChatEmojiPiece_UICtrl::initialize() {
  const platform::Ref<TownClubChatEmojiPiece_UICtrl> self(this);
  if (platform::Button* button = m_button.Get()) {
    button->OnClick().AddListener([self] {
      TownClubChatEmojiPiece_UICtrl* p = Live(self);
      // m_index is 0 until SetData runs and codes start at 1, so an unfilled button sends nothing.
      if (p == nullptr || p->m_index < 1) return;
      if (TownClubChat_UICtrl* owner = Live(p->m_owner)) owner->SendEmoji(p->m_index);
    });
  }
}

void TownClubChatEmojiPiece_UICtrl::SetOwner(TownClubChat_UICtrl* owner) { m_owner = owner; }

void TownClubChatEmojiPiece_UICtrl::SetData(std::int32_t index, const std::string& spriteName) {
  m_index = index;
  platform::Image* image = m_emoji.Get();
  if (image == nullptr) return;
  const platform::SpriteAtlas* atlas = TownClub_UICtrl::EmojiAtlas();
  // Without an atlas the sprite is cleared, so a refilled button keeps no earlier emoji.
  image->SetSprite(atlas != nullptr ? atlas->GetSprite(spriteName) : nullptr);
}
