#pragma once
// Registers the population's component types by name for scenes.
void RegisterTownNpcTypes();
