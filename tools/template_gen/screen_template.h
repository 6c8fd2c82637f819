#pragma once
// A plain screen template made from a component's field list: the root
// carries a full-screen rectangle, its own canvas (so a copy spawned at the
// top of a scene is drawn and takes clicks), a backing image and the
// component; every `Ref` field gets a child named for it carrying the
// widget it names, stacked top to bottom; a list of `Ref`s gets one child
// per element in a row. The component's fields point at those children, so
// loading the template wires the screen. Fields that are not references
// keep their defaults.
#include <string>

#include <nlohmann/json.hpp>

namespace template_gen {

struct TemplateRequest {
  std::string type;     // a name registered in platform::ComponentRegistry
  std::string address;  // the catalogue address; its last part names the root
  int listCount = 3;    // children made for each list of references
};

struct TemplateResult {
  bool ok = false;
  std::string error;  // one line, when not ok
  nlohmann::ordered_json doc;
};

TemplateResult GenerateScreenTemplate(const TemplateRequest& request);

// The file's bytes: one-space indents, keys in the order written, a final
// newline. The same document always gives the same bytes.
std::string TemplateText(const nlohmann::ordered_json& doc);

}  // namespace template_gen
