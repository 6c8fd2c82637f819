/*
 * Turns a spawn info into log text and into the bit of the layer its unit will occupy, with NONE
 * for a layer number out of range.
 */
#include "match_engine/board/spawn_unit_info.h"

#include "platform/text/format.h"

std::string SpawnFlagsText(SpawnUnitFlag flags) {
  if (flags == SpawnUnitFlag::NONE) return "NONE";
  std::string text;
  const auto add = [&](SpawnUnitFlag bit, const char* name) {
    if (!HasAny(flags, bit)) return;
    if (!text.empty()) text += ", ";
    text += name;
  };
  add(SpawnUnitFlag::AUTO_ACTION, "AUTO_ACTION");
  add(SpawnUnitFlag::DEPLOY, "DEPLOY");
  add(SpawnUnitFlag::DISPOSE, "DISPOSE");
  // 7 masks the three named bits 1, 2 and 4. Whatever is left prints as one decimal number, so
  // flags of 9 read "AUTO_ACTION, 8" and a stray bit still shows.
  const std::uint32_t unnamed = ToBits(flags) & ~7u;
  if (unnamed != 0) {
    if (!text.empty()) text += ", ";
    text += std::to_string(unnamed);
  }
  return text;
}

bool CSpawnUnitInfo::HasValidLayer() const {
  const auto layer = static_cast<std::int32_t>(m_unitLayer);
  return layer >= 0 && layer < kUnitLayerCount;
}

MatchUnitLayerBit CSpawnUnitInfo::SpawnLayerBit() const {
  return HasValidLayer() ? AliveBitOf(static_cast<int>(m_unitLayer)) : MatchUnitLayerBit::NONE;
}

std::string CSpawnUnitInfo::ToString() const {
  return platform::Format("SpawnUnit[{0},{1},{2},{3}]", m_unitLayer, m_unitKind, m_unitType, SpawnFlagsText(m_flags));
}
