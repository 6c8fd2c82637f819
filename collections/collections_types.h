#pragma once
// Registers the component types of the collections' screens and keepers.
void RegisterCollectionsTypes();
// The town HUD's openers of the collections' screens.
void InstallCollectionsHooks();
