/*
 * Passes the protocol's calls on to the game's components. The timed managers and the full sets
 * are asked for with `__IsExist()` before `FW()` is used, and a call that finds none is dropped,
 * not queued: a component created later has to be given its `Init` and stamps again. Item red dots
 * go through a static accessor instead.
 */
#include "net/protocol/protocol_managers.h"

#include "game/shell/full_set_manager.h"
#include "game/shell/heart_mgr.h"
#include "game/shell/magic_sphere_manager.h"
#include "game/shell/passive_item_manager.h"
#include "game/shell/red_dot.h"

void ProtocolHeartMgr::Init(platform::UtcStamp serverNow, std::uint32_t max, std::uint32_t price, int chargeSeconds) {
  if (HeartMgr::__IsExist()) HeartMgr::FW()->Init(serverNow, max, price, chargeSeconds);
}
void ProtocolHeartMgr::SetStamp(platform::UtcStamp stamp) {
  if (HeartMgr::__IsExist()) HeartMgr::FW()->SetHeartStamp(stamp);
}

// The unnamed price stops here: (now, 5, 100, 60) reaches the manager as (now, 5, 60).
void ProtocolMagicSphereManager::Init(platform::UtcStamp serverNow, std::uint32_t max, std::uint32_t,
                                      int chargeSeconds) {
  if (MagicSphereManager::__IsExist()) MagicSphereManager::FW()->Init(serverNow, max, chargeSeconds);
}
void ProtocolMagicSphereManager::SetStamp(platform::UtcStamp stamp) {
  if (MagicSphereManager::__IsExist()) MagicSphereManager::FW()->SetStamp(stamp);
}

void ProtocolPassiveItemManager::Init(platform::UtcStamp serverNow) {
  if (PassiveItemManager::__IsExist()) PassiveItemManager::FW()->Init(serverNow);
}
void ProtocolPassiveItemManager::SetPassiveTime(std::uint32_t type, platform::UtcStamp end) {
  // The cast does not check the number, so an unknown type is not stopped here.
  if (PassiveItemManager::__IsExist()) PassiveItemManager::FW()->SetPassiveTime(static_cast<PassiveItemType>(type), end);
}

void ProtocolFullSetManager::AddItem(std::uint32_t uid) {
  if (FullSetManager::__IsExist()) FullSetManager::FW()->AddItem(uid);
}
void ProtocolFullSetManager::InitItems() {
  if (FullSetManager::__IsExist()) FullSetManager::FW()->InitItems();
}

void ProtocolRedDotGameItem::AddNewItem(std::uint32_t uid, ItemKind kind) {
  CPomeloRedDot::__GameItem().AddNewItem(uid, kind);
}
