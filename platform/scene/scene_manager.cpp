/*
 * Reads scenes from the content catalogue into the world and takes them from read, through
 * activated, to unloaded. Asynchronous requests become operation objects in pending lists, which
 * RunSceneEvents works through: due loads first, then activations, then due unloads. The
 * synchronous calls share the same Read, ActivateNow and UnloadScene steps but skip the lists.
 * Callbacks can change the scene list and the pending lists, so the code copies handles, entries
 * or due work before calling out. A serial per manager ties operations and audio clips to the
 * manager that made them.
 */
#include "platform/scene/scene_manager.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/content/content_cache.h"
#include "platform/content/object_tree.h"
#include "platform/core/log.h"

namespace platform {
namespace {

// Operations remember which manager runs them, so one kept from an earlier
// runtime is refused instead of followed.
std::uint64_t NextSerial() {
  // The first serial handed out is 1, so an operation's default owner of 0 matches no manager.
  static std::uint64_t serial = 0;
  return ++serial;
}

// The folder is cut before the extension, so a dot in a folder name does not count:
// "maps/v1.2/Town.scene" gives "Town". A leading dot is kept as part of the name.
std::string SceneNameOf(std::string_view address) {
  std::string name(address);
  if (const auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
  if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name = name.substr(0, dot);
  return name;
}

}  // namespace

const char* ToString(LoadSceneMode mode) { return mode == LoadSceneMode::Single ? "Single" : "Additive"; }

const char* ToString(SceneOpStatus status) {
  switch (status) {
    case SceneOpStatus::None: return "None";
    case SceneOpStatus::Succeeded: return "Succeeded";
    case SceneOpStatus::Failed: return "Failed";
  }
  return "None";
}

// --- SceneOperation ----------------------------------------------------------

float SceneOperation::PercentComplete() const {
  if (m_done) return 1.0f;
  // Operations without a frame count, such as activations, stay at 0 until done. With a count of 4
  // and 1 frame left the answer is 0.75.
  if (m_framesTotal <= 0) return 0.0f;
  return static_cast<float>(m_framesTotal - m_framesLeft) / static_cast<float>(m_framesTotal);
}

void SceneOperation::OnCompleted(Callback callback) {
  // An empty std::function would throw when called, so it is dropped here.
  if (!callback) return;
  if (m_done) {
    callback(*this);
    return;
  }
  m_onCompleted.push_back(std::move(callback));
}

// The manager holds the operation while it completes, so a callback that
// drops the last other handle does not free it under the walk.
void SceneOperation::Complete(SceneOpStatus status) {
  // The first result stands; a second completion changes nothing and calls nobody.
  if (m_done) return;
  m_done = true;
  m_status = status;
  // Done and status are set before the walk, so a callback that registers another gets it called
  // at once instead of growing the list being walked.
  std::vector<Callback> callbacks = std::move(m_onCompleted);
  m_onCompleted.clear();
  for (const Callback& callback : callbacks) callback(*this);
}

namespace {

// The clips each scene was read with, by its manager (serial) and handle.
std::map<std::pair<std::uint64_t, SceneHandle>, std::vector<ObjectId>>& SceneClips() {
  // The serial is part of the key because handles are numbered per manager, so two managers can
  // give out the same one.
  static std::map<std::pair<std::uint64_t, SceneHandle>, std::vector<ObjectId>> clips;
  return clips;
}

// A scene names the clips its references use as a template does ({"asset":
// address} of a catalogue AudioClip entry): they are read with it, and go
// when it is unloaded.
ObjectTreeResult ReadTree(World& world, const ContentCatalog& catalog, const CatalogEntry& entry, SceneHandle scene,
                          std::vector<ObjectId>& clips) {
  const std::filesystem::path file = catalog.PathOf(entry);
  ObjectTreeResult failed;
  std::string bad;
  const std::shared_ptr<const ObjectTreeDocument> tree = ReadObjectTreeDocument(file, &bad);
  if (!tree) {
    failed.error = file.string() + ": " + bad;
    return failed;
  }
  TreeAssets assets;
  for (const std::string& address : tree->assets) {
    const CatalogEntry* clipEntry = catalog.Find(address);
    // A missing entry or one of another type ends the read before any scene object is built.
    if (clipEntry == nullptr || clipEntry->type != "AudioClip") {
      failed.error = file.string() + ": asset \"" + address + "\": expected the address of an AudioClip entry";
      return failed;
    }
    // Decoded once for the process while the file is unchanged, as the
    // content service keeps its clips.
    std::string why;
    std::shared_ptr<const WavSamples> samples = ContentCache::Get<WavSamples>(catalog.PathOf(*clipEntry), DecodeWav, &why);
    if (!samples) {
      failed.error = clipEntry->file + ": " + why;
      return failed;
    }
    // The clip is named by the last part of its address, with any extension kept: "sfx/door.wav"
    // becomes "door.wav".
    const auto slash = address.rfind('/');
    AudioClip* clip = &MakeWavClip(world, std::move(samples), address.substr(slash == std::string::npos ? 0 : slash + 1));
    // Recorded as soon as it exists, so that when a later asset fails the caller can still destroy
    // the clips already made.
    clips.push_back(clip->Id());
    assets.emplace(address, clip->Id());
  }
  return LoadObjectTree(world, *tree, file.string(), scene, &assets);
}

void DestroyClips(World& world, const std::vector<ObjectId>& clips) {
  // Ids are resolved one by one, and a clip that is already gone is skipped.
  for (const ObjectId id : clips) {
    if (Object* clip = world.Resolve(id)) world.DestroyAsset(*clip);
  }
}

}  // namespace

// --- SceneManager ------------------------------------------------------------

SceneManager::SceneManager(World& world, const ContentCatalog& catalog)
    : m_world(world), m_catalog(catalog), m_serial(NextSerial()) {
  m_scenes.push_back({kPersistentScene, std::string(kPersistentSceneName), "", true});
  // The world starts with one empty scene where objects made before the
  // first load live; the first single load replaces it.
  m_scenes.push_back({world.ActiveScene(), "Init", "", true});
  // Handles count up from the world's starting scene: if that is 1, the first scene read gets 2.
  m_next = world.ActiveScene() + 1;
  m__current = this;
}

SceneManager::~SceneManager() {
  // Another manager may have become current since; its registration must survive this one's end.
  if (m__current == this) m__current = nullptr;
  // The world's assets go with the world; only the bookkeeping is left.
  std::erase_if(SceneClips(), [this](const auto& entry) { return entry.first.first == m_serial; });
}

std::optional<SceneHandle> SceneManager::Read(std::string_view address) {
  const CatalogEntry* entry = m_catalog.Find(address);
  if (entry == nullptr) {
    Log::Error("[Platform] SceneManager.Load(" + std::string(address) + "): no such address in the catalogue");
    return std::nullopt;
  }
  // The handle is used up even when the read fails, so this manager does not hand the same number
  // to a later scene.
  const SceneHandle handle = m_next++;
  // Read into an inactive scene first: a bad file changes nothing, and no
  // hook runs before the scene is activated.
  m_world.SetSceneActive(handle, false);
  std::vector<ObjectId> clips;
  const ObjectTreeResult result = ReadTree(m_world, m_catalog, *entry, handle, clips);
  if (!result.ok) {
    Log::Error("[Platform] SceneManager.Load(" + std::string(address) + "): " + result.error);
    // Undoes a partial read: first the objects built so far, then the clips they may refer to.
    m_world.DestroySceneObjects(handle);
    DestroyClips(m_world, clips);
    return std::nullopt;
  }
  // A scene without clips gets no entry, which is why UnloadScene must accept a failed lookup.
  if (!clips.empty()) SceneClips().emplace(std::make_pair(m_serial, handle), std::move(clips));
  m_scenes.push_back({handle, SceneNameOf(address), std::string(address), false});
  return handle;
}

// Handles are collected first because UnloadScene erases from the list being walked. Scenes read
// but not yet activated are left alone. It calls UnloadScene, not Unload: the scene to keep is not
// marked loaded yet, so Unload would refuse the last old one.
void SceneManager::UnloadOthers(SceneHandle keep) {
  std::vector<SceneHandle> others;
  for (const SceneInfo& s : m_scenes) {
    if (s.handle != kPersistentScene && s.handle != keep && s.isLoaded) others.push_back(s.handle);
  }
  for (const SceneHandle s : others) UnloadScene(s);
}

void SceneManager::ActivateNow(SceneHandle scene, LoadSceneMode mode) {
  if (mode == LoadSceneMode::Single) UnloadOthers(scene);
  // Looked up only after the others are gone, since erasing them moves entries and their listeners
  // may have unloaded this scene too.
  SceneInfo* info = FindMutable(scene);
  if (info == nullptr) return;
  info->isLoaded = true;
  const SceneInfo loaded = *info;  // listeners may change the scene list
  // Set before the scene's hooks run, so that objects they create go into the new scene. An
  // additive load leaves the active scene as it was.
  if (mode == LoadSceneMode::Single) m_world.SetActiveScene(scene);
  m_world.SetSceneActive(scene, true);
  m_loaded.Raise(loaded, mode);
}

std::optional<SceneHandle> SceneManager::LoadNow(std::string_view address, LoadSceneMode mode) {
  const std::optional<SceneHandle> scene = Read(address);
  if (scene) ActivateNow(*scene, mode);
  return scene;
}

// True only when this scene is loaded and the count is one; a scene read but not activated can
// therefore still be unloaded.
bool SceneManager::IsLastLoaded(SceneHandle scene) const {
  const SceneInfo* info = Find(scene);
  return info != nullptr && info->isLoaded && SceneCount() == 1;
}

bool SceneManager::Unload(SceneHandle scene) {
  if (IsLastLoaded(scene)) {
    Log::Error("[Platform] SceneManager.Unload(" + Find(scene)->name + "): Reject, the last loaded scene stays");
    return false;
  }
  return UnloadScene(scene);
}

bool SceneManager::UnloadScene(SceneHandle scene) {
  if (scene == kPersistentScene) return false;
  const auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [scene](const SceneInfo& s) { return s.handle == scene; });
  if (it == m_scenes.end()) return false;
  // Copied before the erase, because the unloaded listeners still need the name and address
  // afterwards.
  SceneInfo info = *it;
  m_scenes.erase(it);
  m_world.DestroySceneObjects(scene);
  // The clips go after the objects that refer to them.
  if (const auto clips = SceneClips().find({m_serial, scene}); clips != SceneClips().end()) {
    DestroyClips(m_world, clips->second);
    SceneClips().erase(clips);
  }
  // New objects go to the latest scene still loaded.
  if (m_world.ActiveScene() == scene) {
    // Walks from the end of the list, which is in the order scenes were read. With scenes 2, 3 and
    // 4 loaded, unloading an active 4 makes 3 active.
    for (auto s = m_scenes.rbegin(); s != m_scenes.rend(); ++s) {
      if (s->handle == kPersistentScene || !s->isLoaded) continue;
      m_world.SetActiveScene(s->handle);
      break;
    }
  }
  info.isLoaded = false;
  m_unloaded.Raise(info);
  return true;
}

// Gives refused requests a finished operation, so callers can await it or add a callback without a
// null check.
SceneOperationPtr SceneManager::Failed() const {
  auto op = std::make_shared<SceneOperation>();
  op->m_owner = m_serial;
  op->Complete(SceneOpStatus::Failed);
  return op;
}

SceneLoadOperationPtr SceneManager::LoadAsync(std::string_view address, LoadSceneMode mode, bool activateOnLoad,
                                              int priority) {
  auto load = std::make_shared<SceneLoadOperation>();
  load->m_owner = m_serial;
  load->m_address = std::string(address);
  load->m_mode = mode;
  load->m_priority = priority;
  load->m_order = m_nextOrder++;
  // Asked for before the load completes, so completion callbacks already find the activation. Even
  // with zero load frames, it only queues here and runs in RunActivations.
  if (activateOnLoad) Activate(load);
  if (m_loadFrames == 0) {
    CompleteLoad(load);
    return load;
  }
  load->m_framesTotal = m_loadFrames;
  load->m_framesLeft = m_loadFrames;
  m_pendingLoads.push_back(load);
  return load;
}

void SceneManager::CompleteLoad(const SceneLoadOperationPtr& load) {
  const std::optional<SceneHandle> scene = Read(load->m_address);
  if (!scene) {
    load->Complete(SceneOpStatus::Failed);
    return;
  }
  // Stored before completing, so callbacks can read the scene from the operation.
  load->m_scene = *scene;
  load->Complete(SceneOpStatus::Succeeded);
}

// Accepts a load still in flight: the request waits in the list until the load is done, and fails
// if the load fails. The stored activation keeps a load from being queued twice.
SceneOperationPtr SceneManager::Activate(const SceneLoadOperationPtr& load) {
  if (!load || load->m_owner != m_serial) {
    Log::Error("[Platform] SceneManager.Activate(): Reject, not a load of this runtime");
    return Failed();
  }
  if (load->m_activation) return load->m_activation;
  if (load->IsDone() && load->Status() != SceneOpStatus::Succeeded) return Failed();
  load->m_activation = std::make_shared<SceneOperation>();
  load->m_activation->m_owner = m_serial;
  m_pendingActivations.push_back({load});
  return load->m_activation;
}

// Activations whose load has finished, in the order they were asked for;
// one asked by a scene-loaded listener runs in the same phase.
void SceneManager::RunActivations() {
  for (;;) {
    const auto ready = std::find_if(m_pendingActivations.begin(), m_pendingActivations.end(),
                                    [](const PendingActivation& p) { return p.load->IsDone(); });
    if (ready == m_pendingActivations.end()) return;
    const SceneLoadOperationPtr load = ready->load;
    // Removed before activation runs, because listeners may add requests and invalidate the
    // iterator. The search then restarts from the front.
    m_pendingActivations.erase(ready);
    const SceneOperationPtr activation = load->m_activation;
    // The scene can have been unloaded between its read and its activation; the activation then
    // fails.
    if (load->Status() != SceneOpStatus::Succeeded || Find(load->m_scene) == nullptr) {
      activation->Complete(SceneOpStatus::Failed);
      continue;
    }
    ActivateNow(load->m_scene, load->m_mode);
    activation->Complete(SceneOpStatus::Succeeded);
  }
}

SceneOperationPtr SceneManager::UnloadAsync(SceneHandle scene) {
  if (scene == kPersistentScene || Find(scene) == nullptr) return Failed();
  // This only refuses early; other scenes may go while the request waits, so RunSceneEvents checks
  // again when it is due.
  if (IsLastLoaded(scene)) {
    Log::Error("[Platform] SceneManager.UnloadAsync(" + Find(scene)->name + "): Reject, the last loaded scene stays");
    return Failed();
  }
  auto op = std::make_shared<SceneOperation>();
  op->m_owner = m_serial;
  if (m_loadFrames == 0) {
    Unload(scene);
    op->Complete(SceneOpStatus::Succeeded);
    return op;
  }
  op->m_framesTotal = m_loadFrames;
  op->m_framesLeft = m_loadFrames;
  m_pendingUnloads.push_back({op, scene});
  return op;
}

void SceneManager::RunSceneEvents() {
  // Work asked for by the callbacks below waits for the next frame.
  std::vector<SceneLoadOperationPtr> loads;
  for (const SceneLoadOperationPtr& load : m_pendingLoads) {
    // Due loads are set aside and removed from the pending list before any completes, since
    // callbacks may add new loads to it. With one load frame, a load is due at the next countdown.
    if (--load->m_framesLeft <= 0) loads.push_back(load);
  }
  std::erase_if(m_pendingLoads, [](const SceneLoadOperationPtr& load) { return load->m_framesLeft <= 0; });
  std::stable_sort(loads.begin(), loads.end(), [](const SceneLoadOperationPtr& a, const SceneLoadOperationPtr& b) {
    // Higher priority first, then request order: priorities 0, 5, 5 asked for in that order
    // complete as second, third, first.
    return a->m_priority != b->m_priority ? a->m_priority > b->m_priority : a->m_order < b->m_order;
  });
  for (const SceneLoadOperationPtr& load : loads) CompleteLoad(load);

  RunActivations();

  std::vector<PendingUnload> unloads;
  for (PendingUnload& unload : m_pendingUnloads) {
    if (--unload.op->m_framesLeft <= 0) unloads.push_back(unload);
  }
  std::erase_if(m_pendingUnloads, [](const PendingUnload& unload) { return unload.op->m_framesLeft <= 0; });
  for (const PendingUnload& unload : unloads) {
    // With two scenes loaded and both due to unload, the first goes and the second, now the last
    // one, fails.
    const bool gone = !IsLastLoaded(unload.scene) && UnloadScene(unload.scene);
    unload.op->Complete(gone ? SceneOpStatus::Succeeded : SceneOpStatus::Failed);
  }
}

// The pointer refers into the scene list, so it must not be kept across a load or unload.
const SceneInfo* SceneManager::Find(SceneHandle scene) const {
  for (const SceneInfo& s : m_scenes) {
    if (s.handle == scene) return &s;
  }
  return nullptr;
}

SceneInfo* SceneManager::FindMutable(SceneHandle scene) {
  for (SceneInfo& s : m_scenes) {
    if (s.handle == scene) return &s;
  }
  return nullptr;
}

// When several scenes share a name, the one read first is found, activated or not.
const SceneInfo* SceneManager::FindByName(std::string_view name) const {
  for (const SceneInfo& s : m_scenes) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

// A copy of the whole list, including the persistent scene and scenes not yet activated; isLoaded
// tells them apart.
std::vector<SceneInfo> SceneManager::LoadedScenes() const { return m_scenes; }

bool SceneManager::IsValid(SceneHandle scene) const { return Find(scene) != nullptr; }

int SceneManager::SceneCount() const {
  return static_cast<int>(std::count_if(m_scenes.begin(), m_scenes.end(), [](const SceneInfo& s) {
    return s.handle != kPersistentScene && s.isLoaded;
  }));
}

}  // namespace platform
