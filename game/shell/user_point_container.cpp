/*
 * Keeps the amounts, dirty bits and change listeners of the point kinds in step. Calls that take
 * an index pass it through Accept first, and single writes go through store, whose answer decides
 * whether the listeners are called. Set also marks the kind dirty for GetDirtyPoints, while the
 * SetWithoutDirty overloads leave the dirty bits as they are.
 */
#include "game/shell/user_point_container.h"

#include "framework/foundation/opal_log.h"
#include "platform/text/format.h"

bool UserPointContainer::Accept(int index, const char* operation) {
  if (IsKind(index)) return true;
  OpalLog::Error(
      platform::Format("[Pomelo] UserPointContainer.{0}({1}): Reject, invalid point kind.", operation, index));
  return false;
}

std::uint32_t UserPointContainer::Get(int index) const {
  if (!Accept(index, "Get")) return 0;
  return m_points[static_cast<std::size_t>(index)];
}

// Does no range check of its own; the callers pass the index through Accept first.
bool UserPointContainer::store(int index, std::uint32_t amount) {
  const auto i = static_cast<std::size_t>(index);
  const std::uint32_t old = m_points[i];
  if (old == amount) return false;
  m_points[i] = amount;
  return true;
}

void UserPointContainer::Set(int index, std::uint32_t amount) {
  if (!Accept(index, "Set")) return;
  const std::uint32_t old = m_points[static_cast<std::size_t>(index)];
  if (!store(index, amount)) return;
  // Marked before the listeners run, so one that reads DirtyBits sees this change. Kind 10, for
  // example, sets 1u << 10, or 1024.
  m_dirtyBits |= 1u << index;
  const ChangedListener listeners = m_onChangedEvent[static_cast<std::size_t>(index)];
  if (listeners) listeners(old, amount);
}

void UserPointContainer::SetWithoutDirty(int index, std::uint32_t amount) {
  if (!Accept(index, "SetWithoutDirty")) return;
  const std::uint32_t old = m_points[static_cast<std::size_t>(index)];
  if (!store(index, amount)) return;
  const ChangedListener listeners = m_onChangedEvent[static_cast<std::size_t>(index)];
  if (listeners) listeners(old, amount);
}

void UserPointContainer::SetWithoutDirty(std::span<const std::uint32_t> amounts) {
  // Cutting the extra entries keeps the loop inside m_points: of 22 amounts, 2 are refused and 20
  // applied. A shorter span leaves the later kinds unchanged.
  if (amounts.size() > m_points.size()) {
    OpalLog::Error(
        platform::Format("[Pomelo] UserPointContainer.SetWithoutDirty(): Reject {0} amounts past the last kind.",
                         amounts.size() - m_points.size()));
    amounts = amounts.first(m_points.size());
  }
  // Amounts are replaced one kind at a time, so a listener of kind 3 sees kinds 0 to 3 updated and
  // the later ones still old.
  for (std::size_t i = 0; i < amounts.size(); ++i) {
    const std::uint32_t old = m_points[i];
    m_points[i] = amounts[i];
    const ChangedListener listeners = m_onChangedEvent[i];
    if (listeners) listeners(old, amounts[i]);
  }
}

std::optional<std::vector<PointInfo>> UserPointContainer::GetDirtyPoints() const {
  if (m_dirtyBits == 0) return std::nullopt;
  std::vector<PointInfo> dirty;
  for (int k = 0; k < kPointKindCount; ++k) {
    if ((m_dirtyBits & (1u << k)) != 0)
      dirty.emplace_back(static_cast<PointKind>(k), m_points[static_cast<std::size_t>(k)]);
  }
  return dirty;
}

void UserPointContainer::AddOnChanged(int index, const ChangedListener& listener) {
  if (!Accept(index, "AddOnChanged")) return;
  const auto i = static_cast<std::size_t>(index);
  m_onChangedEvent[i] += listener;
  if (listener) listener(m_points[i], m_points[i]);
}

void UserPointContainer::RemoveOnChanged(int index, const ChangedListener& listener) {
  if (!Accept(index, "RemoveOnChanged")) return;
  m_onChangedEvent[static_cast<std::size_t>(index)] -= listener;
}
