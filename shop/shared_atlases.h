#pragma once
// The icon atlases the shop's and the passes' screens share. A screen takes
// a lease for each atlas it draws from and drops it when it closes; the
// atlas stays loaded while any screen holds a lease, so one screen closing
// never strips the sprites another still shows.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/content/assets.h"
#include "ui/common/multi_reward.h"

namespace shop_atlases {

inline constexpr const char* kPointAtlas = "Assets/Contents/Remote/Preload/UI/PointIcon/Atlas_PointIcon";

// A lease of the atlas at `address`: the one some screen holds, else a new
// load.
std::shared_ptr<CRewardAtlasLease> Take(const std::string& address);
// The atlas of an item's icon (costumes and furniture have theirs in the
// point atlas).
std::shared_ptr<CRewardAtlasLease> TakeForItem(std::uint32_t itemUID);

// Loaded atlases some screen holds, else none.
const platform::SpriteAtlas* Point();
const platform::SpriteAtlas* ForItem(std::uint32_t itemUID);

}  // namespace shop_atlases
