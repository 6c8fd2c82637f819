#include "framework/foundation/mask_json.h"

void to_json(nlohmann::json& j, const CBitMaskBase& mask) {
  j = {{"m_maximumIndex", mask.MaximumIndex()}, {"m_maskTable", mask.StoredTable()}};
}

void from_json(const nlohmann::json& j, CBitMaskBase& mask) {
  mask.SetStoredState(j.at("m_maximumIndex").get<int>(), j.at("m_maskTable").get<std::vector<std::uint32_t>>());
}

void to_json(nlohmann::json& j, const CIndexContainer& container) {
  j = {{"m_maxIndex", container.MaxIndex()}, {"m_maskTable", container.StoredTable()}};
}

void from_json(const nlohmann::json& j, CIndexContainer& container) {
  container.SetStoredState(j.at("m_maxIndex").get<int>(), j.at("m_maskTable").get<std::vector<std::uint32_t>>());
}

void to_json(nlohmann::json& j, const CSimpleIndexContainer& container) { j = {{"m_indexMask", container.IndexMask()}}; }

void from_json(const nlohmann::json& j, CSimpleIndexContainer& container) {
  container.SetStoredMask(j.at("m_indexMask").get<std::uint32_t>());
}
