#pragma once
// The town's authored component types, for content files.
void RegisterTownWorldTypes();
