// The remote half of the content service: the served catalogue, download
// sizes and downloads into the cache. Every fetched byte is checked against
// a hash before it is used or cached.
#include <algorithm>
#include <set>

#include "platform/content/asset_reference.h"
#include "platform/content/content_service.h"
#include "platform/content/sha256.h"
#include "platform/core/log.h"
#include "platform/storage/storage.h"

namespace platform {

namespace {

constexpr const char* kRemoteCatalogId = "remote";
// Upper limit passed when catalog.json is fetched: 16 << 20 is 16777216 bytes, 16 MiB.
constexpr std::int64_t kMaxCatalogBytes = 16 << 20;
// Room for the 64 hex digits IsHash wants plus surrounding whitespace, which TrimmedText takes off
// before the check.
constexpr std::int64_t kMaxHashBytes = 256;

// Text of nothing but whitespace comes back empty, since the first loop runs up to the end and
// leaves no range. The casts to unsigned char are needed because std::isspace is undefined for
// negative values, which a plain char can hold.
std::string TrimmedText(const std::string& s) {
  std::size_t a = 0;
  std::size_t b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a])) != 0) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])) != 0) --b;
  return s.substr(a, b - a);
}

// Upper-case digits are refused, as hashes are compared as plain strings. The check also guards
// paths: an accepted hash has no separators or dots and is never empty, so it can be joined to the
// cache folder as a file name.
bool IsHash(const std::string& s) {
  return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// Escapes byte by byte and leaves '/' alone so the folders of the path survive. A space (0x20)
// gives high digit 2 and low digit 0, so "a b.json" becomes "a%20b.json". A '%' is escaped too, so
// the input must not be encoded already.
std::string EncodePath(const std::string& path) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (const char c : path) {
    // Unsigned, so that bytes from 0x80 up neither reach isalnum as negative values nor give a
    // negative index into kHex.
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(c);
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 0xf];
    }
  }
  return out;
}

}  // namespace

std::filesystem::path ContentService::CacheDir() const {
  return m_options.cacheDir.empty() ? Storage::DataDir() / "content_cache" : m_options.cacheDir;
}

// Trailing slashes of the base are dropped so exactly one separates it from the file. The
// transform, when set, runs last and sees the whole encoded URL; error texts built from this
// method show its result.
std::string ContentService::UrlOf(const std::string& file) const {
  std::string base = m_catalog.RemoteBase();
  while (!base.empty() && base.back() == '/') base.pop_back();
  const std::string url = base + "/" + EncodePath(file);
  return m_urlTransform ? m_urlTransform(url) : url;
}

// Cached files are named by their content hash, so the bytes are hashed again on every read: a
// truncated or altered file counts as absent and is downloaded anew.
std::optional<std::string> ContentService::ReadCached(const CatalogEntry& entry) const {
  if (!IsHash(entry.hash)) return std::nullopt;
  std::optional<std::string> bytes = Storage::ReadAll(CacheDir() / entry.hash);
  if (!bytes || Sha256Hex(*bytes) != entry.hash) return std::nullopt;
  return bytes;
}

// Reads and hashes the whole file each time, so the cost grows with the file's size.
bool ContentService::IsCached(const CatalogEntry& entry) const { return ReadCached(entry).has_value(); }

// Each key is tried as an address or guid first, and as a label only when that finds nothing; a
// label spelled like an address is therefore never expanded. Local entries are skipped, and an
// address reached through several keys is taken once, at its first place. The result holds copies,
// which a caller may move from.
std::vector<CatalogEntry> ContentService::RemoteEntriesOf(const std::vector<std::string>& keysOrLabels) const {
  std::vector<CatalogEntry> out;
  std::set<std::string> seen;
  auto take = [&](const CatalogEntry& e) {
    if (e.remote && seen.insert(e.address).second) out.push_back(e);
  };
  for (const std::string& key : keysOrLabels) {
    if (const CatalogEntry* e = m_catalog.FindKey(key)) {
      take(*e);
      continue;
    }
    for (const CatalogEntry& e : m_catalog.Entries()) {
      if (e.HasLabel(key)) take(e);
    }
  }
  return out;
}

void ContentService::ApplyCachedCatalog() {
  const std::optional<std::string> text = Storage::ReadAll(CacheDir() / "catalog.json");
  const std::optional<std::string> hash = Storage::ReadAll(CacheDir() / "catalog.hash");
  // Without both files there is nothing to apply, as on a first run; this is no error and is not
  // logged.
  if (!text || !hash) return;
  const std::string expected = TrimmedText(*hash);
  if (Sha256Hex(*text) != expected) {
    Log::Warning("[Platform] Content.Initialize(): the cached catalogue does not match its hash; not used");
    return;
  }
  std::string error;
  if (!m_catalog.ApplyRemote(*text, "cached catalogue", &error)) {
    Log::Warning("[Platform] Content.Initialize(): " + error);
    return;
  }
  // Remembered so that StepCatalogCheck reports an update only when the served hash differs from
  // this one.
  m_appliedCatalogHash = expected;
}

ContentOperationPtr ContentService::InitializeAsync() {
  auto op = std::make_shared<ContentOperation>();
  op->m_kind = ContentOperation::Kind::Initialize;
  // StepOperation counts this down before testing it, so 1 finishes on the first step, never
  // inside this call.
  op->m_framesLeft = 1;
  m_operations.push_back(op);
  return op;
}

ContentOperationPtr ContentService::CheckForCatalogUpdates() {
  auto op = std::make_shared<ContentOperation>();
  op->m_kind = ContentOperation::Kind::CheckCatalogs;
  m_operations.push_back(op);
  return op;
}

ContentOperationPtr ContentService::UpdateCatalogs(std::vector<std::string> catalogIds) {
  auto op = std::make_shared<ContentOperation>();
  op->m_kind = ContentOperation::Kind::UpdateCatalogs;
  op->m_catalogIds = std::move(catalogIds);
  m_operations.push_back(op);
  return op;
}

// Answered at once and never put among the stepped operations. Entries whose cached bytes still
// match their hash add nothing: of 100, 200 and 50 bytes with the second cached, the size is 150.
ContentOperationPtr ContentService::GetDownloadSize(const std::vector<std::string>& keysOrLabels) {
  auto op = std::make_shared<ContentOperation>();
  op->m_kind = ContentOperation::Kind::DownloadSize;
  for (const CatalogEntry& e : RemoteEntriesOf(keysOrLabels)) {
    if (!IsCached(e)) op->m_size += e.size;
  }
  op->m_done = true;
  return op;
}

ContentOperationPtr ContentService::DownloadDependencies(const std::vector<std::string>& keysOrLabels) {
  auto op = std::make_shared<ContentOperation>();
  op->m_kind = ContentOperation::Kind::Download;
  for (CatalogEntry& e : RemoteEntriesOf(keysOrLabels)) {
    if (IsCached(e)) continue;
    // The same sum GetDownloadSize makes, here the denominator of the progress in StepDownload.
    op->m_size += e.size;
    op->m_queue.push_back(std::move(e));
  }
  if (op->m_queue.empty()) {
    op->m_done = true;
    return op;
  }
  m_operations.push_back(op);
  return op;
}

void ContentService::StepOperation(ContentOperation& op) {
  using Kind = ContentOperation::Kind;
  switch (op.m_kind) {
    case Kind::Initialize:
      if (--op.m_framesLeft > 0) return;
      // The cached catalogue is applied for the first initialization only; a later one just
      // completes.
      if (!m_initialized) ApplyCachedCatalog();
      m_initialized = true;
      op.m_done = true;
      return;
    case Kind::Locations: {
      if (--op.m_framesLeft > 0) return;
      for (const CatalogEntry& e : m_catalog.Entries()) {
        const std::type_info* type = TypeOfCatalogType(e.type);
        if (type == nullptr || !e.HasLabel(op.m_query)) continue;
        // A query for Object takes every type the catalogue type maps to; any other query needs
        // exactly the same type, so derived types do not match.
        if (*op.m_queryType != typeid(Object) && *type != *op.m_queryType) continue;
        op.m_locations.push_back(std::make_shared<ResourceLocation>(ResourceLocation{e.address, type}));
      }
      op.m_done = true;
      return;
    }
    case Kind::CheckCatalogs: StepCatalogCheck(op); return;
    case Kind::UpdateCatalogs: StepCatalogUpdate(op); return;
    case Kind::Download: StepDownload(op); return;
    case Kind::DownloadSize: op.m_done = true; return;
  }
}

void ContentService::StepCatalogCheck(ContentOperation& op) {
  if (m_catalog.RemoteBase().empty()) {
    op.m_done = true;  // embedded content only: nothing to update
    return;
  }
  // Zero means no fetch is running. The first step starts one and returns; later steps come back
  // here and poll it until it is done.
  if (op.m_fetch == 0) {
    op.m_fetch = m_http.Get(UrlOf("catalog.hash"), kMaxHashBytes);
    return;
  }
  const HttpFetchResult* got = m_http.Find(op.m_fetch);
  if (got == nullptr || !got->done) return;
  const std::string hash = TrimmedText(got->body);
  if (!got->ok) {
    op.m_error = UrlOf("catalog.hash") + ": " + got->error;
  } else if (!IsHash(hash)) {
    op.m_error = UrlOf("catalog.hash") + ": not a catalogue hash";
  } else if (hash != m_appliedCatalogHash) {
    op.m_catalogIds.push_back(kRemoteCatalogId);
    op.m_expectedHash = hash;
  }
  m_http.Forget(op.m_fetch);
  op.m_fetch = 0;
  if (!op.m_error.empty()) Log::Error("[Platform] Content.CheckForCatalogUpdates(): " + op.m_error);
  op.m_done = true;
}

void ContentService::StepCatalogUpdate(ContentOperation& op) {
  const bool wanted = std::find(op.m_catalogIds.begin(), op.m_catalogIds.end(), kRemoteCatalogId) !=
                      op.m_catalogIds.end();
  // Only the id that StepCatalogCheck hands out starts any work; an empty list or other ids
  // complete without an error.
  if (!wanted || m_catalog.RemoteBase().empty()) {
    op.m_done = true;
    return;
  }
  // Takes the error by value, so text built from the fetch result is already a copy when Forget
  // gives that result up.
  auto fail = [&](std::string error) {
    if (op.m_fetch != 0) m_http.Forget(op.m_fetch);
    op.m_fetch = 0;
    op.m_error = std::move(error);
    Log::Error("[Platform] Content.UpdateCatalogs(): " + op.m_error);
    op.m_done = true;
  };
  // First the hash the catalogue must match, then the catalogue.
  if (op.m_expectedHash.empty()) {
    if (op.m_fetch == 0) {
      op.m_fetch = m_http.Get(UrlOf("catalog.hash"), kMaxHashBytes);
      return;
    }
    const HttpFetchResult* got = m_http.Find(op.m_fetch);
    if (got == nullptr || !got->done) return;
    const std::string hash = TrimmedText(got->body);
    if (!got->ok || !IsHash(hash)) return fail(UrlOf("catalog.hash") + ": " + (got->ok ? "not a catalogue hash" : got->error));
    m_http.Forget(op.m_fetch);
    op.m_fetch = 0;
    op.m_expectedHash = hash;
  }
  // Reached in the same step that accepted the hash, so the catalogue's fetch starts without
  // waiting for another step.
  if (op.m_fetch == 0) {
    op.m_fetch = m_http.Get(UrlOf("catalog.json"), kMaxCatalogBytes);
    return;
  }
  const HttpFetchResult* got = m_http.Find(op.m_fetch);
  if (got == nullptr || !got->done) return;
  if (!got->ok) return fail(UrlOf("catalog.json") + ": " + got->error);
  const std::string text = got->body;
  if (Sha256Hex(text) != op.m_expectedHash) {
    return fail(UrlOf("catalog.json") + ": the catalogue does not match its announced hash; not used");
  }
  std::string error;
  // Applied before anything is written, so a catalogue that matches its hash but cannot be read
  // does not replace the cached one.
  if (!m_catalog.ApplyRemote(text, UrlOf("catalog.json"), &error)) return fail(error);
  m_http.Forget(op.m_fetch);
  op.m_fetch = 0;
  // The two files are separate writes. If only the first one lands, the old hash does not match
  // the new text and ApplyCachedCatalog refuses the pair at the next start.
  Storage::WriteAtomic(CacheDir() / "catalog.json", text);
  Storage::WriteAtomic(CacheDir() / "catalog.hash", op.m_expectedHash);
  m_appliedCatalogHash = op.m_expectedHash;
  op.m_done = true;
}

void ContentService::StepDownload(ContentOperation& op) {
  auto progress = [&](std::int64_t partial) {
    // With 300 bytes in all, 100 finished and 50 received of the current file, this gives 150 /
    // 300 = 0.5. A total of zero counts as complete instead of dividing by it.
    op.m_progress = op.m_size > 0 ? static_cast<float>(static_cast<double>(op.m_doneBytes + partial) /
                                                        static_cast<double>(op.m_size))
                                  : 1.0f;
    op.m_progress = std::min(op.m_progress, 1.0f);
  };
  // Leaves the loop by returning while a fetch is pending. After a finished file it goes round
  // again, so the next fetch starts in the same step; one file is fetched at a time.
  while (op.m_next < op.m_queue.size()) {
    const CatalogEntry& entry = op.m_queue[op.m_next];
    const std::string url = UrlOf(entry.file);
    if (op.m_fetch == 0) {
      op.m_fetch = m_http.Get(url, entry.size);
      progress(0);
      return;
    }
    const HttpFetchResult* got = m_http.Find(op.m_fetch);
    if (got == nullptr) return;
    if (!got->done) {
      progress(got->received);
      return;
    }
    std::string error;
    if (!got->ok) {
      error = url + ": " + got->error;
    } else if (const std::string hash = Sha256Hex(got->body); hash != entry.hash) {
      error = url + ": the bytes do not match the catalogue's hash (expected " + entry.hash + ", got " + hash +
              "); not cached";
    } else if (!Storage::WriteAtomic(CacheDir() / entry.hash, got->body)) {
      error = (CacheDir() / entry.hash).string() + ": cannot be written";
    }
    m_http.Forget(op.m_fetch);
    op.m_fetch = 0;
    // The first failure ends the whole operation. Files written before it stay in the cache, so a
    // repeated DownloadDependencies queues only the rest.
    if (!error.empty()) {
      op.m_error = std::move(error);
      Log::Error("[Platform] Content.DownloadDependencies(): " + op.m_error);
      op.m_done = true;
      return;
    }
    // Advances by the catalogued size, the unit m_size was summed in, so the finished files add up
    // to the total.
    op.m_doneBytes += entry.size;
    ++op.m_next;
    progress(0);
  }
  op.m_done = true;
}

// --- asset references --------------------------------------------------------------

bool AssetReference::RuntimeKeyIsValid() const {
  // Checks the form only, 32 lower-case hex digits; whether the catalogue has such an entry is not
  // asked.
  return m_assetGUID.size() == 32 && std::all_of(m_assetGUID.begin(), m_assetGUID.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::string AssetReference::RuntimeKey() const {
  return m_subObjectName.empty() ? m_assetGUID : m_assetGUID + "[" + m_subObjectName + "]";
}

bool AssetReference::IsValid() const {
  const ContentService* service = ContentService::Current();
  return service != nullptr && service->IsValid(m_operation);
}

// A reference holds one load at a time. While that load is valid, another request is logged and
// gets the existing handle back, whatever type it asks for; ReleaseAsset has to come first.
LoadHandle AssetReference::LoadAssetAsync(const std::type_info& type) {
  ContentService* service = ContentService::Current();
  if (service == nullptr) return {};
  if (service->IsValid(m_operation)) {
    Log::Error("[Platform] AssetReference.LoadAssetAsync(" + RuntimeKey() + "): Reject, it already holds a load");
    return m_operation;
  }
  m_operation = service->Load(RuntimeKey(), type);
  return m_operation;
}

void AssetReference::ReleaseAsset() {
  if (ContentService* service = ContentService::Current()) service->Release(m_operation);
  // Cleared even when no service is current, so the reference does not keep a handle it has given
  // up.
  m_operation = {};
}

}  // namespace platform
