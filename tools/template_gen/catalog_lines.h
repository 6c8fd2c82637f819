#pragma once
// The catalogue keeps one entry a line, so a tool can add or replace its
// own entry without touching anyone else's line (and merges stay line by
// line).
#include <string>
#include <string_view>

namespace template_gen {

// A template's entry: type "Prefab", label "ui", and a guid that is the
// first 32 hex digits of the address's SHA-256, so it never changes while
// the address stays.
std::string TemplateCatalogLine(const std::string& address, const std::string& file);
std::string GuidForAddress(std::string_view address);

struct CatalogEdit {
  bool ok = false;
  std::string error;  // one line, when not ok
  std::string text;   // the whole catalogue with the entry in place
  bool changed = false;
};

// Replaces the line whose entry has the line's address, else adds the line
// after the last entry of its first label (after the last entry when none
// has it). `catalog` must still read as a catalogue afterwards.
CatalogEdit PlaceCatalogLine(std::string_view catalog, const std::string& line);

}  // namespace template_gen
