#pragma once
// The viewer's 3D half. A camera rig (`ViewEnv` with its `ViewportCam`)
// orbits and zooms round a pivot. The furniture viewport shows one
// furniture item at a time on the display spot of its kind (spot number =
// kind - 49, from the spot's name "NN_..."); the avatar viewport dresses
// the player's avatar one item per slot. `ModelViewport` shows one of the
// two, following the explorer's main tab, and routes each clicked item.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/app/resources/opal_resource.h"
#include "game/shell/user_enums.h"
#include "platform/anim/animator.h"
#include "platform/object/object.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/ui/pointer_events.h"
#include "town/world/player_avatar.h"
#include "town/world/town_indoor_furniture.h"

#include "tools/model_viewer/avatar_anim_ctrl.h"
#include "tools/model_viewer/item_explorer.h"
#include "tools/model_viewer/loadout_item_ui.h"
#include "tools/model_viewer/viewport_ctrl_ui.h"

class ModelHeightOffset final : public platform::Component {
 public:
  float heightOffset = 0.0f;
  FIELDS(heightOffset)
};

class ViewportCam final : public platform::Component {
 public:
  float height = 0.777f;
  float zoomSpeed = 1.0f;
  float minDis = 1.0f;
  float maxDis = 10.0f;
  float defaultDis = 5.0f;
  float dis = 0.0f;
  FIELDS(height, zoomSpeed, minDis, maxDis, defaultDis)

  void Awake() override;
  // Closer for a positive delta, scaled by the frame's time.
  void Zoom(float zoomDelta);
  void RefreshPosition();
};

class ViewEnv final : public platform::Component {
 public:
  platform::Ref<platform::GameObject> camParent;
  platform::Ref<ViewportCam> cam;
  float rotateAngle = 0.0f;
  FIELDS(camParent, cam)

  // Keeps the angle within 0..360; shows the front view (0) below 1 and
  // above 350 degrees, the stored angle keeping its own value.
  void OnRotate(float angleDelta);
  // The turn the pivot shows for an angle.
  static float ShownAngle(float rotateAngle);
  void OnZoom(float zoomDelta);
  void ResetRotate();
  void SetModelHeightOffset(ModelHeightOffset* offset);
  void RefreshHeightOffset();
  void Update() override { RefreshHeightOffset(); }

 private:
  platform::Ref<ModelHeightOffset> m_modelHeightOffset;
};

// The spot number of a display spot's name: two digits and "_"; none for
// any other name.
std::optional<std::int32_t> SpotNumberOf(std::string_view name);

class ModelViewportFurniture final : public platform::Component {
 public:
  static constexpr const char* kFurniturePath = "Assets/Contents/Remote/Town/Prefabs/IndoorFurniture/";
  struct Spot {
    platform::Ref<platform::GameObject> container;
    platform::Ref<platform::GameObject> fx_smoke;
    platform::Ref<ModelHeightOffset> modelHeightOffset;
  };

  platform::Ref<ViewEnv> viewEnv;
  platform::Ref<platform::GameObject> objectSpots;
  FIELDS(viewEnv, objectSpots)

  platform::Ref<ItemExplorer> itemExplorer;
  platform::Ref<ViewportCtrlUI> viewportCtrlUI;

  void Awake() override { SetupSpots(); }
  // Stores the controls and takes their furniture animation buttons.
  void SetViewportCtrlUI(ViewportCtrlUI& ctrl);
  void OnDestroy() override;
  void SetupSpots();
  // Starts a load unless one runs (a click during a load is dropped).
  void OnItemClick(std::uint32_t itemUID);
  void OnFurnitureAnimClick(std::string_view btnName);
  void OnRotate(float angleDelta);
  void OnZoom(float zoomDelta);

  bool isPrefabLoading() const { return m_isPrefabLoading; }
  std::uint32_t currItemUID() const { return m_currItemUID; }
  TownIndoorFurniture* currFurniture() const { return m_currFurniture.Get(); }
  platform::GameObject* currSpot() const { return m_currSpot.Get(); }
  const std::map<std::int32_t, Spot>& spotDic() const { return m_spotDic; }

 private:
  static platform::Routine LoadFurniture(ModelViewportFurniture* self, std::uint32_t itemUID);
  void place(std::uint32_t itemUID, const Spot* spot, COpalPrefabT<TownIndoorFurniture>* prefab);

  std::map<std::int32_t, Spot> m_spotDic;
  std::map<std::uint32_t, std::shared_ptr<COpalPrefabT<TownIndoorFurniture>>> m_prefabDic;
  platform::Ref<platform::GameObject> m_currSpot;
  std::uint32_t m_currItemUID = 0;
  platform::Ref<TownIndoorFurniture> m_currFurniture;
  platform::Ref<platform::Animator> m_currAnim;
  bool m_isPrefabLoading = false;
};

// The avatar dressed through the viewer's own player-item table.
class ModelViewportAvatar final : public platform::Component {
 public:
  platform::Ref<ViewEnv> townEnv;
  platform::Ref<ViewEnv> inventoryEnv;
  platform::Ref<PlayerAvatar> avatar;
  FIELDS(townEnv, inventoryEnv, avatar)

  platform::Ref<ItemExplorer> itemExplorer;
  platform::Ref<LoadoutItemUI> loadoutItemUI;
  platform::Ref<ViewportCtrlUI> viewportCtrlUI;
  platform::Ref<AvatarAnimCtrl> avatarAnimCtrl;

  // Adds the clip lister to the avatar and fills the controls' dropdown
  // with its names (left empty when there are none).
  void SetupAnimCtrl();
  // Plays the chosen clip again after an equip or an unequip.
  void RefillAnim();
  // Shows the rig of the angle; each rig keeps its own distance.
  void SetViewAngle(ViewAngle viewAngle);
  ViewEnv* currEnv() const { return m_currEnv.Get(); }
  void OnZoom(float zoomDelta);
  // Takes the list's slot callbacks, replacing any earlier ones.
  void SetLoadoutItemUI(LoadoutItemUI& list);
  void SetViewportCtrlUI(ViewportCtrlUI& ctrl);
  void OnAnimClipSelect(const std::string& clipName) { m_currClipName = clipName; }
  const std::string& currClipName() const { return m_currClipName; }
  void OnLoadoutItemClick(LoadoutType, std::uint32_t) {}
  void OnLoadoutItemUnequipClick(LoadoutType slot, std::uint32_t uid) { Unequip(slot, uid); }

  // Equips into an empty slot, takes the slot's own item off, or replaces
  // another item of the slot.
  void OnItemClick(std::uint32_t itemUID);
  void Equip(LoadoutType slot, std::uint32_t itemUID);
  void ReplaceEquip(LoadoutType slot, std::uint32_t oldItemUID, std::uint32_t itemUID);
  void Unequip(LoadoutType slot, std::uint32_t itemUID);
  void OnRotate(float angleDelta);
  const std::map<LoadoutType, std::uint32_t>& loadoutItemDic() const { return m_loadoutItemDic; }

  // The town avatar's equip sequence over the viewer's table.
  // `onComplete` runs once the part is attached.
  static bool EquipItem_MV(PlayerAvatar& avatar, std::uint32_t itemUID, std::function<void()> onComplete = {});

 private:
  std::function<void()> refill();
  std::map<LoadoutType, std::uint32_t> m_loadoutItemDic;
  platform::Ref<ViewEnv> m_currEnv;
  std::string m_currClipName;
};

// The area over the 3D half: a drag turns by its horizontal movement times
// `smooth`, the mouse wheel zooms.
class RotateZoomArea final : public platform::Component,
                             public platform::IBeginDragHandler,
                             public platform::IDragHandler,
                             public platform::IEndDragHandler,
                             public platform::IScrollHandler {
 public:
  float smooth = 0.5f;
  FIELDS(smooth)
  std::function<void(float)> onRotate;
  std::function<void(float)> onZoom;

  void OnBeginDrag(const platform::PointerEventData&) override {}
  void OnDrag(const platform::PointerEventData& data) override {
    if (onRotate) onRotate(data.delta.x * smooth);
  }
  void OnEndDrag(const platform::PointerEventData&) override {}
  void OnScroll(const platform::PointerEventData& data) override {
    if (onZoom) onZoom(data.scrollDelta.y);
  }
};

class ModelViewport final : public platform::Component {
 public:
  enum class ViewType : std::int32_t { AVATAR = 0, FURNITURE = 1 };
  using ViewAngle = ::ViewAngle;

  platform::Ref<ModelViewportAvatar> viewportAvatar;
  platform::Ref<ModelViewportFurniture> viewportFurniture;
  FIELDS(viewportAvatar, viewportFurniture)

  void SetItemExplorer(ItemExplorer& explorer);
  void SetRotateZoomArea(RotateZoomArea& area);
  // Hands the controls to both viewports and takes the view angle buttons
  // (and the drag area, when the controls carry one).
  void SetViewportCtrlUI(ViewportCtrlUI& ctrl);
  void SetLoadoutItemUI(LoadoutItemUI& list);
  // The avatar view also shows the loadout list, the angle buttons and the
  // dropdown; the furniture view the furniture buttons.
  void SetViewType(ViewType viewType);
  void SetViewAngle(ViewAngle viewAngle);
  void OnViewAngleChange(ViewAngle viewAngle) { SetViewAngle(viewAngle); }
  ViewType viewType() const { return m_viewType; }
  void OnItemExplorerTabChange();
  void OnItemClick(std::uint32_t itemUID);
  void OnRotate(float angleDelta);
  void OnZoom(float zoomDelta);

 private:
  platform::Ref<ItemExplorer> m_itemExplorer;
  platform::Ref<LoadoutItemUI> m_loadoutItemUI;
  platform::Ref<ViewportCtrlUI> m_viewportCtrlUI;
  ViewType m_viewType = ViewType::AVATAR;
};
