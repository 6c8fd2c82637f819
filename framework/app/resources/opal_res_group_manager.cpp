/*
 * Loads and releases resources by label, by single address, by additive id, by loader or by scene.
 * A group asks the content service for the locations of its label; a coroutine then checks them in
 * with the resource manager as one batch, and a later unload checks a batch out again. Single
 * groups follow a fixed order: register, `FinishRegistration`, `CheckInSingle`, `LoadSingle`, then
 * `SwapSingleResources` and `UnloadPrevious` to retire that set. Persistent, single and additive
 * loads share the counter `m_remainGMgrJob`, which completions bring down. `_Initialize` comes
 * first, since it creates the tables the other calls use.
 */
#include "framework/app/resources/opal_res_group_manager.h"

#include "framework/app/core/opal_app.h"

namespace {

platform::ContentService* Service() { return platform::ContentService::Current(); }

}  // namespace

// --- CResGroupBase -------------------------------------------------------------------

COpalResGroupManager::CResGroupBase::CResGroupBase(std::string label, COpalResourceManager& rmgr)
    : m_label(std::move(label)), m_rmgr(&rmgr) {}

// Must run before the group is loaded: with neither a query nor a location list, `co_procCheckIn`
// would wait without end. When there is no content service the list is set empty at once, so a
// load completes with nothing. Keeping a pointer to `resType` works because type_info objects live
// until the program ends.
void COpalResGroupManager::CResGroupBase::startQuery(const std::type_info& resType) {
  m_resType = &resType;
  if (platform::ContentService* s = Service()) {
    m_query = s->LoadLocations(m_label, resType);
  } else {
    m_resLocations.emplace();
  }
}

// Polled by `MoveNext` and `co_procCheckIn`. The answer is taken from the query once; later calls
// return at the first test, so the error is logged a single time. An empty list still counts as an
// answer and ends the wait.
void COpalResGroupManager::CResGroupBase::takeLocations() {
  if (m_resLocations || !m_query || !m_query->IsDone()) return;
  m_resLocations = m_query->Locations();
  m_query.reset();
  if (m_resLocations->empty()) {
    OpalLog::Error(platform::Format("[Opal] {0}({1}): not found resource location.", platform::TypeName(typeid(*this)),
                                    m_label));
  }
}

bool COpalResGroupManager::CResGroupBase::MoveNext() {
  takeLocations();
  return !m_resLocations || m_remainGroupJob > 0;
}

std::size_t COpalResGroupManager::CResGroupBase::RecordCount() const {
  std::size_t n = 0;
  // There can be more than one batch when the group is loaded again while an earlier unload is
  // still waiting.
  for (const auto& batch : m_resInfos) n += batch.size();
  return n;
}

// Has three outcomes. While check-ins are pending, the callback joins the waiting ones. When
// `m_checked` is set or `m_isUsing` is not ON, it is called at once and nothing is loaded.
// Otherwise the check-in coroutine starts and the callback waits for it.
void COpalResGroupManager::CResGroupBase::Load(VoidDelegate<> onCompleted) {
  if (m_remainGroupJob >= 1) {
    m_onCompleted += onCompleted;
    return;
  }
  if (m_checked || !m_isUsing.IsON()) {
    if (onCompleted) onCompleted();
    return;
  }
  m_onCompleted += onCompleted;
  m_checked = true;
  OpalApp::StartCo(co_procCheckIn(shared_from_this()));
}

// `self` is held by value in the coroutine, so the group survives the waits even if its table
// drops it meanwhile.
platform::Routine COpalResGroupManager::CResGroupBase::co_procCheckIn(std::shared_ptr<CResGroupBase> self) {
  for (self->takeLocations(); !self->m_resLocations; self->takeLocations()) co_yield nullptr;
  const std::vector<platform::ResourceLocationPtr> locations = *self->m_resLocations;
  // The whole count first: the group cannot complete before every location
  // has been checked in, even when each completes inside its check-in.
  self->m_remainGroupJob += static_cast<std::int32_t>(locations.size());
  std::vector<IResInfoPtr> batch;
  // Weak, because the group keeps these records in `m_resInfos`; a strong pointer inside a
  // resource's callback would keep the group alive through its own records.
  std::weak_ptr<CResGroupBase> weak = self;
  for (auto it = locations.rbegin(); it != locations.rend(); ++it) {
    IResInfoPtr info = self->checkInLocation(**it);
    info->Res()->SetCompleted([weak] {
      if (auto group = weak.lock()) group->onCheckInCompleted();
    });
    batch.push_back(std::move(info));
  }
  // An empty batch is stored as well, so that the matching `co_procCheckOut` has one to take. If
  // the last resource completes inside the loop, the waiting callbacks run before this line, and
  // an unload they start yields until a batch is there.
  self->m_resInfos.push_back(std::move(batch));
  // A label without locations has nothing to wait for.
  if (locations.empty() && self->m_onCompleted) {
    const VoidDelegate<> done = self->m_onCompleted;
    self->m_onCompleted = nullptr;
    done();
  }
}

void COpalResGroupManager::CResGroupBase::onCheckInCompleted() {
  if (!m_onCompleted) return;
  // With three locations the counter goes 3, 2, 1, 0, and the third completion runs the callbacks.
  if (--m_remainGroupJob != 0) return;
  // Copied and cleared before the call, so a callback that unloads and reloads this group adds to
  // a fresh list, not to the one being run.
  const VoidDelegate<> done = m_onCompleted;
  m_onCompleted = nullptr;
  done();
}

// Does nothing unless the group was loaded and `m_isUsing` has gone OFF, which is why callers run
// `CheckOut` first. Clearing `m_checked` here lets a later `Load` start a new batch.
void COpalResGroupManager::CResGroupBase::Unload() {
  if (!m_checked || m_isUsing.IsON()) return;
  m_checked = false;
  OpalApp::StartCo(co_procCheckOut(shared_from_this()));
}

// Takes the oldest batch, so unloads pair with loads in order. If the check-in is still waiting
// for its locations, this yields until the batch arrives.
platform::Routine COpalResGroupManager::CResGroupBase::co_procCheckOut(std::shared_ptr<CResGroupBase> self) {
  while (self->m_resInfos.empty()) co_yield nullptr;
  std::vector<IResInfoPtr> batch = std::move(self->m_resInfos.front());
  self->m_resInfos.pop_front();
  // The batch was filled from the last location to the first, so this walks the original order:
  // locations a, b, c are checked in as c, b, a and checked out as a, b, c.
  for (auto it = batch.rbegin(); it != batch.rend(); ++it) self->m_rmgr->CheckOutResource(it->get());
}

COpalResGroupManager::CPrefabGroup::CPrefabGroup(std::string label, COpalResourceManager& rmgr)
    : CResGroupBase(std::move(label), rmgr) {
  startQuery(typeid(platform::GameObject));
}

// --- CGroupInfo ----------------------------------------------------------------------

COpalResGroupManager::CResGroupBase* COpalResGroupManager::CGroupInfo::FindGroup(const std::type_info& resType) const {
  for (const CResGroupPtr& g : m_groups) {
    if (g->ResType() == resType) return g.get();
  }
  return nullptr;
}

void COpalResGroupManager::CGroupInfo::CheckIn() {
  for (auto it = m_groups.rbegin(); it != m_groups.rend(); ++it) (*it)->CheckIn();
}

void COpalResGroupManager::CGroupInfo::CheckOut() {
  for (auto it = m_groups.rbegin(); it != m_groups.rend(); ++it) (*it)->CheckOut();
}

void COpalResGroupManager::CGroupInfo::Unload() {
  // Iterates over a copy, so the loop stays valid if something set off by an unload changes
  // `m_groups`.
  const std::vector<CResGroupPtr> groups = m_groups;
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) (*it)->Unload();
}

// `onCompleted` runs once per group, not once per label: two groups under one label give two
// calls. Callers therefore add `Count()` to their counter beforehand. The copy keeps the loop
// valid when a callback changes `m_groups`.
void COpalResGroupManager::CGroupInfo::Load(const VoidDelegate<>& onCompleted) {
  const std::vector<CResGroupPtr> groups = m_groups;
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) (*it)->Load(onCompleted);
}

// --- CResLoader ----------------------------------------------------------------------

IOpalResourcePtr COpalResGroupManager::CResLoader::loadPrefab(const std::string& addressKey, const std::type_info& type,
                                                             const std::function<IResInfoPtr()>& checkIn,
                                                             opal_res_detail::ResourceCallback callback) {
  if (addressKey.empty()) {
    OpalLog::Error(platform::Format("[Opal] {0}.LoadPrefabAsyncT<{1}>(addressKey): addressKey is null.",
                                    platform::TypeName(typeid(*this)), platform::TypeName(type)));
    throw OpalArgumentNullError("addressKey is null.");
  }
  // The key uses GameObject whatever `type` is, so requests for one address under different types
  // share a record. The completion below sorts out a type that does not fit.
  const std::string resKey = opal_res_detail::MakeResKey(addressKey, typeid(platform::GameObject));
  IResInfoPtr info;
  bool reused = false;
  // A record found here is not checked in again; the loader holds one check-in per key, matching
  // the single check-out in `UnloadResources`.
  for (const IResInfoPtr& r : m_individualTable) {
    if (r->ResKey() == resKey) {
      info = r;
      reused = true;
      break;
    }
  }
  if (!info) {
    info = checkIn();
    m_individualTable.push_back(info);
  }
  // Counted before `SetCompleted`: a completion that ran at once would otherwise take the counter
  // below zero and throw in `onCustomGroupCompleted`.
  ++m_remainCutomGroupJob;
  std::weak_ptr<CResLoader> weak = weak_from_this();
  const std::string name = platform::TypeName(type);
  // `type` may be captured by reference because type_info objects last for the whole program.
  // Capturing `info` keeps the record until the callback is dropped. If the loader is gone by
  // then, the caller's callback is skipped.
  info->Res()->SetCompleted([weak, reused, &type, info, callback, addressKey, name] {
    auto self = weak.lock();
    if (!self) return;
    self->onCustomGroupCompleted();
    IOpalResource* res = info->Res();
    // Tested only for a reused record, which an earlier request may have made with another type.
    // The exception leaves from the completion, after the job has been counted down, and the
    // caller's callback does not run.
    if (reused && res != nullptr && res->ResourceType() != type) {
      const auto& manager = *self;
      OpalLog::Error(platform::Format("[Opal] {0}.LoadPrefabAsync<{1}>({2}): Invalid cast={3}.",
                                      platform::TypeName(typeid(manager)), name, addressKey,
                                      platform::TypeName(res->ResourceType())));
      throw OpalInvalidCastError("Invalid cast.");
    }
    if (callback) callback(res != nullptr ? res->Resource() : nullptr);
  });
  return std::dynamic_pointer_cast<IOpalResource>(
      std::static_pointer_cast<COpalResourceManager::CResInfo>(info)->ResPtr());
}

void COpalResGroupManager::CResLoader::onCustomGroupCompleted() {
  if (--m_remainCutomGroupJob >= 0) return;
  OpalLog::Error(platform::Format("[Opal] {0}.onCustomGroupCompleted(): Invalid responded, m_remainJob={1}.",
                                  platform::TypeName(typeid(*this)), m_remainCutomGroupJob));
  throw OpalInvalidOperationError("Invalid responded.");
}

void COpalResGroupManager::CResLoader::UnloadResources() {
  // Within each entry `CheckOut` has to precede `Unload`, which ignores groups still in use.
  for (auto it = m_groupTable.rbegin(); it != m_groupTable.rend(); ++it) {
    (*it)->CheckOut();
    (*it)->Unload();
  }
  m_groupTable.clear();
  // Taken out of the member first, so whatever a check-out sets off finds the loader already
  // empty.
  const std::vector<IResInfoPtr> records = std::move(m_individualTable);
  m_individualTable.clear();
  for (const IResInfoPtr& r : records) m_rmgr->CheckOutResource(r.get());
}

// Disposes the newest handle first. The table is emptied beforehand, so a repeated call finds
// nothing left to dispose.
void COpalResGroupManager::ExtraInfo_t::Cleanup() {
  const std::vector<IOpalResourcePtr> handles = std::move(m_resTable);
  m_resTable.clear();
  for (auto it = handles.rbegin(); it != handles.rend(); ++it) (*it)->Dispose();
}

// --- the manager ---------------------------------------------------------------------

COpalResGroupManager::~COpalResGroupManager() { __DisposeAll(); }

// Disposes the handles bound to scenes. Before `_Initialize` there is no table and nothing
// happens; the destructor's call after an explicit one finds the table empty.
void COpalResGroupManager::__DisposeAll() {
  if (!m_extraTable) return;
  for (auto& [scene, extra] : *m_extraTable) extra.Cleanup();
  m_extraTable->clear();
}

void COpalResGroupManager::_Initialize(
    std::function<void(const std::string&, std::function<void(platform::SpriteAtlas*)>)> onAtlasRequested) {
  OpalLog::Log("[Opal] ########## COpalResGroupManager _Initialized");
  m_prevIndividuals.clear();
  m_individuals.clear();
  m_additiveTable.emplace();
  m_resLoaderTable.clear();
  m_extraTable.emplace();
  m_persistentGroupTable.emplace();
  m_groupTable.emplace();
  // The callbacks below are handed to the scene manager and the content service, which may outlive
  // this object. Once the token has expired, a late call does nothing instead of using a dead
  // `this`.
  std::weak_ptr<int> alive = m_alive;
  if (platform::SceneManager* scenes = platform::SceneManager::Current()) {
    scenes->SceneUnloaded().Add([this, alive](const platform::SceneInfo& scene) {
      if (!alive.expired()) onNativeSceneUnloaded(scene);
    });
  }
  // The scene hook is already in place here, so scene-bound handles are disposed on unload even
  // without a content service.
  platform::ContentService* s = Service();
  if (s == nullptr) return;
  // A handler passed in takes the place of `_onAtlasRequested` entirely.
  if (onAtlasRequested) {
    s->SetAtlasRequestHandler(std::move(onAtlasRequested));
    return;
  }
  s->SetAtlasRequestHandler([this, alive](const std::string& tag, std::function<void(platform::SpriteAtlas*)> cb) {
    if (!alive.expired()) _onAtlasRequested(tag, std::move(cb));
  });
}

void COpalResGroupManager::rejectNull(const std::string& log) const {
  OpalLog::Error(log);
  throw OpalArgumentNullError("addressKey is null.");
}

// The group is checked in before it is stored, so that `LoadPersistent` finds it in use and really
// loads it. A label can hold several groups but one per resource type; a second of the same type
// throws and is not added.
void COpalResGroupManager::registerPersistent(CResGroupPtr group, const std::type_info& type,
                                              const std::string& operation) {
  group->CheckIn();
  CGroupInfo* info = FindPersistentGroup(group->Label());
  if (info == nullptr) {
    m_persistentGroupTable->push_back(std::make_shared<CGroupInfo>(group->Label()));
    info = m_persistentGroupTable->back().get();
  } else if (info->FindGroup(type) != nullptr) {
    OpalLog::Error(platform::Format("[Opal] {0}.{1}({2}): Duplicated.", typeName(), operation, group->Label()));
    throw OpalInvalidOperationError("Duplicated.");
  }
  info->AddGroup(std::move(group));
}

void COpalResGroupManager::PersistentPrefabGroup(const std::string& label) {
  registerPersistent(std::make_shared<CPrefabGroup>(label, *m_rmgr), typeid(platform::GameObject),
                     "PersistentAssetGroup");
}

// Returns null both for an unknown label and before `_Initialize`. The pointer is borrowed from
// the table, whose entries are shared pointers, so adding labels later does not move the object.
COpalResGroupManager::CGroupInfo* COpalResGroupManager::FindPersistentGroup(const std::string& label) const {
  if (!m_persistentGroupTable) return nullptr;
  for (const CGroupInfoPtr& g : *m_persistentGroupTable) {
    if (g->Label() == label) return g.get();
  }
  return nullptr;
}

COpalResGroupManager::CGroupInfo* COpalResGroupManager::FindSingleGroup(const std::string& label) const {
  if (!m_groupTable) return nullptr;
  for (const CGroupInfoPtr& g : *m_groupTable) {
    if (g->Label() == label) return g.get();
  }
  return nullptr;
}

void COpalResGroupManager::LoadPersistent() {
  std::weak_ptr<int> alive = m_alive;
  const VoidDelegate<> done = [this, alive] {
    if (!alive.expired()) onResGroupMgrCompleted();
  };
  const std::vector<CGroupInfoPtr> table = *m_persistentGroupTable;
  for (auto it = table.rbegin(); it != table.rend(); ++it) {
    // Added before `Load`, which may call `done` at once. A label with two groups adds 2 and gets
    // two `done` calls; counting afterwards would let the counter drop below zero and throw.
    m_remainGMgrJob += (*it)->Count();
    (*it)->Load(done);
  }
}

// Returns the label's position in `m_groupTable`, the number the index containers store later: the
// first label gets 0, the next new one 1. Outside the REGISTER state it logs and returns -1.
std::int32_t COpalResGroupManager::registerSingle(const std::string& label, const std::string& operation,
                                                  const std::function<CResGroupPtr()>& make) {
  if (m_state != State::REGISTER) {
    OpalLog::Error(platform::Format("[Opal] {0}.{1}({2}): Reject, Invalid state={3}.", typeName(), operation, label,
                                    StateName(m_state)));
    return -1;
  }
  // Made only after the state check, because constructing a group such as `CPrefabGroup` already
  // starts a location query.
  CResGroupPtr group = make();
  CGroupInfo* info = FindSingleGroup(label);
  if (info == nullptr) {
    m_groupTable->push_back(std::make_shared<CGroupInfo>(label));
    info = m_groupTable->back().get();
  } else if (info->FindGroup(typeid(platform::GameObject)) != nullptr) {
    OpalLog::Error(platform::Format("[Opal] {0}.{1}({2}): Duplicated.", typeName(), operation, label));
    throw OpalInvalidOperationError("Duplicated.");
  }
  info->AddGroup(std::move(group));
  for (std::size_t i = 0; i < m_groupTable->size(); ++i) {
    if ((*m_groupTable)[i].get() == info) return static_cast<std::int32_t>(i);
  }
  return -1;
}

void COpalResGroupManager::FinishRegistration() {
  if (m_state != State::REGISTER) {
    OpalLog::Error(platform::Format("[Opal] {0}.Init(): Reject, Invalid state={1}.", typeName(), StateName(m_state)));
    return;
  }
  // The highest valid position, not the count: three labels give 2, no labels give -1.
  const int maxIndex = static_cast<int>(m_groupTable->size()) - 1;
  // The index container refuses a maximum below 0 itself.
  m_checkInIndices = std::make_unique<CIndexContainer>(maxIndex);
  m_prevCheckInIndices = std::make_unique<CIndexContainer>(maxIndex);
  // Set last, when both containers exist, since the calls allowed in this state dereference them.
  // From here on `registerSingle` rejects new labels, which keeps the stored positions valid.
  m_state = State::CHECK_IN_OUT;
}

// Turns the current set into the previous one and leaves an empty index set to fill for what comes
// next. It throws while previous indices remain, as the swap would bring them back as current;
// `UnloadPrevious` clears them.
void COpalResGroupManager::SwapSingleResources() {
  if (m_prevCheckInIndices && m_prevCheckInIndices->Count() > 0) {
    OpalLog::Error(platform::Format("[Opal] {0}.SwapSingleResources(): Reject, after unload previous resources.",
                                    typeName()));
    throw OpalInvalidOperationError("after previous resources.");
  }
  std::swap(m_checkInIndices, m_prevCheckInIndices);
  std::swap(m_individuals, m_prevIndividuals);
}

void COpalResGroupManager::CheckInSingle(const std::string& label) {
  if (m_state != State::CHECK_IN_OUT) {
    OpalLog::Error(platform::Format("[Opal] {0}.CheckInSingle({1}): Reject, Invalid state={2}.", typeName(), label,
                                    StateName(m_state)));
    return;
  }
  int position = -1;
  for (std::size_t i = 0; i < m_groupTable->size(); ++i) {
    if ((*m_groupTable)[i]->Label() == label) position = static_cast<int>(i);
  }
  if (position < 0) {
    OpalLog::Error(platform::Format("[Opal] {0}.CheckInSingle({1}): not found group.", typeName(), label));
    throw OpalInvalidOperationError("not found group.");
  }
  // A label already in the set gets no second `CheckIn`, because `UnloadPrevious` gives each
  // stored position just one `CheckOut`.
  if (!m_checkInIndices->TryAdd(position)) {
    OpalLog::Warning(platform::Format("[Opal] {0}.CheckInSingle({1}): Duplicated.", typeName(), label));
    return;
  }
  (*m_groupTable)[static_cast<std::size_t>(position)]->CheckIn();
}

void COpalResGroupManager::LoadSingle() {
  if (m_state != State::CHECK_IN_OUT) {
    OpalLog::Warning(platform::Format("[Opal] {0}.LoadSingle(): Reject, Invalid state={1}.", typeName(),
                                      StateName(m_state)));
    return;
  }
  std::weak_ptr<int> alive = m_alive;
  const VoidDelegate<> done = [this, alive] {
    if (!alive.expired()) onResGroupMgrCompleted();
  };
  // Copied first, because a callback run by `Load` may check in more labels or swap the sets while
  // this loop is going.
  std::vector<int> positions;
  for (const int i : *m_checkInIndices) positions.push_back(i);
  for (const int i : positions) {
    const CGroupInfoPtr info = (*m_groupTable)[static_cast<std::size_t>(i)];
    // Counted even for a group that is already loaded: its `Load` calls `done` at once, which
    // takes the job off again.
    m_remainGMgrJob += info->Count();
    info->Load(done);
  }
}

// Finds or makes the record for `resKey` in the given list. Two requests for one key share a
// single check-in, so the list's later unload checks it out once, yet they count as two jobs and
// both callbacks run. `checkIn` is called here or not at all, so it may refer to the caller's
// locals.
IOpalResourcePtr COpalResGroupManager::request(std::vector<IResInfoPtr>& list, const std::string& resKey,
                                               const std::function<IResInfoPtr()>& checkIn,
                                               opal_res_detail::ResourceCallback callback) {
  IResInfoPtr info;
  for (const IResInfoPtr& r : list) {
    if (r->ResKey() == resKey) info = r;
  }
  if (!info) {
    info = checkIn();
    list.push_back(info);
  }
  ++m_remainGMgrJob;
  std::weak_ptr<int> alive = m_alive;
  info->Res()->SetCompleted([this, alive, info, callback] {
    if (alive.expired()) return;
    // The job is counted down before the caller's callback, which gets null if the record has no
    // resource by then.
    onResGroupMgrCompleted();
    if (callback) callback(info->Res() != nullptr ? info->Res()->Resource() : nullptr);
  });
  return std::static_pointer_cast<COpalResourceManager::CResInfo>(info)->ResPtr();
}

void COpalResGroupManager::UnloadPrevious() {
  if (m_state != State::CHECK_IN_OUT) {
    OpalLog::Warning(platform::Format("[Opal] {0}.UnloadPrevious(): Reject, Invalid state={1}.", typeName(),
                                      StateName(m_state)));
    return;
  }
  if (m_prevCheckInIndices->Count() > 0) {
    std::vector<int> positions;
    for (const int i : *m_prevCheckInIndices) positions.push_back(i);
    for (const int i : positions) {
      const CGroupInfoPtr info = (*m_groupTable)[static_cast<std::size_t>(i)];
      // A group whose `m_isUsing` is still ON after this `CheckOut` keeps its resources, because
      // `Unload` then returns early. Checking in the new set before this call therefore matters
      // for labels present in both.
      info->CheckOut();
      info->Unload();
    }
    m_prevCheckInIndices->Clear();
  }
  // Moved out before the check-outs, so anything they set off sees an empty previous list.
  const std::vector<IResInfoPtr> records = std::move(m_prevIndividuals);
  m_prevIndividuals.clear();
  for (auto it = records.rbegin(); it != records.rend(); ++it) m_rmgr->CheckOutResource(it->get());
}

// Creates the entry for an id on first use. Its index container gets the same upper bound as in
// `FinishRegistration`, so `m_groupTable` must exist by now.
COpalResGroupManager::CAdditiveInfo& COpalResGroupManager::additive(const std::string& id) {
  auto it = m_additiveTable->find(id);
  if (it == m_additiveTable->end()) {
    auto info = std::make_unique<CAdditiveInfo>(static_cast<int>(m_groupTable->size()) - 1);
    it = m_additiveTable->emplace(id, std::move(info)).first;
  }
  return *it->second;
}

IOpalResourcePtr COpalResGroupManager::AdditivePrefabAsync(const std::string& id, const std::string& addressKey,
                                                           VoidDelegate<platform::GameObject*> onCompletedT) {
  // `rejectNull` throws, so an empty key never reaches `additive` and leaves no entry behind for
  // the id.
  if (addressKey.empty()) {
    rejectNull(platform::Format("[Opal] {0}.AdditivePrefabAsync({1},addressKey): addressKey is null.", typeName(), id));
  }
  return request(additive(id).AdditiveIndividuals(),
                 opal_res_detail::MakeResKey(addressKey, typeid(platform::GameObject)),
                 [&] { return m_rmgr->CheckInPrefab(addressKey); },
                 opal_res_detail::TypedCallback<platform::GameObject>(std::move(onCompletedT)));
}

void COpalResGroupManager::UnloadAdditive(const std::string& id) {
  if (m_state != State::CHECK_IN_OUT) {
    OpalLog::Warning(platform::Format("[Opal] {0}.UnloadAdditive({1}): Reject, Invalid state={2}.", typeName(), id,
                                      StateName(m_state)));
    return;
  }
  // An id that was never requested, or is already unloaded, is ignored without a log.
  const auto it = m_additiveTable->find(id);
  if (it == m_additiveTable->end()) return;
  // The entry leaves the table before anything is released, so a request for the same id made
  // during the release starts a fresh entry instead of joining the dying one.
  std::unique_ptr<CAdditiveInfo> info = std::move(it->second);
  m_additiveTable->erase(it);
  if (info->AdditiveIndices().Count() > 0) {
    std::vector<int> positions;
    for (const int i : info->AdditiveIndices()) positions.push_back(i);
    for (const int i : positions) {
      const CGroupInfoPtr group = (*m_groupTable)[static_cast<std::size_t>(i)];
      group->CheckOut();
      group->Unload();
    }
    info->AdditiveIndices().Clear();
  }
  std::vector<IResInfoPtr>& records = info->AdditiveIndividuals();
  for (auto r = records.rbegin(); r != records.rend(); ++r) m_rmgr->CheckOutResource(r->get());
  records.clear();
}

std::shared_ptr<IOpalResourceLoader> COpalResGroupManager::MakeResourceLoader() {
  // Has to be owned by a shared pointer: `loadPrefab` calls `weak_from_this`, and without an owner
  // its completions would find no loader and be skipped.
  auto loader = std::make_shared<CResLoader>(*m_rmgr);
  m_resLoaderTable.push_back(loader);
  return loader;
}

void COpalResGroupManager::RegisterExtraRes(platform::SceneHandle byScene, IOpalResourcePtr res) {
  const platform::SceneManager* scenes = platform::SceneManager::Current();
  // Stricter than `OpalRes::checkOwner`: `kPersistentScene` is refused even when the scene manager
  // calls it valid.
  const bool valid = scenes != nullptr && scenes->IsValid(byScene) && byScene != platform::kPersistentScene;
  if (!valid) {
    const platform::SceneInfo* info = scenes != nullptr ? scenes->Find(byScene) : nullptr;
    OpalLog::Error(platform::Format("[Opal] {0}.RegisterExtraRes(): Invalid byScene={1}.", typeName(),
                                    info != nullptr ? info->name : std::string()));
    throw OpalInvalidOperationError("Invalid byScene.");
  }
  // The first handle for a scene creates its entry; later ones join it and are disposed together
  // in `onNativeSceneUnloaded`.
  auto it = m_extraTable->find(byScene);
  if (it == m_extraTable->end()) {
    it = m_extraTable->emplace(byScene, ExtraInfo_t{}).first;
    it->second.Init();
  }
  it->second.m_resTable.push_back(std::move(res));
}

std::size_t COpalResGroupManager::ExtraCount(platform::SceneHandle scene) const {
  if (!m_extraTable) return 0;
  const auto it = m_extraTable->find(scene);
  return it == m_extraTable->end() ? 0 : it->second.m_resTable.size();
}

void COpalResGroupManager::onNativeSceneUnloaded(const platform::SceneInfo& scene) {
  if (!m_extraTable) return;
  const auto it = m_extraTable->find(scene.handle);
  if (it == m_extraTable->end()) return;
  // Moved out and erased before `Cleanup`, because disposing a handle could lead back to
  // `m_extraTable` and invalidate the iterator.
  ExtraInfo_t extra = std::move(it->second);
  m_extraTable->erase(it);
  extra.Cleanup();
}

// Takes one job off the counter shared by `LoadPersistent`, `LoadSingle` and `request`. With two
// jobs counted, two calls give 1 and 0; a third gives -1, meaning a completion nobody counted, and
// throws.
void COpalResGroupManager::onResGroupMgrCompleted() {
  if (--m_remainGMgrJob >= 0) return;
  OpalLog::Error(platform::Format("[Opal] {0}.onResGroupMgrCompleted(): Invalid responded, m_remainJob={1}.",
                                  typeName(), m_remainGMgrJob));
  throw OpalInvalidOperationError("Invalid responded.");
}

void COpalResGroupManager::_onAtlasRequested(const std::string& atlasTag,
                                             std::function<void(platform::SpriteAtlas*)> callback) {
  platform::ContentService* s = Service();
  // The requester still gets an answer, a null atlas, when there is no service to load from.
  if (s == nullptr) {
    if (callback) callback(nullptr);
    return;
  }
  const platform::LoadHandle load = s->Load<platform::SpriteAtlas>(atlasTag);
  s->OnCompleted(load, [callback](platform::LoadHandle finished) {
    // Fetched again because the service may have gone since the request; without it there is no
    // result to read and the callback is not called.
    platform::ContentService* now = Service();
    if (now == nullptr) return;
    if (callback) callback(now->ResultAs<platform::SpriteAtlas>(finished));
    // Released last, since `ResultAs` reads the atlas through this handle.
    now->Release(finished);
  });
}
