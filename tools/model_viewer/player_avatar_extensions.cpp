/*
 * Equips a player item by loading its prefab and fitting the part when the load completes.
 * EquipItem_MV keeps one load per slot among the avatar's loadout assets, disposing of the one it
 * replaces. The completion callback fits the part only while its load is still the slot's current
 * one.
 */
#include "tools/model_viewer/player_avatar_extensions.h"

#include "framework/app/resources/opal_res.h"
#include "platform/object/ref.h"
#include "tools/model_viewer/mv_main.h"

bool PlayerAvatarExtensions::InvokePrivateFunction(PlayerAvatar& avatar, std::string_view methodName,
                                                   std::uint32_t partID, SMREquipment* equipment) {
  // Only this name is dispatched; any other logs an error and returns false.
  if (methodName == "_Equip") {
    avatar._Equip(partID, equipment);
    return true;
  }
  OpalLog::Error("PlayerAvatarExtensions.InvokePrivateFunction(): Method '" + std::string(methodName) +
                 "' not found in type '" + m_type + "'.");
  return false;
}

bool PlayerAvatarExtensions::EquipItem_MV(PlayerAvatar& avatar, std::uint32_t itemUID, std::function<void()> onComplete) {
  const PersistentPlayerItem* row = MVMain::PlayerItem(itemUID);
  if (row == nullptr) {
    OpalLog::Error("Can'f find skin: " + std::to_string(itemUID));
    return false;
  }
  const LoadoutType slot = row->Type;
  LoadoutAssets& assets = GetLoadoutAsset(avatar);
  if (auto held = assets.find(slot); held != assets.end()) {
    if (held->second) held->second->Dispose();
    assets.erase(held);
  }
  auto handle = OpalRes::GetPrefabT<SMREquipment>(std::string(PlayerAvatar::kEquipmentPath) + row->Model);
  // The count and the slot's entry are in place before SetCompleted, so the callback finds both
  // even if it runs at once.
  SetPrivateFieldValue(avatar, "m_loadCount", GetPrivateFieldValue<int>(avatar, "m_loadCount") + 1);
  assets[slot] = handle;
  const platform::Ref<PlayerAvatar> self(&avatar);
  // Weak, since a handle that stores a callback owning it would never be freed.
  const std::weak_ptr<COpalPrefabT<SMREquipment>> weak = handle;
  handle->SetCompleted(VoidDelegate<>([self, slot, weak, onComplete] {
    PlayerAvatar* a = self.Get();
    if (a == nullptr) return;
    // Lowered before the check below, so a replaced load whose callback runs is still counted off.
    SetPrivateFieldValue(*a, "m_loadCount", GetPrivateFieldValue<int>(*a, "m_loadCount") - 1);
    const auto loaded = weak.lock();
    LoadoutAssets& now = GetLoadoutAsset(*a);
    const auto current = now.find(slot);
    // A later equip of the slot has replaced this load: it fits nothing.
    if (!loaded || loaded->IsDisposed() || current == now.end() || current->second != loaded) return;
    InvokePrivateFunction(*a, "_Equip", static_cast<std::uint32_t>(slot), loaded->CompT());
    if (onComplete) onComplete();
  }));
  // True means the load was requested; onComplete tells when the part is fitted.
  return true;
}
