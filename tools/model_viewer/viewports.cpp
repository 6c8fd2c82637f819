/*
 * Callbacks from the item explorer, the control panel and the drag area enter through
 * `ModelViewport`, which forwards them to the avatar or the furniture viewport. Item clicks go by
 * the item's kind, while turning and zooming go by the current view type. A furniture click starts
 * a routine that waits for a prefab and then swaps the shown copy; an avatar click changes one
 * slot and replays the chosen clip. `SetViewType` and `SetupAnimCtrl` read references stored by
 * the setters, so the panels have to be handed over before those two run.
 */
#include "tools/model_viewer/viewports.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "framework/app/resources/opal_res.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "framework/foundation/opal_log.h"
#include "platform/core/clock.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "tools/model_viewer/mv_main.h"
#include "tools/model_viewer/player_avatar_extensions.h"

namespace {

// Looks at direct children only and skips destroyed ones; the first match wins when names repeat.
platform::GameObject* FindChild(const platform::GameObject& parent, std::string_view name) {
  for (platform::GameObject* c : parent.Children()) {
    if (!c->IsDestroyed() && c->Name() == name) return c;
  }
  return nullptr;
}

// Depth first, the root itself before its children, so a component on the root hides those further
// down. Null when the tree has none.
template <class T>
T* FindInTree(platform::GameObject& root) {
  if (T* here = root.GetComponent<T>()) return here;
  for (platform::GameObject* c : root.Children()) {
    if (T* below = FindInTree<T>(*c)) return below;
  }
  return nullptr;
}

// Takes null so that callers can pass the result of `Ref::Get()` or of a search without a test of
// their own.
void SetActive(platform::GameObject* object, bool active) {
  if (object != nullptr) platform::World::Current()->SetActive(*object, active);
}

glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)); }

}  // namespace

// --- camera rig ----------------------------------------------------------------------

void ViewportCam::Awake() {
  dis = defaultDis;
  RefreshPosition();
}

// The step is delta times frame time times `zoomSpeed`: from 5.0, a delta of 1 in a 0.02 s frame
// at speed 1 gives 4.98. The clamp keeps the camera from passing through the pivot or drifting
// off, and needs `minDis` to be no greater than `maxDis`.
void ViewportCam::Zoom(float zoomDelta) {
  dis = std::clamp(dis - static_cast<float>(platform::Time::DeltaTime()) * zoomDelta * zoomSpeed, minDis, maxDis);
  RefreshPosition();
}

void ViewportCam::RefreshPosition() {
  platform::Transform& t = GetGameObject().GetTransform();
  // Backs away from the point `height` above the pivot, against the camera's own forward direction
  // (-Z). With no rotation, height 0.777 and distance 5, the camera sits at (0, 0.777, 5). It
  // works in local space, so turning the pivot carries the camera round without a new call here.
  t.localPosition = glm::vec3(0.0f, height, 0.0f) - dis * (t.localRotation * glm::vec3(0.0f, 0.0f, -1.0f));
}

// Snaps to the front view near zero: 0.5 and 355 both show as 0, while 1 and 350 are shown as they
// are.
float ViewEnv::ShownAngle(float angle) { return angle < 1.0f || angle > 350.0f ? 0.0f : angle; }

void ViewEnv::OnRotate(float angleDelta) {
  const float t = rotateAngle + angleDelta;
  // Taking off whole turns with `floor` also wraps negative angles: -30 becomes 330 and 370
  // becomes 10. The unsnapped angle is what gets stored, so small drags add up: three steps of 0.4
  // from 0 show 0, 0 and then 1.2. Storing the snapped value would hold the view at the front for
  // good under such steps.
  rotateAngle = std::clamp(t - std::floor(t / 360.0f) * 360.0f, 0.0f, 360.0f);
  if (platform::GameObject* pivot = camParent.Get()) pivot->GetTransform().localRotation = Yaw(ShownAngle(rotateAngle));
}

void ViewEnv::OnZoom(float zoomDelta) {
  if (ViewportCam* c = cam.Get()) c->Zoom(zoomDelta);
}

void ViewEnv::ResetRotate() {
  rotateAngle = 0.0f;
  if (platform::GameObject* pivot = camParent.Get()) pivot->GetTransform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Null is allowed and puts the pivot back at height 0. The offset is held by reference and read
// again on each `Update`, so a changed `heightOffset` moves the view without another call.
void ViewEnv::SetModelHeightOffset(ModelHeightOffset* offset) {
  m_modelHeightOffset = platform::Ref<ModelHeightOffset>(offset);
  RefreshHeightOffset();
}

void ViewEnv::RefreshHeightOffset() {
  platform::GameObject* pivot = camParent.Get();
  if (pivot == nullptr) return;
  const ModelHeightOffset* offset = m_modelHeightOffset.Get();
  // Writes the whole local position, so an x or z given to the pivot elsewhere is reset to 0.
  pivot->GetTransform().localPosition = glm::vec3(0.0f, offset != nullptr ? offset->heightOffset : 0.0f, 0.0f);
}

// --- furniture ---------------------------------------------------------------------------

std::optional<std::int32_t> SpotNumberOf(std::string_view name) {
  // The length test has to come first, since it is what makes index 2 valid. "07_Bed" gives 7 and
  // "12_" gives 12; "7_Bed" and "123_Bed" give none, as their third character is not "_".
  if (name.size() < 3 || name[2] != '_') return std::nullopt;
  if (name[0] < '0' || name[0] > '9' || name[1] < '0' || name[1] > '9') return std::nullopt;
  return (name[0] - '0') * 10 + (name[1] - '0');
}

// Builds the table that `LoadFurniture` searches by number, and leaves each numbered spot hidden
// until `place` shows it. A child whose name has no number is logged and left as it is.
void ModelViewportFurniture::SetupSpots() {
  platform::GameObject* root = objectSpots.Get();
  if (root == nullptr) return;
  // A copy of the list, so the loop does not depend on the root's own list while children are
  // being switched.
  const std::vector<platform::GameObject*> children = root->Children();
  for (platform::GameObject* child : children) {
    const std::optional<std::int32_t> number = SpotNumberOf(child->Name());
    if (!number) {
      OpalLog::Error("[Viewer] " + child->Name());
      continue;
    }
    Spot spot;
    spot.container = platform::Ref<platform::GameObject>(child);
    // May be null: a spot without an offset component is still usable and shows at height 0.
    spot.modelHeightOffset = platform::Ref<ModelHeightOffset>(FindInTree<ModelHeightOffset>(*child));
    SetActive(child, false);
    // The smoke object is switched off by itself as well as with its container, because `place`
    // activates the container and leaves the smoke alone.
    if (platform::GameObject* smoke = FindChild(*child, "FX_Smoke")) {
      spot.fx_smoke = platform::Ref<platform::GameObject>(smoke);
      SetActive(smoke, false);
    }
    for (platform::GameObject* c : child->Children()) {
      // `rfind` with position 0 can only match at the start, so this is a prefix test: "DM_Chair"
      // is hidden, "My_DM_" is not.
      if (c->Name().rfind("DM_", 0) == 0) SetActive(c, false);
    }
    // When two children carry the same number, the later one takes the entry, though both have
    // been hidden.
    m_spotDic[*number] = spot;
  }
}

void ModelViewportFurniture::OnItemClick(std::uint32_t itemUID) {
  if (m_isPrefabLoading) return;
  platform::StartRoutine(*this, LoadFurniture(this, itemUID));
}

// Every way out clears the loading flag, so the viewer never stays busy.
platform::Routine ModelViewportFurniture::LoadFurniture(ModelViewportFurniture* self, std::uint32_t itemUID) {
  // Set before the first wait, because `OnItemClick` tests it to drop clicks while this routine is
  // suspended.
  self->m_isPrefabLoading = true;
  const PersistentItem* item = MVMain::Item(itemUID);
  const PersistentFurnitureItem* row = MVMain::FurnitureItem(itemUID);
  if (item == nullptr || row == nullptr || row->Model.empty()) {
    OpalLog::Error("[Viewer] no furniture model for item " + std::to_string(itemUID));
    self->m_isPrefabLoading = false;
    co_return;
  }
  // A kind of 52 gives number 3, which is the spot named "03_...".
  const std::int32_t number = static_cast<std::int32_t>(item->Kind) - 49;
  auto held = self->m_prefabDic.find(itemUID);
  // Handles are kept per item, so a second click on an item reuses the loaded prefab and, if it is
  // done, places it without waiting a frame.
  if (held == self->m_prefabDic.end()) {
    // Addresses from the table resolve only through the catalogue.
    auto handle = OpalRes::GetPrefabT<TownIndoorFurniture>(std::string(kFurniturePath) + row->Model);
    held = self->m_prefabDic.emplace(itemUID, std::move(handle)).first;
  }
  // A plain pointer; the map entry owns the handle and keeps it alive across the waits below.
  COpalPrefabT<TownIndoorFurniture>* prefab = held->second.get();
  while (!prefab->IsDone()) co_yield platform::WaitNextFrame{};
  const auto spot = self->m_spotDic.find(number);
  // The template can be judged only once the handle is done. The spot is looked up here too, so an
  // item without a spot still loads its prefab before the error is logged.
  if (spot == self->m_spotDic.end() || prefab->CompT() == nullptr) {
    OpalLog::Error("[Viewer] item " + std::to_string(itemUID) + " has no spot " + std::to_string(number) +
                   " or no template");
    self->m_isPrefabLoading = false;
    co_return;
  }
  self->place(itemUID, &spot->second, prefab);
  self->m_isPrefabLoading = false;
}

// Swaps the shown furniture: takes the old copy down, spawns the new one under the spot's
// container, then moves the highlight, the animator and the camera height over to it. `spot`
// points into `m_spotDic` and its container must still exist, as it is dereferenced without a
// test.
void ModelViewportFurniture::place(std::uint32_t itemUID, const Spot* spot, COpalPrefabT<TownIndoorFurniture>* prefab) {
  if (TownIndoorFurniture* shown = m_currFurniture.Get()) {
    // Hiding the old spot has to come before showing the new one. Two items of the same kind share
    // a container, and in the reverse order it would end up hidden.
    SetActive(m_currSpot.Get(), false);
    if (ItemExplorer* e = itemExplorer.Get()) e->SetItemIsActive(m_currItemUID, false);
    OpalAutoExtension::AutoDestroy(*shown);
  }
  m_currFurniture = platform::Ref<TownIndoorFurniture>();
  // Cleared up front so that the animation buttons do nothing if the new copy brings no animator.
  m_currAnim = platform::Ref<platform::Animator>();
  platform::GameObject& container = *spot->container.Get();
  TownIndoorFurniture* copy = OpalAuto::SpawnT(prefab->CompT(), container, false);
  m_currSpot = spot->container;
  m_currFurniture = platform::Ref<TownIndoorFurniture>(copy);
  m_currItemUID = itemUID;
  if (ItemExplorer* e = itemExplorer.Get()) e->SetItemIsActive(itemUID, true);
  SetActive(&container, true);
  if (copy != nullptr) m_currAnim = platform::Ref<platform::Animator>(FindInTree<platform::Animator>(copy->GetGameObject()));
  // Passed even when null, so that the previous spot's offset does not carry over to this one.
  if (ViewEnv* env = viewEnv.Get()) env->SetModelHeightOffset(spot->modelHeightOffset.Get());
}

void ModelViewportFurniture::OnFurnitureAnimClick(std::string_view btnName) {
  platform::Animator* anim = m_currAnim.Get();
  if (anim == nullptr) return;
  // The button's name doubles as the trigger's name, so a new button needs its name added here and
  // a trigger of the same name in the animator.
  if (btnName == "Create" || btnName == "Remove" || btnName == "Touch") anim->SetTrigger(btnName);
}

void ModelViewportFurniture::SetViewportCtrlUI(ViewportCtrlUI& ctrl) {
  viewportCtrlUI = platform::Ref<ViewportCtrlUI>(&ctrl);
  // The callback captures a `Ref` instead of `this`, since the panel may still call it after this
  // component has gone. The other callbacks set up below do the same.
  const platform::Ref<ModelViewportFurniture> self(this);
  ctrl.onFurnitureAnimClick = [self](const std::string& name) {
    if (ModelViewportFurniture* f = self.Get()) f->OnFurnitureAnimClick(name);
  };
}

void ModelViewportFurniture::OnRotate(float angleDelta) {
  if (ViewEnv* env = viewEnv.Get()) env->OnRotate(angleDelta);
}

void ModelViewportFurniture::OnZoom(float zoomDelta) {
  if (ViewEnv* env = viewEnv.Get()) env->OnZoom(zoomDelta);
}

void ModelViewportFurniture::OnDestroy() {
  // Dispose before clearing: once the map is empty there is no handle left here to release.
  for (auto& [uid, handle] : m_prefabDic) handle->Dispose();
  m_prefabDic.clear();
}

// --- avatar ------------------------------------------------------------------------------

bool ModelViewportAvatar::EquipItem_MV(PlayerAvatar& avatar, std::uint32_t itemUID, std::function<void()> onComplete) {
  return PlayerAvatarExtensions::EquipItem_MV(avatar, itemUID, std::move(onComplete));
}

void ModelViewportAvatar::OnItemClick(std::uint32_t itemUID) {
  const PersistentPlayerItem* row = MVMain::PlayerItem(itemUID);
  if (row == nullptr) {
    OpalLog::Error("Can'f find skin: " + std::to_string(itemUID));
    return;
  }
  // The row's type picks the slot. If the slot holds item 12, clicking 12 takes it off, and
  // clicking 15 of the same type replaces it.
  const auto worn = m_loadoutItemDic.find(row->Type);
  if (worn == m_loadoutItemDic.end()) {
    Equip(row->Type, itemUID);
  } else if (worn->second == itemUID) {
    Unequip(row->Type, itemUID);
  } else {
    ReplaceEquip(row->Type, worn->second, itemUID);
  }
}

void ModelViewportAvatar::Equip(LoadoutType slot, std::uint32_t itemUID) {
  PlayerAvatar* a = avatar.Get();
  // When the equip is refused, the function leaves before the highlight, the slot table and the
  // list are touched, so they keep describing what is worn.
  if (a == nullptr || !EquipItem_MV(*a, itemUID, refill())) return;
  if (ItemExplorer* e = itemExplorer.Get()) e->SetItemIsActive(itemUID, true);
  m_loadoutItemDic[slot] = itemUID;
  if (LoadoutItemUI* list = loadoutItemUI.Get()) list->EquipItem(itemUID);
}

void ModelViewportAvatar::ReplaceEquip(LoadoutType slot, std::uint32_t oldItemUID, std::uint32_t itemUID) {
  PlayerAvatar* a = avatar.Get();
  if (a == nullptr) return;
  if (ItemExplorer* e = itemExplorer.Get()) e->SetItemIsActive(oldItemUID, false);
  if (!EquipItem_MV(*a, itemUID, refill())) return;
  if (ItemExplorer* e = itemExplorer.Get()) e->SetItemIsActive(itemUID, true);
  // Overwrites the slot's entry, which keeps one item per slot. After 12 gives way to 15, a click
  // on 12 counts as a replacement again and not as taking it off.
  m_loadoutItemDic[slot] = itemUID;
  if (LoadoutItemUI* list = loadoutItemUI.Get()) list->EquipItem(itemUID);
}

// Reached from an item click and from the list's unequip button. The table, highlight and list are
// updated even when there is no avatar. The clip is replayed directly, because `UnequipItem` is
// given no completion callback.
void ModelViewportAvatar::Unequip(LoadoutType slot, std::uint32_t itemUID) {
  if (PlayerAvatar* a = avatar.Get()) a->UnequipItem(slot);
  if (ItemExplorer* e = itemExplorer.Get()) e->SetItemIsActive(itemUID, false);
  m_loadoutItemDic.erase(slot);
  if (LoadoutItemUI* list = loadoutItemUI.Get()) list->UnequipItem(slot);
  RefillAnim();
}

void ModelViewportAvatar::SetupAnimCtrl() {
  PlayerAvatar* a = avatar.Get();
  if (a == nullptr) return;
  AvatarAnimCtrl* ctrl = a->GetGameObject().GetComponent<AvatarAnimCtrl>();
  // Reuses a controller already on the avatar, so running the setup again does not add a second
  // one.
  if (ctrl == nullptr) ctrl = &platform::World::Current()->AddComponent<AvatarAnimCtrl>(a->GetGameObject());
  avatarAnimCtrl = platform::Ref<AvatarAnimCtrl>(ctrl);
  // The names go only to controls that are already stored, so `SetViewportCtrlUI` must come before
  // this for the dropdown to be filled.
  if (ViewportCtrlUI* ui = viewportCtrlUI.Get()) ui->SetAnimClipNames(ctrl->GetAnimClipNames().value_or(std::vector<std::string>{}));
}

// Makes the completion callback for an equip. The clip name is read when the callback runs, so a
// clip chosen while the part was still being attached is the one played.
std::function<void()> ModelViewportAvatar::refill() {
  const platform::Ref<ModelViewportAvatar> self(this);
  return [self] {
    if (ModelViewportAvatar* v = self.Get()) v->RefillAnim();
  };
}

void ModelViewportAvatar::RefillAnim() {
  // An empty name means no clip has been chosen yet.
  if (m_currClipName.empty()) return;
  if (AvatarAnimCtrl* ctrl = avatarAnimCtrl.Get()) ctrl->PlayAnimClip(m_currClipName);
}

void ModelViewportAvatar::SetViewAngle(ViewAngle viewAngle) {
  if (viewAngle != ViewAngle::TOWN && viewAngle != ViewAngle::INVENTORY) return;
  if (ViewEnv* t = townEnv.Get()) SetActive(&t->GetGameObject(), viewAngle == ViewAngle::TOWN);
  if (ViewEnv* i = inventoryEnv.Get()) SetActive(&i->GetGameObject(), viewAngle == ViewAngle::INVENTORY);
  // `OnZoom` works on this rig, so zooming the avatar view has no effect until an angle has been
  // set once.
  m_currEnv = viewAngle == ViewAngle::TOWN ? townEnv : inventoryEnv;
}

void ModelViewportAvatar::OnZoom(float zoomDelta) {
  if (ViewEnv* env = m_currEnv.Get()) env->OnZoom(zoomDelta);
}

void ModelViewportAvatar::SetLoadoutItemUI(LoadoutItemUI& list) {
  loadoutItemUI = platform::Ref<LoadoutItemUI>(&list);
  const platform::Ref<ModelViewportAvatar> self(this);
  list.onItemClick = [self](LoadoutType slot, std::uint32_t uid) {
    if (ModelViewportAvatar* a = self.Get()) a->OnLoadoutItemClick(slot, uid);
  };
  list.onItemUnequipClick = [self](LoadoutType slot, std::uint32_t uid) {
    if (ModelViewportAvatar* a = self.Get()) a->OnLoadoutItemUnequipClick(slot, uid);
  };
}

void ModelViewportAvatar::SetViewportCtrlUI(ViewportCtrlUI& ctrl) {
  viewportCtrlUI = platform::Ref<ViewportCtrlUI>(&ctrl);
  const platform::Ref<ModelViewportAvatar> self(this);
  ctrl.onAnimClipSelect = [self](const std::string& name) {
    if (ModelViewportAvatar* a = self.Get()) a->OnAnimClipSelect(name);
  };
}

void ModelViewportAvatar::OnRotate(float angleDelta) {
  PlayerAvatar* a = avatar.Get();
  if (a == nullptr) return;
  platform::Transform& t = a->GetGameObject().GetTransform();
  // Turns the avatar and leaves the camera still, unlike the furniture view, which orbits its
  // camera. The minus sign makes both look alike: a camera going +10 degrees round a model looks
  // the same as the model turning -10. Multiplying from the left turns about the parent's vertical
  // axis, whatever the avatar's own tilt.
  t.localRotation = Yaw(-angleDelta) * t.localRotation;
}

// --- routing -------------------------------------------------------------------------------

void ModelViewport::SetItemExplorer(ItemExplorer& explorer) {
  m_itemExplorer = platform::Ref<ItemExplorer>(&explorer);
  // The reference is copied into the viewports now, so both must already be assigned to receive
  // it.
  if (ModelViewportAvatar* a = viewportAvatar.Get()) a->itemExplorer = m_itemExplorer;
  if (ModelViewportFurniture* f = viewportFurniture.Get()) f->itemExplorer = m_itemExplorer;
  const platform::Ref<ModelViewport> self(this);
  // The tab handler already in place is kept and runs before ours; assigning over it would cut off
  // whoever set it. `onItemClick` below is simply replaced.
  const auto previous = explorer.tabMgr.onTabChange;
  explorer.tabMgr.onTabChange = [self, previous] {
    if (previous) previous();
    if (ModelViewport* v = self.Get()) v->OnItemExplorerTabChange();
  };
  explorer.onItemClick = [self](std::uint32_t uid) {
    if (ModelViewport* v = self.Get()) v->OnItemClick(uid);
  };
}

void ModelViewport::SetRotateZoomArea(RotateZoomArea& area) {
  const platform::Ref<ModelViewport> self(this);
  area.onRotate = [self](float delta) {
    if (ModelViewport* v = self.Get()) v->OnRotate(delta);
  };
  area.onZoom = [self](float delta) {
    if (ModelViewport* v = self.Get()) v->OnZoom(delta);
  };
}

void ModelViewport::SetViewportCtrlUI(ViewportCtrlUI& ctrl) {
  m_viewportCtrlUI = platform::Ref<ViewportCtrlUI>(&ctrl);
  if (ModelViewportAvatar* a = viewportAvatar.Get()) a->SetViewportCtrlUI(ctrl);
  if (ModelViewportFurniture* f = viewportFurniture.Get()) f->SetViewportCtrlUI(ctrl);
  if (RotateZoomArea* area = ctrl.rotateZoomArea.Get()) SetRotateZoomArea(*area);
  const platform::Ref<ModelViewport> self(this);
  ctrl.onViewAngleChange = [self](ViewAngle angle) {
    if (ModelViewport* v = self.Get()) v->OnViewAngleChange(angle);
  };
}

void ModelViewport::SetLoadoutItemUI(LoadoutItemUI& list) {
  m_loadoutItemUI = platform::Ref<LoadoutItemUI>(&list);
  if (ModelViewportAvatar* a = viewportAvatar.Get()) a->SetLoadoutItemUI(list);
}

// Panels that are not stored yet are skipped and not caught up later. `m_viewType` starts as
// AVATAR before anything has been shown or hidden, so the first view needs a direct call here: the
// tab handler does nothing when the type stays the same.
void ModelViewport::SetViewType(ViewType viewType) {
  m_viewType = viewType;
  if (ModelViewportAvatar* a = viewportAvatar.Get()) SetActive(&a->GetGameObject(), viewType == ViewType::AVATAR);
  if (ModelViewportFurniture* f = viewportFurniture.Get()) SetActive(&f->GetGameObject(), viewType == ViewType::FURNITURE);
  const bool avatarView = viewType == ViewType::AVATAR;
  // A value outside the two types hides both viewports and leaves the panels as they were.
  if (viewType != ViewType::AVATAR && viewType != ViewType::FURNITURE) return;
  if (LoadoutItemUI* list = m_loadoutItemUI.Get()) SetActive(&list->GetGameObject(), avatarView);
  if (ViewportCtrlUI* ctrl = m_viewportCtrlUI.Get()) {
    ctrl->SetViewAngleButtonsVisible(avatarView);
    if (avatarView) {
      ctrl->ShowAvatarAnimDropdown();
    } else {
      ctrl->ShowFurnitureAnimCtrl();
    }
  }
}

void ModelViewport::SetViewAngle(ViewAngle viewAngle) {
  // In the furniture view the angle is dropped, not kept for the next switch to the avatar.
  if (m_viewType == ViewType::AVATAR) {
    if (ModelViewportAvatar* a = viewportAvatar.Get()) a->SetViewAngle(viewAngle);
  }
}

void ModelViewport::OnItemExplorerTabChange() {
  const ItemExplorer* e = m_itemExplorer.Get();
  if (e == nullptr) return;
  // SKIN is the one tab that leads to the avatar; any other tab shows the furniture.
  const ViewType wanted = e->tabMgr.tabType() == TabType::SKIN ? ViewType::AVATAR : ViewType::FURNITURE;
  if (wanted != m_viewType) SetViewType(wanted);
}

void ModelViewport::OnItemClick(std::uint32_t itemUID) {
  const PersistentItem* item = MVMain::Item(itemUID);
  if (item == nullptr) {
    OpalLog::Error("Can't find item: " + std::to_string(itemUID));
    return;
  }
  // Goes by the item's kind and not by the visible view, so a click reaches its own viewport even
  // while that one is hidden.
  switch (MVHelper::GetMVItemKind(item->Kind)) {
    case MVItemKind::FURNITURE:
      if (ModelViewportFurniture* f = viewportFurniture.Get()) f->OnItemClick(itemUID);
      break;
    case MVItemKind::SKIN:
      if (ModelViewportAvatar* a = viewportAvatar.Get()) a->OnItemClick(itemUID);
      break;
    case MVItemKind::OTHERS: break;
  }
}

void ModelViewport::OnRotate(float angleDelta) {
  if (m_viewType == ViewType::AVATAR) {
    if (ModelViewportAvatar* a = viewportAvatar.Get()) a->OnRotate(angleDelta);
  } else if (ModelViewportFurniture* f = viewportFurniture.Get()) {
    f->OnRotate(angleDelta);
  }
}

void ModelViewport::OnZoom(float zoomDelta) {
  // Zoom moves a camera in both views, whereas `OnRotate` turns the model itself in the avatar
  // view.
  if (m_viewType == ViewType::FURNITURE) {
    if (ModelViewportFurniture* f = viewportFurniture.Get()) f->OnZoom(zoomDelta);
  } else if (ModelViewportAvatar* a = viewportAvatar.Get()) {
    a->OnZoom(zoomDelta);
  }
}
