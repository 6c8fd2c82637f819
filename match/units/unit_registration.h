#pragma once
// The content names of the floor tiles' and single obstacles' component
// types; `RegisterMatchUnitTypes` calls both.
void RegisterMatchTileTypes();
void RegisterMatchSingleTypes();
