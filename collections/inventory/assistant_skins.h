#pragma once
// The assistant skin panel's bookkeeping, without widgets: each assistant's
// skins (one tab per assistant), the tab and cell in focus, the tab and
// cell the server holds as current, and what an apply sends.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "game/shell/event_tables.h"
#include "game/shell/item_tables.h"
#include "game/shell/match_assist_info.h"
#include "game/shell/user_info.h"

class CAssistantSkins {
 public:
  static constexpr int kAssistants = 5;
  // The cell a tab without the current skin focuses.
  static constexpr int kFallbackFocus = 3;

  struct Cell {
    std::uint32_t ItemUID = 0;
    MatchAssistantSkin SkinType = MatchAssistantSkin::DEFAULT;
    bool Applied = false;
  };

  // Each kind's skins in reverse table order (every row goes to the front
  // of its kind's list); the current assistant from the loadout. A loadout
  // naming no assistant of `assists`, or a worn skin of no assistant kind,
  // falls back to assistant 0 and leaves `HasCurrent` false.
  void Build(const std::vector<PersistentAssistantSkinItem>& skins, const std::map<std::uint32_t, PersistentItem>& items,
             const std::vector<PersistentMatchAssist>& assists, const UserLoadoutInfo& loadout,
             std::set<std::uint32_t> owned);

  bool HasCurrent() const { return m_hasCurrent; }
  bool IsUnlocked(MatchAssistant assistant) const;
  bool Owns(std::uint32_t itemUID) const { return m_owned.contains(itemUID); }
  // What the player owns now (a pass bought meanwhile may have brought a
  // skin).
  void SetOwned(std::set<std::uint32_t> owned) { m_owned = std::move(owned); }

  // The focused skin's way to the clothes pass: none for an owned skin or
  // while no pass runs; `Has` when the running pass (`currentPass`, a row
  // of `passes`) sells this very assistant and skin type, `Offer` for any
  // other running pass.
  enum class PassButton { None, Offer, Has };
  static PassButton PassButtonFor(bool owned, bool passRunning, const std::vector<CPersistenClothesPassData>& passes,
                                  std::uint32_t currentPass, MatchAssistant assistant, MatchAssistantSkin skin);

  // Shows a tab: the current assistant's worn skin is focused and applied,
  // another tab focuses its fourth cell (its last when it has fewer).
  void SetTab(MatchAssistant assistant);
  // Changes to a tab; false when it is the tab shown.
  bool ChangeTab(MatchAssistant assistant);
  // A snap came to rest on a cell; false when it is the focused one or not
  // a cell.
  bool EndOfMove(int index);

  MatchAssistant SelectedTab() const { return m_selectedKind; }
  MatchAssistant AppliedTab() const { return m_appliedKind; }
  int SelectedIdx() const { return m_selectedIdx; }
  int AppliedIdx() const { return m_appliedIdx; }
  const std::vector<Cell>& Cells() const { return m_cells; }
  const Cell* Focused() const;
  bool IsFocusApplied() const { return m_selectedKind == m_appliedKind && m_selectedIdx == m_appliedIdx; }

  // The two ids an apply sends: the focused skin, then its assistant's own
  // item; none without an assistant row.
  std::optional<std::array<std::uint32_t, 2>> ApplyItems() const;
  // The server accepted: the focus becomes the current skin and assistant.
  void Applied();
  // An assistant's own row; none when the table lacks it.
  const PersistentMatchAssist* Row(MatchAssistant assistant) const { return row(assistant); }

 private:
  const PersistentMatchAssist* row(MatchAssistant assistant) const;

  std::array<std::vector<PersistentAssistantSkinItem>, kAssistants> m_skinByKind{};
  std::vector<PersistentMatchAssist> m_assists;
  std::set<std::uint32_t> m_owned;
  UserLoadoutInfo m_loadout;
  std::vector<Cell> m_cells;
  MatchAssistant m_selectedKind = MatchAssistant::POMELO;
  MatchAssistant m_appliedKind = MatchAssistant::POMELO;
  int m_selectedIdx = 0;
  int m_appliedIdx = 0;
  bool m_hasCurrent = false;
};
