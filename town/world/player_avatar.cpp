/*
 * Keeps one prefab handle per loadout slot and fits the piece when its load completes. The slot
 * map decides which load counts: replacing or erasing an entry turns an earlier load's completion
 * into a no-op. The load counter runs separately, rising with each request and falling with each
 * completion, whether or not the piece is fitted.
 */
#include "town/world/player_avatar.h"

#include "framework/app/resources/opal_res.h"
#include "game/shell/pomelo_game.h"

const PersistentPlayerItem* PlayerAvatar::findItem(std::uint32_t itemID) const {
  const auto& table = PomeloGame::PlayerItemTBL();
  if (!table) return nullptr;
  const auto it = table->find(itemID);
  return it != table->end() ? &it->second : nullptr;
}

void PlayerAvatar::EquipItem(std::uint32_t itemID) {
  const PersistentPlayerItem* item = findItem(itemID);
  // Emblems, frames and the other profile items have no model to wear.
  if (item == nullptr || item->Model.empty()) return;
  const LoadoutType slot = item->Type;
  if (auto held = m_loadoutAsset.find(slot); held != m_loadoutAsset.end()) {
    if (held->second) held->second->Dispose();
    m_loadoutAsset.erase(held);
  }
  auto handle = OpalRes::GetPrefabT<SMREquipment>(std::string(kEquipmentPath) + item->Model);
  // The counter and the slot's entry are set before the callback is attached, so a completion that
  // ran immediately would find both in place.
  ++m_loadCount;
  m_loadoutAsset[slot] = handle;
  const platform::Ref<PlayerAvatar> self(this);
  // Held weakly because the callback belongs to this same handle; a strong pointer would make the
  // handle keep itself alive.
  const std::weak_ptr<COpalPrefabT<SMREquipment>> weak = handle;
  // Runs also for a handle released meanwhile: the count comes down, and
  // only the slot's current handle fits its piece.
  handle->SetCompleted(VoidDelegate<>([self, slot, weak] {
    PlayerAvatar* avatar = self.Get();
    if (avatar == nullptr) return;
    --avatar->m_loadCount;
    const auto loaded = weak.lock();
    const auto current = avatar->m_loadoutAsset.find(slot);
    if (!loaded || loaded->IsDisposed() || current == avatar->m_loadoutAsset.end() || current->second != loaded) return;
    avatar->_Equip(static_cast<std::uint32_t>(slot), loaded->CompT());
  }));
}

void PlayerAvatar::UnequipItem(LoadoutType slot) {
  const auto held = m_loadoutAsset.find(slot);
  if (held == m_loadoutAsset.end()) return;
  // The piece comes off before its prefab handle is released. Erasing the entry also stops a load
  // still under way from fitting later.
  _UnequipPart(static_cast<std::uint32_t>(slot));
  if (held->second) held->second->Dispose();
  m_loadoutAsset.erase(held);
}

void PlayerAvatar::UnequipAllItem() {
  if (m_loadoutAsset.empty()) return;
  for (auto& [slot, handle] : m_loadoutAsset) {
    _UnequipPart(static_cast<std::uint32_t>(slot));
    if (handle) handle->Dispose();
  }
  m_loadoutAsset.clear();
}

void PlayerAvatar::onCleanup() {
  for (auto& [slot, handle] : m_loadoutAsset) {
    if (handle) handle->Dispose();
  }
  m_loadoutAsset.clear();
}

void WearTownLoadout(PlayerAvatar& avatar, const UserLoadoutInfo& loadout) {
  // The mask is 28, so slots 0 to 3 pass and 4 to 31 are skipped: 3 & 28 is 0, while 5 & 28 is 4.
  constexpr std::uint32_t kNotWorn = 4 | 8 | 16;
  for (std::uint32_t index = 0; index < loadout.Player.size(); ++index) {
    if ((index & kNotWorn) != 0) continue;
    const std::uint32_t uid = loadout.Player[index];
    if (uid != 0 && avatar.findItem(uid) != nullptr) avatar.EquipItem(uid);
  }
}
