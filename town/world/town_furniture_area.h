#pragma once
// The shop interior's furniture slots. A slot (`TownIndoorFurnitureArea`)
// shows the item the player's loadout puts at its item kind, exchanges it
// with a remove and create animation, reacts to touches, seats one town
// character at a time, and shows a choice balloon while the player owns
// more than one item of its kind. The manager
// (`TownIndoorFurnitureAreaMgr`) holds the 31 slots, fills them when the
// district is set up and reports when every first fill has ended.
//
// The items are object templates under kFurniturePath, named by the
// furniture table's model; a slot keeps the load handle of every item it
// has shown (so a item comes back without a new load) until
// `DisposeUnusedPrefabs` or its destruction.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "framework/app/core/opal_singleton.h"
#include "framework/app/resources/opal_resource.h"
#include "framework/foundation/delegates.h"
#include "game/shell/user_enums.h"
#include "platform/audio/audio.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "town/world/town_indoor_furniture.h"
#include "town/world/town_touch.h"

class TownIndoorFurnitureArea final : public TownBaseObject, public ITownTouchObject {
 public:
  static constexpr const char* kFurniturePath = "Assets/Contents/Remote/Town/Prefabs/IndoorFurniture/";
  static constexpr std::int32_t kFirstKind = 50;

  std::int32_t m_itemKind = kFirstKind;
  platform::Ref<platform::GameObject> m_closeBoxFX;
  platform::Ref<platform::AudioClip> m_installClip;
  platform::Ref<platform::AudioClip> m_removeClip;
  // A world point: where a character leaves the item and where the touch
  // routing walks the player.
  glm::vec3 m_interactionOrigin{0.0f};
  FIELDS(m_itemKind, m_closeBoxFX, m_installClip, m_removeClip, m_interactionOrigin)

  TownTouchObjectType Type() const override { return TownTouchObjectType::FURNITURE_AREA; }
  // Slots walked on like floor.
  bool IsWalkable() const { return m_itemKind == 64 || m_itemKind == 65 || m_itemKind == 77; }
  // An id that is a multiple of 1000 is the box a slot shows before the
  // player has furnished it.
  static bool IsBox(std::uint32_t itemID) { return itemID % 1000 == 0; }

  std::uint32_t GetUID() const { return m_itemUID; }
  ItemKind GetKind() const { return static_cast<ItemKind>(m_itemKind); }
  bool IsEquals(std::uint32_t itemID) const { return m_itemUID == itemID; }
  TownIndoorFurniture* Furniture() const { return m_curItem.Get(); }
  const glm::vec3& Origin() const { return m_interactionOrigin; }
  // The item's balloon point, else two units above the slot.
  glm::vec3 BalloonPos() const;
  // The item's balloon point, else the slot's own object.
  platform::GameObject& BalloonTransform() const;

  // The first fill from the loadout; the callback gets the item, or null
  // for an empty loadout entry or a item that could not be made.
  void SpawnFurniture(VoidDelegate<TownIndoorFurniture*> onCompleted);
  // At once, without animations.
  void SetFurniture(std::uint32_t itemID);
  // Removes the shown item and creates the new one, with animations.
  void ChangeFurniture(std::uint32_t itemID);
  bool IsSetting() const { return !m_coSetFurniture.IsDone(); }
  bool IsChanging() const { return !m_coChangeFurniture.IsDone(); }

  void OnSelect(bool selected);
  void OnTouch();
  bool IsSelected() const { return m_selected; }
  int Touches() const { return m_touches; }

  void SelectFromUI();
  void UnselectFromUI();
  void HideSelectFromUI();
  bool IsSelectFromUI() const { return m_isSelectFromUI; }

  // Shows the balloon when the player owns two or more items of the kind.
  void ProcSpawnBalloon();
  platform::Component* Balloon() const { return m_balloon.Get(); }

  // Seats a character (a town NPC) at the item.
  void InteractNpc(platform::Component& npc);
  platform::Component* InteractingNpc() const { return m_interactingNpc.Get(); }

  void DisposeUnusedPrefabs();
  std::size_t HeldPrefabCount() const { return m_prefabs.size(); }

  void AddOnComplateSetFurniture(const VoidDelegate<TownIndoorFurniture*>& d) { OnComplateSetFurniture += d; }
  void RemoveOnComplateSetFurniture(const VoidDelegate<TownIndoorFurniture*>& d) { OnComplateSetFurniture -= d; }
  void AddOnComplateChangeFurniture(const VoidDelegate<>& d) { OnComplateChangeFurniture += d; }
  void RemoveOnComplateChangeFurniture(const VoidDelegate<>& d) { OnComplateChangeFurniture -= d; }

  void OnDestroy() override;

 private:
  using PrefabHandle = std::shared_ptr<COpalPrefabT<TownIndoorFurniture>>;

  static platform::Routine co_setFurniture(TownIndoorFurnitureArea* self, std::uint32_t itemID);
  static platform::Routine co_changeFurniture(TownIndoorFurnitureArea* self, std::uint32_t itemID);
  // The held handle of an id, loading it first; null when the furniture
  // table has no model for it.
  COpalPrefabT<TownIndoorFurniture>* prefabOf(std::uint32_t itemID);
  TownIndoorFurniture* spawnItem(std::uint32_t itemID);
  void destroyItem();
  void stopInteraction();
  void onChangeTarget();
  bool checkSpawnBalloon() const;
  void releaseBalloon();

  std::uint32_t m_itemUID = 0;
  bool m_isSelectFromUI = false;
  platform::RoutineHandle m_coSetFurniture;
  platform::RoutineHandle m_coChangeFurniture;
  platform::Ref<TownIndoorFurniture> m_curItem;
  platform::Ref<platform::Component> m_balloon;
  std::map<std::uint32_t, PrefabHandle> m_prefabs;
  platform::Ref<platform::Component> m_interactingNpc;
  VoidDelegate<TownIndoorFurniture*> OnComplateSetFurniture;
  VoidDelegate<> OnComplateChangeFurniture;
  bool m_selected = false;
  int m_touches = 0;
};

class TownIndoorFurnitureAreaMgr final : public OpalSingleton<TownIndoorFurnitureAreaMgr> {
 public:
  static constexpr std::size_t kSlotCount = 31;

  // By item kind - 50; an entry may be empty.
  std::vector<platform::Ref<TownIndoorFurnitureArea>> lstAreas;
  FIELDS(lstAreas)

  // The slot of a kind, or null.
  TownIndoorFurnitureArea* GetFurnitureArea(std::int32_t kind) const;
  void SetFurniture(std::int32_t kind, std::uint32_t itemID);
  void ChangeFurniture(std::int32_t kind, std::uint32_t itemID);
  void DisposeUnusedPrefabs(std::int32_t kind);
  void SpawnBalloon();
  bool IsReady() const { return m_isReady; }
  const std::vector<platform::Ref<TownIndoorFurnitureArea>>& InteractiveAreas() const { return m_interactiveAreas; }
  void ClearInteractiveAreas() { m_interactiveAreas.clear(); }

 protected:
  void initialize() override;

 private:
  static platform::Routine co_setup(TownIndoorFurnitureAreaMgr* self);

  std::vector<platform::Ref<TownIndoorFurnitureArea>> m_interactiveAreas;
  int m_pending = 0;
  bool m_isReady = false;
};
