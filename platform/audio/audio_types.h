#pragma once
// Makes the audio component types known to content files and clones.
namespace platform {
void RegisterAudioTypes();
}  // namespace platform
