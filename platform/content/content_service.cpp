/*
 * Turns catalogue entries into live world objects and copies templates on request, with progress
 * made a step at a time from Poll. A caller's handle names an Op slot, and ops asking for the same
 * address, answered type and sub-object share one counted Resource. Loading a new one goes from
 * Load through LoadEntry and Attach, then Poll drives StepResource, which reads the files in
 * order, builds the objects and lets CompleteResource fill the waiting ops before it runs their
 * callbacks. Instantiate is a second kind of op that holds a load of its template as a dependency
 * and clones the result. Callbacks may call back into the service, so handles are looked up again
 * after each one and lists are copied or swapped before being walked.
 */
#include "platform/content/content_service.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include <nlohmann/json.hpp>

#include "platform/audio/audio.h"
#include "platform/content/content_cache.h"
#include "platform/content/material.h"
#include "platform/content/object_tree.h"
#include "platform/content/sha256.h"
#include "platform/core/json_read.h"
#include "platform/core/log.h"
#include "platform/core/type_name.h"
#include "platform/object/clone.h"
#include "platform/object/object_kind.h"
#include "platform/storage/storage.h"

namespace platform {

namespace {

// Keeps an exception from one completion callback from stopping the callbacks queued behind it or
// the Poll that runs them. Only exceptions derived from std::exception are caught and logged;
// `where` is there for the log line.
template <class F>
void Guarded(const std::string& where, F&& call) {
  try {
    call();
  } catch (const std::exception& ex) {
    Log::Error("[Platform] Content." + where + ": a completion callback raised: " + ex.what());
  }
}

// What stands in `bytes` for a file kept in another form: one empty text
// for every such file, never changed.
const std::shared_ptr<const std::string>& NoBytes() {
  static const std::shared_ptr<const std::string> none = std::make_shared<const std::string>();
  return none;
}

// The last part of an address becomes the object's name: "ui/icons/sword" gives "sword", and an
// address without a slash is used whole.
std::string NameOf(const std::string& address) {
  const auto slash = address.rfind('/');
  return slash == std::string::npos ? address : address.substr(slash + 1);
}

// "guid[sub]" -> ("guid", "sub"), as views of the key.
std::pair<std::string_view, std::string_view> SplitSubObject(std::string_view key) {
  // For "a[b]" the bracket is at 1, so the parts are substr(0, 1) = "a" and substr(2, 4 - 1 - 2) =
  // "b". A key that starts with its only bracket is left whole, and "a[]" gives an empty sub,
  // which Load treats as no sub-object at all. The views point into the caller's text and must not
  // outlive it.
  if (key.size() > 2 && key.back() == ']') {
    const auto open = key.rfind('[');
    if (open != std::string_view::npos && open > 0) {
      return {key.substr(0, open), key.substr(open + 1, key.size() - open - 2)};
    }
  }
  return {key, {}};
}

// The type a load of `entry` answers when `requested` is asked for, or null
// when it does not fit.
const std::type_info* AnswerType(const CatalogEntry& entry, const std::type_info& requested, const std::string& sub) {
  // A null here means the catalogue type has no matching class. Refusing it now is what lets Build
  // dereference the same lookup without a check.
  const std::type_info* own = TypeOfCatalogType(entry.type);
  if (own == nullptr) return nullptr;
  if (!sub.empty()) {
    // Only atlases have named sub-objects: their sprites.
    if (*own != typeid(SpriteAtlas)) return nullptr;
    // With a sub-object the answer is the sprite, so asking for the SpriteAtlas itself with a sub
    // fails. Object is accepted as "whatever it is" and is turned into the concrete type, so both
    // ways of asking end at the same resource key.
    return requested == typeid(Sprite) || requested == typeid(Object) ? &typeid(Sprite) : nullptr;
  }
  if (requested == typeid(Object) || requested == *own) return own;
  return nullptr;
}

// A local atlas's document is parsed once for the process; a fetched one
// here, from its bytes.
std::shared_ptr<const nlohmann::json> AtlasDocument(const ContentCatalog& catalog, const CatalogEntry& entry,
                                                    const std::string& bytes, std::string* error) {
  // `bytes` matters only for a remote entry; a local one goes by its path. Null is returned on
  // failure, with the reason in `error` if the caller passed one. An atlas load asks twice, once
  // in StepResource to find the texture and once in Build for the rectangles.
  std::string bad;
  std::shared_ptr<const nlohmann::json> doc;
  if (!entry.remote) {
    doc = ContentCache::Json(catalog.PathOf(entry), &bad);
  } else {
    auto parsed = std::make_shared<nlohmann::json>();
    bad = ParseJson(bytes, *parsed);
    if (bad.empty()) doc = std::move(parsed);
  }
  if (!doc && error != nullptr) *error = std::move(bad);
  return doc;
}

}  // namespace

// One load in progress or its finished result, shared by every op that asked for the same key. It
// stands in m_resources while loading and after success, and in m_loading only while loading.
// `bytes` grows by one for each file acquired, so bytes.size() is also the index of the next file
// to read.
struct ContentService::Resource {
  std::string key;
  // Entries of the runtime's catalogue, which keeps every entry it answered
  // for its whole life: a load's files are named, not copied.
  const CatalogEntry* entry = nullptr;
  const std::type_info* type = nullptr;
  // Name of the sprite wanted from an atlas, empty for the whole entry. It is part of the key, so
  // two sprites of one atlas are two resources, each with its own atlas and texture objects.
  std::string sub;
  LoadStatus status = LoadStatus::Loading;
  // Polls left before any work is done, counting the one that does it. It stops at 0, so a load
  // waiting on a fetch is looked at in each later Poll.
  int framesLeft = 1;
  std::vector<const CatalogEntry*> files;   // what the build needs, in order
  // What has been read of them; a local file's bytes are the ones the
  // content cache keeps, shared rather than copied.
  std::vector<std::shared_ptr<const std::string>> bytes;
  // A local template's parsed file, shared with every other reader of it
  // (its entry in `bytes` is left empty).
  std::shared_ptr<const ObjectTreeDocument> tree;
  // A local clip's decoded samples, kept like its bytes and shared by every
  // clip made from them (its entry in `bytes` is left empty); indexed as
  // `bytes`, null for every other file.
  std::vector<std::shared_ptr<const WavSamples>> clips;
  // The fetch now running for this resource, 0 when there is none. A resource has at most one at a
  // time, since its files are read one after another.
  HttpFetcher::Id fetch = 0;
  // Ops to fill in when the load ends. It is emptied by CompleteResource, and Release takes a
  // handle out early.
  std::vector<LoadHandle> waiting;
  // Number of ops attached. When the last one is released, DropResource destroys what the load
  // made.
  int refs = 0;
  // The object handed to callers; it is one of `owned`, which also holds helpers such as the
  // texture behind a sprite.
  ObjectId main;
  std::vector<ObjectId> owned;
  std::string error;
};

// State behind one LoadHandle. Slots are reused, so a handle matches only while the slot is in use
// and the generations agree. A plain load uses `resource` and takes its result from it; an
// instantiate op uses `dependency` and `params`, and its result is the copy.
struct ContentService::Op {
  std::uint32_t generation = 0;
  bool used = false;
  bool instantiate = false;
  // Set while RunCallbacks works on this op, so that OnCompleted queues a new callback instead of
  // running it ahead of those already waiting.
  bool runningCallbacks = false;
  LoadStatus status = LoadStatus::None;
  std::string key;
  std::string error;
  ObjectId result;
  ResourcePtr resource;
  std::vector<Callback> callbacks;
  // The template load an instantiate op keeps for as long as its copy lives; releasing it earlier
  // could destroy the template and its clips under the copy.
  LoadHandle dependency;
  InstantiateParams params;
};

// m_http is built from m_options because `options` has already been moved from, which needs
// m_options to be declared before m_http. The first service made becomes m__current; later ones
// leave it alone.
ContentService::ContentService(World& world, ContentCatalog& catalog, ContentOptions options)
    : m_world(world), m_catalog(catalog), m_options(std::move(options)), m_http(m_options.http) {
  // Slot 0 is never handed out, so a handle with index 0 can mean "no load".
  m_ops.emplace_back();
  // Templates are loaded into this scene, so it is switched off before the first of them can
  // arrive.
  m_world.SetSceneActive(kContentScene, false);
  if (m__current == nullptr) m__current = this;
}

ContentService::~ContentService() {
  if (m__current == this) m__current = nullptr;
  // Callbacks may hold handles whose destructors call back in: they are
  // dropped after the service has stopped answering.
  std::deque<Op> ops;
  // With m_ops empty, FindOp rejects every handle, so a Release made by a dying callback finds
  // nothing and returns. The swapped-out ops are destroyed when the body ends, after the resource
  // lists are cleared.
  ops.swap(m_ops);
  m_resources.clear();
  m_loading.clear();
}

void ContentService::SetOptions(ContentOptions options) {
  // A new loadFrames counts only for loads started from now on, as each resource took its own
  // count when it was made.
  m_options = std::move(options);
  m_http.SetOptions(m_options.http);
}

// --- ops -----------------------------------------------------------------------

ContentService::Op* ContentService::FindOp(LoadHandle handle) {
  // Null for the empty handle, an index out of range, a freed slot or a reused one. If {3, 7} is
  // released and slot 3 is handed out again as {3, 8}, the old handle no longer matches.
  if (handle.index == 0 || handle.index >= m_ops.size()) return nullptr;
  Op& op = m_ops[handle.index];
  return op.used && op.generation == handle.generation ? &op : nullptr;
}

const ContentService::Op* ContentService::FindOp(LoadHandle handle) const {
  if (handle.index == 0 || handle.index >= m_ops.size()) return nullptr;
  const Op& op = m_ops[handle.index];
  return op.used && op.generation == handle.generation ? &op : nullptr;
}

// Takes a freed slot if there is one, otherwise adds one at the end. m_ops is a deque, so adding
// at the end leaves references to other ops valid.
LoadHandle ContentService::NewOp() {
  std::uint32_t index;
  if (!m_freeOps.empty()) {
    index = m_freeOps.back();
    m_freeOps.pop_back();
  } else {
    index = static_cast<std::uint32_t>(m_ops.size());
    m_ops.emplace_back();
  }
  Op& op = m_ops[index];
  // FreeOp leaves the old key, error and result behind; this assignment clears them before the
  // slot is used again.
  op = Op{};
  op.used = true;
  // Generation 0 is the mark of a free slot, so when the counter wraps round to 0 it is stepped
  // once more.
  op.generation = ++m_generation == 0 ? ++m_generation : m_generation;
  op.status = LoadStatus::Loading;
  return {index, op.generation};
}

// Ends every handle to the slot. It neither lowers the resource's count nor destroys a copy, so
// Release and ReleaseInstance take what they need from the op before calling it.
void ContentService::FreeOp(std::uint32_t index) {
  Op& op = m_ops[index];
  op.used = false;
  op.generation = 0;
  op.resource.reset();
  // The callbacks are moved out and destroyed on return, when the slot is already marked free and
  // back on the list. A capture that calls into the service then meets a consistent state.
  std::vector<Callback> dropped;
  dropped.swap(op.callbacks);
  op.params = {};
  m_freeOps.push_back(index);
  // `dropped` goes last: a callback's captures may call back in.
}

// A load that cannot start still gets a valid handle, already failed, so callers read the error in
// the same way as for a late failure. It has no resource, yet it takes a slot until it is
// released.
LoadHandle ContentService::FailedOp(std::string key, std::string error) {
  Log::Error("[Platform] Content.Load(" + key + "): " + error);
  const LoadHandle handle = NewOp();
  Op& op = m_ops[handle.index];
  op.key = std::move(key);
  op.error = std::move(error);
  op.status = LoadStatus::Failed;
  return handle;
}

bool ContentService::IsValid(LoadHandle handle) const { return FindOp(handle) != nullptr; }

bool ContentService::IsDone(LoadHandle handle) const {
  const Op* op = FindOp(handle);
  // An unknown or released handle counts as done, so a caller waiting on it does not wait for
  // ever. Use Status to tell it from a real result: it gives None.
  return op == nullptr || op->status != LoadStatus::Loading;
}

LoadStatus ContentService::Status(LoadHandle handle) const {
  const Op* op = FindOp(handle);
  return op == nullptr ? LoadStatus::None : op->status;
}

Object* ContentService::Result(LoadHandle handle) const {
  const Op* op = FindOp(handle);
  if (op == nullptr || op->status != LoadStatus::Succeeded) return nullptr;
  // The op keeps an id rather than a pointer, so an object destroyed in the meantime is looked up
  // afresh instead of being returned as a stale pointer.
  return m_world.Resolve(op->result);
}

const std::string& ContentService::Error(LoadHandle handle) const {
  static const std::string kNone;
  const Op* op = FindOp(handle);
  return op == nullptr ? kNone : op->error;
}

const std::string& ContentService::KeyOf(LoadHandle handle) const {
  static const std::string kNone;
  const Op* op = FindOp(handle);
  return op == nullptr ? kNone : op->key;
}

// A callback on a load still running is kept for later; on one that has ended it is called before
// this returns, whether the load succeeded or failed. An empty callback or unknown handle is
// ignored.
void ContentService::OnCompleted(LoadHandle handle, Callback callback) {
  Op* op = FindOp(handle);
  if (op == nullptr || !callback) return;
  if (op->status == LoadStatus::Loading || op->runningCallbacks) {
    op->callbacks.push_back(std::move(callback));
    return;
  }
  Guarded("OnCompleted(" + op->key + ")", [&] { callback(handle); });
}

void ContentService::RunCallbacks(LoadHandle handle) {
  Op* op = FindOp(handle);
  if (op == nullptr) return;
  // Callbacks attached while these run queue behind them; a callback that
  // releases the load does not cancel the ones attached before it.
  const std::string where = "Load(" + op->key + ")";
  // With A and B attached, a C attached by A lands in op->callbacks and is picked up after B,
  // giving A, B, C. If A releases the handle instead, B is already in the local queue and still
  // runs, and the loop ends at the next lookup.
  op->runningCallbacks = true;
  std::deque<Callback> queue(std::make_move_iterator(op->callbacks.begin()),
                             std::make_move_iterator(op->callbacks.end()));
  op->callbacks.clear();
  for (;;) {
    if (queue.empty()) {
      op = FindOp(handle);
      if (op == nullptr || op->callbacks.empty()) break;
      for (Callback& c : op->callbacks) queue.push_back(std::move(c));
      op->callbacks.clear();
    }
    // Taken out of the queue before the call, so nothing the callback does to the op can destroy
    // it while it runs.
    Callback callback = std::move(queue.front());
    queue.pop_front();
    Guarded(where, [&] { callback(handle); });
  }
  if (Op* still = FindOp(handle)) still->runningCallbacks = false;
}

// --- loads -------------------------------------------------------------------------

LoadHandle ContentService::Load(std::string_view key, const std::type_info& type) {
  // The whole key is tried first, so an address that itself ends in "[x]" wins over the reading as
  // a sub-object. Only if that fails is the part before the bracket looked up: "ui/icons[sword]"
  // becomes entry "ui/icons" with sub "sword".
  const auto [base, sub] = SplitSubObject(key);
  const CatalogEntry* entry = m_catalog.FindKey(key);
  if (entry == nullptr && !sub.empty()) entry = m_catalog.FindKey(base);
  if (entry == nullptr) return FailedOp(std::string(key), "no such address or guid in the catalogue");
  // When the entry was found by the whole key, the bracketed part belongs to its address or guid
  // and must not be passed on as a sub-object.
  return LoadEntry(*entry, type, entry->address == key || entry->guid == key ? std::string{} : std::string(sub),
                   std::string(key));
}

LoadHandle ContentService::Load(const ResourceLocation& location) {
  const CatalogEntry* entry = m_catalog.Find(location.primaryKey);
  if (entry == nullptr) return FailedOp(location.primaryKey, "no such address in the catalogue");
  // A location without a type asks for Object, which AnswerType turns into the entry's own type.
  return LoadEntry(*entry, location.resourceType ? *location.resourceType : typeid(Object), {}, location.primaryKey);
}

LoadHandle ContentService::LoadEntry(const CatalogEntry& entry, const std::type_info& type, const std::string& sub,
                                     std::string key) {
  const std::type_info* answer = AnswerType(entry, type, sub);
  if (answer == nullptr) {
    return FailedOp(std::move(key), "a " + entry.type + (sub.empty() ? "" : " sub-object") + " cannot be loaded as " +
                                        TypeName(type));
  }
  // Made in one block: every load of a set-up asks for its key.
  const std::string& typeName = TypeName(*answer);
  std::string resKey;
  resKey.reserve(entry.address.size() + typeName.size() + sub.size() + 2);
  // The key is built from the answered type, not the requested one, so a load as Object and one as
  // the entry's own class meet in one resource. The separators account for the + 2 in the reserve.
  resKey.append(entry.address).append(1, '\x1f').append(typeName).append(1, '\x1f').append(sub);
  const LoadHandle handle = NewOp();
  m_ops[handle.index].key = std::move(key);
  const auto it = m_resources.find(resKey);
  if (it != m_resources.end()) {
    // A finished resource completes the op on the spot, so the handle may be done when Load
    // returns; one still loading just gains another waiter.
    Attach(handle, it->second);
    return handle;
  }
  auto resource = std::make_shared<Resource>();
  resource->key = resKey;
  resource->entry = &entry;
  resource->type = answer;
  resource->sub = sub;
  // At least 1, so a new load does its first work in a Poll and never inside Load, which leaves
  // the caller time to attach callbacks.
  resource->framesLeft = std::max(1, m_options.loadFrames);
  resource->files.push_back(&entry);
  ++m_loadCount;
  m_resources.emplace(resKey, resource);
  m_loading.push_back(resource);
  Attach(handle, resource);
  return handle;
}

// Counts the op in and either queues it for CompleteResource or copies the finished state. No
// callbacks are run here: its callers pass a fresh op that has none yet.
void ContentService::Attach(LoadHandle handle, const ResourcePtr& resource) {
  Op& op = m_ops[handle.index];
  op.resource = resource;
  ++resource->refs;
  if (resource->status == LoadStatus::Loading) {
    resource->waiting.push_back(handle);
    return;
  }
  op.status = resource->status;
  op.result = resource->main;
  op.error = resource->error;
}

// Gives back one handle, of either kind; a second release of the same handle does nothing. Objects
// go only with the last reference, so three loads of one key need three releases.
void ContentService::Release(LoadHandle handle) {
  Op* op = FindOp(handle);
  if (op == nullptr) return;
  if (op->instantiate) {
    ReleaseInstance(handle);
    return;
  }
  // The shared pointer is copied because FreeOp resets the op's own, and the resource has to
  // survive the steps below.
  ResourcePtr resource = op->resource;
  FreeOp(handle.index);
  if (!resource) return;
  std::erase(resource->waiting, handle);
  if (--resource->refs <= 0) DropResource(resource);
}

// `resource` must not refer to an element of m_loading or m_resources, since both may erase theirs
// here. Release passes its own copy, which keeps the resource alive to the end.
void ContentService::DropResource(const ResourcePtr& resource) {
  std::erase(m_loading, resource);
  if (resource->fetch != 0) m_http.Forget(resource->fetch);
  resource->fetch = 0;
  const auto it = m_resources.find(resource->key);
  // After a failure a newer load may stand under the same key, so the entry is erased only if it
  // is this very resource.
  if (it != m_resources.end() && it->second == resource) m_resources.erase(it);
  // Covers failed builds too, as Build records each asset once it is made. An id that no longer
  // resolves was destroyed elsewhere and is skipped.
  for (const ObjectId id : resource->owned) {
    Object* object = m_world.Resolve(id);
    if (object == nullptr) continue;
    if (KindOf(*object) == ObjectKind::GameObject) {
      m_world.Destroy(*object);
    } else {
      m_world.DestroyAsset(*object);
    }
  }
  resource->owned.clear();
  resource->main = {};
  ++m_releaseCount;
}

// Ends a load whose status is already set to Succeeded or Failed. The map entry of a failed one
// goes before the callbacks run, so a retry from a callback starts a new load instead of joining
// this one.
void ContentService::CompleteResource(const ResourcePtr& resource) {
  std::erase(m_loading, resource);
  if (resource->status == LoadStatus::Failed) {
    Log::Error("[Platform] Content.Load(" + resource->entry->address + "): " + resource->error);
    // A failed resource is never shared: the next load tries again.
    const auto it = m_resources.find(resource->key);
    if (it != m_resources.end() && it->second == resource) m_resources.erase(it);
  }
  std::vector<LoadHandle> waiting;
  waiting.swap(resource->waiting);
  // Every waiting op is filled in before the first callback runs, so a callback that looks at
  // another handle of the same load finds it done too. A handle released by an earlier callback is
  // skipped by RunCallbacks.
  for (const LoadHandle handle : waiting) {
    Op* op = FindOp(handle);
    if (op == nullptr || op->resource != resource) continue;
    op->status = resource->status;
    op->result = resource->main;
    op->error = resource->error;
  }
  for (const LoadHandle handle : waiting) RunCallbacks(handle);
}

bool ContentService::AcquireFile(Resource& resource, const CatalogEntry& file) {
  // Answers true when the bytes are in `resource.bytes`; false while a fetch
  // runs or after a failure (then `error` is set).
  // Room for every file the load has named so far, once.
  if (resource.bytes.capacity() < resource.files.size()) resource.bytes.reserve(resource.files.size());
  // Local files are answered at once, so a load made of local files alone is read and built in a
  // single step.
  if (!file.remote) {
    const std::filesystem::path& path = m_catalog.PathOf(file);
    // Only the first file of a template load is the template; the files after it are clips and
    // take the path below.
    if (resource.bytes.empty() && resource.entry->type == "Prefab") {
      std::string why;
      resource.tree = ReadObjectTreeDocument(path, &why);
      if (!resource.tree) {
        // An unreadable file is named by its full path, to show where it was looked for; a file
        // that was read but is wrong is named as the catalogue has it.
        resource.error = (why == ContentCache::kUnreadable ? path.string() : file.file) + ": " + why;
        return false;
      }
      resource.bytes.push_back(NoBytes());
      return true;
    }
    std::string why;
    // Every runtime reads the same clips: they are decoded once and kept
    // for the process while the file is unchanged.
    if (file.type == "AudioClip") {
      std::shared_ptr<const WavSamples> samples = ContentCache::Get<WavSamples>(path, DecodeWav, &why);
      if (!samples) {
        resource.error = (why == ContentCache::kUnreadable ? path.string() : file.file) + ": " + why;
        return false;
      }
      resource.clips.reserve(resource.files.size());
      // Pads with nulls so that the samples land at the index of their file. For a template
      // followed by two local clips, bytes.size() is 1 at the first clip, so clips becomes [null,
      // A], then [null, A, B].
      resource.clips.resize(resource.bytes.size());
      resource.clips.push_back(std::move(samples));
      // The placeholder keeps `bytes` in step with `files`; without it the same file would be read
      // again and later indexes would be off by one.
      resource.bytes.push_back(NoBytes());
      return true;
    }
    // And the same pictures: their bytes are kept likewise.
    const std::shared_ptr<const std::string> bytes = ContentCache::Bytes(path, &why);
    if (!bytes) {
      resource.error = path.string() + ": " + why;
      return false;
    }
    resource.bytes.push_back(bytes);
    return true;
  }
  // No fetch yet: bytes cached earlier are used at once, otherwise the request is started and
  // false with an empty `error` tells StepResource to come back in a later Poll.
  if (resource.fetch == 0) {
    if (std::optional<std::string> cached = ReadCached(file)) {
      resource.bytes.push_back(std::make_shared<const std::string>(std::move(*cached)));
      return true;
    }
    resource.fetch = m_http.Get(UrlOf(file.file), file.size);
    return false;
  }
  const HttpFetchResult* got = m_http.Find(resource.fetch);
  if (got == nullptr || !got->done) return false;
  const std::string url = UrlOf(file.file);
  if (!got->ok) {
    resource.error = url + ": " + got->error;
  } else if (const std::string hash = Sha256Hex(got->body); hash != file.hash) {
    resource.error = url + ": the bytes do not match the catalogue's hash (expected " + file.hash + ", got " + hash +
                     "); not used";
  } else {
    Storage::WriteAtomic(CacheDir() / file.hash, got->body);
    resource.bytes.push_back(std::make_shared<const std::string>(got->body));
  }
  // Done only after the body has been copied out. Clearing the id lets the next remote file of
  // this resource start its own fetch.
  m_http.Forget(resource.fetch);
  resource.fetch = 0;
  return resource.error.empty();
}

void ContentService::StepResource(const ResourcePtr& resource) {
  // With loadFrames 3, the first two Polls only count down and the third does the work.
  if (resource->framesLeft > 0 && --resource->framesLeft > 0) return;
  // `files` may grow inside the loop, as the first file of an atlas, template or material names
  // the others; the size is therefore tested afresh each time round.
  while (resource->bytes.size() < resource->files.size()) {
    if (!AcquireFile(*resource, *resource->files[resource->bytes.size()])) {
      if (resource->error.empty()) return;  // a fetch runs
      resource->status = LoadStatus::Failed;
      CompleteResource(resource);
      return;
    }
    // An atlas names its texture, which is read next.
    if (resource->files.size() == 1 && resource->entry->type == "SpriteAtlas") {
      // No error text is asked for, so an atlas that does not parse is reported like one with a
      // wrong texture name.
      const std::shared_ptr<const nlohmann::json> doc =
          AtlasDocument(m_catalog, *resource->entry, *resource->bytes[0], nullptr);
      const nlohmann::json* named = doc ? JsonMember(*doc, "texture") : nullptr;
      const CatalogEntry* texture =
          named != nullptr && named->is_string() ? m_catalog.Find(named->get<std::string>()) : nullptr;
      if (texture == nullptr || texture->type != "Texture") {
        resource->error = resource->entry->file + ": /texture: expected the address of a Texture entry";
        resource->status = LoadStatus::Failed;
        CompleteResource(resource);
        return;
      }
      // Makes files.size() 2, so this block is not entered again once the texture has been read,
      // and Build finds the texture's bytes at index 1.
      resource->files.push_back(texture);
    }
    // A template names the clips its references use, which are read next.
    if (resource->bytes.size() == 1 && resource->entry->type == "Prefab" && !AddTemplateAssets(*resource)) {
      resource->status = LoadStatus::Failed;
      CompleteResource(resource);
      return;
    }
    // A material names its shader, which is read next.
    if (resource->files.size() == 1 && resource->entry->type == "Material") {
      // Parsed without exceptions: bad JSON gives a discarded value, which is not an object and so
      // ends in the error below. BuildMaterial relies on this check and does not repeat it for the
      // material.
      const nlohmann::json doc = nlohmann::json::parse(*resource->bytes[0], nullptr, false);
      const CatalogEntry* shader = doc.is_object() && doc.contains("shader") && doc["shader"].is_string()
                                       ? m_catalog.Find(doc["shader"].get<std::string>())
                                       : nullptr;
      if (shader == nullptr || shader->type != "Shader") {
        resource->error = resource->entry->file + ": /shader: expected the address of a Shader entry";
        resource->status = LoadStatus::Failed;
        CompleteResource(resource);
        return;
      }
      resource->files.push_back(shader);
    }
  }
  // Reached once every named file is in. A failed build may leave some objects in `owned`; they
  // stay until the last handle is released.
  resource->status = Build(*resource) ? LoadStatus::Succeeded : LoadStatus::Failed;
  CompleteResource(resource);
}

bool ContentService::AddTemplateAssets(Resource& r) {
  if (!r.tree) {
    // A fetched template: parsed here, as it has no file of its own to keep.
    auto tree = std::make_shared<ObjectTreeDocument>();
    if (std::string bad = ParseObjectTreeDocument(*r.bytes[0], *tree); !bad.empty()) {
      r.error = r.entry->file + ": " + bad;
      return false;
    }
    r.tree = std::move(tree);
  }
  // The clips follow the template in the order of its list, which is what lets Build pair files[i]
  // with the clip it makes from index i. One bad address fails the whole template.
  for (const std::string& address : r.tree->assets) {
    const CatalogEntry* clip = m_catalog.Find(address);
    if (clip == nullptr || clip->type != "AudioClip") {
      r.error = r.entry->file + ": asset \"" + address + "\": expected the address of an AudioClip entry";
      return false;
    }
    r.files.push_back(clip);
  }
  return true;
}

AudioClip* ContentService::BuildClip(Resource& r, std::size_t i) {
  std::string name = NameOf(r.files[i]->address);
  // `clips` may be shorter than `files`, or hold a null at this index, when the clip was fetched;
  // the raw bytes are then decoded below.
  if (i < r.clips.size() && r.clips[i]) return &MakeWavClip(m_world, r.clips[i], std::move(name));
  // A fetched clip has no file to keep its samples by.
  std::string why;
  AudioClip* clip = ReadWavClip(m_world, *r.bytes[i], std::move(name), &why);
  if (clip == nullptr) r.error = r.files[i]->file + ": " + why;
  return clip;
}

// Makes the world objects once all files are read, and sets `main` only on success. New assets go
// into `owned` as they are made, ahead of later checks, so an early return with an error leaves
// them where DropResource can find them.
bool ContentService::Build(Resource& r) {
  const std::string& file = r.entry->file;
  const std::type_info& own = *TypeOfCatalogType(r.entry->type);
  if (own == typeid(GameObject)) {
    // The template's clips are its own: they go with it.
    TreeAssets assets;
    for (std::size_t i = 1; i < r.files.size(); ++i) {
      AudioClip* clip = BuildClip(r, i);
      if (clip == nullptr) return false;
      r.owned.push_back(clip->Id());
      // Clips must exist before the tree is loaded, as the tree's references are resolved through
      // this table from address to object id.
      assets.emplace(r.files[i]->address, clip->Id());
    }
    const ObjectTreeResult tree = LoadObjectTree(m_world, *r.tree, file, kContentScene, &assets);
    if (!tree.ok) {
      r.error = tree.error;
      return false;
    }
    // The roots are recorded before their number is checked, so a file with two roots fails but
    // both are still destroyed with the resource.
    for (GameObject* root : tree.roots) r.owned.push_back(root->Id());
    if (tree.roots.size() != 1) {
      r.error = file + ": a template holds exactly one root object";
      return false;
    }
    r.main = tree.roots[0]->Id();
    return true;
  }
  if (own == typeid(TextAsset)) {
    TextAsset& text = m_world.CreateAsset<TextAsset>();
    text.SetName(NameOf(r.entry->address));
    text.SetText(*r.bytes[0]);
    r.owned.push_back(text.Id());
    r.main = text.Id();
    return true;
  }
  if (own == typeid(AudioClip)) {
    AudioClip* clip = BuildClip(r, 0);
    if (clip == nullptr) return false;
    r.owned.push_back(clip->Id());
    r.main = clip->Id();
    return true;
  }
  if (own == typeid(Shader) || own == typeid(Material)) return BuildMaterial(r);
  // Textures, sprites and atlases all start from a PNG.
  const std::shared_ptr<const std::string>& pngBytes = own == typeid(SpriteAtlas) ? r.bytes[1] : r.bytes[0];
  const std::string& png = *pngBytes;
  const std::optional<PngSize> size = ReadPngSize(png);
  if (!size) {
    r.error = (own == typeid(SpriteAtlas) ? r.files[1]->file : file) + ": not a PNG of at most " +
              std::to_string(kMaxTextureSide) + " x " + std::to_string(kMaxTextureSide) + " pixels";
    return false;
  }
  Texture2D& texture = m_world.CreateAsset<Texture2D>();
  texture.SetName(NameOf(r.entry->address));
  // The texture is given the shared pointer, not a copy of the text, so for a local file it uses
  // the very bytes the content cache holds.
  texture.Set(size->width, size->height, pngBytes);
  r.owned.push_back(texture.Id());
  if (own == typeid(Texture2D)) {
    r.main = texture.Id();
    return true;
  }
  if (own == typeid(Sprite)) {
    Sprite& sprite = m_world.CreateAsset<Sprite>();
    sprite.SetName(NameOf(r.entry->address));
    // A plain sprite covers the whole picture. The texture made for it is owned by the same load
    // and goes with it.
    sprite.Set(&texture, Rect{0, 0, static_cast<float>(size->width), static_cast<float>(size->height)});
    r.owned.push_back(sprite.Id());
    r.main = sprite.Id();
    return true;
  }
  std::string bad;
  const std::shared_ptr<const nlohmann::json> parsed = AtlasDocument(m_catalog, *r.entry, *r.bytes[0], &bad);
  if (!parsed) {
    r.error = file + ": " + bad;
    return false;
  }
  const nlohmann::json& doc = *parsed;
  if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object()) {
    r.error = file + ": /sprites: expected an object of named rectangles";
    return false;
  }
  SpriteAtlas& atlas = m_world.CreateAsset<SpriteAtlas>();
  atlas.SetName(NameOf(r.entry->address));
  atlas.SetTexture(&texture);
  r.owned.push_back(atlas.Id());
  const nlohmann::json& sprites = doc["sprites"];
  r.owned.reserve(r.owned.size() + sprites.size());
  for (const auto& [name, rect] : sprites.items()) {
    float part[4] = {};
    const bool shaped = rect.is_array() && rect.size() == 4 && JsonFloat(rect[0], part[0]).empty() &&
                        JsonFloat(rect[1], part[1]).empty() && JsonFloat(rect[2], part[2]).empty() &&
                        JsonFloat(rect[3], part[3]).empty();
    const Rect box = shaped ? Rect{part[0], part[1], part[2], part[3]} : Rect{};
    // Touching the edge is allowed: in a texture 64 wide, x = 48 with width 16 ends at 64 and
    // passes, while x = 50 ends at 66 and fails. The shape is tested first because `box` is all
    // zeros when the values could not be read.
    if (!shaped || box.x < 0 || box.y < 0 || box.width <= 0 || box.height <= 0 ||
        box.x + box.width > static_cast<float>(size->width) || box.y + box.height > static_cast<float>(size->height)) {
      r.error = file + ": /sprites/" + name + ": expected [x, y, width, height] inside the texture";
      return false;
    }
    Sprite& sprite = m_world.CreateAsset<Sprite>();
    sprite.SetName(name);
    sprite.Set(&texture, box);
    r.owned.push_back(sprite.Id());
    atlas.AddSprite(name, &sprite);
  }
  if (doc.contains("borders")) {
    if (!doc["borders"].is_object()) {
      r.error = file + ": /borders: expected an object of named slice borders";
      return false;
    }
    for (const auto& [name, b] : doc["borders"].items()) {
      // Borders are matched to sprites by name, so they can only be read after all sprites are in
      // the atlas; an unknown name is an error.
      Sprite* sprite = atlas.GetSprite(name);
      const bool shaped = b.is_array() && b.size() == 4 &&
                          std::all_of(b.begin(), b.end(), [](const nlohmann::json& v) { return v.is_number(); });
      const SpriteBorder border = shaped ? SpriteBorder{b[0].get<float>(), b[1].get<float>(), b[2].get<float>(),
                                                        b[3].get<float>()}
                                         : SpriteBorder{};
      // Opposite borders may meet but not overlap: for a sprite 20 wide, left 10 and right 10
      // pass, left 12 and right 10 do not.
      if (sprite == nullptr || !shaped || border.left < 0 || border.bottom < 0 || border.right < 0 || border.top < 0 ||
          border.left + border.right > sprite->GetRect().width ||
          border.bottom + border.top > sprite->GetRect().height) {
        r.error = file + ": /borders/" + name + ": expected [left, bottom, right, top] inside a sprite of the atlas";
        return false;
      }
      sprite->SetBorder(border);
    }
  }
  // Asking for one sprite still builds and checks the whole atlas; only the object handed back
  // differs.
  if (r.sub.empty()) {
    r.main = atlas.Id();
    return true;
  }
  Sprite* named = atlas.GetSprite(r.sub);
  if (named == nullptr) {
    r.error = file + ": no sprite named \"" + r.sub + "\"";
    return false;
  }
  r.main = named->Id();
  return true;
}

namespace {

// A missing "blend" is valid and leaves `out` as the caller set it; a value that is not text or
// not one of the three names is an error.
bool ReadBlend(const nlohmann::json& doc, BlendMode* out) {
  if (!doc.contains("blend")) return true;
  const nlohmann::json& v = doc["blend"];
  if (!v.is_string()) return false;
  const std::string name = v.get<std::string>();
  if (name == "alpha") *out = BlendMode::Alpha;
  else if (name == "additive") *out = BlendMode::Additive;
  else if (name == "multiply") *out = BlendMode::Multiply;
  else return false;
  return true;
}

// Like ReadBlend, leaves the default alone when the key is absent. On failure some components may
// already be written, so the caller must not use `out` then.
bool ReadColor(const nlohmann::json& doc, const char* key, glm::vec4* out) {
  if (!doc.contains(key)) return true;
  const nlohmann::json& v = doc[key];
  if (!v.is_array() || v.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    if (!v[i].is_number()) return false;
    const float c = v[i].get<float>();
    // Written as a negated range test so that a value that compares false with everything, such as
    // NaN, is refused as well.
    if (!(c >= 0.0f && c <= 1.0f)) return false;
    (*out)[static_cast<glm::length_t>(i)] = c;
  }
  return true;
}

}  // namespace

// Shaders and materials are JSON objects; every field is checked, so a
// wrong type is one error line and builds nothing.
bool ContentService::BuildMaterial(Resource& r) {
  // Serves both kinds of entry: a shader has one file, a material has its own at index 0 and its
  // shader's at index 1. Errors name the file the wrong field is in.
  const bool isMaterial = r.entry->type == "Material";
  // A material's shader was read second.
  const std::string& shaderBytes = isMaterial ? *r.bytes[1] : *r.bytes[0];
  const std::string& shaderFile = isMaterial ? r.files[1]->file : r.entry->file;
  const nlohmann::json shaderDoc = nlohmann::json::parse(shaderBytes, nullptr, false);
  BlendMode blend = BlendMode::Alpha;
  if (!shaderDoc.is_object()) {
    r.error = shaderFile + ": expected a JSON object";
    return false;
  }
  if (!ReadBlend(shaderDoc, &blend)) {
    r.error = shaderFile + ": /blend: expected \"alpha\", \"additive\" or \"multiply\"";
    return false;
  }
  glm::vec4 color{1.0f};
  glm::vec4 outline{0.0f, 0.0f, 0.0f, 1.0f};
  float outlineWidth = 0.0f;
  if (isMaterial) {
    const nlohmann::json doc = nlohmann::json::parse(*r.bytes[0], nullptr, false);
    const std::string& file = r.entry->file;
    if (!ReadColor(doc, "color", &color)) {
      r.error = file + ": /color: expected [r, g, b, a] of numbers in 0..1";
      return false;
    }
    if (!ReadColor(doc, "outlineColor", &outline)) {
      r.error = file + ": /outlineColor: expected [r, g, b, a] of numbers in 0..1";
      return false;
    }
    if (doc.contains("outlineWidth")) {
      const nlohmann::json& w = doc["outlineWidth"];
      // Both ends are allowed, so 64 passes and 64.5 fails. Without the field the width stays 0.
      if (!w.is_number() || !(w.get<float>() >= 0.0f && w.get<float>() <= 64.0f)) {
        r.error = file + ": /outlineWidth: expected a number of pixels in 0..64";
        return false;
      }
      outlineWidth = w.get<float>();
    }
  }
  // The first asset is made only here, after the last check that can fail. Each material load
  // makes a Shader object of its own, owned and released together with the material.
  Shader& shader = m_world.CreateAsset<Shader>();
  shader.SetName(NameOf(isMaterial ? r.files[1]->address : r.entry->address));
  shader.SetBlend(blend);
  r.owned.push_back(shader.Id());
  if (!isMaterial) {
    r.main = shader.Id();
    return true;
  }
  Material& material = m_world.CreateAsset<Material>();
  material.SetName(NameOf(r.entry->address));
  material.SetShader(&shader);
  material.SetColor(color);
  material.SetOutlineColor(outline);
  material.SetOutlineWidth(outlineWidth);
  r.owned.push_back(material.Id());
  r.main = material.Id();
  return true;
}

// m_resources also holds loads still running, so only those that succeeded are counted.
std::size_t ContentService::ResidentCount() const {
  return static_cast<std::size_t>(std::count_if(m_resources.begin(), m_resources.end(), [](const auto& kv) {
    return kv.second->status == LoadStatus::Succeeded;
  }));
}

std::size_t ContentService::PendingCount() const { return m_loading.size(); }

// --- templates ---------------------------------------------------------------------

LoadHandle ContentService::Instantiate(std::string_view key, InstantiateParams params) {
  const LoadHandle handle = NewOp();
  {
    Op& op = m_ops[handle.index];
    op.instantiate = true;
    op.key = std::string(key);
    op.params = std::move(params);
  }
  const LoadHandle dependency = Load(key, typeid(GameObject));
  // The slot is looked up anew after Load, and the dependency is stored before FinishInstantiate,
  // which reads it from the op.
  m_ops[handle.index].dependency = dependency;
  if (IsDone(dependency)) {
    FinishInstantiate(handle);
  } else {
    // The callback captures the handle, not the op: if the instance is released while the template
    // loads, FinishInstantiate finds no op and makes no copy.
    OnCompleted(dependency, [this, handle](LoadHandle) { FinishInstantiate(handle); });
  }
  return handle;
}

// Position and rotation in `params` are in world space; if only one is given, the other comes from
// the template's local value. With neither, inWorldSpace under a parent takes the template's local
// pose as a world pose, and in every other case the copy keeps the local pose it was cloned with.
void ContentService::PlaceInstance(GameObject& copy, const GameObject& source, const InstantiateParams& params) {
  const GameObject* parent = copy.Parent();
  const glm::quat parentRotation = parent != nullptr ? parent->WorldRotation() : glm::quat(1, 0, 0, 0);
  auto setWorld = [&](const glm::vec3& position, const glm::quat& rotation) {
    // World rotation is parent times local, so the local one is the parent's inverse times the
    // wanted one. Under a parent turned 90 degrees about y, an unrotated result needs a local turn
    // of -90 degrees.
    copy.GetTransform().localRotation = glm::inverse(parentRotation) * rotation;
    copy.SetWorldPosition(position);
  };
  if (params.position || params.rotation) {
    setWorld(params.position.value_or(source.GetTransform().localPosition),
             params.rotation.value_or(source.GetTransform().localRotation));
  } else if (params.inWorldSpace && parent != nullptr) {
    setWorld(source.GetTransform().localPosition, source.GetTransform().localRotation);
  }
}

void ContentService::FinishInstantiate(LoadHandle handle) {
  Op* op = FindOp(handle);
  if (op == nullptr) return;
  const LoadHandle dependency = op->dependency;
  GameObject* source = ResultAs<GameObject>(dependency);
  GameObject* parent = op->params.parent.Get();
  // A null id means no parent was asked for, which is fine; an id that no longer resolves, or
  // resolves to a destroyed object, fails the request rather than placing the copy at the top
  // level.
  const bool parentGone = !op->params.parent.Id().IsNull() && (parent == nullptr || parent->IsDestroyed());
  if (source == nullptr || parentGone) {
    // The text is copied into this op before the dependency is released, since the reference Error
    // returns may belong to that load's op.
    op->error = source == nullptr ? Error(dependency) : "the parent is gone";
    if (op->error.empty()) op->error = "the template did not load";
    op->status = LoadStatus::Failed;
    op->dependency = {};
    Log::Error("[Platform] Content.Instantiate(" + op->key + "): " + op->error);
    Release(dependency);
    // A failed instance has no copy to wait for, so its slot is freed by ReapInstances at the end
    // of the current Poll, or of the next one if this ran outside Poll. The error has to be read
    // before then.
    m_reapAtPoll.push_back(handle.index);
    RunCallbacks(handle);
    return;
  }
  GameObject& copy = CloneTree(m_world, *source, parent);
  op = FindOp(handle);  // the clone's hooks may have called in
  if (op == nullptr) return;
  PlaceInstance(copy, *source, op->params);
  op->result = copy.Id();
  op->status = LoadStatus::Succeeded;
  // Registered only now that there is a copy, since ReapInstances treats a listed op whose result
  // does not resolve as an orphan. The callbacks come last because they may release the handle.
  m_instances.push_back(handle.index);
  RunCallbacks(handle);
}

// Destroys the copy and gives back the template load, in that order, so the template outlives its
// copy. It also works while the template is still loading, when there is no copy yet, and returns
// false for a handle that is not an instance.
bool ContentService::ReleaseInstance(LoadHandle handle) {
  Op* op = FindOp(handle);
  if (op == nullptr || !op->instantiate) return false;
  const LoadHandle dependency = op->dependency;
  const ObjectId copyId = op->result;
  std::erase(m_instances, handle.index);
  std::erase(m_reapAtPoll, handle.index);
  // The op is freed before the copy is destroyed, so anything that calls back in during the
  // destruction finds the handle already dead and cannot release it twice.
  FreeOp(handle.index);
  if (auto* copy = dynamic_cast<GameObject*>(m_world.Resolve(copyId))) m_world.Destroy(*copy);
  Release(dependency);
  return true;
}

// Finds the op by the id of the copy's root; a child of a copy, or an object made in another way,
// gives false and is left alone. The return inside the loop is needed, as the call edits
// m_instances.
bool ContentService::ReleaseInstance(GameObject& object) {
  for (const std::uint32_t index : m_instances) {
    const Op& op = m_ops[index];
    if (op.used && op.result == object.Id()) return ReleaseInstance(LoadHandle{index, op.generation});
  }
  return false;
}

void ContentService::ReapInstances() {
  if (!m_reapAtPoll.empty()) {
    std::vector<std::uint32_t> failed;
    failed.swap(m_reapAtPoll);
    for (const std::uint32_t index : failed) {
      // The slot is tested because freeing one op drops its callbacks, and a capture may release
      // another op of this list.
      if (m_ops[index].used) FreeOp(index);
    }
  }
  // A copy destroyed without its release (its scene went) gives its
  // template load back here. A copy made since the last look was alive when
  // made, and only a freed object moves the count.
  if (m_instancesSeenAt == HostChanges::count && m_instancesSeenAt != 0) return;
  std::vector<LoadHandle> orphans;
  for (const std::uint32_t index : m_instances) {
    const Op& op = m_ops[index];
    const Object* copy = m_world.Resolve(op.result);
    // Gathered first and released afterwards, because ReleaseInstance erases from the list being
    // walked here.
    if (copy == nullptr) orphans.push_back({index, op.generation});
  }
  for (const LoadHandle handle : orphans) ReleaseInstance(handle);
  m_instancesSeenAt = HostChanges::count;
}

// --- location queries and atlases -------------------------------------------------

ContentOperationPtr ContentService::LoadLocations(std::string_view label, const std::type_info& type) {
  auto op = std::make_shared<ContentOperation>();
  op->m_kind = ContentOperation::Kind::Locations;
  op->m_framesLeft = std::max(1, m_options.loadFrames);
  op->m_query = std::string(label);
  op->m_queryType = &type;
  m_operations.push_back(op);
  return op;
}

// Without a handler the callback is answered at once with null, so the caller is not left waiting.
// With one, the callback is handed over and the handler decides when to call it.
void ContentService::RequestAtlas(const std::string& tag, AtlasCallback callback) {
  if (!m_atlasHandler) {
    Log::Warning("[Platform] Content.RequestAtlas(" + tag + "): no handler; the sprite stays without atlas");
    if (callback) callback(nullptr);
    return;
  }
  m_atlasHandler(tag, std::move(callback));
}

// --- frame -------------------------------------------------------------------------

void ContentService::Poll() {
  // Fetches advance first, so one that finishes now can be used by its resource in this same Poll.
  m_http.Poll();
  // A step may add to the lists, so it walks a copy; most frames load
  // nothing and copy nothing.
  if (!m_loading.empty()) {
    const std::vector<ResourcePtr> loading = m_loading;
    for (const ResourcePtr& resource : loading) {
      // A callback run by an earlier step may have released a later resource of the copied list.
      // Such a resource still says Loading but has no refs, and stepping it would build objects
      // that no one would release.
      if (resource->status == LoadStatus::Loading && resource->refs > 0) StepResource(resource);
    }
  }
  if (!m_operations.empty()) {
    const std::vector<ContentOperationPtr> operations = m_operations;
    for (const ContentOperationPtr& op : operations) {
      if (!op->m_done) StepOperation(*op);
    }
    std::erase_if(m_operations, [](const ContentOperationPtr& op) { return op->m_done; });
  }
  // Last, so that instances that failed during the steps above are cleared in the same Poll, after
  // their callbacks have run.
  ReapInstances();
}

}  // namespace platform
