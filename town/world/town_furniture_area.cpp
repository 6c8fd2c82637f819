/*
 * Fills each indoor furniture slot with the item from the user's loadout, swaps items on request,
 * and keeps the slot's marks and visiting character in step with the item shown. Filling and
 * swapping are routines that load a prefab, wait for it over frames, spawn the item and then
 * report to listeners. A fill replaces the item without animation, while a swap plays the old item
 * out and the new one in. The manager starts a fill for each slot and becomes ready once they have
 * all reported. Balloons and character actions go through optional link functions, and what
 * depends on a missing one is skipped.
 */
#include "town/world/town_furniture_area.h"

#include <string>
#include <string_view>

#include "framework/app/media/animator_extensions.h"
#include "framework/app/resources/opal_res.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/sound_manager.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "town/world/character_movement.h"
#include "town/world/town_furniture_links.h"
#include "town/world/town_manager.h"

namespace {

void PlayUI(platform::AudioClip* clip) {
  SoundManager* sound = SoundManager::DInst();
  if (sound != nullptr && clip != nullptr) sound->PlayAudioByUI(clip);
}

// The state asked for is entered on the animator's next step; the wait
// ends when it is (nearly) played through, or when the animator is in
// another state by then (a template without the state, or a trigger left
// from before that led elsewhere), so a slot never waits for ever.
bool StillPlaying(const platform::Ref<platform::Animator>& anim, std::string_view state) {
  const platform::Animator* a = anim.Get();
  // The reference is resolved on each test, so an animator destroyed between frames ends the wait.
  if (a == nullptr) return false;
  const platform::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
  return info.IsName(state) && !AnimatorExtensions::IsEndAnimation(*a, state);
}

void SetActive(platform::GameObject* object, bool active) {
  if (object != nullptr) platform::World::Current()->SetActive(*object, active);
}

}  // namespace

// --- where the marks sit --------------------------------------------------------

glm::vec3 TownIndoorFurnitureArea::BalloonPos() const {
  if (const TownIndoorFurniture* item = m_curItem.Get()) {
    if (const platform::GameObject* at = item->BalloonPos.Get()) return at->WorldPosition();
  }
  // Without an item or an anchor on it, the mark sits 2 units above the slot: a slot at (1, 0, 3)
  // gives (1, 2, 3).
  return GetGameObject().WorldPosition() + glm::vec3(0.0f, 2.0f, 0.0f);
}

// Unlike the position above, the fallback here is the slot object itself, with no lift added.
platform::GameObject& TownIndoorFurnitureArea::BalloonTransform() const {
  if (const TownIndoorFurniture* item = m_curItem.Get()) {
    if (platform::GameObject* at = item->BalloonPos.Get()) return *at;
  }
  return GetGameObject();
}

// Moves whichever mark is in use to the current item's anchor. A selection from the UI has already
// released the balloon, so only the selection mark needs moving then.
void TownIndoorFurnitureArea::onChangeTarget() {
  if (m_isSelectFromUI) {
    if (TownManager::IsExist()) TownManager::Inst()->SetPosSelectUI(&BalloonTransform());
    return;
  }
  platform::Component* balloon = m_balloon.Get();
  const auto& move = TownFurnitureLinks::Get().moveBalloon;
  if (balloon != nullptr && move) move(*balloon, BalloonTransform());
}

// --- filling ----------------------------------------------------------------------

void TownIndoorFurnitureArea::SpawnFurniture(VoidDelegate<TownIndoorFurniture*> onCompleted) {
  // Clears out furniture already placed under the slot, which the current-item reference may not
  // know about.
  for (platform::GameObject* child : GetGameObject().Children()) {
    if (!child->IsDestroyed() && child->GetComponent<TownIndoorFurniture>() != nullptr) {
      platform::World::Current()->Destroy(*child);
    }
  }
  // Kinds count from the first furniture kind: the third kind gives index 2 and reads entry
  // [2][0]. A kind outside the loadout yields item 0, treated as an empty slot.
  const std::int32_t index = m_itemKind - kFirstKind;
  const auto& loadout = PomeloGame::MyUserInfo().Loadout.Furniture;
  const std::uint32_t itemID =
      index >= 0 && static_cast<std::size_t>(index) < loadout.size() ? loadout[static_cast<std::size_t>(index)][0] : 0;
  if (itemID == 0) {
    // An empty slot reports null before this function returns, so callers must be ready for the
    // callback during the call.
    if (onCompleted) onCompleted(nullptr);
    return;
  }
  if (onCompleted) OnComplateSetFurniture += onCompleted;
  SetFurniture(itemID);
}

// The latest request wins. Listeners belong to the slot and not to the routine, so if item 8 is
// asked for while item 5 loads, those waiting for 5 are called once with the result for 8.
void TownIndoorFurnitureArea::SetFurniture(std::uint32_t itemID) {
  platform::StopRoutine(m_coSetFurniture);
  m_coSetFurniture = platform::RoutineHandle();
  m_coSetFurniture = platform::StartRoutine(*this, co_setFurniture(this, itemID));
}

void TownIndoorFurnitureArea::ChangeFurniture(std::uint32_t itemID) {
  platform::StopRoutine(m_coChangeFurniture);
  m_coChangeFurniture = platform::RoutineHandle();
  m_coChangeFurniture = platform::StartRoutine(*this, co_changeFurniture(this, itemID));
}

// Returns a prefab owned by the slot's map, possibly still loading, so callers poll it before
// spawning. The pointer is valid until the entry is disposed of.
COpalPrefabT<TownIndoorFurniture>* TownIndoorFurnitureArea::prefabOf(std::uint32_t itemID) {
  if (const auto held = m_prefabs.find(itemID); held != m_prefabs.end()) return held->second.get();
  const auto& table = PomeloGame::FurnitureItemTBL();
  const PersistentFurnitureItem* row = nullptr;
  if (table) {
    if (const auto found = table->find(itemID); found != table->end()) row = &found->second;
  }
  // A failed lookup isn't cached, so asking again for the same item logs again.
  if (row == nullptr || row->Model.empty()) {
    OpalLog::Error("[Town] TownIndoorFurnitureArea(" + std::to_string(m_itemKind) + "): no furniture model for item " +
                   std::to_string(itemID));
    return nullptr;
  }
  PrefabHandle handle = OpalRes::GetPrefabT<TownIndoorFurniture>(std::string(kFurniturePath) + row->Model);
  // Taken before the move, which leaves the local handle without the prefab.
  COpalPrefabT<TownIndoorFurniture>* raw = handle.get();
  m_prefabs[itemID] = std::move(handle);
  return raw;
}

// Expects the load to have ended. An item with no prefab entry, or a prefab without the furniture
// component, gives null and leaves the current item reference as it was.
TownIndoorFurniture* TownIndoorFurnitureArea::spawnItem(std::uint32_t itemID) {
  const auto held = m_prefabs.find(itemID);
  if (held == m_prefabs.end() || held->second->CompT() == nullptr) return nullptr;
  platform::GameObject& slot = GetGameObject();
  TownIndoorFurniture* item = OpalAuto::SpawnT(held->second->CompT(), slot.WorldPosition(), slot.WorldRotation(), slot);
  m_curItem = platform::Ref<TownIndoorFurniture>(item);
  return item;
}

void TownIndoorFurnitureArea::destroyItem() {
  if (TownIndoorFurniture* item = m_curItem.Get()) OpalAutoExtension::AutoDestroy(*item);
  m_curItem = platform::Ref<TownIndoorFurniture>();
}

// Every way out of the load wait leaves the routine's handle cleared and
// its listeners called, so a slot whose item cannot be made is never left
// busy.
platform::Routine TownIndoorFurnitureArea::co_setFurniture(TownIndoorFurnitureArea* self, std::uint32_t itemID) {
  // Must come before the item is destroyed, since stopping an interaction also sets a trigger on
  // the current item's animator.
  if (self->m_interactingNpc) self->stopInteraction();
  // Set before the load wait: disposing of unused prefabs spares the entry with this id, which
  // keeps the pointer used below alive.
  self->m_itemUID = itemID;
  SetActive(self->m_closeBoxFX.Get(), false);
  self->destroyItem();
  // A fill overrides a swap in progress; left running, the swap would go on to spawn its own item.
  platform::StopRoutine(self->m_coChangeFurniture);
  self->m_coChangeFurniture = platform::RoutineHandle();
  COpalPrefabT<TownIndoorFurniture>* prefab = self->prefabOf(itemID);
  while (prefab != nullptr && !prefab->IsDone()) co_yield platform::WaitNextFrame{};
  TownIndoorFurniture* item = self->spawnItem(itemID);
  self->onChangeTarget();
  self->m_coSetFurniture = platform::RoutineHandle();
  // Copied and cleared before the call, so a listener that asks for another fill can add itself to
  // a fresh list without being wiped or called twice.
  const VoidDelegate<TownIndoorFurniture*> listeners = self->OnComplateSetFurniture;
  self->OnComplateSetFurniture = nullptr;
  if (listeners) listeners(item);
}

// Swaps in order: play the old item out, destroy it, load and spawn the new one, play that in,
// then report. The old item is gone before the load begins, so the slot stands empty while it
// lasts.
platform::Routine TownIndoorFurnitureArea::co_changeFurniture(TownIndoorFurnitureArea* self, std::uint32_t itemID) {
  if (self->m_interactingNpc) self->stopInteraction();
  // Must be read before the next line overwrites the id of the outgoing item.
  const bool wasBox = IsBox(self->m_itemUID);
  self->m_itemUID = itemID;
  if (TownIndoorFurniture* shown = self->m_curItem.Get()) {
    platform::Animator* anim = shown->Anim.Get();
    if (anim != nullptr) {
      PlayUI(self->m_removeClip.Get());
      anim->SetTrigger("Remove");
      // A reference rather than the raw pointer, because the item may be destroyed while the
      // routine is suspended.
      const platform::Ref<platform::Animator> removing(anim);
      // The trigger takes effect on the animator's next step; testing at once would find the
      // previous state and end the wait immediately.
      co_yield platform::WaitNextFrame{};
      while (StillPlaying(removing, "Remove")) co_yield platform::WaitNextFrame{};
    }
    self->destroyItem();
  }
  // Only a slot that held a box shows this effect, and a later fill switches it off again.
  if (wasBox) SetActive(self->m_closeBoxFX.Get(), true);
  COpalPrefabT<TownIndoorFurniture>* prefab = self->prefabOf(itemID);
  while (prefab != nullptr && !prefab->IsDone()) co_yield platform::WaitNextFrame{};
  TownIndoorFurniture* item = self->spawnItem(itemID);
  if (item != nullptr && item->Anim) {
    PlayUI(self->m_installClip.Get());
    // The new item brings its own anchor, so the marks move before the Create animation plays, not
    // after it.
    self->onChangeTarget();
    item->Anim->SetTrigger("Create");
    const platform::Ref<platform::Animator> creating(item->Anim.Get());
    co_yield platform::WaitNextFrame{};
    while (StillPlaying(creating, "Create")) co_yield platform::WaitNextFrame{};
  }
  // Also reached when no item could be made: the listeners learn that the swap has ended, not that
  // it succeeded.
  self->m_coChangeFurniture = platform::RoutineHandle();
  const VoidDelegate<> listeners = self->OnComplateChangeFurniture;
  self->OnComplateChangeFurniture = nullptr;
  if (listeners) listeners();
}

// --- touch and selection --------------------------------------------------------

void TownIndoorFurnitureArea::OnSelect(bool selected) {
  m_selected = selected;
  if (TownIndoorFurniture* item = m_curItem.Get()) {
    if (platform::Animator* anim = item->Anim.Get()) anim->SetBool("IsSelect", selected);
  }
}

void TownIndoorFurnitureArea::OnTouch() {
  ++m_touches;
  TownIndoorFurniture* item = m_curItem.Get();
  // The touch is counted above even when ignored here. During a swap, a Touch trigger could lead
  // the animator out of the state the routine is waiting on.
  if (item == nullptr || !item->Anim || IsChanging()) return;
  item->Anim->SetTrigger("Touch");
  if (m_interactingNpc) stopInteraction();
}

void TownIndoorFurnitureArea::SelectFromUI() {
  // While this flag is set no balloon can be spawned, so the one released below doesn't come back
  // until the selection ends.
  m_isSelectFromUI = true;
  if (TownManager::IsExist()) {
    TownManager::Inst()->SetVisibleSelectUI(true);
    TownManager::Inst()->SetPosSelectUI(&BalloonTransform());
  }
  releaseBalloon();
}

void TownIndoorFurnitureArea::UnselectFromUI() {
  // The flag has to be cleared first, because spawning a balloon is refused while it is set.
  HideSelectFromUI();
  ProcSpawnBalloon();
}

void TownIndoorFurnitureArea::HideSelectFromUI() {
  m_isSelectFromUI = false;
  if (TownManager::IsExist()) TownManager::Inst()->SetVisibleSelectUI(false);
}

// --- balloon ------------------------------------------------------------------------

bool TownIndoorFurnitureArea::checkSpawnBalloon() const {
  // A slot holds at most one balloon.
  if (m_balloon) return false;
  const auto& items = PomeloGame::ItemTBL();
  if (!items) return false;
  int owned = 0;
  for (const auto& [uid, info] : PomeloGame::MyUserInfo().Items) {
    const auto row = items->find(uid);
    // The count rises only for items of this slot's kind. With kinds A, B, A and a slot of kind A
    // it goes 1, 1, 2 and returns true at the third; a single owned item gives no balloon.
    if (row != items->end() && static_cast<std::int32_t>(row->second.Kind) == m_itemKind && ++owned >= 2) return true;
  }
  return false;
}

void TownIndoorFurnitureArea::ProcSpawnBalloon() {
  if (m_isSelectFromUI || !checkSpawnBalloon()) return;
  const auto& assign = TownFurnitureLinks::Get().assignBalloon;
  if (!assign) return;
  // The red-dot position of a furniture kind.
  m_balloon = assign(BalloonTransform(), m_itemKind - 33);
}

void TownIndoorFurnitureArea::releaseBalloon() {
  platform::Component* balloon = m_balloon.Get();
  // Forgotten before the link is called, so the slot no longer refers to a balloon that is being
  // given back.
  m_balloon = platform::Ref<platform::Component>();
  const auto& release = TownFurnitureLinks::Get().releaseBalloon;
  if (balloon != nullptr && release) release(*balloon);
}

// --- characters -------------------------------------------------------------------

void TownIndoorFurnitureArea::InteractNpc(platform::Component& npc) {
  // One character at a time: a different one is sent off first, while the same one may start again
  // without being stopped.
  if (m_interactingNpc && m_interactingNpc.Get() != &npc) stopInteraction();
  TownIndoorFurniture* item = m_curItem.Get();
  const auto& start = TownFurnitureLinks::Get().startInteracting;
  if (item == nullptr || !start) return;
  // An item without an interaction node of its own uses its root object.
  platform::GameObject* node = item->InteractionSlot.Get();
  start(npc, node != nullptr ? *node : item->GetGameObject(), item->InteractionAction);
  if (platform::Animator* anim = item->Anim.Get()) anim->Play("Interact");
  m_interactingNpc = platform::Ref<platform::Component>(&npc);
}

// Ends the interaction on both sides: the item's animator is told even if the character has since
// gone, the character only if it still exists.
void TownIndoorFurnitureArea::stopInteraction() {
  platform::Component* npc = m_interactingNpc.Get();
  m_interactingNpc = platform::Ref<platform::Component>();
  if (TownIndoorFurniture* item = m_curItem.Get()) {
    if (platform::Animator* anim = item->Anim.Get()) anim->SetTrigger("StopInteract");
  }
  const auto& stop = TownFurnitureLinks::Get().stopInteracting;
  if (npc == nullptr || !stop) return;
  glm::vec3 at = m_interactionOrigin;
  std::optional<glm::vec3> warpTo;
  // Without a navigable position near the origin, the character is stopped with no place to warp
  // to.
  if (TownCharacterMovement::__DetectNavMeshPosition(at)) warpTo = at;
  stop(*npc, warpTo);
}

// --- handles ------------------------------------------------------------------------

void TownIndoorFurnitureArea::DisposeUnusedPrefabs() {
  // Nothing is dropped while the current item's prefab isn't in the map. With entries 4, 7 and 9
  // and current item 7, entries 4 and 9 are disposed of and erased.
  if (m_prefabs.size() <= 1 || m_prefabs.count(m_itemUID) == 0) return;
  for (auto it = m_prefabs.begin(); it != m_prefabs.end();) {
    if (it->first == m_itemUID) {
      ++it;
      continue;
    }
    it->second->Dispose();
    it = m_prefabs.erase(it);
  }
}

void TownIndoorFurnitureArea::OnDestroy() {
  releaseBalloon();
  // A fill that can no longer end still reports, so the manager's wait ends.
  const VoidDelegate<TownIndoorFurniture*> listeners = OnComplateSetFurniture;
  // Cleared before the call, so each waiting listener hears of the destroyed slot once, with a
  // null item.
  OnComplateSetFurniture = nullptr;
  if (listeners) listeners(nullptr);
  for (auto& [id, handle] : m_prefabs) handle->Dispose();
  m_prefabs.clear();
}

// --- the manager ------------------------------------------------------------------

TownIndoorFurnitureArea* TownIndoorFurnitureAreaMgr::GetFurnitureArea(std::int32_t kind) const {
  // The third kind maps to area 2; kinds below the first or past the list give null, which the
  // methods below treat as nothing to do.
  const std::int32_t index = kind - TownIndoorFurnitureArea::kFirstKind;
  if (index < 0 || static_cast<std::size_t>(index) >= lstAreas.size()) return nullptr;
  return lstAreas[static_cast<std::size_t>(index)].Get();
}

void TownIndoorFurnitureAreaMgr::SetFurniture(std::int32_t kind, std::uint32_t itemID) {
  if (TownIndoorFurnitureArea* slot = GetFurnitureArea(kind)) slot->SetFurniture(itemID);
}

void TownIndoorFurnitureAreaMgr::ChangeFurniture(std::int32_t kind, std::uint32_t itemID) {
  TownIndoorFurnitureArea* slot = GetFurnitureArea(kind);
  if (slot == nullptr || slot->IsEquals(itemID)) return;
  slot->ChangeFurniture(itemID);
}

void TownIndoorFurnitureAreaMgr::DisposeUnusedPrefabs(std::int32_t kind) {
  if (TownIndoorFurnitureArea* slot = GetFurnitureArea(kind)) slot->DisposeUnusedPrefabs();
}

void TownIndoorFurnitureAreaMgr::SpawnBalloon() {
  for (auto it = lstAreas.rbegin(); it != lstAreas.rend(); ++it) {
    if (TownIndoorFurnitureArea* slot = it->Get()) slot->ProcSpawnBalloon();
  }
}

void TownIndoorFurnitureAreaMgr::initialize() { platform::StartRoutine(*this, co_setup(this)); }

platform::Routine TownIndoorFurnitureAreaMgr::co_setup(TownIndoorFurnitureAreaMgr* self) {
  // The callbacks below may run after the manager or a slot has been destroyed, so they hold
  // references and check the manager before touching it.
  const platform::Ref<TownIndoorFurnitureAreaMgr> ref(self);
  for (auto it = self->lstAreas.rbegin(); it != self->lstAreas.rend(); ++it) {
    TownIndoorFurnitureArea* slot = it->Get();
    if (slot == nullptr) continue;
    // Raised before the call because an empty slot reports during it, and the count would
    // otherwise drop below zero.
    ++self->m_pending;
    const platform::Ref<TownIndoorFurnitureArea> area(slot);
    slot->SpawnFurniture(VoidDelegate<TownIndoorFurniture*>([ref, area](TownIndoorFurniture* item) {
      TownIndoorFurnitureAreaMgr* mgr = ref.Get();
      if (mgr == nullptr) return;
      --mgr->m_pending;
      // Only slots whose item was made and accepts interaction are listed; an empty or failed slot
      // still lowers the count.
      if (item != nullptr && item->AvailableInteract) mgr->m_interactiveAreas.push_back(area);
    }));
  }
  while (self->m_pending > 0) co_yield platform::WaitNextFrame{};
  // Set once every started fill has reported, with or without an item. With three slots, one of
  // them empty, the loop ends with two pending at most, and the wait lasts until both are done.
  self->m_isReady = true;
}
