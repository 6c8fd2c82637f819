/*
 * Keeps the short list of squares a block belongs to and runs the block's extension layers. The
 * extension manager turns stage records into extension objects through the builder table, one slot
 * per type, and marks a live slot with the bit of its type in m_extFlags. A hit goes to the first
 * live slot, and a layer that breaks gives up its bit and slot before anyone is told. Whether any
 * bit is set is mirrored on the cell as BLOCK_EXTENSION, so the flags and the cell have to change
 * together.
 */
#include "match_engine/flow/block/block_records.h"

#include <algorithm>

#include "framework/foundation/opal_log.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/block/match_block.h"
#include "match_engine/flow/stage/match_db.h"
#include "platform/core/type_name.h"
#include "platform/text/format.h"

// ---- squares -----------------------------------------------------------------------

CubeType CCubeInfo::operator[](int index) const {
  // Bounded by the capacity and not by the count, so an index past the count returns whatever
  // entry was left there by RemoveAt or Clear.
  if (index < 0 || index >= kCapacity) {
    OpalLog::Error(platform::Format("[Opal] CCubeInfo.[{0}]: Fail size over!", index));
    return CubeType::NONE;
  }
  return m_cubes[static_cast<std::size_t>(index)];
}

void CCubeInfo::Push(CubeType cube) {
  if (m_count >= kCapacity) {
    OpalLog::Error("[Opal] CCubeInfo.Push(): Fail size over!");
    return;
  }
  m_cubes[static_cast<std::size_t>(m_count)] = cube;
  m_lastIndex = m_count;
  ++m_count;
}

void CCubeInfo::RemoveAt(int index) {
  if (m_count < 1 || index < 0 || index >= m_count) {
    OpalLog::Error("[Opal] CCubeInfo.RemoveAt(): Fail Empty or over!");
    return;
  }
  // The last entry fills the hole, so order is not kept: removing index 0 from A, B, C leaves C, B
  // with count 2 and last index 1. A loop that removes while counting up would miss the entry
  // moved into its place.
  const int last = m_count - 1;
  if (index != last) m_cubes[static_cast<std::size_t>(index)] = m_cubes[static_cast<std::size_t>(last)];
  --m_count;
  m_lastIndex = m_count > 0 ? m_count - 1 : 0;
}

void CCubeInfo::Clear() {
  m_count = 0;
  m_lastIndex = 0;
  m_rowGroupInfo.Clear();
  m_colGroupInfo.Clear();
}

// ---- extensions ----------------------------------------------------------------------

namespace {

const std::string& ManagerName() { return platform::TypeName<CMatchBlockExtensionManager>(); }

// A type from stage data must name a slot and a builder.
bool IsExtensionType(int type) {
  // The limit of 32 comes from m_extFlags, which holds one bit per type in 32 bits; a larger type
  // could not be shifted into it.
  return type >= 0 && type < MatchBlock::__MAX_EXT_COUNT && type < 32 &&
         static_cast<std::size_t>(type) < MatchBlock::__EXT_BUILDERs.size();
}

}  // namespace

CMatchBlockExtensionManager::CMatchBlockExtensionManager(MatchBlock* owner) : m_owner(owner) {
  if (owner == nullptr) OpalLog::Error("[Opal] " + ManagerName() + "(): Owner is null!");
  m_extensions.resize(static_cast<std::size_t>(std::max(MatchBlock::__MAX_EXT_COUNT, 0)));
}

void CMatchBlockExtensionManager::setCellFlag(bool on) {
  // The flag is written through the owner's current cell, so a block without a cell changes
  // nothing here.
  CGrid* cell = m_owner != nullptr ? m_owner->Grid() : nullptr;
  if (cell == nullptr) return;
  if (on && cell->IsFlagOFF(MatchGridFlag::BLOCK_EXTENSION)) cell->SetFlagON(MatchGridFlag::BLOCK_EXTENSION);
  if (!on && cell->IsFlagON(MatchGridFlag::BLOCK_EXTENSION)) cell->SetFlagOFF(MatchGridFlag::BLOCK_EXTENSION);
}

void CMatchBlockExtensionManager::InitExtensionData(const CMatchBlockExtInfos& infos) {
  if (infos.empty()) return;
  if (m_extFlags != 0) {
    OpalLog::Error("[Opal] " + ManagerName() + ".InitExtendData(): Already has!");
    return;
  }
  _applyExtensionData(infos);
}

void CMatchBlockExtensionManager::ApplyExtensionData(const CMatchBlockExtInfos& infos) {
  if (infos.empty()) return;
  _applyExtensionData(infos);
}

// Bad records are logged and skipped one by one, so the good ones in the same list still take
// effect. A record for a type that is already live only passes its HP to the existing extension;
// otherwise the builder makes a new one.
void CMatchBlockExtensionManager::_applyExtensionData(const CMatchBlockExtInfos& infos) {
  for (const CMatchBlockExtInfo& info : infos) {
    if (info.HP <= 0) {
      OpalLog::Error(platform::Format("[Opal] {0}._applyExtendData(): Invalid info={1}!", ManagerName(), info.HP));
      continue;
    }
    if (!IsExtensionType(info.Type) || static_cast<std::size_t>(info.Type) >= m_extensions.size()) {
      OpalLog::Error(platform::Format("[Opal] {0}._applyExtendData(): Invalid type={1}!", ManagerName(), info.Type));
      continue;
    }
    const std::uint32_t bit = 1u << static_cast<std::uint32_t>(info.Type);
    auto& slot = m_extensions[static_cast<std::size_t>(info.Type)];
    if ((m_extFlags & bit) != 0 && slot) {
      slot->ChangeHP(info.HP);
      continue;
    }
    const MatchExtensionBuilder& builder = MatchBlock::__EXT_BUILDERs[static_cast<std::size_t>(info.Type)];
    slot = builder ? builder(m_owner, info.HP) : nullptr;
    if (!slot) {
      OpalLog::Error(platform::Format("[Opal] {0}._applyExtendData(): Invalid info={1}!", ManagerName(), info.HP));
      continue;
    }
    // Set only once the builder has delivered, so a failed build leaves no bit without an object.
    // Type 3, for example, sets bit value 8.
    m_extFlags |= bit;
  }
  if (m_extFlags != 0) setCellFlag(true);
}

// One hit reaches one layer only. A layer that holds returns its result at once, and one that
// breaks is removed but still decides what is passed on; the next live type waits for the next
// hit.
int CMatchBlockExtensionManager::TakeDamage(const CDamageInfoPtr& dmg) {
  if (m_extFlags == 0) return 1;
  for (std::size_t type = 0; type < m_extensions.size(); ++type) {
    const std::uint32_t bit = 1u << type;
    if ((m_extFlags & bit) == 0 || !m_extensions[type]) continue;
    // Held here: the extension may be the last owner of itself once its slot empties.
    const std::shared_ptr<IMatchExtension> extension = m_extensions[type];
    int result = 0;
    if (!extension->TakeDamage(dmg, result)) return result;
    // The bit, the slot and the cell flag are settled before the score, the owner and the mode are
    // told, so their code already sees the block without this layer.
    m_extFlags &= ~bit;
    m_extensions[type].reset();
    if (m_extFlags == 0) setCellFlag(false);
    if (MatchDB* db = MatchDB::Ext()) db->IncRunningSum(MatchGoalKind::EXTENSION, static_cast<int>(type));
    if (m_owner != nullptr) m_owner->NotifyBrokenExtension(extension->ExtBit());
    if (__GOAL_::IsGoal(MatchGoalKind::EXTENSION, static_cast<int>(type))) {
      if (IMatchMode* mode = __LOGIC_::Mode()) mode->OnGoal(extension->GoalHash(), true);
    }
    return result;
  }
  return 1;
}

template <class Each>
void CMatchBlockExtensionManager::forEachLive(const char* operation, Each each) {
  for (std::size_t type = 0; type < m_extensions.size() && type < 32; ++type) {
    // The flags are read anew for each type, so an extension dropped by an earlier callback of the
    // same pass is skipped. The shared copy below keeps the current one alive even if its callback
    // empties the slot.
    if ((m_extFlags & (1u << type)) == 0) continue;
    const std::shared_ptr<IMatchExtension> extension = m_extensions[type];
    if (!extension) {
      OpalLog::Error(platform::Format("[Opal] {0}.{1}(): Invalid extention={2}!", ManagerName(), operation, type));
      continue;
    }
    each(*extension);
  }
}

void CMatchBlockExtensionManager::OnChangedTurnSwitch(bool on) {
  forEachLive("OnChangedTurnSwitch", [on](IMatchExtension& e) { e.OnChangedTurnSwitch(on); });
}

void CMatchBlockExtensionManager::PostMarking() {
  forEachLive("PostMarking", [](IMatchExtension& e) { e.PostMarking(); });
}

void CMatchBlockExtensionManager::PreClearMarking() {
  forEachLive("PreClearMarking", [](IMatchExtension& e) { e.PreClearMarking(); });
}

void CMatchBlockExtensionManager::DoGesture(int gesture) {
  forEachLive("DoGesture", [gesture](IMatchExtension& e) { e.DoGesture(gesture); });
}

void CMatchBlockExtensionManager::Clear() {
  // Cleanup runs while the bits and slots are still in place, because forEachLive finds the
  // extensions through them.
  forEachLive("Clear", [](IMatchExtension& e) { e.Cleanup(); });
  for (auto& slot : m_extensions) slot.reset();
  m_extFlags = 0;
  setCellFlag(false);
}
