/*
 * Carries out the parts of the load handles that do not depend on a type. A constructor starts or
 * adopts a load and passes it to _init, which takes a finished result at once or leaves it to
 * onLoadCompleted; Dispose or the destructor then gives the load back through CLoadSlot. The slot
 * asks for the current content service on each call, and without one it reads as invalid, finished
 * and without a result.
 */
#include "framework/app/resources/opal_resource.h"

#include "framework/app/core/opal_app.h"

namespace opal_res_detail {

namespace {
platform::ContentService* Service() { return platform::ContentService::Current(); }
}  // namespace

bool CLoadSlot::IsValid() const {
  const platform::ContentService* s = Service();
  return s != nullptr && s->IsValid(m_handle);
}

bool CLoadSlot::IsDone() const {
  const platform::ContentService* s = Service();
  // Without a service nothing could ever finish, so the answer is done; otherwise a routine
  // waiting on the handle would never end.
  return s == nullptr || s->IsDone(m_handle);
}

platform::Object* CLoadSlot::Result() const {
  const platform::ContentService* s = Service();
  return s == nullptr ? nullptr : s->Result(m_handle);
}

void CLoadSlot::OnCompleted(std::function<void(platform::LoadHandle)> fn) const {
  platform::ContentService* s = Service();
  if (s == nullptr) return;
  // The callback keeps a weak reference to the token, not the slot. Since fn usually holds a bare
  // pointer to the handle, the token is tested before fn is touched.
  std::weak_ptr<int> alive = m_token;
  s->OnCompleted(m_handle, [alive, fn = std::move(fn)](platform::LoadHandle finished) {
    if (!alive.expired()) fn(finished);
  });
}

void CLoadSlot::Attach(std::function<void()> fn) const {
  platform::ContentService* s = Service();
  if (s == nullptr) return;
  s->OnCompleted(m_handle, [fn = std::move(fn)](platform::LoadHandle) { fn(); });
}

void CLoadSlot::Release() {
  // The slot is emptied first, so a second Release, or a callback run by this one, finds nothing
  // left to give back.
  const platform::LoadHandle taken = m_handle;
  m_handle = {};
  platform::ContentService* s = Service();
  if (s == nullptr || !s->IsValid(taken)) return;
  if (s->IsDone(taken)) return s->Release(taken);
  // Captures nothing of the slot, which may be gone by then, and looks the service up again
  // because it may be gone too.
  s->OnCompleted(taken, [](platform::LoadHandle finished) {
    if (platform::ContentService* now = platform::ContentService::Current()) now->Release(finished);
  });
}

void CLoadSlot::ReleaseForgotten(const std::string& text) {
  // A disposed handle has an empty slot and leaves here without a log entry.
  if (!IsValid()) return;
  if (!OpalApp::__Quit) OpalLog::Error(text);
  // Forgetting `Dispose` must not keep the content resident for the rest of
  // the run: the load goes with its last owner.
  Release();
}

void RaiseNull(const std::string& log, const char* what) {
  OpalLog::Error(log);
  throw OpalArgumentNullError(what);
}

void RaiseNotFound(const std::string& log) {
  OpalLog::Error(log);
  throw OpalInvalidOperationError("Not found.");
}

bool IsLive(const platform::Object* object) {
  if (object == nullptr) return false;
  // A destroyed object can still have a non-null pointer, so game objects and components are asked
  // directly; other kinds count as live when not null.
  if (const auto* go = dynamic_cast<const platform::GameObject*>(object)) return !go->IsDestroyed();
  if (const auto* c = dynamic_cast<const platform::Component*>(object)) return !c->IsDestroyed();
  return true;
}

platform::LoadHandle LoadByKey(const std::string& key, const std::type_info& type) {
  platform::ContentService* s = Service();
  return s == nullptr ? platform::LoadHandle{} : s->Load(key, type);
}

platform::LoadHandle LoadByRef(platform::AssetReference& ref, const std::type_info& type) {
  // An adopted load keeps the type it was started with; type matters just for a new one.
  if (ref.IsValid()) return ref.OperationHandle();
  return ref.LoadAssetAsync(type);
}

std::string RefKey(const platform::AssetReference& ref, bool withSubObject) {
  // GUID ab12 with sub-object icon gives "g: ab12[icon]"; without the flag or the sub-object it
  // gives "g: ab12".
  std::string key = "g: " + ref.AssetGUID();
  if (withSubObject && !ref.SubObjectName().empty()) key += "[" + ref.SubObjectName() + "]";
  return key;
}

}  // namespace opal_res_detail

// --- COpalPrefab ---------------------------------------------------------------------

COpalPrefab::~COpalPrefab() { m_opHandle.ReleaseForgotten("~COpalPrefab(): Not released. " + DEV_m_key); }

void COpalPrefab::SetCompleted(VoidDelegate<> onCompleted) {
  if (!onCompleted) {
    opal_res_detail::RaiseNull("[Opal] " + platform::TypeName(typeid(*this)) + ".SetCompleted(): onCompleted is null.",
                               "onCompleted is null.");
  }
  if (IsDone()) return onCompleted();
  // Captures the delegate and not this, so it still runs if the handle is disposed or destroyed
  // first.
  m_opHandle.Attach([onCompleted] { onCompleted(); });
}

void COpalPrefab::Dispose() {
  if (!m_opHandle.IsValid()) return;
  m_resource = nullptr;
  m_opHandle.Release();
}

void COpalPrefab::_init(platform::LoadHandle handle) {
  // The slot must hold the load before the calls below, which read it.
  m_opHandle.Set(handle);
  if (!m_opHandle.IsDone()) {
    m_opHandle.OnCompleted([this](platform::LoadHandle finished) { onLoadCompleted(finished); });
    return;
  }
  platform::GameObject* result = Prefab();
  if (!opal_res_detail::IsLive(result)) return;
  // During construction there is no converter yet, so the template itself is stored; a later
  // Convert replaces it.
  m_resource = m_converter ? m_converter->To(result) : result;
}

void COpalPrefab::onLoadCompleted(platform::LoadHandle finished) {
  // After Dispose the slot is empty, and a late completion must not fill m_resource again.
  if (!m_opHandle.IsValid() || !(m_opHandle.Handle() == finished)) return;
  platform::GameObject* result = Prefab();
  if (!opal_res_detail::IsLive(result)) return;
  // A Convert made while the load was pending takes effect here, and raises from here if the
  // component is missing.
  m_resource = m_converter ? m_converter->To(result) : result;
}

COpalPrefabByStr::COpalPrefabByStr(const std::string& addressKey) {
  DEV_m_key = addressKey;
  _init(opal_res_detail::LoadByKey(addressKey, typeid(platform::GameObject)));
}

COpalPrefabByRef::COpalPrefabByRef(platform::AssetReference& ref) {
  DEV_m_key = opal_res_detail::RefKey(ref, false);
  _init(opal_res_detail::LoadByRef(ref, typeid(platform::GameObject)));
}

COpalPrefabByLoc::COpalPrefabByLoc(const platform::ResourceLocation& loc) {
  DEV_m_key = loc.primaryKey;
  _init(opal_res_detail::LoadByKey(loc.primaryKey, typeid(platform::GameObject)));
}
