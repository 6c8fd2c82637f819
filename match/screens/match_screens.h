#pragma once
// Registers the stage screens: their component types by name (so the
// interface scenes can carry them) and the view sets of the turn-limited
// view types with the stage controller.
void RegisterMatchScreens();
