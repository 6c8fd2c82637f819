/*
 * Keeps the state of the assistant skin panel without widgets: the skins per assistant, the cells
 * of the shown tab, and which cell is focused and which applied. Build takes in the tables and the
 * loadout and picks the starting assistant, but it leaves the cells empty until SetTab fills them.
 * ApplyItems names what to equip, and Applied then writes that same choice into the local marks
 * and loadout copy. The applied index belongs to the applied assistant's tab, which need not be
 * the one shown.
 */
#include "collections/inventory/assistant_skins.h"

#include <algorithm>

namespace {

// Turns an item kind into an assistant by its distance from ASSISTANT_POMELO, so both enums must
// list the assistants in the same order. Kinds outside that run give nothing, and Build skips
// their skins.
std::optional<MatchAssistant> AssistantOfKind(ItemKind kind) {
  const int k = static_cast<int>(kind) - static_cast<int>(ItemKind::ASSISTANT_POMELO);
  if (k < 0 || k >= CAssistantSkins::kAssistants) return std::nullopt;
  return static_cast<MatchAssistant>(k);
}

std::size_t At(MatchAssistant a) { return static_cast<std::size_t>(a); }

}  // namespace

void CAssistantSkins::Build(const std::vector<PersistentAssistantSkinItem>& skins,
                            const std::map<std::uint32_t, PersistentItem>& items,
                            const std::vector<PersistentMatchAssist>& assists, const UserLoadoutInfo& loadout,
                            std::set<std::uint32_t> owned) {
  for (auto& list : m_skinByKind) list.clear();
  for (const PersistentAssistantSkinItem& skin : skins) {
    const auto item = items.find(skin.ItemUID);
    if (item == items.end()) continue;
    const std::optional<MatchAssistant> assistant = AssistantOfKind(item->second.Kind);
    if (!assistant) continue;
    auto& list = m_skinByKind[At(*assistant)];
    // Inserting at the front reverses the table order: skins 1, 2, 3 of one assistant are listed
    // as 3, 2, 1.
    list.insert(list.begin(), skin);
  }
  m_assists = assists;
  m_owned = std::move(owned);
  m_loadout = loadout;
  m_cells.clear();
  m_selectedIdx = 0;
  m_appliedIdx = 0;

  const std::uint32_t current = loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::ASSIST)];
  const auto found = std::find_if(assists.begin(), assists.end(),
                                  [current](const PersistentMatchAssist& a) { return a.ItemUID == current; });
  // An equipped UID of 0, one without a row, or a row with an assistant out of range counts as no
  // current assistant. The panel then starts on POMELO, and SetTab marks no cell as applied.
  m_hasCurrent = current != 0 && found != assists.end() && static_cast<int>(found->Assistant) >= 0 &&
                 static_cast<int>(found->Assistant) < kAssistants;
  m_selectedKind = m_hasCurrent ? found->Assistant : MatchAssistant::POMELO;
  m_appliedKind = m_selectedKind;
}

// Returns the first row of the assistant, or null. The pointer leads into m_assists and holds
// until the next Build.
const PersistentMatchAssist* CAssistantSkins::row(MatchAssistant assistant) const {
  const auto it = std::find_if(m_assists.begin(), m_assists.end(),
                               [assistant](const PersistentMatchAssist& a) { return a.Assistant == assistant; });
  return it == m_assists.end() ? nullptr : &*it;
}

bool CAssistantSkins::IsUnlocked(MatchAssistant assistant) const {
  if (static_cast<int>(assistant) < 0 || static_cast<int>(assistant) >= kAssistants) return false;
  const auto& list = m_skinByKind[At(assistant)];
  // One owned skin is enough to unlock the assistant; one with no listed skins stays locked.
  return std::any_of(list.begin(), list.end(), [this](const auto& s) { return Owns(s.ItemUID); });
}

void CAssistantSkins::SetTab(MatchAssistant assistant) {
  if (static_cast<int>(assistant) < 0 || static_cast<int>(assistant) >= kAssistants) return;
  m_cells.clear();
  const PersistentMatchAssist* r = row(assistant);
  const std::uint32_t currentAssist = m_loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::ASSIST)];
  // A skin is marked only on the equipped assistant's tab. Another assistant may have a worn skin
  // in the loadout, yet its tab shows no mark.
  const bool isCurrent = m_hasCurrent && r != nullptr && r->ItemUID == currentAssist;
  const std::uint32_t worn = m_loadout.Assistant[At(assistant)][0];
  int applied = -1;
  for (const PersistentAssistantSkinItem& skin : m_skinByKind[At(assistant)]) {
    const bool on = isCurrent && skin.ItemUID == worn;
    if (on && applied < 0) applied = static_cast<int>(m_cells.size());
    m_cells.push_back({skin.ItemUID, skin.SkinType, on});
  }
  // Without an applied cell m_appliedIdx is left alone, as it still refers to the tab of
  // m_appliedKind.
  if (applied >= 0) {
    m_appliedIdx = applied;
    m_selectedIdx = applied;
  } else {
    // A tab with fewer than four skins focuses its last.
    m_selectedIdx = std::max(0, std::min(kFallbackFocus, static_cast<int>(m_cells.size()) - 1));
  }
}

bool CAssistantSkins::ChangeTab(MatchAssistant assistant) {
  // Build already sets m_selectedKind, so asking for that same tab here fills nothing; the first
  // fill after Build has to come from SetTab.
  if (assistant == m_selectedKind) return false;
  m_selectedKind = assistant;
  SetTab(assistant);
  return true;
}

bool CAssistantSkins::EndOfMove(int index) {
  // The index is checked against the shown tab's cells; false means that the focus did not move.
  if (index == m_selectedIdx || index < 0 || index >= static_cast<int>(m_cells.size())) return false;
  m_selectedIdx = index;
  return true;
}

const CAssistantSkins::Cell* CAssistantSkins::Focused() const {
  if (m_selectedIdx < 0 || m_selectedIdx >= static_cast<int>(m_cells.size())) return nullptr;
  return &m_cells[static_cast<std::size_t>(m_selectedIdx)];
}

std::optional<std::array<std::uint32_t, 2>> CAssistantSkins::ApplyItems() const {
  const Cell* cell = Focused();
  const PersistentMatchAssist* r = row(m_selectedKind);
  if (cell == nullptr || r == nullptr) return std::nullopt;
  // The skin's item comes first and the assistant's own item second; Applied relies on this order.
  return std::array<std::uint32_t, 2>{cell->ItemUID, r->ItemUID};
}

void CAssistantSkins::Applied() {
  // The pair is worked out from the present tab and focus, so these must still be the ones that
  // were applied. A pair also proves that m_selectedIdx names a cell.
  const std::optional<std::array<std::uint32_t, 2>> sent = ApplyItems();
  if (!sent) return;
  // The old mark is among the present cells only if the applied assistant's tab is shown. On
  // another tab the old index would point at an unrelated cell.
  if (m_selectedKind == m_appliedKind && m_appliedIdx >= 0 && m_appliedIdx < static_cast<int>(m_cells.size())) {
    m_cells[static_cast<std::size_t>(m_appliedIdx)].Applied = false;
  }
  m_appliedIdx = m_selectedIdx;
  m_appliedKind = m_selectedKind;
  m_cells[static_cast<std::size_t>(m_selectedIdx)].Applied = true;
  // The loadout copy is updated as well, because SetTab works out the marks from it whenever a tab
  // is filled again.
  m_loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::ASSIST)] = (*sent)[1];
  m_loadout.Assistant[At(m_selectedKind)][0] = (*sent)[0];
  m_hasCurrent = true;
}

CAssistantSkins::PassButton CAssistantSkins::PassButtonFor(bool owned, bool passRunning,
                                                           const std::vector<CPersistenClothesPassData>& passes,
                                                           std::uint32_t currentPass, MatchAssistant assistant,
                                                           MatchAssistantSkin skin) {
  // An owned skin needs no button, and without a running pass there is none to show. Otherwise the
  // result is Has when the current pass's row names exactly this assistant and skin, and Offer in
  // the other cases, including a current pass with no row.
  if (owned || !passRunning) return PassButton::None;
  const auto row = std::find_if(passes.begin(), passes.end(),
                                [currentPass](const CPersistenClothesPassData& p) { return p.m_uid == currentPass; });
  if (row != passes.end() && row->m_assistant == assistant && row->m_skinType == skin) return PassButton::Has;
  return PassButton::Offer;
}
