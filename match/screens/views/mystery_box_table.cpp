/*
 * Turns a 1-based row number into a reward: index 1 reads element 0, and a table of 3 rows gives
 * none for 4.
 */
#include "match/screens/views/mystery_box_table.h"

std::optional<CPersistentMysteryBoxReward> MysteryBoxRewardOf(const PersistentMysteryBoxTable* table, int index) {
  if (table == nullptr || index < 1 || static_cast<std::size_t>(index - 1) >= table->m_mysteryBoxData.size()) {
    return std::nullopt;
  }
  return table->m_mysteryBoxData[static_cast<std::size_t>(index - 1)].m_reward;
}
