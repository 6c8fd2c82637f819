#pragma once
// Reads a content table: one JSON object whose members are the table's
// reflected fields (`FIELDS`), nested rows as objects, lists as arrays,
// enums as their numbers. A member the table does not declare, a value of
// the wrong kind or an integer out of its field's range fails the whole
// table, with the JSON path of the fault; a missing member keeps its
// default.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/reflection.h"

namespace table_reader_detail {
// Empty on success, else "<json path>: <what>".
std::string ReadInto(const platform::FieldRef& root, std::string_view text);
}  // namespace table_reader_detail

template <class T>
std::optional<T> ParseTable(std::string_view text, std::string* error) {
  T table{};
  std::string failure = table_reader_detail::ReadInto(platform::detail::MakeFieldRef(table), text);
  if (failure.empty()) return table;
  if (error != nullptr) *error = std::move(failure);
  return std::nullopt;
}

// The same read, kept for the whole process: a table loaded again with the
// same text (a shipped table each operation or stage start loads anew) is
// read once and shared read-only. The text itself is the key, compared
// whole, so a changed table is always read again; failures are never kept.
// Main thread only.
template <class T>
std::shared_ptr<const T> ParseTableKept(std::string_view text, std::string* error) {
  struct Kept {
    std::string text;
    std::shared_ptr<const T> table;
  };
  // A few texts per kind of table, the most recently read first.
  constexpr std::size_t kKept = 2;
  static std::vector<Kept> kept;
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    if (it->text != text) continue;
    std::rotate(kept.begin(), it, it + 1);
    return kept.front().table;
  }
  std::optional<T> read = ParseTable<T>(text, error);
  if (!read) return nullptr;
  auto table = std::make_shared<const T>(std::move(*read));
  if (kept.size() == kKept) kept.pop_back();
  kept.insert(kept.begin(), Kept{std::string(text), table});
  return table;
}
