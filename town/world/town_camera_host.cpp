/*
 * Keeps one process-wide reference to the host component and casts it to the interface on each
 * request; setting a host also registers a camera that was already live.
 */
#include "town/world/town_camera_host.h"

#include "town/world/town_camera.h"

namespace {

platform::Ref<platform::Component>& HostRef() {
  static platform::Ref<platform::Component> host;
  return host;
}

}  // namespace

void TownCameraHost::Set(platform::Component& host) {
  HostRef() = platform::Ref<platform::Component>(&host);
  ITownCameraHost* h = Get();
  if (h != nullptr) {
    if (TownCamera* camera = TownCamera::Current()) h->RegisterTownCamera(*camera);
  }
}

void TownCameraHost::Clear() { HostRef().Reset(); }

ITownCameraHost* TownCameraHost::Get() { return dynamic_cast<ITownCameraHost*>(HostRef().Get()); }
