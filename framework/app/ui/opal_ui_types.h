#pragma once
// Registers the authored types of the user-interface core, its media
// components and the platform's interface, animation and audio types.
void RegisterOpalUiTypes();
