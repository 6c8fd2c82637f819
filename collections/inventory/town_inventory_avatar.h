#pragma once
// The avatar dress-up panel of the inventory scene: the owned clothes under
// five tabs, drawn as cells copied from a template through a pool, four
// slot buttons, a preview avatar dressed while the player picks, and one
// request that saves every changed slot. After the server accepts, the
// town's own avatar is re-dressed. Opening and closing play the panel's
// timelines; the first visit opens its one-time guide.
#include <cstdint>
#include <memory>
#include <vector>

#include "collections/inventory/avatar_dress_up.h"
#include "collections/inventory/town_inventory_cells.h"
#include "framework/app/core/opal_component.h"
#include "framework/app/resources/opal_object_pool.h"
#include "platform/anim/playable_director.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "town/world/assistant_model.h"
#include "town/world/player_avatar.h"
#include "town/world/town_player.h"
#include "town/world/town_scroll_view_button.h"

// Dresses a live `PlayerAvatar`; nothing once it is gone.
class CPlayerAvatarDress final : public IDressUpAvatar {
 public:
  explicit CPlayerAvatarDress(platform::Ref<PlayerAvatar> avatar) : m_avatar(std::move(avatar)) {}
  void EquipItem(std::uint32_t itemUID) override;
  void UnequipItem(LoadoutType type) override;

 private:
  platform::Ref<PlayerAvatar> m_avatar;
};

class TownInventoryAvatar_UICtrl : public OpalComponent {
 public:
  static constexpr const char* kApplyFailedLog = "[Opal] TownInventoryAvatar_UICtrl::OnClickedApply - Failed!! invalid Item";
  static constexpr const char* kItemIconAtlas = "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_ItemIcon";

  platform::Ref<platform::Button> ResetBtn;
  platform::Ref<platform::Button> ApplyBtn;
  platform::Ref<platform::Button> CloseBtn;
  platform::Ref<platform::Text> UserName;
  platform::Ref<platform::GameObject> EmptyListPanel;
  // The preview; none lets the panel copy the town player template's
  // avatar under the character view's target parent.
  platform::Ref<PlayerAvatar> PreviewAvatar;
  platform::Ref<CharacterViewCtrl> CharView;
  platform::Ref<CharViewRotate_UICtrl> CharRotate;
  // The stand-in body shown while the player template carries no avatar.
  platform::Ref<platform::GameObject> Mannequin;
  platform::Ref<platform::RectTransform> ScrollContent;
  platform::Ref<TownInventoryAvatarItemPiece_UICtrl> PiecePrefab;
  std::vector<platform::Ref<TownInventoryTab_UICtrl>> TabUIs;
  std::vector<platform::Ref<TownInventoryAvatarItemSlot_UICtrl>> SlotUIs;
  platform::Ref<platform::PlayableDirector> OpenPD;
  platform::Ref<platform::PlayableDirector> ClosePD;
  FIELDS(ResetBtn, ApplyBtn, CloseBtn, UserName, EmptyListPanel, PreviewAvatar, CharView, CharRotate, Mannequin,
         ScrollContent, PiecePrefab, TabUIs, SlotUIs, OpenPD, ClosePD)

  // Builds the owned lists from the user's items and binds the buttons,
  // then sets up across frames: the player template and the icon atlas
  // load, the preview is dressed in the server's loadout on tab ALL and
  // the opening plays.
  void Init();

  // Ready once the set-up has shown the first tab.
  bool IsReady() const { return m_ready; }
  // Busy until ready, while a model loads for a pick, while the apply
  // request runs and while closing.
  bool IsBusy() const { return !m_ready || m_loading || m_requesting || m_closing; }
  const CAvatarDressUp& DressUp() const { return m_dressUp; }
  // The drawn cells of the shown tab, in list order.
  const std::vector<platform::Ref<TownInventoryAvatarItemPiece_UICtrl>>& Pieces() const { return m_pieces; }
  PlayerAvatar* Preview() const { return m_preview.Get(); }

  void OnClickedTab(InventoryTabType tab);
  void OnClickedSlot(int slot);
  void OnClickedPiece(int index);
  void OnClickedReset();
  void OnClickedApply();
  void OnClickedClose();

 protected:
  void onDestroy() override;

 private:
  platform::Routine co_setup();
  platform::Routine co_equip(int index, std::uint32_t itemUID);
  platform::Routine co_close();
  void bindButtons();
  void spawnPreview();
  void showTab(InventoryTabType tab);
  void rebuildPieces();
  void refreshMarks();
  void requestApply();
  void setTownAvatar();
  const platform::SpriteAtlas* atlas() const;

  CAvatarDressUp m_dressUp;
  bool m_bound = false;
  bool m_ready = false;
  bool m_loading = false;
  bool m_requesting = false;
  bool m_closing = false;
  std::shared_ptr<COpalPrefabT<SMREquipment>> m_load;
  std::shared_ptr<COpalPrefabT<TownPlayer>> m_playerPrefab;
  std::shared_ptr<COpalAssetT<platform::SpriteAtlas>> m_atlas;
  platform::Ref<PlayerAvatar> m_preview;
  COpalObjectPoolT<TownInventoryAvatarItemPiece_UICtrl> m_piecePool;
  std::vector<platform::Ref<TownInventoryAvatarItemPiece_UICtrl>> m_pieces;
};
