#pragma once
// The town scene's registry and factory of characters: one story
// character and one witch per kind at most, looked up by kind, and the
// witch count told to its listeners. A character is made from the
// template its row of the NPC table names (`npc_table.h`), flagged with
// its cut scene when the row says so; a test may install a builder of its
// own, and without a template a placeholder figure of the kind is built.
// A character that leaves is not destroyed: its object waits, inactive,
// in a pool per kind and walks in again as the kind's next arrival, so a
// warm town never copies a template. The pools are made ahead when a
// district sets up its cast.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/delegates.h"
#include "framework/foundation/enum_mask.h"
#include "game/shell/user_enums.h"
#include "platform/routine/routine.h"
#include "town/npc/npc_table.h"
#include "town/npc/town_npc.h"
#include "town/world/smr_avatar.h"

class CNPCKindMask final : public CSimpleEnumMask<NPCKind> {
 public:
  CNPCKindMask() = default;
  explicit CNPCKindMask(std::uint32_t bits) : CSimpleEnumMask<NPCKind>(bits) {}

 protected:
  int _toInt(NPCKind enumVal) const override { return static_cast<int>(enumVal); }
  NPCKind _toEnum(int intVal) const override { return static_cast<NPCKind>(intVal); }
};

class TownNPCManager final : public OpalSingleton<TownNPCManager> {
 public:
  static constexpr const char* _PATH_NPC = "Assets/Contents/Remote/Town/Prefabs/NPC";
  static constexpr NPCKind kNoKind = kNoNPCKind;

  // Builds the character of a kind, witch or not; returns its `TownNpc`.
  using NpcBuilder = std::function<TownNpc*(NPCKind kind, bool witch)>;
  static void SetNpcBuilder(NpcBuilder builder) { s_builder = std::move(builder); }
  static void __ResetHooks() { s_builder = nullptr; }
  // Which kinds are witches while no NPC table is loaded (a test's town).
  std::uint32_t m_witchKinds = 0;
  FIELDS(m_witchKinds)

  // The NPC table: the one the town holds since its entry, read on first
  // use; or the one given here.
  const PersistentNpcData* NpcInfoData();
  void SetNpcInfoData(PersistentNpcData data) { m_npcInfoData = std::move(data); }

  // A story character's template: "<_PATH_NPC>/<Name>.prefab".
  static std::string TemplateAddress(NPCKind kind);
  // The installed builder's character; else the kind's template when its
  // group is loaded; else a placeholder figure.
  TownNpc* AssignNPC(NPCKind kind);
  TownNpc* FindNpc(NPCKind kind) const;
  TownNpc* FindWitch(NPCKind kind) const;
  std::vector<TownNpc*> ToNPCList() const;
  int WitchTotal() const;
  bool IsWitch(NPCKind kind);
  static NPCKind ToNPCKind(std::int32_t itemKind);
  // The bare avatar of an assistant character (item kinds 10..14), made a
  // child of `parent`; none for other item kinds or a kind without a row
  // or template.
  class TownNPCAvatar* SpawnAvatarNPC(std::int32_t itemKind, platform::GameObject& parent);
  void ReleaseNPC(TownNpc& npc);
  // Makes ahead, for every kind of the mask (witches or not) that is
  // neither in town nor pooled, the one character the town can show of
  // it, kept inactive in the pool.
  void WarmPool(std::uint32_t kinds, bool witch);
  // Room in the routine frame pool for what the characters made so far (in
  // town or pooled) and their balloons start while in town, and for the
  // caller's `room`: all of it made and held at once, then let go. Routine
  // frames are pooled by size, so the frame of a routine started in a warm
  // frame is then one of these. Made at a district's set-up, after its cast
  // is made ahead, and when a character wakes for the first time (its
  // balloon and action parts are made then), counting `waking` as well.
  void MakeRoutineRoom(std::vector<platform::Routine> room, TownNpc* waking = nullptr);
  // Takes a character that has left into its kind's pool: inactive, under
  // the manager, reset to the state it was made in. Without a manager's
  // object to keep it, it is destroyed.
  void Recycle(TownNpc& npc);
  // Pooled characters of a kind; whether a character waits in a pool.
  int PooledCount(NPCKind kind, bool witch) const;
  bool IsPooled(const TownNpc& npc) const;
  VoidDelegate<int>& OnSpawnedWitch() { return m_onSpawnedWitch; }
  VoidDelegate<int>& OnVanishedWitch() { return m_onVanishedWitch; }

 private:
  std::optional<PersistentNpcData> m_npcInfoData;
  bool m_npcInfoRead = false;
  // Who is in town, by kind: fixed slots, so comings and goings never
  // allocate. A slot is taken until its character is released.
  struct Slot {
    platform::Ref<TownNpc> npc;
    bool taken = false;
  };
  static constexpr std::size_t kKindSlots = 32;
  std::array<Slot, kKindSlots> m_npcSlots;
  std::array<Slot, kKindSlots> m_witchSlots;
  static Slot* slotOf(std::array<Slot, kKindSlots>& slots, NPCKind kind);
  int inTown() const;
  // Per kind, witches apart; each list keeps room for every character
  // of its kind ever made, so taking one back never grows it.
  std::map<NPCKind, std::vector<platform::Ref<TownNpc>>> m_npcPool;
  std::map<NPCKind, std::vector<platform::Ref<TownNpc>>> m_witchPool;
  platform::Ref<platform::GameObject> m_poolHolder;

  TownNpc* make(NPCKind kind, bool witch, const PersistentTownNpcInfo* row);
  TownNpc* takePooled(NPCKind kind, bool witch);
  platform::GameObject* poolHolder();
  std::vector<platform::Ref<TownNpc>>& poolOf(NPCKind kind, bool witch) {
    return witch ? m_witchPool[kind] : m_npcPool[kind];
  }
  VoidDelegate<int> m_onSpawnedWitch;
  VoidDelegate<int> m_onVanishedWitch;
  static inline NpcBuilder s_builder;
};

// The avatar of every town character. NPCs wear what their template gives
// them, so equipping an item does nothing.
class TownNPCAvatar final : public SMRAvatar {
 public:
  void EquipItem(std::uint32_t) {}
};

// A placeholder figure of a kind: body and head shapes, movement on the
// navigation mesh, its trip, a touch collider and a balloon point over the
// head. Its timed clips come from `clipLengths` (state name, seconds); a
// story character gets its kind's behaviour unless `withAction` is false.
TownNpc* BuildPlaceholderNpc(NPCKind kind, bool witch, const std::vector<std::pair<std::string, float>>& clipLengths = {},
                             bool withAction = true);
