#pragma once
// The town's authored component types, for content files.
void RegisterTownWorldTypes();
// The town's steps in the loaders below it: entering the town restores its
// state, the enter-town sequence's lock is the town's counted one, and a
// stage's loading screen saves what the town carries across the stage.
void InstallTownWorldHooks();
