/*
 * Turns an item kind into a chain of badge positions, marks the item at each of them and counts
 * the marking items per position. Adding runs from addChain through __add to __inc, removing from
 * __remove to __dec, and each mask change is paired with one count change so the two tables agree.
 * Item listeners are called when a position turns lit or dark, not for the counts in between.
 * Simple dots follow the same pattern without counts, and both registries live in static slots
 * that are filled on first use.
 */
#include "game/shell/red_dot.h"

#include <array>

namespace {

using PosChain = CRedDotGameItem::PosChain;
using P = RedDotPos;

// Indexed directly by item kind 0 to 7, so the order of the entries matters. Kinds 0 to 2 share
// one chain, and the empty entry means that kind 4 lights nothing.
const std::array<std::optional<PosChain>, 8>& PlayerTable() {
  static const std::array<std::optional<PosChain>, 8> table = [] {
    const PosChain character{P::Menu_Inventory, P::Menu_CollectionBook, P::CollectionBook_Char};
    return std::array<std::optional<PosChain>, 8>{
        character,
        character,
        character,
        PosChain{P::Menu_Option_ProfileSetting, P::Menu_Emblem},
        std::nullopt,
        PosChain{P::Menu_Option_ProfileSetting, P::Menu_Frame},
        PosChain{P::Menu_Option_ProfileSetting, P::Menu_Badge},
        PosChain{P::Menu_Option_ProfileSetting, P::Menu_NameEffect},
    };
  }();
  return table;
}

// Index 0 belongs to item kind 50. Kind 52, for example, is index 2, so n is 3 and its own
// position is 16 + 3 = 19, Balloon_Furniture_Pos_3. The cast relies on the furniture positions
// being numbered 17 to 47 without a gap.
const std::array<PosChain, 31>& FurnitureTable() {
  static const std::array<PosChain, 31> table = [] {
    std::array<PosChain, 31> out;
    for (int n = 1; n <= 31; ++n) {
      out[n - 1] = {P::Menu_Furniture, P::Menu_CollectionBook, P::CollectionBook_Furniture,
                    static_cast<RedDotPos>(16 + n)};
    }
    // The music box stands on the second furniture spot.
    out[1].push_back(P::Menu_BGM);
    return out;
  }();
  return table;
}

// Item kinds 10 to 14 take index 0 to 4 and the positions 48 to 52, in the same order.
const std::array<PosChain, 5>& AssistantTable() {
  static const std::array<PosChain, 5> table = [] {
    std::array<PosChain, 5> out;
    for (int i = 0; i < 5; ++i) out[i] = {P::Menu_Inventory_Assistant, static_cast<RedDotPos>(48 + i)};
    return out;
  }();
  return table;
}

std::unique_ptr<CRedDotGameItem>& GameItemSlot() {
  static std::unique_ptr<CRedDotGameItem> slot;
  return slot;
}
std::unique_ptr<CRedDotSimple>& SimpleSlot() {
  static std::unique_ptr<CRedDotSimple> slot;
  return slot;
}

}  // namespace

// --- game items --------------------------------------------------------------

const PosChain* CRedDotGameItem::toNewItemPosTBL(ItemKind kind) {
  // The answer points into a static table, so it stays valid for the run and is not the caller's
  // to free; nullptr means the kind has no dot. Kinds outside the player and furniture ranges fall
  // through to the unlock table, so kinds 10 to 14 light the same chain whether they are added as
  // new or as unlocked.
  const int k = static_cast<int>(kind);
  if (k >= 0 && k <= 7) {
    const std::optional<PosChain>& chain = PlayerTable()[static_cast<std::size_t>(k)];
    return chain ? &*chain : nullptr;
  }
  if (k >= 50 && k <= 80) return &FurnitureTable()[static_cast<std::size_t>(k - 50)];
  return toUnlockItemPosTBL(kind);
}

const PosChain* CRedDotGameItem::toUnlockItemPosTBL(ItemKind kind) {
  const int k = static_cast<int>(kind);
  if (k >= 10 && k <= 14) return &AssistantTable()[static_cast<std::size_t>(k - 10)];
  return nullptr;
}

void CRedDotGameItem::AddNewItem(std::uint32_t itemUID, ItemKind kind) { addChain(itemUID, toNewItemPosTBL(kind)); }
void CRedDotGameItem::AddUnlockItem(std::uint32_t itemUID, ItemKind kind) {
  addChain(itemUID, toUnlockItemPosTBL(kind));
}

void CRedDotGameItem::addChain(std::uint32_t itemUID, const PosChain* chain) {
  if (chain == nullptr) return;
  for (RedDotPos pos : *chain) __add(itemUID, pos);
}

bool CRedDotGameItem::Has(RedDotPos uiPos) const { return Count(uiPos) > 0; }

int CRedDotGameItem::Count(RedDotPos uiPos) const {
  if (!m_posCountTBL) return 0;
  const auto it = m_posCountTBL->find(uiPos);
  return it == m_posCountTBL->end() ? 0 : it->second;
}

bool CRedDotGameItem::Has(std::uint32_t itemUID, RedDotPos uiPos) const {
  if (!m_maskTBL) return false;
  const auto it = m_maskTBL->find(itemUID);
  return it != m_maskTBL->end() && it->second[uiPos];
}

// Turns off this one position only. The other positions of the item's chain stay lit until they
// are removed themselves.
void CRedDotGameItem::Remove(std::uint32_t itemUID, RedDotPos uiPos) { __remove(itemUID, uiPos); }

void CRedDotGameItem::Remove(RedDotPos uiPos) {
  if (!m_maskTBL) return;
  // The items are collected first because __remove can erase the entry the loop stands on, or drop
  // the whole table.
  std::vector<std::uint32_t> marked;
  for (const auto& [uid, mask] : *m_maskTBL) {
    if (mask[uiPos]) marked.push_back(uid);
  }
  for (std::uint32_t uid : marked) __remove(uid, uiPos);
}

void CRedDotGameItem::Bind(RedDotPos uiPos, const VoidDelegate<int>& noti) {
  if (!m_notiTBL) m_notiTBL.emplace();
  if (!noti) return;
  (*m_notiTBL)[uiPos] += noti;
  // The new listener hears the current count at once, so it needs no separate first read.
  noti(Count(uiPos));
}

void CRedDotGameItem::Unbind(RedDotPos uiPos, const VoidDelegate<int>& noti) {
  if (!m_notiTBL) return;
  const auto it = m_notiTBL->find(uiPos);
  if (it != m_notiTBL->end()) it->second -= noti;
}

void CRedDotGameItem::RemoveNotiTBL() { m_notiTBL.reset(); }

// Listeners are dropped without a last call, so a badge already drawn is not told that its count
// is now 0.
void CRedDotGameItem::Clear() {
  m_maskTBL.reset();
  m_posCountTBL.reset();
  m_notiTBL.reset();
}

void CRedDotGameItem::__add(std::uint32_t itemUID, RedDotPos uiPos) {
  if (!m_maskTBL) m_maskTBL.emplace();
  CRedDotGameItemPosMask& mask = (*m_maskTBL)[itemUID];
  // The count grows only when the mask accepts the mark, so one item adds at most 1 to a position
  // however often it is added.
  if (!mask.TryON(uiPos)) return;
  __inc(uiPos);
}

void CRedDotGameItem::__inc(RedDotPos uiPos) {
  if (!m_posCountTBL) m_posCountTBL.emplace();
  auto it = m_posCountTBL->find(uiPos);
  // Only the first mark on a position is announced. Three items added in a row give one call with
  // 1, and the second and third raise the count silently.
  if (it == m_posCountTBL->end()) {
    it = m_posCountTBL->emplace(uiPos, 0).first;
    __notify(uiPos, 1);
  }
  ++it->second;
}

void CRedDotGameItem::__remove(std::uint32_t itemUID, RedDotPos uiPos) {
  if (!m_maskTBL) return;
  const auto it = m_maskTBL->find(itemUID);
  if (it != m_maskTBL->end()) {
    if (it->second[uiPos]) {
      it->second.OFF(uiPos);
      __dec(uiPos);
    }
    // An item without marks keeps no entry, and a table without entries is dropped, so both tables
    // exist only while something is lit.
    if (it->second.IsAllOFFs()) m_maskTBL->erase(it);
  }
  if (m_maskTBL->empty()) m_maskTBL.reset();
}

void CRedDotGameItem::__dec(RedDotPos uiPos) {
  if (!m_posCountTBL) return;
  const auto it = m_posCountTBL->find(uiPos);
  if (it != m_posCountTBL->end()) {
    const int left = it->second - 1;
    it->second = left;
    if (left <= 0) {
      // Erased before the call, so a listener that asks Count for this position reads 0. With
      // three items marked, the first two removals are silent and the third announces 0.
      m_posCountTBL->erase(it);
      __notify(uiPos, left);
    }
  }
  if (m_posCountTBL->empty()) m_posCountTBL.reset();
}

void CRedDotGameItem::__notify(RedDotPos uiPos, int value) const {
  if (!m_notiTBL) return;
  const auto it = m_notiTBL->find(uiPos);
  // Unbind can leave an empty delegate behind in the table, so it is tested before the call.
  if (it != m_notiTBL->end() && it->second) it->second(value);
}

// --- simple dots -------------------------------------------------------------

void CRedDotSimple::Add(RedDotSimplePos uiPos) {
  // Adding a dot that is already on changes nothing and calls nobody.
  if (m_maskTBL.TryON(uiPos)) __notify(uiPos, true);
}

void CRedDotSimple::Remove(RedDotSimplePos uiPos) {
  if (m_maskTBL.TryOFF(uiPos)) __notify(uiPos, false);
}

void CRedDotSimple::Bind(RedDotSimplePos uiPos, const VoidDelegate<bool>& noti) {
  if (!m_notiTBL) m_notiTBL.emplace();
  if (!noti) return;
  (*m_notiTBL)[uiPos] += noti;
  noti(Has(uiPos));
}

void CRedDotSimple::Unbind(RedDotSimplePos uiPos, const VoidDelegate<bool>& noti) {
  if (!m_notiTBL) return;
  const auto it = m_notiTBL->find(uiPos);
  if (it != m_notiTBL->end()) it->second -= noti;
}

void CRedDotSimple::RemoveNotiTBL() { m_notiTBL.reset(); }

void CRedDotSimple::Clear() {
  m_maskTBL.OFFs();
  m_notiTBL.reset();
}

void CRedDotSimple::__notify(RedDotSimplePos uiPos, bool value) const {
  if (!m_notiTBL) return;
  const auto it = m_notiTBL->find(uiPos);
  if (it != m_notiTBL->end() && it->second) it->second(value);
}

// --- holder ------------------------------------------------------------------

CRedDotGameItem& CPomeloRedDot::__GameItem() {
  // Creates the registry on first use or when the slot was emptied. The reference must not be kept
  // across SetGameItem or __Reset, which destroy the object behind it.
  std::unique_ptr<CRedDotGameItem>& slot = GameItemSlot();
  if (!slot) slot = std::make_unique<CRedDotGameItem>();
  return *slot;
}

CRedDotSimple& CPomeloRedDot::__Simple() {
  std::unique_ptr<CRedDotSimple>& slot = SimpleSlot();
  if (!slot) slot = std::make_unique<CRedDotSimple>();
  return *slot;
}

// Takes ownership and destroys the previous registry with its marks and listeners. A null pointer
// just empties the slot, and the next __GameItem call builds a new one.
void CPomeloRedDot::SetGameItem(std::unique_ptr<CRedDotGameItem> registry) { GameItemSlot() = std::move(registry); }
void CPomeloRedDot::SetSimple(std::unique_ptr<CRedDotSimple> registry) { SimpleSlot() = std::move(registry); }

void CPomeloRedDot::ClearAll() {
  // The registry objects survive this, so references to them stay valid, unlike after __Reset.
  __GameItem().Clear();
  __Simple().Clear();
}

void CPomeloRedDot::__Reset() {
  GameItemSlot().reset();
  SimpleSlot().reset();
}
