#pragma once
// The viewer's way to the three members of the town avatar that its equip
// sequence needs: the slot handles (`m_loadoutAsset`), the count of loads
// still pending (`m_loadCount`) and the attach operation (`_Equip`), reached
// by name. There is no run-time reflection of members, so the names are a
// small fixed table of accessors: a name (or a type) the table lacks logs
// one error line and reads as the type's default.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/foundation/opal_log.h"
#include "town/world/player_avatar.h"

class PlayerAvatarExtensions {
 public:
  // The type the members are looked up on, as the log lines name it.
  static constexpr const char* m_type = "PlayerAvatar";
  using LoadoutAssets = std::map<LoadoutType, std::shared_ptr<COpalPrefabT<SMREquipment>>>;

  // The avatar's equip sequence over the viewer's player-item table: the
  // slot's earlier handle disposed, the item's template loaded, the
  // pending count raised until the part is attached, then `onComplete`.
  // False (and "Can'f find skin: <id>") for an id without a player row.
  static bool EquipItem_MV(PlayerAvatar& avatar, std::uint32_t itemUID, std::function<void()> onComplete = {});
  // The avatar's own table of slot handles, which the sequence changes in
  // place.
  static LoadoutAssets& GetLoadoutAsset(PlayerAvatar& avatar) { return *field<LoadoutAssets>(avatar, "m_loadoutAsset"); }

  template <class T>
  static T GetPrivateFieldValue(PlayerAvatar& avatar, std::string_view fieldName) {
    if (T* f = field<T>(avatar, fieldName)) return *f;
    OpalLog::Error("PlayerAvatarExtensions.GetPrivateFieldValue(): Field '" + std::string(fieldName) +
                   "' not found in type '" + m_type + "'.");
    return T{};
  }
  template <class T>
  static void SetPrivateFieldValue(PlayerAvatar& avatar, std::string_view fieldName, T value) {
    if (T* f = field<T>(avatar, fieldName)) {
      *f = std::move(value);
      return;
    }
    OpalLog::Error("PlayerAvatarExtensions.SetPrivateFieldValue(): Field '" + std::string(fieldName) +
                   "' not found in type '" + m_type + "'.");
  }
  // Calls the named operation with its arguments; false (and one error
  // line) when the table has no operation of that name.
  static bool InvokePrivateFunction(PlayerAvatar& avatar, std::string_view methodName, std::uint32_t partID,
                                    SMREquipment* equipment);

 private:
  // The table: each name with the member's own type; null otherwise.
  template <class T>
  static T* field(PlayerAvatar& avatar, std::string_view name) {
    if constexpr (std::is_same_v<T, int>) {
      if (name == "m_loadCount") return &avatar.m_loadCount;
    } else if constexpr (std::is_same_v<T, LoadoutAssets>) {
      if (name == "m_loadoutAsset") return &avatar.m_loadoutAsset;
    }
    return nullptr;
  }
};
