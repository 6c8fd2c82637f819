#pragma once
// The content service: loads catalogue entries by address, guid, location or
// asset reference, shares each loaded resource between its loads with a
// count, instantiates object templates, and keeps remote content (catalogue
// updates, download sizes, downloads into the data folder's cache).
//
// Loads complete in `Poll()`, which the runtime calls once a frame at the
// start of the input phase: a new load takes `loadFrames` frames (at least
// one); a load of something already resident completes inside the call.
// Completion callbacks run in the order they were attached. Everything runs
// on the main thread; downloads are libcurl transfers advanced by the same
// poll.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/content/assets.h"
#include "platform/content/catalog.h"
#include "platform/content/http_fetch.h"
#include "platform/content/load_handle.h"
#include "platform/object/world.h"
#include "platform/routine/async.h"

namespace platform {

class AudioClip;

// Object templates are built into this scene, which is never active, so no
// hook of a template ever runs.
constexpr SceneHandle kContentScene = -1;

struct ContentOptions {
  int loadFrames = 1;                 // frames a new load takes (at least 1)
  std::filesystem::path cacheDir;     // empty: <data folder>/content_cache
  HttpFetchOptions http;
};

// One remote or query operation: awaitable, and self-contained (it holds
// its own result and needs no release).
class ContentOperation final : public IAsync {
 public:
  bool IsDone() const override { return m_done; }
  bool MoveNext() override { return !m_done; }
  bool Succeeded() const { return m_done && m_error.empty(); }
  const std::string& Error() const { return m_error; }
  // 0..1; 1 once done.
  float Progress() const { return m_done ? 1.0f : m_progress; }

  // Catalogue update check: ids of the catalogues with an update.
  const std::vector<std::string>& CatalogIds() const { return m_catalogIds; }
  // Download size: bytes still to fetch.
  std::int64_t DownloadSize() const { return m_size; }
  // Location query.
  const std::vector<ResourceLocationPtr>& Locations() const { return m_locations; }

 private:
  friend class ContentService;
  enum class Kind : std::uint8_t { Initialize, CheckCatalogs, UpdateCatalogs, DownloadSize, Download, Locations };
  Kind m_kind = Kind::Initialize;
  bool m_done = false;
  float m_progress = 0.0f;
  int m_framesLeft = 0;
  std::string m_error;
  std::vector<std::string> m_catalogIds;
  std::int64_t m_size = 0;
  std::vector<ResourceLocationPtr> m_locations;
  // Downloads: entries still to fetch and the fetch in flight.
  std::vector<CatalogEntry> m_queue;
  std::size_t m_next = 0;
  std::uint64_t m_fetch = 0;
  std::int64_t m_doneBytes = 0;
  std::string m_expectedHash;  // catalogue update: hash announced by the check
  std::string m_query;         // locations: label
  const std::type_info* m_queryType = nullptr;
};
using ContentOperationPtr = std::shared_ptr<ContentOperation>;

// Placement of an instantiated copy.
struct InstantiateParams {
  Ref<GameObject> parent;          // none: a root of the active scene
  bool inWorldSpace = false;       // the template's placement taken as world values
  std::optional<glm::vec3> position;   // world values, when given
  std::optional<glm::quat> rotation;
};

class ContentService {
 public:
  using Callback = std::function<void(LoadHandle)>;
  using AtlasCallback = std::function<void(SpriteAtlas*)>;
  using AtlasRequestHandler = std::function<void(const std::string& tag, AtlasCallback callback)>;
  using UrlTransform = std::function<std::string(const std::string& url)>;

  ContentService(World& world, ContentCatalog& catalog, ContentOptions options = {});
  ~ContentService();
  ContentService(const ContentService&) = delete;
  ContentService& operator=(const ContentService&) = delete;

  static ContentService* Current() { return m__current; }
  static void SetCurrent(ContentService* service) { m__current = service; }

  void SetOptions(ContentOptions options);
  const ContentOptions& Options() const { return m_options; }
  const ContentCatalog& Catalog() const { return m_catalog; }

  // --- loads ---------------------------------------------------------------
  // `key` is an address or a runtime key (a guid, "[sub-object]" after it).
  // `type` is what the caller expects; `Object` takes the entry's own type.
  // An unknown key or a type that does not fit fails the load (its handle
  // is done and failed at once) with a log line.
  LoadHandle Load(std::string_view key, const std::type_info& type);
  LoadHandle Load(const ResourceLocation& location);
  template <class T>
  LoadHandle Load(std::string_view key) {
    return Load(key, typeid(T));
  }

  bool IsValid(LoadHandle handle) const;
  // True for a finished load (succeeded or failed) and for invalid handles.
  bool IsDone(LoadHandle handle) const;
  LoadStatus Status(LoadHandle handle) const;
  // The loaded object (a template's root object for templates); null while
  // loading, after a failure and for invalid handles.
  Object* Result(LoadHandle handle) const;
  template <class T>
  T* ResultAs(LoadHandle handle) const {
    return dynamic_cast<T*>(Result(handle));
  }
  const std::string& Error(LoadHandle handle) const;
  // The key the load was asked with, for diagnostics.
  const std::string& KeyOf(LoadHandle handle) const;
  // Runs `callback` once the load has finished: at once when it has.
  // Callbacks of a load run in the order attached; one that raises is
  // logged and the others still run.
  void OnCompleted(LoadHandle handle, Callback callback);
  // Ends the load: the resource goes when its last load is released. A load
  // released while loading drops its callbacks.
  void Release(LoadHandle handle);

  // --- templates -------------------------------------------------------------
  // Loads the template and makes a copy (CloneTree) placed by `params`; a
  // template already resident is copied inside the call. A failed
  // instantiation releases its template load itself and its handle goes at
  // the next poll, after its callbacks.
  LoadHandle Instantiate(std::string_view key, InstantiateParams params);
  // The copy's root object.
  GameObject* Instance(LoadHandle handle) const { return ResultAs<GameObject>(handle); }
  // Destroys the copy and releases its template load.
  bool ReleaseInstance(LoadHandle handle);
  // The same, given the copy; false when the object is no copy made here
  // (nothing is destroyed then).
  bool ReleaseInstance(GameObject& object);

  // --- location queries ------------------------------------------------------
  // Entries carrying `label` whose type answers `type`, in catalogue order;
  // answered after the load delay.
  ContentOperationPtr LoadLocations(std::string_view label, const std::type_info& type);

  // --- sprite atlases --------------------------------------------------------
  // The handler of late atlas requests (a sprite needs an atlas that is not
  // loaded); a request without handler answers null at once.
  void SetAtlasRequestHandler(AtlasRequestHandler handler) { m_atlasHandler = std::move(handler); }
  bool HasAtlasRequestHandler() const { return static_cast<bool>(m_atlasHandler); }
  void RequestAtlas(const std::string& tag, AtlasCallback callback);

  // --- remote content --------------------------------------------------------
  // Applies the cached remote catalogue, when the cache holds a whole one.
  ContentOperationPtr InitializeAsync();
  bool IsInitialized() const { return m_initialized; }
  // Asks the remote base for its catalogue's hash; answers the catalogue id
  // ("remote") when it differs from the one applied.
  ContentOperationPtr CheckForCatalogUpdates();
  // Fetches the remote catalogue, checks it against the announced hash,
  // caches it and applies its entries.
  ContentOperationPtr UpdateCatalogs(std::vector<std::string> catalogIds);
  // Bytes of the remote entries named by keys or labels not cached yet.
  ContentOperationPtr GetDownloadSize(const std::vector<std::string>& keysOrLabels);
  // Fetches them; Progress() climbs to 1. A file whose bytes do not match
  // the catalogue's hash is not cached and fails the operation.
  ContentOperationPtr DownloadDependencies(const std::vector<std::string>& keysOrLabels);
  // Every remote URL passes through it before it is fetched.
  void SetUrlTransform(UrlTransform transform) { m_urlTransform = std::move(transform); }
  bool IsCached(const CatalogEntry& entry) const;
  std::filesystem::path CacheDir() const;

  // --- frame -----------------------------------------------------------------
  void Poll();

  // --- counters --------------------------------------------------------------
  std::int64_t LoadCount() const { return m_loadCount; }        // resources read
  std::int64_t ReleaseCount() const { return m_releaseCount; }  // resources freed
  std::size_t ResidentCount() const;
  std::size_t PendingCount() const;

 private:
  struct Resource;
  struct Op;
  using ResourcePtr = std::shared_ptr<Resource>;

  Op* FindOp(LoadHandle handle);
  const Op* FindOp(LoadHandle handle) const;
  LoadHandle NewOp();
  void FreeOp(std::uint32_t index);
  LoadHandle FailedOp(std::string key, std::string error);
  LoadHandle LoadEntry(const CatalogEntry& entry, const std::type_info& type, const std::string& sub,
                       std::string key);
  void Attach(LoadHandle op, const ResourcePtr& resource);
  void CompleteResource(const ResourcePtr& resource);
  void CompleteOp(LoadHandle handle);
  void RunCallbacks(LoadHandle handle);
  void DropResource(const ResourcePtr& resource);
  void StepResource(const ResourcePtr& resource);
  bool AcquireFile(Resource& resource, const CatalogEntry& file);
  // Adds the clips a template's {"asset": ...} references name to what its
  // load reads; false (with the error set) for an address that is no clip.
  bool AddTemplateAssets(Resource& resource);
  bool Build(Resource& resource);
  // The clip of the load's file `i`, from its kept samples or its bytes;
  // none (with the error set) when they are no WAVE file.
  AudioClip* BuildClip(Resource& resource, std::size_t i);
  bool BuildMaterial(Resource& resource);
  void FinishInstantiate(LoadHandle op);
  void PlaceInstance(GameObject& copy, const GameObject& source, const InstantiateParams& params);
  void ReapInstances();

  void StepOperation(ContentOperation& op);
  void StepDownload(ContentOperation& op);
  void StepCatalogCheck(ContentOperation& op);
  void StepCatalogUpdate(ContentOperation& op);
  std::vector<CatalogEntry> RemoteEntriesOf(const std::vector<std::string>& keysOrLabels) const;
  std::string UrlOf(const std::string& file) const;
  std::optional<std::string> ReadCached(const CatalogEntry& entry) const;
  void ApplyCachedCatalog();

  static inline ContentService* m__current = nullptr;

  World& m_world;
  ContentCatalog& m_catalog;
  ContentOptions m_options;
  HttpFetcher m_http;
  std::deque<Op> m_ops;  // slot 0 unused: the zero handle is empty
  std::vector<std::uint32_t> m_freeOps;
  std::unordered_map<std::string, ResourcePtr> m_resources;   // shareable, by resource key
  std::vector<ResourcePtr> m_loading;
  std::vector<std::uint32_t> m_instances;      // instantiate ops with a live copy
  std::vector<std::uint32_t> m_reapAtPoll;     // failed instantiations
  // `HostChanges::count` when every copy was last found alive: while it
  // stands, no object was freed since, and no copy can have gone.
  std::uint64_t m_instancesSeenAt = 0;
  std::vector<ContentOperationPtr> m_operations;
  AtlasRequestHandler m_atlasHandler;
  UrlTransform m_urlTransform;
  std::string m_appliedCatalogHash;
  bool m_initialized = false;
  std::int64_t m_loadCount = 0;
  std::int64_t m_releaseCount = 0;
  std::uint32_t m_generation = 0;
};

}  // namespace platform
