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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nlohmann::json doc;
  if (!platform::ParseJson(fuzz::Text(data, size), doc).empty()) return 0;
  platform::World& world = TheRuntime().GetWorld();
  // The clips a template's {"asset": ...} references name, as the content
  // service reads them with it.
  std::vector<std::string> addresses;
  platform::CollectAssetAddresses(doc, addresses);
  platform::TreeAssets assets;
  std::vector<platform::AudioClip*> clips;
  for (const std::string& address : addresses) {
    platform::AudioClip& clip = world.CreateAsset<platform::AudioClip>();
    clip.SetName(address);
    clips.push_back(&clip);
    assets.emplace(address, clip.Id());
  }
  const platform::ObjectTreeResult result = platform::LoadObjectTree(world, doc, "fuzz.json", kFuzzScene, &assets);
  if (result.ok) {
    for (platform::GameObject* root : result.roots) {
      for (platform::Component* component : root->Components()) (void)platform::DumpFields(*component);
    }
  }
  world.DestroySceneObjects(kFuzzScene);
  for (platform::AudioClip* clip : clips) world.DestroyAsset(*clip);
  TheRuntime().Step(1);
  return 0;
}
