// Object-tree files (scenes and templates) with every authored component
// type of the game registered. The trees are read into a scene that is
// never active, so no component hook runs: what is fuzzed is the reader.
#include <string>
#include <vector>

#include "app/startup_component.h"
#include "fuzz/fuzz_support.h"
#include "platform/audio/audio.h"
#include "platform/content/object_tree.h"
#include "platform/core/json_read.h"
#include "platform/runtime/runtime.h"

namespace {

constexpr platform::SceneHandle kFuzzScene = -7;

platform::Runtime& TheRuntime() {
  static platform::Runtime runtime;
  return runtime;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  RegisterGameTypes();
  TheRuntime().GetWorld().SetSceneActive(kFuzzScene, false);
  return 0;
}

namespace {

// Everything a build set, as text, to compare two builds of one document.
std::string Dump(const platform::ObjectTreeResult& result) {
  if (!result.ok) return result.error;
  std::string out;
  std::vector<const platform::GameObject*> open(result.roots.begin(), result.roots.end());
  while (!open.empty()) {
    const platform::GameObject* object = open.back();
    open.pop_back();
    out += object->Name() + "/" + object->Tag() + "/" + std::to_string(object->Layer()) + "\n";
    for (platform::Component* component : object->Components()) out += platform::DumpFields(*component).dump();
    for (std::size_t i = 0; i < object->ChildCount(); ++i) open.push_back(object->Child(i));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ObjectTreeDocument tree;
  if (!platform::ParseObjectTreeDocument(fuzz::Text(data, size), tree).empty()) return 0;
  platform::World& world = TheRuntime().GetWorld();
  // The clips a template's {"asset": ...} references name, as the content
  // service reads them with it.
  platform::TreeAssets assets;
  std::vector<platform::AudioClip*> clips;
  for (const std::string& address : tree.assets) {
    platform::AudioClip& clip = world.CreateAsset<platform::AudioClip>();
    clip.SetName(address);
    clips.push_back(&clip);
    assets.emplace(address, clip.Id());
  }
  // The first build reads the document, the second builds from what the
  // reading kept: both make the same objects or give the same error.
  std::string builds[2];
  for (std::string& build : builds) {
    build = Dump(platform::LoadObjectTree(world, tree, "fuzz.json", kFuzzScene, &assets));
    world.DestroySceneObjects(kFuzzScene);
    TheRuntime().Step(1);
  }
  if (builds[0] != builds[1]) __builtin_trap();
  for (platform::AudioClip* clip : clips) world.DestroyAsset(*clip);
  TheRuntime().Step(1);
  return 0;
}
