#pragma once
// The scene system: runs scene jobs on its own agent, and hears scene
// unloads first of the framework's systems.
#include <memory>

#include "platform/object/ref.h"
#include "platform/scene/scene_manager.h"

class OpalSYSComponent;

class COpalSceneSYSCore {
 public:
  static COpalSceneSYSCore& Inst();
  static void __Reset();

  void _Initialize();
  OpalSYSComponent* SysComp() const;

 private:
  void onNativeSceneUnloaded(const platform::SceneInfo& scene);
  platform::Ref<OpalSYSComponent> m_sysComp;
};

// The static scene facade.
class OpalSceneSYS {
 public:
  static void __Initialize();
  static bool HasDefaultLoader() { return m__hasDefaultLoader; }
  static void __Reset() { m__hasDefaultLoader = false; }

 private:
  static inline bool m__hasDefaultLoader = false;
};
