#pragma once
// The player's amount of every resource kind, with one change event per
// kind and a dirty bit per kind for local changes the server has not seen.
// Change events run inside the write that caused them; a listener may
// write the container again.
//
// Kinds come from the server and from content, so every index is checked:
// a kind outside 0..19 is refused with an error line (reads answer 0).
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "framework/foundation/delegates.h"
#include "game/shell/reward_records.h"
#include "game/shell/user_enums.h"

class UserPointContainer {
 public:
  using ChangedListener = VoidDelegate<std::uint32_t, std::uint32_t>;  // (old, new)

  std::uint32_t operator[](PointKind kind) const { return Get(static_cast<int>(kind)); }
  std::uint32_t operator[](int index) const { return Get(index); }
  std::uint32_t Get(PointKind kind) const { return Get(static_cast<int>(kind)); }
  std::uint32_t Get(int index) const;

  // A local change: nothing when equal; else stored, marked dirty, raised.
  void Set(PointKind kind, std::uint32_t amount) { Set(static_cast<int>(kind), amount); }
  void Set(int index, std::uint32_t amount);

  // The server's amount of one kind: as `Set`, without the dirty mark.
  void SetWithoutDirty(PointKind kind, std::uint32_t amount) { SetWithoutDirty(static_cast<int>(kind), amount); }
  void SetWithoutDirty(int index, std::uint32_t amount);
  // The server's complete copy: every kind with listeners is raised, even
  // when its amount did not change. Entries past the last kind are refused.
  void SetWithoutDirty(std::span<const std::uint32_t> amounts);

  // None when nothing is dirty; else one entry per dirty kind, in kind
  // order, with its current amount.
  std::optional<std::vector<PointInfo>> GetDirtyPoints() const;
  void ClearDirty() { m_dirtyBits = 0; }
  std::uint32_t DirtyBits() const { return m_dirtyBits; }

  // The new listener hears (current, current) at once.
  void AddOnChanged(PointKind kind, const ChangedListener& listener) { AddOnChanged(static_cast<int>(kind), listener); }
  void AddOnChanged(int index, const ChangedListener& listener);
  void RemoveOnChanged(PointKind kind, const ChangedListener& listener) {
    RemoveOnChanged(static_cast<int>(kind), listener);
  }
  void RemoveOnChanged(int index, const ChangedListener& listener);

  const std::array<std::uint32_t, kPointKindCount>& Points() const { return m_points; }

 private:
  static bool IsKind(int index) { return index >= 0 && index < kPointKindCount; }
  static bool Accept(int index, const char* operation);
  // Stores and raises; answers whether the amount changed.
  bool store(int index, std::uint32_t amount);

  std::uint32_t m_dirtyBits = 0;
  std::array<std::uint32_t, kPointKindCount> m_points{};
  std::array<ChangedListener, kPointKindCount> m_onChangedEvent{};
};
