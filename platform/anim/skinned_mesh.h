#pragma once
// Skinned mesh parts and clip animations, as far as the game drives them:
// a part names its mesh and the bone objects its vertices follow, and both
// can be reassigned at run time (an animator over the skeleton is then
// rebound to drive them, `Animator::Rebind`). A clip animation is the
// marker of a model that brings its own clips instead of using the
// skeleton's animator. Drawing is a backend's; until one exists a part is
// drawn by the placeholder shape on its object, if any.
#include <string>
#include <vector>

#include "platform/object/object.h"

namespace platform {

class SkinnedMeshRenderer : public Component {
 public:
  const std::string& Mesh() const { return m_mesh; }
  void SetMesh(std::string mesh) { m_mesh = std::move(mesh); }
  GameObject* RootBone() const { return m_rootBone.Get(); }
  void SetRootBone(GameObject* bone) { m_rootBone = Ref<GameObject>(bone); }
  const std::vector<Ref<GameObject>>& Bones() const { return m_bones; }
  void SetBones(std::vector<Ref<GameObject>> bones) { m_bones = std::move(bones); }

 private:
  std::string m_mesh;
  Ref<GameObject> m_rootBone;
  std::vector<Ref<GameObject>> m_bones;

 public:
  FIELDS(m_mesh, m_rootBone, m_bones)
};

class ClipAnimation : public Component {
 public:
  const std::string& Clip() const { return m_clip; }
  void SetClip(std::string clip) { m_clip = std::move(clip); }

 private:
  std::string m_clip;

 public:
  FIELDS(m_clip)
};

}  // namespace platform
