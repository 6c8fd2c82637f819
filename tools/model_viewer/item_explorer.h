#pragma once
// The viewer's picking panel: two main tabs (the avatar's equipment and the
// furniture), a row of sub tabs per main tab that filters by equipment slot
// or furniture kind (each main tab remembers its own), and the list of the
// items that pass, each marked while it is shown on the model. A click on a
// listed item hands its id to `onItemClick`.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/foundation/delegates.h"
#include "platform/object/object.h"
#include "platform/object/ref.h"

namespace platform {
class Sprite;
}  // namespace platform

enum class TabType : std::int32_t { SKIN = 0, FURNITURE = 1 };

struct SubTab {
  SubTab(std::string n) : name(std::move(n)) {}  // NOLINT(google-explicit-constructor)
  SubTab(std::string n, std::int32_t v) : name(std::move(n)), value(v) {}
  std::string name;
  std::optional<std::int32_t> value;  // a LoadoutType or an ItemKind; none for "ALL"
  TabType tabType = TabType::SKIN;
};

class ItemExplorerTabMgr {
 public:
  static const std::vector<SubTab>& SKIN_SUBTABS();
  static const std::vector<SubTab>& FURNITURE_SUBTABS();
  static const char* Caption(TabType tab) { return tab == TabType::SKIN ? "服裝" : "傢俱"; }

  TabType tabType() const { return currTabType; }
  // The current entry of a tab's table; null for another value.
  const SubTab* GetSubTab(TabType tab) const;
  // Main tab and sub tab clicks: a click on the current one does nothing;
  // otherwise the change is made and `onTabChange` raised.
  void OnTabClick(TabType tab);
  void OnSubTabClick(const SubTab& subTab);
  // The tab's entry with that value ("ALL" when none or no match).
  void SetSubTab(TabType tab, std::optional<std::int32_t> value);
  void SetActiveTab(TabType tab, std::optional<std::int32_t> value);

  std::function<void()> onTabChange;

 private:
  TabType currTabType = TabType::SKIN;
  const SubTab* currSkinSubTab = &SKIN_SUBTABS()[0];
  const SubTab* currFurnitureSubTab = &FURNITURE_SUBTABS()[0];
};

// One listed item.
struct ItemPiece {
  std::uint32_t uid = 0;
  bool IsActive = false;
  // Set once the icon atlases are in: from then on the item shows its icon.
  bool iconSet = false;
  void SetupIcon() { iconSet = true; }
  // The item's sprite in the atlas of its kind; null before `SetupIcon` or
  // without that sprite.
  platform::Sprite* Icon() const;
};

class ItemExplorer final : public platform::Component {
 public:
  ItemExplorer();
  ItemExplorerTabMgr tabMgr;

  // Listens for the icon atlases when they are not in yet.
  void Awake() override;
  void OnDestroy() override;
  // The atlases are in: stops listening, then every shown item takes its icon.
  void OnItemIconLoaded();

  // Lists the tab's items passing the sub tab's value, in the item table's
  // row order: player rows by their slot type; furniture rows by their
  // item's kind, never an id that is a multiple of 1000 (a slot's box).
  void ShowPieces(TabType tab, std::optional<std::int32_t> value);
  void SetActiveTab(TabType tab, std::optional<std::int32_t> value);
  void SetItemIsActive(std::uint32_t uid, bool isActive);
  void OnPieceClick(std::size_t index);
  const std::vector<ItemPiece>& pieces() const { return m_pieces; }
  const std::vector<std::uint32_t>& activeUIDs() const { return m_activeUIDs; }
  // Raised after every relisting (the drawn panel follows it).
  std::function<void()> onListed;
  std::function<void(std::uint32_t)> onItemClick;

 private:
  void addPiece(std::uint32_t uid);
  std::vector<ItemPiece> m_pieces;
  std::vector<std::uint32_t> m_activeUIDs;
  VoidDelegate<> m_iconListener;
};
