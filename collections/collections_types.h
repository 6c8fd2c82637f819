#pragma once
// Registers the component types of the collections' screens and keepers.
void RegisterCollectionsTypes();
