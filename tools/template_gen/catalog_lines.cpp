/*
 * Builds a template's catalogue line and puts it into the catalogue text without reformatting the
 * other entries. `PlaceCatalogLine` splits the text into lines, reads each as a possible entry,
 * then replaces the one with the same address or inserts a new line, mending the commas around it.
 * The result is parsed as a whole catalogue before it is reported as ok.
 */
#include "tools/template_gen/catalog_lines.h"

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/catalog.h"
#include "platform/content/sha256.h"

namespace template_gen {
namespace {

constexpr std::string_view kIndent = "    ";

// A final newline adds no empty line: "a\nb" and "a\nb\n" both give two. A '\r' stays on its line,
// so Windows line endings survive the edit.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

struct LineEntry {
  std::string address;
  std::string firstLabel;
};

// The entry a line holds, when the line is one whole entry (with or
// without its separating comma).
std::optional<LineEntry> EntryOf(const std::string& line) {
  std::string body = line;
  while (!body.empty() && (body.back() == ' ' || body.back() == '\r')) body.pop_back();
  if (!body.empty() && body.back() == ',') body.pop_back();
  const std::size_t first = body.find_first_not_of(' ');
  if (first == std::string::npos || body[first] != '{') return std::nullopt;
  // With exceptions turned off, bad JSON gives a discarded value that fails the object test below.
  // Brackets, headers and entries spread over several lines are thus passed over.
  const nlohmann::json entry = nlohmann::json::parse(body, nullptr, false);
  if (!entry.is_object() || !entry.contains("address") || !entry["address"].is_string()) return std::nullopt;
  LineEntry out{entry["address"].get<std::string>(), {}};
  if (entry.contains("labels") && entry["labels"].is_array() && !entry["labels"].empty() &&
      entry["labels"][0].is_string()) {
    out.firstLabel = entry["labels"][0].get<std::string>();
  }
  return out;
}

bool EndsWithComma(const std::string& line) {
  const std::size_t last = line.find_last_not_of(" \r");
  return last != std::string::npos && line[last] == ',';
}

}  // namespace

std::string GuidForAddress(std::string_view address) { return platform::Sha256Hex(address).substr(0, 32); }

std::string TemplateCatalogLine(const std::string& address, const std::string& file) {
  // The ordered type keeps the members in the order they are added; plain `json` would sort them
  // by key.
  nlohmann::ordered_json entry = nlohmann::ordered_json::object();
  entry["address"] = address;
  entry["type"] = "Prefab";
  entry["file"] = file;
  entry["labels"] = nlohmann::ordered_json::array({"ui"});
  entry["guid"] = GuidForAddress(address);
  // The catalogue's own spacing: ", " between members, ": " after keys.
  std::string text;
  bool firstMember = true;
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    text += firstMember ? "{" : ", ";
    firstMember = false;
    text += nlohmann::json(it.key()).dump() + ": " + it.value().dump();
  }
  return std::string(kIndent) + text + "}";
}

CatalogEdit PlaceCatalogLine(std::string_view catalog, const std::string& line) {
  CatalogEdit edit;
  const std::optional<LineEntry> placed = EntryOf(line);
  if (!placed) {
    edit.error = "the new catalogue line is not one entry";
    return edit;
  }
  std::vector<std::string> lines = SplitLines(catalog);
  std::optional<std::size_t> lastEntry;
  std::optional<std::size_t> lastSameLabel;
  bool replaced = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::optional<LineEntry> at = EntryOf(lines[i]);
    if (!at) continue;
    lastEntry = i;
    if (!placed->firstLabel.empty() && at->firstLabel == placed->firstLabel) lastSameLabel = i;
    if (at->address != placed->address) continue;
    // The scan goes on after a replacement so that a second entry with the same address is caught
    // as an error.
    if (replaced) {
      edit.error = "the catalogue lists \"" + placed->address + "\" twice";
      return edit;
    }
    // Takes over the old line's comma, so the JSON list stays valid whether or not the entry was
    // the last one.
    lines[i] = line + (EndsWithComma(lines[i]) ? "," : "");
    replaced = true;
  }
  if (!replaced) {
    // Beside the entries of its label, so lines of one kind stay together.
    const std::optional<std::size_t> after = lastSameLabel ? lastSameLabel : lastEntry;
    if (!after) {
      edit.error = "the catalogue has no entry lines (one entry a line) to add after";
      return edit;
    }
    // Adding after a final `B` turns it into `B,` and leaves the new line bare; adding after `A,`
    // in the middle gives the new line its own comma.
    const bool last = !EndsWithComma(lines[*after]);
    if (last) lines[*after] += ",";
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*after) + 1, line + (last ? "" : ","));
  }
  // Each line gets a newline, so a catalogue that lacked the final one counts as changed even if
  // its entry was already the same.
  for (const std::string& l : lines) edit.text += l + "\n";
  platform::ContentCatalog check;
  std::string error;
  // On failure `text` still holds the rejected result, so callers must look at `ok` before using
  // it.
  if (!check.LoadText(edit.text, "catalog.json", &error)) {
    edit.error = "the catalogue would not read after the edit: " + error;
    return edit;
  }
  edit.changed = edit.text != catalog;
  edit.ok = true;
  return edit;
}

}  // namespace template_gen
