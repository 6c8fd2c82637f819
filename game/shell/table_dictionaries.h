#pragma once
// Builds the key -> row dictionaries of the content tables. A key that must
// be unique and repeats fails the whole dictionary: the error line names the
// table, its list and the key, and the answer is none, so a table with a
// faulty key is never half used.
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "framework/foundation/opal_log.h"
#include "platform/text/format.h"

enum class VisitOrder { FirstToLast, LastToFirst };

template <class TKey, class TRow, class FKey>
std::optional<std::map<TKey, TRow>> ToUniqueDic(const std::vector<TRow>& rows, FKey keyOf, std::string_view table,
                                                std::string_view list, std::string_view keyName,
                                                VisitOrder order = VisitOrder::FirstToLast) {
  std::map<TKey, TRow> dic;
  const std::size_t n = rows.size();
  for (std::size_t step = 0; step < n; ++step) {
    const TRow& row = rows[order == VisitOrder::FirstToLast ? step : n - 1 - step];
    const TKey key = keyOf(row);
    if (dic.emplace(key, row).second) continue;
    OpalLog::Error(platform::Format("[Pomelo] {0}.{1}: duplicate {2} {3}", table, list, keyName, key));
    return std::nullopt;
  }
  return dic;
}

// First match in table order, or null.
template <class TRow, class FPred>
const TRow* FindFirst(const std::vector<TRow>& rows, FPred matches) {
  for (const TRow& row : rows) {
    if (matches(row)) return &row;
  }
  return nullptr;
}

// Every match in table order.
template <class TRow, class FPred>
std::vector<TRow> FindAll(const std::vector<TRow>& rows, FPred matches) {
  std::vector<TRow> out;
  for (const TRow& row : rows) {
    if (matches(row)) out.push_back(row);
  }
  return out;
}
