/*
 * Tracks which set pieces the user owns and what the completed sets grant. Build() turns the table
 * into two maps, one from set ID to its row and ownership mask, the other from item to its set and
 * its position there. InitItems() and AddItem() then mark pieces through the second map, and a set
 * whose mask fills up joins m_allSetIDs, from which the ability sums are recomputed. Build() has
 * to come before any marking, because items without an index entry are skipped silently.
 */
#include "game/shell/full_set_manager.h"

#include "framework/app/resources/opal_res.h"
#include "framework/foundation/localization/localization_system.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/table_reader.h"
#include "platform/content/assets.h"
#include "platform/text/enum_traits.h"
#include "platform/text/format.h"

bool FullSetManager::configuration() {
  // The load may finish after the manager is gone, so the callback holds a Ref and checks Get()
  // instead of using a raw this.
  const platform::Ref<FullSetManager> self(this);
  OpalRes::DisposableAssetT<platform::TextAsset>(
      kTable, VoidDelegate<COpalAssetT<platform::TextAsset>&>([self](COpalAssetT<platform::TextAsset>& handle) {
        FullSetManager* mgr = self.Get();
        if (mgr == nullptr) return;
        const platform::TextAsset* text = handle.AssetT();
        std::string error = text == nullptr ? "the table did not load" : "";
        std::optional<PersistentFullSetTable> table;
        if (text != nullptr) table = ParseTable<PersistentFullSetTable>(text->Text(), &error);
        // Without the table there are no sets; the pass goes on rather than
        // waiting for ever.
        if (table) {
          mgr->Build(*table);
        } else {
          mgr->_ERR(std::string(".configuration(): ") + kTable + ": " + error);
        }
        mgr->notifyDoneInConfiguration();
      }));
  // Tells the pass that this step is still open; notifyDoneInConfiguration() in the callback
  // closes it, on failure too.
  return false;
}

void FullSetManager::Build(const PersistentFullSetTable& table) {
  m_infos.clear();
  m_setIndexes.clear();
  for (const CPersistentFullSetData& row : table.m_datas) {
    // Positions in a set become indexes in m_mask, so 0 to 31 are the ones allowed. The whole row
    // is dropped and the other sets still load.
    if (row.m_items.size() > 32) {
      _ERR(".Build(): Reject, set " + std::to_string(row.m_setID) + " has more than 32 pieces.");
      continue;
    }
    // Stored before the pieces are indexed, so each entry in m_setIndexes refers to a set that
    // exists in m_infos; HasItem() relies on this for at().
    m_infos[row.m_setID].m_persistentData = row;
    for (std::size_t i = 0; i < row.m_items.size(); ++i) {
      // The first set to list an item keeps it. The later set still counts the item in its size,
      // so a set of 3 with one refused piece stops at 2 marks and stays incomplete.
      if (m_setIndexes.count(row.m_items[i]) != 0) {
        _ERR(".Build(): Reject, item " + std::to_string(row.m_items[i]) + " belongs to two sets.");
        continue;
      }
      m_setIndexes[row.m_items[i]] = {row.m_setID, static_cast<int>(i)};
    }
  }
}

void FullSetManager::mark(std::uint32_t itemUID) {
  const auto it = m_setIndexes.find(itemUID);
  if (it == m_setIndexes.end()) return;
  CFullSetInfo& info = m_infos[it->second.m_setID];
  if (info.m_mask.Has(it->second.m_itemIndex)) {
    _ERR(".AddItem(" + std::to_string(itemUID) + "): Reject, already added.");
    return;
  }
  info.m_mask.Add(it->second.m_itemIndex);
  // Reached only when a new piece was marked, so a set ID is appended once, by its last missing
  // piece: for 3 pieces, the mark that brings Count() to 3.
  if (info.IsAllSet()) m_allSetIDs.push_back(it->second.m_setID);
}

// Marks everything owned and sums once at the end. After an earlier fill call Clear() first, or
// each owned piece is logged as already added.
void FullSetManager::InitItems() {
  if (!PomeloGame::__IsExist()) return;
  for (const auto& [uid, item] : PomeloGame::MyUserInfo().Items) mark(uid);
  calcAbility();
}

void FullSetManager::AddItem(std::uint32_t itemUID) {
  mark(itemUID);
  calcAbility();
}

// False also for an item the user owns that belongs to no set.
bool FullSetManager::HasItem(std::uint32_t itemUID) const {
  const auto it = m_setIndexes.find(itemUID);
  if (it == m_setIndexes.end()) return false;
  return m_infos.at(it->second.m_setID).m_mask.Has(it->second.m_itemIndex);
}

const CFullSetInfo* FullSetManager::GetInfo(std::uint32_t setID) const {
  const auto it = m_infos.find(setID);
  return it == m_infos.end() ? nullptr : &it->second;
}

const CFullSetInfo* FullSetManager::GetInfoByItemUID(std::uint32_t itemUID) const {
  const auto it = m_setIndexes.find(itemUID);
  return it == m_setIndexes.end() ? nullptr : GetInfo(it->second.m_setID);
}

// Sums from nothing each time, so repeated calls do not count a set twice. Two completed sets
// giving 1.5 and 2 of one type yield 3.5.
void FullSetManager::calcAbility() {
  m_totalAbilities.clear();
  for (const std::uint32_t id : m_allSetIDs) {
    for (const CPersistentFullSetAbilityData& a : m_infos[id].m_persistentData.m_abilities) m_totalAbilities[a.m_type] += a.m_value;
  }
}

// Writes one line per ability type in the map's key order, each ending in a newline, the last
// included. Without the localization system the text key itself serves as the format.
std::string FullSetManager::TotalAbilitiesToString() const {
  std::string out;
  for (const auto& [type, value] : m_totalAbilities) {
    const std::string key = "ID_ABILITY_TOTAL_" + platform::EnumToString(type);
    const std::string format =
        LocalizationSystemCore::__IsExist() ? LocalizationSystemCore::FW()->GetLocalizedText(key) : key;
    out += platform::Format(format, value) + "\n";
  }
  return out;
}

// Forgets ownership but keeps the rows and the item index, so InitItems() can fill the sets again
// without reloading the table.
void FullSetManager::Clear() {
  m_allSetIDs.clear();
  m_totalAbilities.clear();
  for (auto& [id, info] : m_infos) info.m_mask.Clear();
}
