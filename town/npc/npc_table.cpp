/*
 * Parses a row's station list on first use and keeps it in the row, and finds rows by taking the
 * kind's number as the index into the table, which gives the right row only while CheckOrder
 * reports nothing.
 */
#include "town/npc/npc_table.h"

#include "platform/text/format.h"

const std::vector<std::uint32_t>& PersistentTownNpcInfo::AreaPoints() const {
  if (areaPoints) return *areaPoints;
  std::vector<std::uint32_t>& out = areaPoints.emplace();
  std::uint32_t number = 0;
  bool open = false;
  for (const char c : StrAreaPoints) {
    if (c >= '0' && c <= '9') {
      number = number * 10u + static_cast<std::uint32_t>(c - '0');
      open = true;
    } else if (open) {
      // For "3, 12" the comma pushes 3, and the cleared flag keeps the space after it from pushing
      // a 0.
      out.push_back(number);
      number = 0;
      open = false;
    }
  }
  // A number that ends the string has no separator behind it to push it.
  if (open) out.push_back(number);
  return out;
}

std::string PersistentTownNpcInfo::ToString() const {
  return platform::Format("{0}, {1}, {2}, {3}", static_cast<int>(NPCKind), LocalizingKey, Model, StrAreaPoints);
}

const PersistentTownNpcInfo* PersistentNpcData::Row(::NPCKind kind) const {
  const int k = static_cast<int>(kind);
  if (k < 0 || static_cast<std::size_t>(k) >= datas.size()) return nullptr;
  return &datas[static_cast<std::size_t>(k)];
}

std::map<::NPCKind, PersistentTownNpcInfo> PersistentNpcData::NPCToDic() const {
  std::map<::NPCKind, PersistentTownNpcInfo> out;
  // When two rows share a kind, the later one replaces the earlier.
  for (const PersistentTownNpcInfo& row : datas) out[row.NPCKind] = row;
  return out;
}

std::string PersistentNpcData::CheckOrder() const {
  for (std::size_t i = 0; i < datas.size(); ++i) {
    if (static_cast<std::size_t>(datas[i].NPCKind) != i) {
      return platform::Format("row {0} is of kind {1}", i, static_cast<int>(datas[i].NPCKind));
    }
  }
  return {};
}
