#pragma once
// JSON forms of the masks and bit containers, for records and tables read
// with nlohmann::json: only the stored fields are written, and reading runs
// the after-load step, so the counts always match the words. A member
// missing or of the wrong kind throws std::invalid_argument naming its path
// ("/m_maskTable/1: -1 is outside 0..4294967295").
//
//   CBitMaskBase kinds     {"m_maximumIndex": 40, "m_maskTable": [4294967295, 511]}
//   CIndexContainer        {"m_maxIndex": 63, "m_maskTable": [8, 0]}
//   CSimpleIndexContainer  {"m_indexMask": 15}
//   CSimpleEnumMask kinds  {"m_enumMask": 5}
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/foundation/bit_mask.h"
#include "framework/foundation/enum_mask.h"
#include "framework/foundation/index_container.h"
#include "platform/core/json_read.h"

void to_json(nlohmann::json& j, const CBitMaskBase& mask);
void from_json(const nlohmann::json& j, CBitMaskBase& mask);
void to_json(nlohmann::json& j, const CIndexContainer& container);
void from_json(const nlohmann::json& j, CIndexContainer& container);
void to_json(nlohmann::json& j, const CSimpleIndexContainer& container);
void from_json(const nlohmann::json& j, CSimpleIndexContainer& container);

template <class TENUM>
void to_json(nlohmann::json& j, const CSimpleEnumMask<TENUM>& mask) {
  j = {{"m_enumMask", mask.BitMask()}};
}

template <class TENUM>
void from_json(const nlohmann::json& j, CSimpleEnumMask<TENUM>& mask) {
  mask.SetStoredMask(platform::JsonRequireInt<std::uint32_t>(j, "m_enumMask"));
}
