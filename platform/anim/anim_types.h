#pragma once
// Makes the animation component types known to content files and clones.
namespace platform {
void RegisterAnimTypes();
}  // namespace platform
