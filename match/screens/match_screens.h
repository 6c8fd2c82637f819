#pragma once
// Registers the stage screens: their component types by name (so the
// interface scenes can carry them) and the view sets of the turn-limited
// view types with the stage controller.
void RegisterMatchScreens();

// The popups that lead into a regular stage (ready popup, its panels, the
// stage list): the town opens them too.
void RegisterReadyScreens();
