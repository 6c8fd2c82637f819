#pragma once
// Loads one shipped scene or template as the content service does, into a
// scene that never runs a hook: the clips it names by address stand in as
// empty clips, and each address must be a clip of the catalogue.
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/audio.h"
#include "platform/content/catalog.h"
#include "platform/content/object_tree.h"
#include "platform/object/world.h"

namespace shipped_tree {

// `missing` receives each named address that is no clip of the catalogue.
inline platform::ObjectTreeResult Load(platform::World& world, const platform::ContentCatalog& catalog,
                                       const platform::CatalogEntry& entry, platform::SceneHandle scene,
                                       std::vector<std::string>* missing = nullptr) {
  std::ifstream in(catalog.PathOf(entry));
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded()) return platform::LoadObjectTree(world, catalog.PathOf(entry), scene);
  std::vector<std::string> addresses;
  platform::CollectAssetAddresses(doc, addresses);
  platform::TreeAssets assets;
  std::vector<platform::AudioClip*> clips;
  for (const std::string& address : addresses) {
    const platform::CatalogEntry* named = catalog.Find(address);
    if ((named == nullptr || named->type != "AudioClip") && missing != nullptr) missing->push_back(address);
    platform::AudioClip& clip = world.CreateAsset<platform::AudioClip>();
    clip.SetName(address);
    clips.push_back(&clip);
    assets.emplace(address, clip.Id());
  }
  platform::ObjectTreeResult result = platform::LoadObjectTree(world, doc, catalog.PathOf(entry).string(), scene, &assets);
  for (platform::AudioClip* clip : clips) world.DestroyAsset(*clip);
  return result;
}

}  // namespace shipped_tree
