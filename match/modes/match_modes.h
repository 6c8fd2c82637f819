#pragma once
// Puts the game's play modes into the stage controller's mode table and
// the stage-record makers into the shell's slots; called once at start-up.
void RegisterMatchModes();
