#pragma once
// A count of the changes to the shape of the hierarchy of every world: an
// object made, a component added, an object activated or deactivated,
// moved, reordered or marked destroyed. Whoever keeps what it found by a
// walk of the hierarchy keeps it while the count stands still, instead of
// walking again. Shared by every world: a change anywhere only makes such
// a finding be made again, never kept stale.
#include <cstdint>

namespace platform {

struct HierarchyChanges {
  static inline std::uint64_t count = 1;
};

}  // namespace platform
