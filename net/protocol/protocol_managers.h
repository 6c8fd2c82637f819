#pragma once
// The timed managers, full sets and item red dots as the protocol drives
// them: each call goes to the game's framework component when it is there
// and does nothing otherwise (a run without that component, such as a tool
// or a test that leaves it out, has nobody to tell).
#include <cstdint>

#include "game/shell/user_enums.h"
#include "platform/text/stamp.h"

struct ProtocolHeartMgr {
  void Init(platform::UtcStamp serverNow, std::uint32_t max, std::uint32_t price, int chargeSeconds);
  void SetStamp(platform::UtcStamp stamp);
};

struct ProtocolMagicSphereManager {
  // The price is not the spheres': it is taken for the shape of the call.
  void Init(platform::UtcStamp serverNow, std::uint32_t max, std::uint32_t price, int chargeSeconds);
  void SetStamp(platform::UtcStamp stamp);
};

struct ProtocolPassiveItemManager {
  void Init(platform::UtcStamp serverNow);
  void SetPassiveTime(std::uint32_t type, platform::UtcStamp end);
};

struct ProtocolFullSetManager {
  void AddItem(std::uint32_t uid);
  void InitItems();
};

struct ProtocolRedDotGameItem {
  void AddNewItem(std::uint32_t uid, ItemKind kind);
};
