#pragma once
// Handles of one load of the content service: they start (or adopt) the
// load when made, can be waited on by a routine, hand the loaded object out
// with its type, run completion callbacks, and release the load when
// disposed.
//
//   COpalAssetT<TASSET>   any asset (sprites, atlases, tables, ...)
//   COpalPrefabT<TCOMP>   an object template, handed out as its TCOMP
//   COpalPrefab           an object template, convertible once to a TCOMP
//
// Each is made by one of the construction forms below (by address, by
// asset reference, by resource location) and belongs to whoever made it.
// The owner calls `Dispose`; a handle that goes without it logs an error
// and gives its load back.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "framework/foundation/delegates.h"
#include "framework/foundation/opal_async.h"
#include "framework/foundation/opal_errors.h"
#include "framework/foundation/opal_log.h"
#include "platform/content/asset_reference.h"
#include "platform/content/content_service.h"
#include "platform/core/type_name.h"
#include "platform/object/object.h"

class IOpalResource : public IOpalAsync {
 public:
  // The loaded engine object (or component), or null.
  virtual platform::Object* Resource() const = 0;
  // The type `Resource` has when set.
  virtual const std::type_info& ResourceType() const = 0;
  // Runs `onCompleted` once the load has finished: inside the call when it
  // has. Raises argument-null for an empty callback.
  virtual void SetCompleted(VoidDelegate<> onCompleted) = 0;
  virtual void Dispose() = 0;
  void Reset() override {}
};
using IOpalResourcePtr = std::shared_ptr<IOpalResource>;

namespace opal_res_detail {

// The load a handle holds, with a liveness token so that callbacks the
// handle attached never reach it once it is gone.
class CLoadSlot {
 public:
  platform::LoadHandle Handle() const { return m_handle; }
  void Set(platform::LoadHandle handle) { m_handle = handle; }
  bool IsValid() const;
  bool IsDone() const;
  platform::Object* Result() const;
  // Runs `fn` with the finished load while the owner lives.
  void OnCompleted(std::function<void(platform::LoadHandle)> fn) const;
  // Runs `fn` when the load finishes whether or not the owner still lives:
  // callbacks that do not reach the handle outlive it.
  void Attach(std::function<void()> fn) const;
  // Takes the load out (the slot reads empty from now on): released at once
  // when finished, else when it finishes, after the callbacks attached
  // before.
  void Release();
  // Releases a load its owner forgot, logging `text` unless the
  // application is quitting.
  void ReleaseForgotten(const std::string& text);

 private:
  platform::LoadHandle m_handle;
  std::shared_ptr<int> m_token = std::make_shared<int>(0);
};

[[noreturn]] void RaiseNull(const std::string& log, const char* what);
[[noreturn]] void RaiseNotFound(const std::string& log);
bool IsLive(const platform::Object* object);
platform::Object* AsEngineObject(platform::Object* o);

}  // namespace opal_res_detail

// --- COpalAssetT -------------------------------------------------------------------

template <class TASSET>
class COpalAssetT : public IOpalResource {
 public:
  ~COpalAssetT() override {
    m_opHandle.ReleaseForgotten("~COpalAssetT(): Not released[" + m_DEV_DebugStr + "]. " + DEV_m_key);
  }

  platform::Object* Resource() const override { return m_resource.Get(); }
  const std::type_info& ResourceType() const override { return typeid(TASSET); }
  // The load's result, read from the load itself.
  TASSET* AssetT() const { return dynamic_cast<TASSET*>(m_opHandle.Result()); }
  TASSET* Asset() const { return dynamic_cast<TASSET*>(Resource()); }
  bool IsDisposed() const { return !m_opHandle.IsValid(); }
  bool IsDone() const override { return m_opHandle.IsDone(); }
  bool MoveNext() override { return !IsDone(); }
  const std::string& DEV_DebugStr() const { return m_DEV_DebugStr; }
  void DEV_SetDebugStr(std::string label) { m_DEV_DebugStr = std::move(label); }
  const std::string& DEV_Key() const { return DEV_m_key; }
  platform::LoadHandle OpHandle() const { return m_opHandle.Handle(); }

  void SetCompleted(VoidDelegate<> onCompleted) override {
    if (!onCompleted) {
      opal_res_detail::RaiseNull(prefix() + ">.SetCompleted(): onCompleted is null.", "onCompleted is null.");
    }
    if (IsDone()) return onCompleted();
    m_opHandle.Attach([onCompleted] { onCompleted(); });
  }
  void SetCompleted(VoidDelegate<COpalAssetT&> onCompletedT) {
    if (!onCompletedT) {
      opal_res_detail::RaiseNull(prefix() + ">.SetCompleted(): onCompletedT is null.", "onCompletedT is null.");
    }
    if (IsDone()) return onCompletedT(*this);
    m_opHandle.OnCompleted([this, onCompletedT](platform::LoadHandle) { onCompletedT(*this); });
  }

  void Dispose() override {
    if (!m_opHandle.IsValid()) return;
    if (!m_DEV_DebugStr.empty()) {
      OpalLog::Log("~" + platform::TypeName(typeid(*this)) + "().Dispose(): " + DEV_m_key + "[" + m_DEV_DebugStr + "]");
    }
    m_resource = nullptr;
    m_opHandle.Release();
  }

 protected:
  COpalAssetT() = default;

  void _init(platform::LoadHandle handle) {
    m_opHandle.Set(handle);
    if (m_opHandle.IsDone()) {
      m_resource = m_opHandle.Result();
      return;
    }
    m_opHandle.OnCompleted([this](platform::LoadHandle finished) { onLoadCompleted(finished); });
  }

  std::string DEV_m_key;

 private:
  std::string prefix() const {
    return "[Opal] " + platform::TypeName(typeid(*this)) + "<" + platform::TypeName<TASSET>();
  }
  void onLoadCompleted(platform::LoadHandle finished) {
    if (!m_opHandle.IsValid() || !(m_opHandle.Handle() == finished)) return;
    platform::Object* result = m_opHandle.Result();
    if (opal_res_detail::IsLive(result)) m_resource = result;
  }

  std::string m_DEV_DebugStr;
  opal_res_detail::CLoadSlot m_opHandle;
  platform::Ref<platform::Object> m_resource;
};

// --- COpalPrefabT ------------------------------------------------------------------

template <class TCOMP>
class COpalPrefabT : public IOpalResource {
 public:
  ~COpalPrefabT() override { m_opHandle.ReleaseForgotten("~COpalPrefabT(): Not released. " + DEV_m_key); }

  platform::Object* Resource() const override { return m_resource.Get(); }
  const std::type_info& ResourceType() const override { return typeid(TCOMP); }
  TCOMP* CompT() const { return m_compT.Get(); }
  bool IsDisposed() const { return !m_opHandle.IsValid(); }
  bool IsDone() const override { return m_opHandle.IsDone(); }
  bool MoveNext() override { return !IsDone(); }
  const std::string& DEV_Key() const { return DEV_m_key; }
  platform::LoadHandle OpHandle() const { return m_opHandle.Handle(); }

  void SetCompleted(VoidDelegate<> onCompleted) override {
    if (!onCompleted) opal_res_detail::RaiseNull(prefix() + ".SetCompleted(): onCompleted is null.", "onCompleted is null.");
    if (IsDone()) return onCompleted();
    m_opHandle.Attach([onCompleted] { onCompleted(); });
  }
  void SetCompleted(VoidDelegate<COpalPrefabT&> onCompletedT) {
    if (!onCompletedT) {
      opal_res_detail::RaiseNull(prefix() + ".SetCompleted(): onCompletedT is null.", "onCompletedT is null.");
    }
    if (IsDone()) return onCompletedT(*this);
    m_opHandle.OnCompleted([this, onCompletedT](platform::LoadHandle) { onCompletedT(*this); });
  }

  void Dispose() override {
    if (!m_opHandle.IsValid()) return;
    m_resource = nullptr;
    m_opHandle.Release();
  }

 protected:
  COpalPrefabT() = default;

  void _init(platform::LoadHandle handle) {
    m_opHandle.Set(handle);
    if (!m_opHandle.IsDone()) {
      m_opHandle.OnCompleted([this](platform::LoadHandle finished) { onLoadCompleted(finished); });
      return;
    }
    if (auto* obj = dynamic_cast<platform::GameObject*>(m_opHandle.Result())) initComp(*obj);
  }
  void onLoadCompleted(platform::LoadHandle finished) {
    if (!m_opHandle.IsValid() || !(m_opHandle.Handle() == finished)) return;
    if (auto* obj = dynamic_cast<platform::GameObject*>(m_opHandle.Result())) initComp(*obj);
  }

  std::string DEV_m_key;

 private:
  std::string prefix() const { return "[Opal] " + platform::TypeName(typeid(*this)); }
  void initComp(platform::GameObject& obj) {
    TCOMP* comp = obj.GetComponent<TCOMP>();
    m_compT = comp;
    if (comp == nullptr) {
      opal_res_detail::RaiseNotFound(prefix() + "<" + platform::TypeName<TCOMP>() + ">.initComp(): Not found.");
    }
    m_resource = comp;
  }

  opal_res_detail::CLoadSlot m_opHandle;
  platform::Ref<platform::Object> m_resource;
  platform::Ref<TCOMP> m_compT;
};

// --- COpalPrefab -------------------------------------------------------------------

class COpalPrefab : public IOpalResource {
 public:
  class IConverter {
   public:
    virtual ~IConverter() = default;
    virtual platform::Object* To(platform::GameObject* src) = 0;
  };
  template <class TCOMP>
  class CConverter final : public IConverter {
   public:
    platform::Object* To(platform::GameObject* src) override {
      if (!opal_res_detail::IsLive(src)) return nullptr;
      TCOMP* comp = src->GetComponent<TCOMP>();
      if (comp == nullptr) {
        opal_res_detail::RaiseNotFound("[Opal] " + platform::TypeName(typeid(*this)) + "<" +
                                       platform::TypeName<TCOMP>() + ">.Convert(): Not found.");
      }
      return comp;
    }
  };

  ~COpalPrefab() override;

  platform::Object* Resource() const override { return m_resource.Get(); }
  const std::type_info& ResourceType() const override { return *m_resourceType; }
  // The template itself, unconverted even after `Convert`.
  platform::GameObject* Prefab() const { return dynamic_cast<platform::GameObject*>(m_opHandle.Result()); }
  bool IsDisposed() const { return !m_opHandle.IsValid(); }
  bool IsDone() const override { return m_opHandle.IsDone(); }
  bool MoveNext() override { return !IsDone(); }
  void SetCompleted(VoidDelegate<> onCompleted) override;
  void Dispose() override;
  const std::string& DEV_Key() const { return DEV_m_key; }
  platform::LoadHandle OpHandle() const { return m_opHandle.Handle(); }

  template <class TComp>
  void Convert() {
    if (m_converter) {
      OpalLog::Error("[Opal] " + platform::TypeName(typeid(*this)) + ".Convert<" + platform::TypeName<TComp>() +
                     ">(): Already converted.");
      return;
    }
    m_resourceType = &typeid(TComp);
    m_converter = std::make_unique<CConverter<TComp>>();
    if (m_opHandle.IsValid() && m_opHandle.IsDone()) m_resource = m_converter->To(Prefab());
  }

 protected:
  COpalPrefab() = default;
  void _init(platform::LoadHandle handle);

  std::string DEV_m_key;

 private:
  void onLoadCompleted(platform::LoadHandle finished);

  opal_res_detail::CLoadSlot m_opHandle;
  std::unique_ptr<IConverter> m_converter;
  platform::Ref<platform::Object> m_resource;
  const std::type_info* m_resourceType = &typeid(platform::GameObject);
};

// --- construction forms --------------------------------------------------------------

namespace opal_res_detail {
platform::LoadHandle LoadByKey(const std::string& key, const std::type_info& type);
// The reference's valid load, else its own new one.
platform::LoadHandle LoadByRef(platform::AssetReference& ref, const std::type_info& type);
std::string RefKey(const platform::AssetReference& ref, bool withSubObject);
}  // namespace opal_res_detail

template <class TASSET>
class COpalAssetByStrT final : public COpalAssetT<TASSET> {
 public:
  explicit COpalAssetByStrT(const std::string& addressKey) {
    this->DEV_m_key = addressKey;
    this->_init(opal_res_detail::LoadByKey(addressKey, typeid(TASSET)));
  }
};

template <class TASSET>
class COpalAssetByRefT final : public COpalAssetT<TASSET> {
 public:
  explicit COpalAssetByRefT(platform::AssetReference& ref) {
    this->DEV_m_key = opal_res_detail::RefKey(ref, true);
    this->_init(opal_res_detail::LoadByRef(ref, typeid(TASSET)));
  }
};

template <class TASSET>
class COpalAssetByLocT final : public COpalAssetT<TASSET> {
 public:
  explicit COpalAssetByLocT(const platform::ResourceLocation& loc) {
    this->DEV_m_key = loc.primaryKey;
    this->_init(opal_res_detail::LoadByKey(loc.primaryKey, typeid(TASSET)));
  }
};

template <class TCOMP>
class COpalPrefabByStrT final : public COpalPrefabT<TCOMP> {
 public:
  explicit COpalPrefabByStrT(const std::string& addressKey) {
    this->DEV_m_key = addressKey;
    this->_init(opal_res_detail::LoadByKey(addressKey, typeid(platform::GameObject)));
  }
};

template <class TCOMP>
class COpalPrefabByRefT final : public COpalPrefabT<TCOMP> {
 public:
  explicit COpalPrefabByRefT(platform::AssetReference& ref) {
    this->DEV_m_key = opal_res_detail::RefKey(ref, false);
    this->_init(opal_res_detail::LoadByRef(ref, typeid(platform::GameObject)));
  }
};

template <class TCOMP>
class COpalPrefabByLocT final : public COpalPrefabT<TCOMP> {
 public:
  explicit COpalPrefabByLocT(const platform::ResourceLocation& loc) {
    this->DEV_m_key = loc.primaryKey;
    this->_init(opal_res_detail::LoadByKey(loc.primaryKey, typeid(platform::GameObject)));
  }
};

class COpalPrefabByStr final : public COpalPrefab {
 public:
  explicit COpalPrefabByStr(const std::string& addressKey);
};

class COpalPrefabByRef final : public COpalPrefab {
 public:
  explicit COpalPrefabByRef(platform::AssetReference& ref);
};

class COpalPrefabByLoc final : public COpalPrefab {
 public:
  explicit COpalPrefabByLoc(const platform::ResourceLocation& loc);
};
