#pragma once
// Builds the town's navigation surface from the walkable geometry the
// catalogue holds, once the text has loaded. The load goes through the
// resource manager, so the town loader's wait on it covers the build and
// the player is placed on a finished mesh.
#include <string>

#include "framework/app/core/opal_component.h"
#include "platform/object/reflection.h"

class TownWalkableSurface final : public OpalComponent {
 public:
  static constexpr const char* kGeometry = "Assets/Contents/Local/Town/Navigation/TownWalkable";

  std::string m_geometryAddress = kGeometry;
  FIELDS(m_geometryAddress)

  bool IsBuilt() const { return m_built; }

 protected:
  void initialize() override;

 private:
  void build(const std::string& text);

  bool m_built = false;
};
