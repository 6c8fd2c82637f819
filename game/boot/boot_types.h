#pragma once
// Registers the boot screens' component types by name, for content files.
void RegisterBootTypes();
