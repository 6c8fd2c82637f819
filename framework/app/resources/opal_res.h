#pragma once
// The resource facade: the one entry through which the game reaches the
// content service. It makes handles (each call starts one load and hands the
// caller a handle of its own, to dispose), optionally counts a load as a
// tracked job of the resource manager, and owns the resource manager
// (`RMgr`) and the resource group manager (`GMgr`).
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "framework/app/resources/opal_res_group_manager.h"
#include "framework/app/resources/opal_resource.h"
#include "framework/app/resources/opal_resource_manager.h"

class OpalRes {
 public:
  using AtlasRequested = std::function<void(const std::string&, std::function<void(platform::SpriteAtlas*)>)>;

  template <class TAsset>
  static std::shared_ptr<COpalAssetT<TAsset>> GetAssetT(const std::string& addressKey, bool tracking = true) {
    return track<COpalAssetT<TAsset>>(std::make_shared<COpalAssetByStrT<TAsset>>(addressKey), tracking);
  }
  template <class TAsset>
  static std::shared_ptr<COpalAssetT<TAsset>> GetAssetT(platform::AssetReference& ref, bool tracking = true) {
    return track<COpalAssetT<TAsset>>(std::make_shared<COpalAssetByRefT<TAsset>>(ref), tracking);
  }
  // Loads, calls `onCompleted` with the handle once finished, then disposes
  // the handle: it is valid only inside `onCompleted`.
  template <class TAsset>
  static IOpalAsyncPtr DisposableAssetT(const std::string& addressKey, VoidDelegate<COpalAssetT<TAsset>&> onCompleted,
                                        bool tracking = true) {
    auto handle = track<COpalAssetT<TAsset>>(std::make_shared<COpalAssetByStrT<TAsset>>(addressKey), tracking);
    // The callback holds the handle until it has run.
    handle->SetCompleted(VoidDelegate<>([handle, onCompleted] {
      if (onCompleted) onCompleted(*handle);
      handle->Dispose();
    }));
    return handle;
  }
  template <class TComp>
  static std::shared_ptr<COpalPrefabT<TComp>> GetPrefabT(const std::string& addressKey, bool tracking = true) {
    return track<COpalPrefabT<TComp>>(std::make_shared<COpalPrefabByStrT<TComp>>(addressKey), tracking);
  }
  template <class TComp>
  static std::shared_ptr<COpalPrefabT<TComp>> GetPrefabT(platform::AssetReference& ref, bool tracking = true) {
    return track<COpalPrefabT<TComp>>(std::make_shared<COpalPrefabByRefT<TComp>>(ref), tracking);
  }
  // As GetPrefabT; the handle is disposed with the owner's scene.
  template <class TComp>
  static std::shared_ptr<COpalPrefabT<TComp>> GetExtraPrefabT(platform::GameObject& owner, const std::string& addressKey,
                                                              bool tracking = true) {
    checkOwner(owner, platform::TypeName<TComp>(), addressKey);
    auto handle = GetPrefabT<TComp>(addressKey, tracking);
    GMgr().RegisterExtraRes(owner.Scene(), handle);
    return handle;
  }
  template <class TComp>
  static std::shared_ptr<COpalPrefabT<TComp>> GetExtraPrefabT(platform::GameObject& owner, platform::AssetReference& ref,
                                                              bool tracking = true) {
    checkOwner(owner, platform::TypeName<TComp>(), ref.RuntimeKey());
    auto handle = GetPrefabT<TComp>(ref, tracking);
    GMgr().RegisterExtraRes(owner.Scene(), handle);
    return handle;
  }
  static std::shared_ptr<COpalPrefab> GetPrefab(const std::string& addressKey, bool tracking = true);
  static std::shared_ptr<COpalPrefab> GetPrefab(platform::AssetReference& ref, bool tracking = true);

  static IOpalResGroupManager& GMgr();
  static IOpalResourceManager& RMgr();

  // Takes effect only when called before `__Initialize`.
  static void __SetAtlasRequested(AtlasRequested onAtlasRequested);
  static void __Initialize();
  static std::string __makeResKey(const std::string& address, const std::type_info& type) {
    return opal_res_detail::MakeResKey(address, type);
  }
  static void __TrackON_();
  static void __TrackOFF_();
  // The resource manager itself, for the framework's own callers.
  static COpalResourceManager& __RMgrCore();
  // Disposes everything the managers hold and starts them afresh; the
  // runtime's end.
  static void __Reset();

  static inline AtlasRequested OnAtlasRequested;

 private:
  template <class THandle, class TMade>
  static std::shared_ptr<THandle> track(std::shared_ptr<TMade> handle, bool tracking) {
    if (tracking) trackLoad(*handle);
    return handle;
  }
  static void trackLoad(IOpalResource& res);
  static void __onTrackCompleted();
  static void checkOwner(const platform::GameObject& owner, const std::string& typeName, const std::string& key);

  struct Managers;
  static Managers& managers();
  static inline std::uint64_t m__run = 0;
};
