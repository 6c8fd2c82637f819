#pragma once
// One button of the chat's emoji picker: shows its emoji and sends its code
// through the chat panel that owns it.
#include <cstdint>
#include <string>

#include "framework/app/core/opal_component.h"
#include "platform/object/ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

class TownClubChat_UICtrl;

class TownClubChatEmojiPiece_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Image> m_emoji;
  platform::Ref<platform::Button> m_button;
  FIELDS(m_emoji, m_button)

  void SetOwner(TownClubChat_UICtrl* owner);
  // `index` is the 1-based emoji code; the sprite is looked up by name in
  // the club screen's emoji atlas.
  void SetData(std::int32_t index, const std::string& spriteName);
  std::int32_t Index() const { return m_index; }

 protected:
  void initialize() override;

 private:
  platform::Ref<TownClubChat_UICtrl> m_owner;
  std::int32_t m_index = 0;
};
