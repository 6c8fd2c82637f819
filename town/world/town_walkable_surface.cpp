/*
 * Loads the walkable geometry as text and builds a navigation mesh from it on this object.
 * initialize starts the load, its callback hands the text to build, and a failure at any stage is
 * logged and leaves IsBuilt false.
 */
#include "town/world/town_walkable_surface.h"

#include "framework/app/resources/opal_res.h"
#include "platform/content/assets.h"
#include "platform/object/world.h"
#include "platform/world/nav_geometry.h"
#include "platform/world/nav_mesh.h"

void TownWalkableSurface::initialize() {
  // The load can finish after this component has gone, so the callback resolves a Ref instead of
  // using this.
  const platform::Ref<TownWalkableSurface> self(this);
  OpalRes::DisposableAssetT<platform::TextAsset>(
      m_geometryAddress,
      VoidDelegate<COpalAssetT<platform::TextAsset>&>([self](COpalAssetT<platform::TextAsset>& handle) {
        TownWalkableSurface* surface = self.Get();
        if (surface == nullptr) return;
        const platform::TextAsset* text = handle.AssetT();
        if (text == nullptr) {
          surface->_ERR(".initialize(): " + surface->m_geometryAddress + ": the walkable ground did not load");
          return;
        }
        surface->build(text->Text());
      }));
}

// A bad file leaves the town without a mesh: the player stands where the
// entry puts them and taps walk nowhere, which the log line explains.
void TownWalkableSurface::build(const std::string& text) {
  platform::NavGeometry geometry;
  std::string error = platform::ReadNavGeometry(text, m_geometryAddress, geometry);
  // The reader reports through the returned text, where empty means success; Build below returns a
  // bool and fills the same string.
  if (!error.empty()) {
    _ERR(".build(): " + error);
    return;
  }
  platform::NavMeshSurface* surface = GetGameObject().GetComponent<platform::NavMeshSurface>();
  // A surface already on the object is reused, so a second one is not added beside it.
  if (surface == nullptr) surface = &platform::World::Current()->AddComponent<platform::NavMeshSurface>(GetGameObject());
  if (!surface->Build(geometry, error)) {
    _ERR(".build(): " + m_geometryAddress + ": " + error);
    return;
  }
  m_built = true;
}
