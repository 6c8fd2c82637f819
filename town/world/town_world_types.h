#pragma once
// Registers the town world's component types by name, so content can name
// them.
void RegisterTownWorldTypes();
// The town's steps in the loaders below it: entering the town restores its
// state, the enter-town sequence's lock is the town's counted one, and a
// stage's loading screen saves what the town carries across the stage.
void InstallTownWorldHooks();
