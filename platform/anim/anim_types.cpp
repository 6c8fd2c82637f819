/*
 * Pairs the animation module's component types with the strings they are registered under, in one
 * pass that a caller runs through a single function.
 */
#include "platform/anim/anim_types.h"

#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/anim/playable_director.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skinned_mesh.h"
#include "platform/anim/sprite_renderer.h"
#include "platform/anim/timeline.h"
#include "platform/object/component_registry.h"

namespace platform {

// Each string is passed explicitly, so renaming a class here leaves its registered name alone,
// while changing a string stops content written with the old name from matching it.
void RegisterAnimTypes() {
  ComponentRegistry::Register<Animator>("Animator");
  ComponentRegistry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  ComponentRegistry::Register<ClipAnimation>("ClipAnimation");
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
  ComponentRegistry::Register<ParticleSystemRenderer>("ParticleSystemRenderer");
  ComponentRegistry::Register<SkeletonAnimation>("SkeletonAnimation");
  ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::Register<PlayableDirector>("PlayableDirector");
  ComponentRegistry::Register<TimelineGroupTrack>("TimelineGroupTrack");
  ComponentRegistry::Register<SignalReceiver>("SignalReceiver");
  ComponentRegistry::Register<SignalTrack>("SignalTrack");
}

}  // namespace platform
