#pragma once
// The avatar panel's widgets: an item cell of the list (pooled, copied from
// the panel's cell template), a slot button showing what a slot wears, and
// a tab button. Each switches its own parts; the panel decides what they
// show.
#include <cstdint>
#include <functional>

#include "framework/app/core/opal_component.h"
#include "game/shell/item_tables.h"
#include "platform/object/ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace platform {
class SpriteAtlas;
}

class TownInventoryAvatarItemPiece_UICtrl : public OpalComponent {
 public:
  using Callback = std::function<void(int index, const PersistentPlayerItem& item)>;

  platform::Ref<platform::Button> SelectBtn;
  platform::Ref<platform::GameObject> NewMark;
  platform::Ref<platform::GameObject> AppliedMark;
  platform::Ref<platform::GameObject> SelectedPanel;
  platform::Ref<platform::GameObject> SelectedTopPanel;
  platform::Ref<platform::Image> IconImg;
  FIELDS(SelectBtn, NewMark, AppliedMark, SelectedPanel, SelectedTopPanel, IconImg)

  // Stores the cell's place and item and shows the item's icon from
  // `atlas` (none: the icon stays hidden).
  void Setup(int index, const PersistentPlayerItem& item, const platform::SpriteAtlas* atlas);
  void SetItemIcon(bool on);
  void SetApplied(bool on);
  // Both selected marks, always together.
  void SetSelected(bool on);
  void SetRedDot(bool on);
  void AddListener(Callback callback) { m_callback = std::move(callback); }
  int GetIndex() const { return m_index; }
  const PersistentPlayerItem& Info() const { return m_info; }
  bool IsApplied() const;
  bool IsSelected() const;

 protected:
  void initialize() override;

 private:
  int m_index = -1;
  PersistentPlayerItem m_info;
  Callback m_callback;
};

class TownInventoryAvatarItemSlot_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> SelectBtn;
  platform::Ref<platform::GameObject> IconBG;
  platform::Ref<platform::Image> IconImg;
  FIELDS(SelectBtn, IconBG, IconImg)

  void AddListener(std::function<void()> callback);
  // 0 hides the icon and its background; any other item shows both.
  void SetIcon(std::uint32_t itemUID, const platform::SpriteAtlas* atlas);
  std::uint32_t Shown() const { return m_shown; }

 private:
  std::uint32_t m_shown = 0;
};

class TownInventoryTab_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> SelectBtn;
  platform::Ref<platform::GameObject> SelectedPanel;
  platform::Ref<platform::GameObject> UnselectedPanel;
  platform::Ref<platform::Text> NameText;
  FIELDS(SelectBtn, SelectedPanel, UnselectedPanel, NameText)

  void AddListener(std::function<void()> callback);
  // Switches the two panels and the name's outline colour.
  void SetSelected(bool on);
  bool IsSelected() const { return m_isSelected; }

 private:
  bool m_isSelected = false;
};
