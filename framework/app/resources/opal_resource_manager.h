#pragma once
// The resource manager: one shared record per resource key (address, ":"
// and the short type name), counted by use. The group manager checks
// records in and out; game code reads them by address; loaders wait on it
// until every tracked load and every shared load has finished.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "framework/app/resources/opal_resource.h"
#include "framework/foundation/ref_bool.h"
#include "platform/content/load_handle.h"

// A shared record: its key and the handle that loads it.
class IResInfo {
 public:
  virtual ~IResInfo() = default;
  virtual const std::string& ResKey() const = 0;
  virtual IOpalResource* Res() const = 0;
};
using IResInfoPtr = std::shared_ptr<IResInfo>;

class IOpalResourceManager : public IOpalAsync {
 public:
  // Read-only lookups; no use is counted. Null while loading or after a
  // failed load. Raise invalid-operation "not found." without a record and
  // invalid-cast "Invalid cast." for another type.
  template <class TAsset>
  TAsset* GetAssetT(const std::string& addressKey) {
    return dynamic_cast<TAsset*>(getAsset(addressKey, typeid(TAsset)));
  }
  template <class TComp>
  TComp* GetPrefabT(const std::string& addressKey);
  virtual platform::GameObject* GetPrefab(const std::string& addressKey) = 0;
  void Reset() override {}

 protected:
  virtual platform::Object* getAsset(const std::string& addressKey, const std::type_info& type) = 0;
  virtual IResInfo* findPrefabRecord(const std::string& addressKey, const std::type_info& type,
                                     const std::string& operation) = 0;
};

class COpalResourceManager final : public IOpalResourceManager {
 public:
  class CResInfo final : public IResInfo {
   public:
    CResInfo(std::string resKey, IOpalResourcePtr res) : m_isUsing(true), m_resKey(std::move(resKey)), m_res(std::move(res)) {}
    const std::string& ResKey() const override { return m_resKey; }
    IOpalResource* Res() const override { return m_res.get(); }
    const IOpalResourcePtr& ResPtr() const { return m_res; }
    void CheckIn() { m_isUsing.ON(); }
    // True when this ended the last use: the handle is disposed and dropped.
    bool CheckOut();
    std::int32_t UseCount() const { return m_isUsing.RefCount(); }

   private:
    CRefBool m_isUsing;
    std::string m_resKey;
    IOpalResourcePtr m_res;
  };

  ~COpalResourceManager() override;

  void _Initialize();
  bool IsInitialized() const { return m_resTable.has_value(); }

  // Each answers the record now in use by the caller.
  template <class TAsset>
  IResInfoPtr CheckInAssetT(const std::string& addressKey);
  template <class TAsset>
  IResInfoPtr CheckInAssetT(const platform::ResourceLocation* loc);
  template <class TComp>
  IResInfoPtr CheckInPrefabT(const std::string& addressKey);
  template <class TComp>
  IResInfoPtr CheckInPrefabT(const platform::ResourceLocation* loc);
  IResInfoPtr CheckInPrefab(const std::string& addressKey);
  IResInfoPtr CheckInPrefab(const platform::ResourceLocation* loc);
  void CheckOutResource(const IResInfo* resInfo);

  void TrackON();
  void TrackOFF();

  platform::GameObject* GetPrefab(const std::string& addressKey) override;
  bool IsDone() const override { return m_remainRMgrJob < 1; }
  bool MoveNext() override { return m_remainRMgrJob > 0; }

  std::int32_t RemainJob() const { return m_remainRMgrJob; }
  std::int32_t TrackingJob() const { return m_trackingJob; }
  std::size_t RecordCount() const { return m_resTable ? m_resTable->size() : 0; }
  // The record under `resKey`, or null.
  const CResInfo* FindRecord(const std::string& resKey) const;
  // Disposes every record's handle and forgets them; the runtime's end.
  void __DisposeAll();

 protected:
  platform::Object* getAsset(const std::string& addressKey, const std::type_info& type) override;
  IResInfo* findPrefabRecord(const std::string& addressKey, const std::type_info& type,
                             const std::string& operation) override;

 private:
  IResInfoPtr checkIn(const std::string& resKey, const std::function<IOpalResourcePtr()>& make);
  void checkAddress(const std::string& addressKey, const std::string& operation) const;
  void checkLocation(const platform::ResourceLocation* loc, const std::string& operation, const std::type_info& type,
                     const std::type_info& required) const;
  void onResourceMgrCompleted();
  std::string typeName() const;

  std::optional<std::unordered_map<std::string, std::shared_ptr<CResInfo>>> m_resTable;
  std::int32_t m_remainRMgrJob = 0;
  std::int32_t m_trackingJob = 0;
  // Completions that arrive after the manager went are dropped.
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

namespace opal_res_detail {
std::string MakeResKey(const std::string& address, const std::type_info& type);
}  // namespace opal_res_detail

// --- templates ---------------------------------------------------------------------

template <class TComp>
TComp* IOpalResourceManager::GetPrefabT(const std::string& addressKey) {
  IResInfo* info = findPrefabRecord(addressKey, typeid(TComp), "GetPrefabT<" + platform::TypeName<TComp>() + ">");
  if (auto* untyped = dynamic_cast<COpalPrefab*>(info->Res());
      untyped != nullptr && untyped->ResourceType() == typeid(platform::GameObject)) {
    untyped->Convert<TComp>();
  }
  if (info->Res()->ResourceType() != typeid(TComp)) {
    OpalLog::Error("[Opal] " + platform::TypeName(typeid(*this)) + ".GetPrefabT<" + platform::TypeName<TComp>() + ">(" +
                   addressKey + "): Invalid cast.");
    throw OpalInvalidCastError("Invalid cast.");
  }
  return dynamic_cast<TComp*>(info->Res()->Resource());
}

template <class TAsset>
IResInfoPtr COpalResourceManager::CheckInAssetT(const std::string& addressKey) {
  checkAddress(addressKey, "CheckInAssetT<" + platform::TypeName<TAsset>() + ">");
  return checkIn(opal_res_detail::MakeResKey(addressKey, typeid(TAsset)),
                 [&] { return std::make_shared<COpalAssetByStrT<TAsset>>(addressKey); });
}

template <class TAsset>
IResInfoPtr COpalResourceManager::CheckInAssetT(const platform::ResourceLocation* loc) {
  checkLocation(loc, "CheckInAssetT<" + platform::TypeName<TAsset>() + ">", typeid(TAsset), typeid(TAsset));
  return checkIn(opal_res_detail::MakeResKey(loc->primaryKey, *loc->resourceType),
                 [&] { return std::make_shared<COpalAssetByLocT<TAsset>>(*loc); });
}

template <class TComp>
IResInfoPtr COpalResourceManager::CheckInPrefabT(const std::string& addressKey) {
  checkAddress(addressKey, "CheckInPrefabT<" + platform::TypeName<TComp>() + ">");
  return checkIn(opal_res_detail::MakeResKey(addressKey, typeid(platform::GameObject)),
                 [&] { return std::make_shared<COpalPrefabByStrT<TComp>>(addressKey); });
}

template <class TComp>
IResInfoPtr COpalResourceManager::CheckInPrefabT(const platform::ResourceLocation* loc) {
  checkLocation(loc, "CheckInPrefabT<" + platform::TypeName<TComp>() + ">", typeid(TComp),
                typeid(platform::GameObject));
  return checkIn(opal_res_detail::MakeResKey(loc->primaryKey, *loc->resourceType),
                 [&] { return std::make_shared<COpalPrefabByLocT<TComp>>(*loc); });
}
