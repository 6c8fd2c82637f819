#pragma once
// The avatar panel's widgets: an item cell of the list (pooled, copied from
// the panel's cell template), a slot button showing what a slot wears, and
// a tab button. Each switches its own parts; the panel decides what they
// show.
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/app/core/opal_component.h"
#include "framework/app/resources/opal_resource.h"
#include "game/shell/item_tables.h"
#include "game/shell/match_stage_contract.h"
#include "game/shell/red_dot.h"
#include "platform/object/ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

#include "platform/content/assets.h"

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

// A skin cell of the assistant panel's snapping list.
class TownInventoryAssistantPiece_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Text> NameText;
  platform::Ref<platform::Image> ItemImg;
  platform::Ref<platform::Button> ItemBtn;
  platform::Ref<platform::Button> SceneBtn;
  platform::Ref<platform::GameObject> DisablePanel;
  platform::Ref<platform::GameObject> AppliedImg;
  platform::Ref<platform::GameObject> NewMark;
  FIELDS(NameText, ItemImg, ItemBtn, SceneBtn, DisablePanel, AppliedImg, NewMark)

  // Stores the cell's place and skin, names it, dims it and asks for the
  // assistant's skin atlas, whose "T_Skin_<item>" sprite shows once it
  // arrived.
  void Setup(int index, std::uint32_t itemUID, MatchAssistant assistant, MatchAssistantSkin skin);
  // The snap list's distance from its focus zone's centre (0 there, 1 at
  // its edge): the cell is dimmed from halfway out.
  void OnFoucsValueChanged(float value);
  void SetApplied(bool on);
  // The appearance button shows for an owned skin other than the default.
  void SetHasItem(bool has);
  void UpdateRedDot();
  void AddListener(std::function<void(int)> onItem, std::function<void(int)> onScene);
  std::uint32_t GetUID() const { return m_itemUID; }
  int GetIndex() const { return m_index; }

 protected:
  void initialize() override;
  void onDestroy() override;

 private:
  void releaseAtlas();

  int m_index = -1;
  std::uint32_t m_itemUID = 0;
  MatchAssistantSkin m_skin = MatchAssistantSkin::DEFAULT;
  RedDotPos m_posKind = RedDotPos::Inv_Assistant_POMELO;
  std::function<void(int)> m_onItem;
  std::function<void(int)> m_onScene;
  std::shared_ptr<COpalAssetT<platform::SpriteAtlas>> m_atlas;
};
