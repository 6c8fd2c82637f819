#pragma once
// The singleton manager: destroys a scene's singletons when it unloads.
// Boot creates it; the singleton bases register with it.
#include <memory>

#include "platform/scene/scene_manager.h"

class IOpalSingleton {
 public:
  virtual ~IOpalSingleton() = default;
};

class COpalSingletonMgrCore {
 public:
  static COpalSingletonMgrCore& Inst();
  static void __Reset();

  void _Initialize();
  bool IsInitialized() const { return m_initialized; }

 private:
  void onNativeSceneUnloaded(const platform::SceneInfo& scene);
  bool m_initialized = false;
};
