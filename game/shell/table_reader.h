#pragma once
// Reads a content table: one JSON object whose members are the table's
// reflected fields (`FIELDS`), nested rows as objects, lists as arrays,
// enums as their numbers. A member the table does not declare, a value of
// the wrong kind or an integer out of its field's range fails the whole
// table, with the JSON path of the fault; a missing member keeps its
// default.
#include <optional>
#include <string>
#include <string_view>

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
