/*
 * Fills a reflected table by walking the JSON document and looking up a field for each member.
 * ReadInto parses the text and starts at ReadStruct; ReadValue picks the reader by field kind, and
 * structs and lists come back through it for their contents. Errors travel up as returned text,
 * empty meaning success, and the first one ends the walk.
 */
#include "game/shell/table_reader.h"

#include <nlohmann/json.hpp>

#include "platform/content/object_tree.h"
#include "platform/core/json_read.h"

namespace table_reader_detail {
namespace {

using nlohmann::json;

// The result points into the collector, so it is valid only while that collector lives.
const platform::FieldRef* FindField(const platform::FieldCollector& fields, std::string_view name) {
  for (const platform::NamedField& f : fields.fields) {
    if (f.name == name) return &f.field;
  }
  return nullptr;
}

std::string ReadValue(const platform::FieldRef& field, const json& value, const std::string& where);

std::string ReadStruct(const platform::FieldRef& field, const json& value, const std::string& where) {
  // Only the root has an empty path, and it is reported as "/".
  if (!value.is_object()) return (where.empty() ? "/" : where) + ": expected an object";
  platform::FieldCollector fields;
  field.visitStruct(field.ptr, fields);
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string at = where + "/" + it.key();
    const platform::FieldRef* sub = FindField(fields, it.key());
    if (sub == nullptr) return at + ": no such field";
    std::string error = ReadValue(*sub, it.value(), at);
    if (!error.empty()) return error;
  }
  return {};
}

std::string ReadList(const platform::FieldRef& field, const json& value, const std::string& where) {
  if (!value.is_array()) return where + ": expected an array";
  // Sized once before any element is taken, so no later growth can move a row being filled.
  field.list->resize(field.ptr, value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A fault in the Name of the third episode is reported at "/Episodes/2/Name".
    std::string error = ReadValue(field.list->element(field.ptr, i), value[i], where + "/" + std::to_string(i));
    if (!error.empty()) return error;
  }
  return {};
}

std::string ReadValue(const platform::FieldRef& field, const json& value, const std::string& where) {
  switch (field.kind) {
    case platform::FieldKind::Struct:
      return ReadStruct(field, value, where);
    case platform::FieldKind::List:
      return ReadList(field, value, where);
    case platform::FieldKind::Ref:
      return where + ": references have no place in a table";
    default:
      break;
  }
  const std::string error = platform::ReadField(field, value);
  return error.empty() ? std::string{} : where + ": " + error;
}

}  // namespace

// A failure can leave the target partly filled, so callers must discard it, as ParseTable does.
std::string ReadInto(const platform::FieldRef& root, std::string_view text) {
  json doc;
  if (std::string bad = platform::ParseJson(text, doc); !bad.empty()) return "/: " + bad;
  return ReadStruct(root, doc, "");
}

}  // namespace table_reader_detail
