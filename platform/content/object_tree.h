#pragma once
// Object-tree files: the form of scenes and templates.
//
//   {"objects": [{"name": "Framework", "active": true, "tag": "Untagged",
//                 "layer": 0,
//                 "transform": {"position": [0,0,0], "rotation": [0,0,0,1],
//                               "scale": [1,1,1]},
//                 "components": [{"type": "OpalFramework", "enabled": true,
//                                 "fields": {"m_targetFrameRate": 60}}],
//                 "children": [...]}]}
//
// A reference field is {"ref": "Root/Child"} (an object) or
// {"ref": "Root/Child", "component": "TypeName"}; the path starts at a root
// object of the same file. A reference to an asset is {"asset": "address"}
// (a catalogue address); only a loader that reads those assets with the
// file (the content service, for templates) can resolve it. A bad file loads nothing. A tree nests at most
// `kMaxObjectTreeDepth` objects (a root is level 1): deeper ones are refused,
// as the reader takes one call per level.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/object/world.h"

namespace platform {

inline constexpr int kMaxObjectTreeDepth = 100;

struct ObjectTreeResult {
  bool ok = false;
  std::string error;                // "<file>: <json path>: <what>"
  std::vector<GameObject*> roots;   // transient; valid until the next frame
};

// Builds the file's objects as roots of `scene`. When the scene is active,
// their creation and enable hooks run inside the call, after the whole tree
// is built and every reference resolved.
ObjectTreeResult LoadObjectTree(World& world, const std::filesystem::path& file, SceneHandle scene);
// The assets read with a file, by catalogue address.
using TreeAssets = std::map<std::string, ObjectId, std::less<>>;
inline constexpr const char* kAssetKey = "asset";
ObjectTreeResult LoadObjectTree(World& world, const nlohmann::json& doc, const std::string& fileName,
                                SceneHandle scene, const TreeAssets* assets = nullptr);
struct ObjectTreeDocument;
// Builds a kept document's objects: the first good build reads it and
// keeps its plan, later ones build from the plan. The same objects, fields,
// references and errors as `LoadObjectTree` on the document.
ObjectTreeResult LoadObjectTree(World& world, const ObjectTreeDocument& tree, const std::string& fileName,
                                SceneHandle scene, const TreeAssets* assets = nullptr);
// Every address the file's {"asset": ...} references name, each once, in
// the order met.
void CollectAssetAddresses(const nlohmann::json& doc, std::vector<std::string>& out, int depth = 0);

// An object-tree file as read: its parsed text and the addresses of the
// assets its references name (what a loader reads beside it). Kept for the
// process by `ReadObjectTreeDocument`, so it is never changed once made.
struct ObjectTreePlan;
struct ObjectTreeDocument {
  nlohmann::json doc;
  std::vector<std::string> assets;
  // What the first good build of the document found (its objects, each
  // component's maker, each field's place, each reference's target), so the
  // next build makes the objects without reading the document again. Made
  // and read on the main thread only, like the cache that keeps it.
  mutable std::shared_ptr<const ObjectTreePlan> plan;
  mutable std::uint64_t planTypes = 0;
};
// Parses the text; answers "" or why not.
std::string ParseObjectTreeDocument(std::string_view text, ObjectTreeDocument& out);
// The file's document, read and parsed once while the file is unchanged
// (`ContentCache`); null with `*error` set ("cannot be read", "malformed
// JSON at byte 12") when it cannot be had. Each loader builds its own
// objects from it.
std::shared_ptr<const ObjectTreeDocument> ReadObjectTreeDocument(const std::filesystem::path& file, std::string* error);

// Reads one reflected field from JSON; answers an error text, empty on success.
// Reference fields are not read here (they need the whole tree).
std::string ReadField(const FieldRef& field, const nlohmann::json& value);
nlohmann::json DumpFields(Component& component);

}  // namespace platform
