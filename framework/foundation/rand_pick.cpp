/*
 * Draws beads by weight without replacement, and stores and loads their kinds. During a cycle the
 * kinds with beads left fill m_data up to m_lastIndex, and m_count is the sum of their counts.
 * Reset has to open a cycle before the first Pop, also after loading. Pop rolls a bead number,
 * findKind turns it into a kind, and pickup takes the bead out.
 */
#include "framework/foundation/rand_pick.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/json_read.h"

CBeadSelector::CBeadSelector(std::vector<CBeadData> data) {
  for (CBeadData& kind : data) {
    if (kind.m_total < 1) {
      OpalLog::Error(platform::Format("[Opal] CBeadSelector(): Reject, bead index {0} has {1} beads.", kind.m_beadIndex,
                                      kind.m_total));
      continue;
    }
    m_total += kind.m_total;
    m_data.push_back(kind);
  }
}

void CBeadSelector::Reset() {
  if (m_total < 1 || m_count == m_total) return;
  // Before the first cycle m_count is -1 and every kind needs filling. Later, kinds past
  // m_lastIndex were already refilled by pickup when they ran out.
  const int refill = m_count < 0 ? DataCount() - 1 : m_lastIndex;
  for (int i = refill; i >= 0; --i) m_data[static_cast<std::size_t>(i)].Reset();
  m_count = m_total;
  m_lastIndex = DataCount() - 1;
}

int CBeadSelector::findKind(int bead) const {
  // Walks from the nearer end; both ways agree. With counts 3, 1, 2, bead 4 is not below 3, so the
  // back walk lowers left from 6 to 4 and answers kind 2.
  if (bead < m_count / 2) {
    int sum = 0;
    for (int k = 0; k <= m_lastIndex; ++k) {
      sum += m_data[static_cast<std::size_t>(k)].m_count;
      if (sum > bead) return k;
    }
    return m_lastIndex;
  }
  int left = m_count;
  for (int k = m_lastIndex; k >= 0; --k) {
    left -= m_data[static_cast<std::size_t>(k)].m_count;
    if (left <= bead) return k;
  }
  return m_lastIndex;
}

int CBeadSelector::Pop() {
  if (m_lastIndex == -1) {
    platform::Log::Error(" CBeadSelector.Pop(): Reject, Empty!");
    return INVALID_INDEX;
  }
  if (m_count <= 0) {
    platform::Log::Error(platform::Format(" {0}.Pop(): Reject, m_count = {1}!", "CBeadSelector", m_count));
    return INVALID_INDEX;
  }
  const int kind = m_lastIndex == 0 ? 0 : findKind(platform::Random::Range(0, m_count));
  return pickup(kind);
}

int CBeadSelector::pickup(int dataIndex) {
  --m_count;
  CBeadData* kind = &m_data[static_cast<std::size_t>(dataIndex)];
  --kind->m_count;
  if (kind->m_count < 1) {
    // The spent kind trades places with the last live one, so shrinking m_lastIndex drops just
    // that kind from later draws.
    if (dataIndex != m_lastIndex) {
      std::swap(m_data[static_cast<std::size_t>(dataIndex)], m_data[static_cast<std::size_t>(m_lastIndex)]);
      kind = &m_data[static_cast<std::size_t>(m_lastIndex)];
    }
    --m_lastIndex;
    const int beadIndex = kind->m_beadIndex;
    kind->Reset();
    return beadIndex;
  }
  return kind->m_beadIndex;
}

void to_json(nlohmann::json& j, const CBeadSelector& selector) {
  nlohmann::json kinds = nlohmann::json::array();
  for (const CBeadSelector::CBeadData& kind : selector.m_data) {
    kinds.push_back({{"m_beadIndex", kind.BeadIndex()}, {"m_total", kind.Total()}});
  }
  j = {{"m_data", std::move(kinds)}, {"m_total", selector.m_total}};
}

void from_json(const nlohmann::json& j, CBeadSelector& selector) {
  std::vector<CBeadSelector::CBeadData> kinds;
  if (const nlohmann::json* data = platform::JsonMember(j, "m_data")) {
    platform::JsonThrowIf(data->is_array() ? std::string() : platform::JsonExpected("an array", *data), "/m_data");
    for (std::size_t i = 0; i < data->size(); ++i) {
      const std::string at = "/m_data/" + std::to_string(i);
      try {
        const int bead = platform::JsonRequireInt<int>((*data)[i], "m_beadIndex");
        kinds.emplace_back(bead, platform::JsonRequireInt<int>((*data)[i], "m_total"));
      } catch (const std::invalid_argument& error) {
        // Puts the element's place before the inner path, so "/m_total" becomes
        // "/m_data/2/m_total".
        throw std::invalid_argument(at + error.what());
      }
    }
  }
  CBeadSelector loaded(std::move(kinds));
  // Without a stored total the sum is compared with itself, so nothing is logged.
  const int stored =
      platform::JsonMember(j, "m_total") != nullptr ? platform::JsonRequireInt<int>(j, "m_total") : loaded.m_total;
  if (stored != loaded.m_total) {
    OpalLog::Warning(platform::Format("[Opal] CBeadSelector: m_total={0} is not the beads' sum {1}, the sum is used.",
                                      stored, loaded.m_total));
  }
  selector = std::move(loaded);
}
