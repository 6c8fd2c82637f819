#pragma once
// Registers the scroll lists' component types by name, for content files
// and clones.
void RegisterListTypes();
