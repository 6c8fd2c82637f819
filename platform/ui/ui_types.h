#pragma once
// Makes the user-interface component types known to content files and
// clones. Repeating it is harmless.
namespace platform {
void RegisterUiTypes();
}  // namespace platform
