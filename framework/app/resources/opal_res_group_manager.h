/*
 * The public templates here are thin: each turns its type argument into a type_info or a group
 * object, a check-in function or a typed callback, and hands these to non-template methods such as
 * registerPersistent, registerSingle, request and loadPrefab. Content is checked in through the
 * one COpalResourceManager, and groups, additive sets and loaders keep the IResInfoPtr records
 * they hold in lists of their own. Waiting rests on counters of outstanding jobs: the manager, a
 * group and a loader each report done from their own count, so a routine can wait on any of the
 * three.
 */
#pragma once
// The resource group manager: loads and releases content in bulk on top of
// the resource manager's shared records, so that a scene change releases
// exactly what the next scene no longer needs.
//
//   persistent groups    one label's templates or assets, loaded for the run
//   the single-scene set the current scene's groups and assets; at a scene
//                        change the new set checks in before the previous
//                        one checks out, so what both use never reaches zero
//   additive sets        assets and templates held by an id until unloaded
//   resource loaders     an owner's private set of templates
//   extra resources      handles released when their scene is unloaded
//
// Scene loaders run: SwapSingleResources; CheckInSingle per label;
// LoadSingle; SingleAssetAsyncT per asset; wait on the manager;
// UnloadPrevious.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/app/resources/opal_resource_manager.h"
#include "framework/foundation/index_container.h"
#include "platform/object/object.h"
#include "platform/routine/routine.h"
#include "platform/scene/scene_manager.h"
#include "platform/text/format.h"

namespace opal_res_detail {
// The typed view of a callback's resource: null stays null, another type
// raises invalid-cast.
template <class T>
T* CastResource(platform::Object* resource) {
  if (resource == nullptr) return nullptr;
  // The cast goes by the object's dynamic type, so a class derived from T passes as well.
  T* typed = dynamic_cast<T*>(resource);
  if (typed == nullptr) throw OpalInvalidCastError("Specified cast is not valid.");
  return typed;
}
using ResourceCallback = std::function<void(platform::Object*)>;
template <class T>
ResourceCallback TypedCallback(VoidDelegate<T*> onCompletedT) {
  // An empty delegate becomes an empty ResourceCallback rather than a wrapper around nothing, so
  // code that receives it can still test whether there is anyone to call.
  if (!onCompletedT) return nullptr;
  // The cast runs when the resource arrives, not when the request is made. A resource of the wrong
  // type therefore raises out of the callback itself, and onCompletedT is not entered.
  return [onCompletedT](platform::Object* resource) { onCompletedT(CastResource<T>(resource)); };
}
}  // namespace opal_res_detail

class COpalResGroupManager final : public IOpalAsync {
 public:
  enum class State : std::int32_t { REGISTER = 0, CHECK_IN_OUT = 1 };

  // One group: one label's content of one type.
  class CResGroupBase : public IOpalAsync, public std::enable_shared_from_this<CResGroupBase> {
   public:
    ~CResGroupBase() override = default;
    const std::string& Label() const { return m_label; }
    const std::type_info& ResType() const { return *m_resType; }
    // The count alone is not enough: it starts at 0, so a group whose locations have not arrived
    // would read as done. A label with no locations is done once its empty list is stored, while
    // one with 3 check-ins outstanding is not done until the count is down to 0.
    bool IsDone() const override { return m_resLocations.has_value() && m_remainGroupJob < 1; }
    bool MoveNext() override;
    void CheckIn() { m_isUsing.ON(); }
    void CheckOut() { m_isUsing.OFF(); }
    bool IsUsing() const { return m_isUsing.IsON(); }
    std::int32_t UseCount() const { return m_isUsing.RefCount(); }
    void Load(VoidDelegate<> onCompleted);
    void Unload();
    // Records of the check-ins not yet checked out, oldest first.
    std::size_t RecordCount() const;
    bool IsChecked() const { return m_checked; }

   protected:
    CResGroupBase(std::string label, COpalResourceManager& rmgr);
    // The kind's check-in of one location.
    virtual IResInfoPtr checkInLocation(const platform::ResourceLocation& location) = 0;
    // Sets the type and asks for the label's locations of it.
    void startQuery(const std::type_info& resType);
    COpalResourceManager& RMgr() const { return *m_rmgr; }

   private:
    // Both routines are static and take a shared owner, so the group stays alive while a routine
    // is suspended. A member routine would carry a bare this and could resume on a group already
    // destroyed.
    static platform::Routine co_procCheckIn(std::shared_ptr<CResGroupBase> self);
    static platform::Routine co_procCheckOut(std::shared_ptr<CResGroupBase> self);
    void takeLocations();
    void onCheckInCompleted();

    CRefBool m_isUsing;
    std::int32_t m_remainGroupJob = 0;
    // No value means the label's locations have not been taken yet; an empty vector means they
    // were and there are none. IsDone relies on the difference.
    std::optional<std::vector<platform::ResourceLocationPtr>> m_resLocations;
    platform::ContentOperationPtr m_query;
    // One batch of records per check-in: a check-out ends the oldest, so a
    // group loaded again before its check-out ran keeps the new records.
    std::deque<std::vector<IResInfoPtr>> m_resInfos;
    VoidDelegate<> m_onCompleted;
    bool m_checked = false;
    std::string m_label;
    // Held as a pointer because a type_info can be neither copied nor assigned. The object typeid
    // names lives until the program ends, so the pointer does not dangle.
    const std::type_info* m_resType = &typeid(platform::GameObject);
    // Not owned: the resource manager has to outlive each group that refers to it.
    COpalResourceManager* m_rmgr;
  };
  using CResGroupPtr = std::shared_ptr<CResGroupBase>;

  // The untyped kind: its records come from CheckInPrefab, with no component type involved.
  class CPrefabGroup final : public CResGroupBase {
   public:
    CPrefabGroup(std::string label, COpalResourceManager& rmgr);

   protected:
    IResInfoPtr checkInLocation(const platform::ResourceLocation& location) override {
      return RMgr().CheckInPrefab(&location);
    }
  };

  // Templates under a label, checked in as their TCOMP component. The query asks for GameObject
  // because that is the type a template is loaded as; TCOMP comes in at the check-in. Groups for
  // two different components therefore both pass GameObject as their type.
  template <class TCOMP>
  class CPrefabGroupT final : public CResGroupBase {
   public:
    CPrefabGroupT(std::string label, COpalResourceManager& rmgr) : CResGroupBase(std::move(label), rmgr) {
      // The query starts as soon as the group is made. This runs inside the constructor, before a
      // shared_ptr owns the group, so nothing startQuery does at this point may call
      // shared_from_this.
      startQuery(typeid(platform::GameObject));
    }

   protected:
    IResInfoPtr checkInLocation(const platform::ResourceLocation& location) override {
      return RMgr().template CheckInPrefabT<TCOMP>(&location);
    }
  };

  // Here the query type and the check-in type are both TASSET, so one label that marks several
  // kinds of content needs a group for each kind wanted.
  template <class TASSET>
  class CAssetGroupT final : public CResGroupBase {
   public:
    CAssetGroupT(std::string label, COpalResourceManager& rmgr) : CResGroupBase(std::move(label), rmgr) {
      startQuery(typeid(TASSET));
    }

   protected:
    IResInfoPtr checkInLocation(const platform::ResourceLocation& location) override {
      return RMgr().template CheckInAssetT<TASSET>(&location);
    }
  };

  // Every group registered under one label in one table.
  class CGroupInfo {
   public:
    explicit CGroupInfo(std::string label) : m_label(std::move(label)) {}
    const std::string& Label() const { return m_label; }
    int Count() const { return static_cast<int>(m_groups.size()); }
    // Appends without looking for a group of the same type. A caller that wants one group per type
    // has to ask FindGroup first.
    void AddGroup(CResGroupPtr group) { m_groups.push_back(std::move(group)); }
    CResGroupBase* FindGroup(const std::type_info& resType) const;
    void CheckIn();
    void CheckOut();
    void Unload();
    void Load(const VoidDelegate<>& onCompleted);
    const std::vector<CResGroupPtr>& Groups() const { return m_groups; }

   private:
    std::vector<CResGroupPtr> m_groups;
    std::string m_label;
  };
  using CGroupInfoPtr = std::shared_ptr<CGroupInfo>;

  // What one additive id holds: indices in a container bounded by maxIndex, and the records of
  // content requested singly. The accessors return mutable references because request adds to a
  // list it is handed.
  class CAdditiveInfo {
   public:
    explicit CAdditiveInfo(int maxIndex) : m_additiveIndices(maxIndex) {}
    CIndexContainer& AdditiveIndices() { return m_additiveIndices; }
    std::vector<IResInfoPtr>& AdditiveIndividuals() { return m_additiveIndividuals; }

   private:
    CIndexContainer m_additiveIndices;
    std::vector<IResInfoPtr> m_additiveIndividuals;
  };

  // An owner's private set of templates.
  class CResLoader final : public IOpalAsync, public std::enable_shared_from_this<CResLoader> {
   public:
    explicit CResLoader(COpalResourceManager& rmgr) : m_rmgr(&rmgr) {}
    template <class TComp>
    IOpalResourcePtr LoadPrefabAsyncT(const std::string& addressKey, VoidDelegate<TComp*> onCompletedT) {
      // The lambda holds addressKey by reference, so loadPrefab must run it before returning and
      // must not store it. The callback is different: it owns its copy of the delegate and may be
      // kept until the load ends.
      return loadPrefab(
          addressKey, typeid(TComp), [this, &addressKey] { return m_rmgr->CheckInPrefabT<TComp>(addressKey); },
          opal_res_detail::TypedCallback<TComp>(std::move(onCompletedT)));
    }
    void UnloadResources();
    // A loader that has been asked for nothing has a count of 0 and so is done at once. MoveNext
    // is the exact opposite test, which keeps a waiting routine going while jobs remain.
    bool IsDone() const override { return m_remainCutomGroupJob < 1; }
    bool MoveNext() override { return m_remainCutomGroupJob > 0; }
    std::int32_t RemainJob() const { return m_remainCutomGroupJob; }
    std::size_t RecordCount() const { return m_individualTable.size(); }

   private:
    // The body shared by each TComp: the template above supplies what depends on the type, and
    // this takes it as plain arguments.
    IOpalResourcePtr loadPrefab(const std::string& addressKey, const std::type_info& type,
                                const std::function<IResInfoPtr()>& checkIn, opal_res_detail::ResourceCallback callback);
    void onCustomGroupCompleted();

    std::vector<CGroupInfoPtr> m_groupTable;
    std::vector<IResInfoPtr> m_individualTable;
    std::int32_t m_remainCutomGroupJob = 0;
    COpalResourceManager* m_rmgr;
  };
  using IOpalResourceLoader = CResLoader;

  struct ExtraInfo_t {
    std::vector<IOpalResourcePtr> m_resTable;
    // Clearing drops the shared pointers without calling Dispose. A handle whose last owner was
    // this list would then be destroyed with its load still held, which its destructor logs as an
    // error.
    void Init() { m_resTable.clear(); }
    void Cleanup();
  };

  explicit COpalResGroupManager(COpalResourceManager& rmgr) : m_rmgr(&rmgr) {}
  ~COpalResGroupManager() override;

  // `onAtlasRequested` is the game's handler of late atlas requests; empty:
  // the manager's own.
  void _Initialize(std::function<void(const std::string&, std::function<void(platform::SpriteAtlas*)>)> onAtlasRequested);

  template <class TAsset>
  void PersistentAssetGroupT(const std::string& label) {
    // The group is built before registerPersistent is entered, so its query has already started by
    // the time the registration is examined.
    registerPersistent(std::make_shared<CAssetGroupT<TAsset>>(label, *m_rmgr), typeid(TAsset),
                       "PersistentAssetGroup<" + platform::TypeName<TAsset>() + ">");
  }
  void PersistentPrefabGroup(const std::string& label);
  void LoadPersistent();
  template <class TComp>
  std::int32_t RegisterPrefabGroupT(const std::string& label) {
    // Unlike the persistent form, this passes a factory: no group exists and no query starts
    // unless registerSingle calls it. The factory holds label by reference and is valid just for
    // the duration of the call.
    return registerSingle(label, "RegisterPrefabGroupT<" + platform::TypeName<TComp>() + ">",
                          [&] { return std::make_shared<CPrefabGroupT<TComp>>(label, *m_rmgr); });
  }
  void FinishRegistration();
  void SwapSingleResources();
  void CheckInSingle(const std::string& label);
  void LoadSingle();
  template <class TAsset>
  IOpalResourcePtr SingleAssetAsyncT(const std::string& addressKey, VoidDelegate<TAsset*> onCompletedT = nullptr) {
    // rejectNull does not return, so an empty address gets neither a resource key nor a check-in.
    if (addressKey.empty()) {
      rejectNull(platform::Format("[Opal] {0}.SingleAssetAsyncT<{1}>(addressKey): addressKey is null.", typeName(),
                                  platform::TypeName<TAsset>()));
    }
    // The key joins the address with the asset type, so one address asked for as two types gives
    // two requests. The check-in is passed as a function, so nothing is checked in before request
    // runs it. The record belongs to the current scene because m_individuals is the list given.
    return request(m_individuals, opal_res_detail::MakeResKey(addressKey, typeid(TAsset)),
                   [&] { return m_rmgr->CheckInAssetT<TAsset>(addressKey); },
                   opal_res_detail::TypedCallback<TAsset>(std::move(onCompletedT)));
  }
  void UnloadPrevious();

  template <class TAsset>
  IOpalResourcePtr AdditiveAssetAsyncT(const std::string& id, const std::string& addressKey,
                                       VoidDelegate<TAsset*> onCompletedT = nullptr) {
    if (addressKey.empty()) {
      rejectNull(platform::Format("[Opal] {0}.AdditiveAssetAsyncT<{1}>({2},addressKey): addressKey is null.",
                                  typeName(), platform::TypeName<TAsset>(), id));
    }
    // The same request as for a single asset, except that the list is the one kept under id, so
    // the record's lifetime follows UnloadAdditive and not the scene change.
    return request(additive(id).AdditiveIndividuals(), opal_res_detail::MakeResKey(addressKey, typeid(TAsset)),
                   [&] { return m_rmgr->CheckInAssetT<TAsset>(addressKey); },
                   opal_res_detail::TypedCallback<TAsset>(std::move(onCompletedT)));
  }
  IOpalResourcePtr AdditivePrefabAsync(const std::string& id, const std::string& addressKey,
                                       VoidDelegate<platform::GameObject*> onCompletedT = nullptr);
  template <class TComp>
  IOpalResourcePtr AdditivePrefabAsyncT(const std::string& id, const std::string& addressKey,
                                        VoidDelegate<TComp*> onCompletedT = nullptr) {
    if (addressKey.empty()) {
      rejectNull(platform::Format("[Opal] {0}.AdditivePrefabAsyncT<{1}>({2},addressKey,onCompletedT): addressKey is null.",
                                  typeName(), platform::TypeName<TComp>(), id));
    }
    // The key is built from GameObject, the type the template is loaded as, and TComp is applied
    // by the check-in and the callback.
    return request(additive(id).AdditiveIndividuals(),
                   opal_res_detail::MakeResKey(addressKey, typeid(platform::GameObject)),
                   [&] { return m_rmgr->CheckInPrefabT<TComp>(addressKey); },
                   opal_res_detail::TypedCallback<TComp>(std::move(onCompletedT)));
  }
  void UnloadAdditive(const std::string& id);
  std::shared_ptr<IOpalResourceLoader> MakeResourceLoader();
  void RegisterExtraRes(platform::SceneHandle byScene, IOpalResourcePtr res);

  // The manager's own count of outstanding jobs. With 2 left, IsDone is false and MoveNext is
  // true; at 0 both flip together, so a waiting routine ends exactly when IsDone turns true.
  bool IsDone() const override { return m_remainGMgrJob < 1; }
  bool MoveNext() override { return m_remainGMgrJob > 0; }

  State GetState() const { return m_state; }
  std::int32_t RemainJob() const { return m_remainGMgrJob; }
  // The single-scene group registered under `label`, or null.
  CGroupInfo* FindSingleGroup(const std::string& label) const;
  CGroupInfo* FindPersistentGroup(const std::string& label) const;
  // The table may not have been created yet, so its presence is tested before it is read; an
  // absent table answers false.
  bool HasAdditive(const std::string& id) const { return m_additiveTable && m_additiveTable->count(id) != 0; }
  std::size_t ExtraCount(platform::SceneHandle scene) const;
  // Disposes every extra handle; the runtime's end.
  void __DisposeAll();

 private:
  void registerPersistent(CResGroupPtr group, const std::type_info& type, const std::string& operation);
  std::int32_t registerSingle(const std::string& label, const std::string& operation,
                              const std::function<CResGroupPtr()>& make);
  // The caller picks the list, and with it how long the record is held: the scene's list or an
  // additive id's. The list and the check-in are borrowed for the call.
  IOpalResourcePtr request(std::vector<IResInfoPtr>& list, const std::string& resKey,
                           const std::function<IResInfoPtr()>& checkIn, opal_res_detail::ResourceCallback callback);
  CAdditiveInfo& additive(const std::string& id);
  void onResGroupMgrCompleted();
  void _onAtlasRequested(const std::string& atlasTag, std::function<void(platform::SpriteAtlas*)> callback);
  void onNativeSceneUnloaded(const platform::SceneInfo& scene);
  // Callers go on without a return after this call, so it has to leave by throwing.
  [[noreturn]] void rejectNull(const std::string& log) const;
  std::string typeName() const { return platform::TypeName(typeid(*this)); }
  // Whatever is not REGISTER reads as CHECK_IN_OUT, so a further State value would need its own
  // case here.
  static const char* StateName(State state) { return state == State::REGISTER ? "REGISTER" : "CHECK_IN_OUT"; }

  // The optional tables can be absent as well as empty, so they have to be tested before they are
  // dereferenced.
  std::optional<std::vector<CGroupInfoPtr>> m_persistentGroupTable;
  std::optional<std::vector<CGroupInfoPtr>> m_groupTable;
  // The previous pair mirrors the current pair below. Both are needed at once during a scene
  // change, when the old set must stay held until the new one has checked in.
  std::unique_ptr<CIndexContainer> m_prevCheckInIndices;
  std::vector<IResInfoPtr> m_prevIndividuals;
  std::unique_ptr<CIndexContainer> m_checkInIndices;
  std::vector<IResInfoPtr> m_individuals;
  // Map nodes do not move, so a reference to one id's set stays good while other ids are added,
  // and ends when that id is erased.
  std::optional<std::map<std::string, std::unique_ptr<CAdditiveInfo>>> m_additiveTable;
  State m_state = State::REGISTER;
  std::int32_t m_remainGMgrJob = 0;
  // Ownership is shared with whoever asked for the loader, so an entry here keeps the loader alive
  // after that owner lets go.
  std::vector<std::shared_ptr<CResLoader>> m_resLoaderTable;
  std::optional<std::map<std::int32_t, ExtraInfo_t>> m_extraTable;
  COpalResourceManager* m_rmgr;
  // A token that dies with the manager: a callback holding a weak_ptr to it can tell whether the
  // manager is still there. Declared last, it is the first member destroyed.
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

using IOpalResGroupManager = COpalResGroupManager;
using IOpalResourceLoader = COpalResGroupManager::CResLoader;
