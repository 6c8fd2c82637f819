#pragma once
// The spawn core: copies of object templates are made under its inactive
// root before they are placed.
#include <memory>

#include "platform/object/object.h"
#include "platform/scene/scene_manager.h"

class COpalAutoCore {
 public:
  static COpalAutoCore& Inst();
  static void __Reset();

  void _Initialize();
  platform::GameObject* InactiveRoot() const { return m_inactiveRoot.Get(); }

 private:
  void onNativeSceneUnloaded(const platform::SceneInfo& scene);
  platform::Ref<platform::GameObject> m_inactiveRoot;
};
