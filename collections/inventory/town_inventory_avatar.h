#pragma once
// The avatar dress-up panel of the inventory scene: the owned clothes under
// five tabs, four slot buttons, a preview avatar dressed while the player
// picks, and one request that saves every changed slot. After the server
// accepts, the town's own avatar is re-dressed.
#include <cstdint>
#include <memory>
#include <vector>

#include "collections/inventory/avatar_dress_up.h"
#include "framework/app/core/opal_component.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/ui/selectable.h"
#include "platform/ui/graphic.h"
#include "town/world/player_avatar.h"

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

  platform::Ref<platform::Button> ResetBtn;
  platform::Ref<platform::Button> ApplyBtn;
  platform::Ref<platform::Button> CloseBtn;
  platform::Ref<platform::Text> UserName;
  platform::Ref<platform::GameObject> EmptyListPanel;
  // The preview; none leaves the count without a model.
  platform::Ref<PlayerAvatar> PreviewAvatar;
  std::vector<platform::Ref<platform::Button>> TabUIs;
  std::vector<platform::Ref<platform::Button>> SlotUIs;
  FIELDS(ResetBtn, ApplyBtn, CloseBtn, UserName, EmptyListPanel, PreviewAvatar, TabUIs, SlotUIs)

  // Builds the owned lists from the user's items, binds the buttons and
  // dresses the preview in the server's loadout, on tab ALL.
  void Init();

  // Busy while a model loads for a pick or the apply request runs.
  bool IsBusy() const { return m_loading || m_requesting; }
  const CAvatarDressUp& DressUp() const { return m_dressUp; }

  void OnClickedTab(InventoryTabType tab);
  void OnClickedSlot(int slot);
  void OnClickedPiece(int index);
  void OnClickedReset();
  void OnClickedApply();
  void OnClickedClose();

 protected:
  void onDestroy() override;

 private:
  platform::Routine co_equip(int index, std::uint32_t itemUID);
  void requestApply();
  void refreshEmptyList();
  void setTownAvatar();

  CAvatarDressUp m_dressUp;
  bool m_loading = false;
  bool m_requesting = false;
  std::shared_ptr<COpalPrefabT<SMREquipment>> m_load;
};
