/*
 * Keeps one shared record per resource key, so that several users of an asset share a single load.
 * The check-in calls validate their argument and meet in checkIn, which either counts another use
 * of an existing record or creates the handle and counts a job until its completion callback runs.
 * CheckOutResource drops the record when the last use ends, while lookups by address read the
 * table and count nothing. Shared and tracked loads add up in m_remainRMgrJob, the only number
 * IsDone looks at. _Initialize must come before the first check-in, which is refused while the
 * table does not exist.
 */
#include "framework/app/resources/opal_resource_manager.h"

#include "platform/text/format.h"

namespace opal_res_detail {
// The type is part of the key, so one address checked in as two asset types gives two records and
// two loads. Prefab check-ins by address pass GameObject whatever component is wanted, so they
// share one record.
std::string MakeResKey(const std::string& address, const std::type_info& type) {
  return address + ":" + platform::TypeName(type);
}
}  // namespace opal_res_detail

// Leaves the record without a handle once the last use ends, so Res() is null from then on. The
// caller must then take the record out of the table, as CheckOutResource does.
bool COpalResourceManager::CResInfo::CheckOut() {
  if (!m_isUsing.OFF()) return false;
  if (m_res) m_res->Dispose();
  m_res.reset();
  return true;
}

COpalResourceManager::~COpalResourceManager() { __DisposeAll(); }

std::string COpalResourceManager::typeName() const { return platform::TypeName(typeid(*this)); }

void COpalResourceManager::_Initialize() {
  OpalLog::Log("[Opal] ########## OpalResourceManager _Initialized");
  m_resTable.emplace();
}

void COpalResourceManager::__DisposeAll() {
  if (!m_resTable) return;
  // The table is moved out first, so a Dispose that calls back into the manager finds it
  // uninitialized instead of changing the map under this loop.
  auto table = std::move(*m_resTable);
  m_resTable.reset();
  for (auto& [key, info] : table) {
    if (info->ResPtr()) info->ResPtr()->Dispose();
  }
}

void COpalResourceManager::checkAddress(const std::string& addressKey, const std::string& operation) const {
  if (!addressKey.empty()) return;
  OpalLog::Error("[Opal] " + typeName() + "." + operation + "(addressKey): addressKey is null or empty.");
  throw OpalArgumentNullError("addressKey is null or empty.");
}

// `required` is the type the location itself must carry. For a component prefab that is
// GameObject, not the component. Once this returns, callers may dereference both loc and its
// resourceType.
void COpalResourceManager::checkLocation(const platform::ResourceLocation* loc, const std::string& operation,
                                         const std::type_info& /*type*/, const std::type_info& required) const {
  if (loc == nullptr) {
    OpalLog::Error("[Opal] " + typeName() + "." + operation + "(loc): loc is null.");
    throw OpalArgumentNullError("loc is null");
  }
  if (loc->resourceType == nullptr || *loc->resourceType != required) {
    OpalLog::Error("[Opal] " + typeName() + "." + operation + "(" + loc->primaryKey + "): Invalid cast.");
    throw OpalInvalidCastError("Invalid cast");
  }
}

// `make` runs only when the key has no record. Later check-ins keep the first handle, even if they
// came through another overload: an address and a location with the same primary key and type meet
// in one record.
IResInfoPtr COpalResourceManager::checkIn(const std::string& resKey, const std::function<IOpalResourcePtr()>& make) {
  if (!m_resTable) {
    OpalLog::Error("[Opal] " + typeName() + ".CheckIn(" + resKey + "): Reject, not initialized.");
    throw OpalInvalidOperationError("not initialized.");
  }
  const auto it = m_resTable->find(resKey);
  if (it != m_resTable->end()) {
    it->second->CheckIn();
    return it->second;
  }
  // The handle is built before the table or the job count changes, so an exception from `make`
  // leaves both as they were.
  auto info = std::make_shared<CResInfo>(resKey, make());
  m_resTable->emplace(resKey, info);
  // Counted before the callback is registered: it may run inside the call.
  ++m_remainRMgrJob;
  // The callback holds a plain `this`, so it must test the weak pointer before it touches the
  // manager.
  std::weak_ptr<int> alive = m_alive;
  info->Res()->SetCompleted([this, alive] {
    if (!alive.expired()) onResourceMgrCompleted();
  });
  return info;
}

IResInfoPtr COpalResourceManager::CheckInPrefab(const std::string& addressKey) {
  if (addressKey.empty()) {
    OpalLog::Error("[Opal] " + typeName() + ".CheckInPrefab(addressKey): addressKey is null or empty.");
    throw OpalArgumentNullError("addressKey is null or empty.");
  }
  return checkIn(opal_res_detail::MakeResKey(addressKey, typeid(platform::GameObject)),
                 [&] { return std::make_shared<COpalPrefabByStr>(addressKey); });
}

// The location's type has been proved to be GameObject before the key is built, so this key equals
// the one the address overload makes for the same primary key.
IResInfoPtr COpalResourceManager::CheckInPrefab(const platform::ResourceLocation* loc) {
  if (loc == nullptr) {
    OpalLog::Error("[Opal] " + typeName() + ".CheckInPrefab(loc): loc is null.");
    throw OpalArgumentNullError("loc is null");
  }
  if (loc->resourceType == nullptr || *loc->resourceType != typeid(platform::GameObject)) {
    OpalLog::Error("[Opal] " + typeName() + ".CheckInPrefab(" + loc->primaryKey + "): Invalid cast.");
    throw OpalInvalidCastError("Invalid cast");
  }
  return checkIn(opal_res_detail::MakeResKey(loc->primaryKey, *loc->resourceType),
                 [&] { return std::make_shared<COpalPrefabByLoc>(*loc); });
}

// The caller must still hold the record, since its key is read before anything else is compared.
void COpalResourceManager::CheckOutResource(const IResInfo* resInfo) {
  if (resInfo == nullptr) {
    OpalLog::Error("[Opal] " + typeName() + ".CheckOutResource(resInfo): resInfo is null.");
    throw OpalArgumentNullError("resInfo is null.");
  }
  if (!m_resTable || m_resTable->find(resInfo->ResKey()) == m_resTable->end()) {
    OpalLog::Error("[Opal] " + typeName() + ".CheckOutResource(" + resInfo->ResKey() + "): not found.");
    throw OpalInvalidOperationError("not found.");
  }
  const auto it = m_resTable->find(resInfo->ResKey());
  // A matching key is not enough. A holder of a record that was already dropped could otherwise
  // end a use of the newer record loaded under the same key.
  if (it->second.get() != resInfo) {
    OpalLog::Error("[Opal] " + typeName() + ".CheckOutResource(" + resInfo->ResKey() + "): invalid info.");
    throw OpalInvalidOperationError("invalid info.");
  }
  // The record stays alive through its own check-out.
  const std::shared_ptr<CResInfo> info = it->second;
  if (info->CheckOut()) m_resTable->erase(info->ResKey());
}

// Raises both counters, and each call needs one TrackOFF. With one shared load running, TrackON
// gives 2 remaining and 1 tracked; TrackOFF brings that back to 1 and 0.
void COpalResourceManager::TrackON() {
  ++m_remainRMgrJob;
  ++m_trackingJob;
}

void COpalResourceManager::TrackOFF() {
  --m_trackingJob;
  // The separate count exposes a TrackOFF with nothing tracked even while shared loads keep the
  // sum above zero. It throws before that sum is lowered.
  if (m_trackingJob < 0) {
    OpalLog::Error(platform::Format("[Opal] {0}.TrackOFF(): Invalid responded, m_trackingJob={1}.", typeName(),
                                    m_trackingJob));
    throw OpalInvalidOperationError("Invalid responded.");
  }
  onResourceMgrCompleted();
}

void COpalResourceManager::onResourceMgrCompleted() {
  --m_remainRMgrJob;
  if (m_remainRMgrJob < 0) {
    OpalLog::Error(platform::Format("[Opal] {0}.onResourceMgrCompleted(): Invalid responded, m_remainJob={1}.",
                                    typeName(), m_remainRMgrJob));
    throw OpalInvalidOperationError("Invalid responded.");
  }
}

// The pointer is borrowed and counts no use, so it is valid only while the table or another holder
// keeps the record.
const COpalResourceManager::CResInfo* COpalResourceManager::FindRecord(const std::string& resKey) const {
  if (!m_resTable) return nullptr;
  const auto it = m_resTable->find(resKey);
  return it == m_resTable->end() ? nullptr : it->second.get();
}

platform::Object* COpalResourceManager::getAsset(const std::string& addressKey, const std::type_info& type) {
  const std::string operation = "GetAssetT<" + platform::TypeName(type) + ">";
  const CResInfo* info = FindRecord(opal_res_detail::MakeResKey(addressKey, type));
  if (info == nullptr) {
    OpalLog::Error("[Opal] " + typeName() + "." + operation + "(" + addressKey + "): not found.");
    throw OpalInvalidOperationError("not found.");
  }
  // The key carries only the type's name, so the handle's real type is compared as well.
  if (info->Res()->ResourceType() != type) {
    OpalLog::Error("[Opal] " + typeName() + "." + operation + "(" + addressKey + "): Invalid cast.");
    throw OpalInvalidCastError("Invalid cast.");
  }
  return info->Res()->Resource();
}

// `type` is not used for the search, because prefab records are stored under GameObject. Callers
// compare the handle's type themselves.
IResInfo* COpalResourceManager::findPrefabRecord(const std::string& addressKey, const std::type_info& /*type*/,
                                                 const std::string& operation) {
  const CResInfo* info = FindRecord(opal_res_detail::MakeResKey(addressKey, typeid(platform::GameObject)));
  if (info == nullptr) {
    OpalLog::Error("[Opal] " + typeName() + "." + operation + "(" + addressKey + "): not found.");
    throw OpalInvalidOperationError("not found.");
  }
  return const_cast<CResInfo*>(info);
}

// A record that GetPrefabT has converted to a component type no longer passes the type check here.
platform::GameObject* COpalResourceManager::GetPrefab(const std::string& addressKey) {
  IResInfo* info = findPrefabRecord(addressKey, typeid(platform::GameObject), "GetPrefab");
  if (info->Res()->ResourceType() != typeid(platform::GameObject)) {
    OpalLog::Error("[Opal] " + typeName() + ".GetPrefab(" + addressKey + "): Invalid cast.");
    throw OpalInvalidCastError("Invalid cast.");
  }
  return dynamic_cast<platform::GameObject*>(info->Res()->Resource());
}
