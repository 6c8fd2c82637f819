/*
 * Hands out shared leases on icon atlases through one map from address to weak pointer: screens
 * own the leases, the map only finds them. Take fills the map, Keep gathers leases for one screen,
 * and Point and ForItem look atlases up in it without loading anything.
 */
#include "shop/shared_atlases.h"

#include <map>

#include "ui/common/ui_helper.h"

namespace shop_atlases {

namespace {
std::map<std::string, std::weak_ptr<CRewardAtlasLease>>& Held() {
  static std::map<std::string, std::weak_ptr<CRewardAtlasLease>> held;
  return held;
}
const platform::SpriteAtlas* Loaded(const std::string& address) {
  const auto it = Held().find(address);
  if (it == Held().end()) return nullptr;
  const auto lease = it->second.lock();
  return lease ? lease->Atlas() : nullptr;
}
}  // namespace

std::shared_ptr<CRewardAtlasLease> Take(const std::string& address) {
  std::weak_ptr<CRewardAtlasLease>& slot = Held()[address];
  // Once the last holder drops its lease, lock() gives null and a new lease goes into the same
  // slot.
  if (auto held = slot.lock()) return held;
  auto lease = CRewardAtlasLease::Take(address);
  slot = lease;
  return lease;
}

std::shared_ptr<CRewardAtlasLease> TakeForItem(std::uint32_t itemUID) {
  return Take(CPomeloUIHelper::GetItemSpriteAtlas(itemUID));
}

void Keep(std::vector<std::shared_ptr<CRewardAtlasLease>>& leases, IAsyncChain& chain,
          std::shared_ptr<CRewardAtlasLease> lease) {
  // Pointer comparison is enough here, since Take gives every holder of an address the same lease.
  if (!lease || std::find(leases.begin(), leases.end(), lease) != leases.end()) return;
  if (IOpalAsyncPtr load = lease->Load()) chain.SetAsync(load);
  leases.push_back(std::move(lease));
}

const platform::SpriteAtlas* Point() { return Loaded(kPointAtlas); }
const platform::SpriteAtlas* ForItem(std::uint32_t itemUID) {
  return Loaded(CPomeloUIHelper::GetItemSpriteAtlas(itemUID));
}

}  // namespace shop_atlases
