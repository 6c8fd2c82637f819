/*
 * Registers the audio source component by name, so it can be created from data.
 */
#include "platform/audio/audio_types.h"

#include "platform/audio/audio.h"
#include "platform/object/component_registry.h"

namespace platform {

void RegisterAudioTypes() { ComponentRegistry::Register<AudioSource>("AudioSource"); }

}  // namespace platform
