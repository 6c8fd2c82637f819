/*
 * Holds the player item of each equipment slot and reports changes and clicks. The constructor
 * gives each piece its slot type; later calls find the piece by that type, so equipping a filled
 * slot replaces its item. EquipItem and UnequipItem change the slots and raise onChanged, while
 * the click methods change nothing and pass the slot and its item on to the callbacks.
 */
#include "tools/model_viewer/loadout_item_ui.h"

#include <string>

#include "framework/foundation/opal_log.h"
#include "platform/object/ref.h"
#include "tools/model_viewer/mv_main.h"

LoadoutItemUI::LoadoutItemUI() {
  // Every piece starts as HAIR, so without this loop the other three slots would never be found.
  // The list must stay as long as m_pieces.
  const LoadoutType order[] = {LoadoutType::HAIR, LoadoutType::BODY, LoadoutType::UPPER_FACE, LoadoutType::BACK_PACK};
  for (std::size_t i = 0; i < m_pieces.size(); ++i) m_pieces[i].SetLoadoutType(order[i]);
}

void LoadoutItemPiece::Setup(std::uint32_t uid) {
  item = uid;
  // False while the atlases are loading; OnItemIconLoaded then sets it for the filled slots.
  iconSet = MVMain::isItemIconLoaded;
}

platform::Sprite* LoadoutItemPiece::Icon() const { return iconSet && item ? MVMain::ItemIcon(*item) : nullptr; }

void LoadoutItemUI::Awake() {
  if (MVMain::isItemIconLoaded) return;
  const platform::Ref<LoadoutItemUI> self(this);
  m_iconListener = VoidDelegate<>([self] {
    if (LoadoutItemUI* l = self.Get()) l->OnItemIconLoaded();
  });
  MVMain::onItemIconLoaded += m_iconListener;
}

void LoadoutItemUI::OnDestroy() {
  if (m_iconListener) MVMain::onItemIconLoaded -= m_iconListener;
  m_iconListener = nullptr;
}

void LoadoutItemUI::OnItemIconLoaded() {
  if (m_iconListener) MVMain::onItemIconLoaded -= m_iconListener;
  // Emptied so that OnDestroy does not remove the listener a second time.
  m_iconListener = nullptr;
  for (LoadoutItemPiece& p : m_pieces) p.SetupIcon();
  if (onChanged) onChanged();
}

LoadoutItemPiece* LoadoutItemUI::find(LoadoutType loadoutType) {
  for (LoadoutItemPiece& p : m_pieces) {
    if (p.loadoutType == loadoutType) return &p;
  }
  return nullptr;
}

const LoadoutItemPiece& LoadoutItemUI::Slot(LoadoutType loadoutType) const {
  for (const LoadoutItemPiece& p : m_pieces) {
    if (p.loadoutType == loadoutType) return p;
  }
  // A reference cannot be null, so an unlisted type gets the hair piece here, where find returns
  // null.
  return m_pieces[0];
}

void LoadoutItemUI::EquipItem(std::uint32_t itemUID) {
  const PersistentPlayerItem* row = MVMain::PlayerItem(itemUID);
  if (row == nullptr) {
    OpalLog::Error("Can'f find skin: " + std::to_string(itemUID));
    return;
  }
  LoadoutItemPiece* piece = find(row->Type);
  // A row whose type has no slot changes nothing and raises no onChanged.
  if (piece == nullptr) return;
  piece->Setup(itemUID);
  if (onChanged) onChanged();
}

void LoadoutItemUI::UnequipItem(LoadoutType loadoutType) {
  LoadoutItemPiece* piece = find(loadoutType);
  if (piece == nullptr) return;
  piece->Clear();
  // Raised even if the slot was already empty.
  if (onChanged) onChanged();
}

void LoadoutItemUI::OnItemPieceClick(LoadoutType loadoutType) {
  const LoadoutItemPiece* piece = find(loadoutType);
  if (piece != nullptr && piece->item && onItemClick) onItemClick(loadoutType, *piece->item);
}

void LoadoutItemUI::OnItemPieceUnequipClick(LoadoutType loadoutType) {
  const LoadoutItemPiece* piece = find(loadoutType);
  if (piece != nullptr && piece->item && onItemUnequipClick) onItemUnequipClick(loadoutType, *piece->item);
}
