#pragma once
// Registers the town world's component types by name, so content can name
// them.
void RegisterTownWorldTypes();
