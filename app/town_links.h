#pragma once
// The town's narrow contracts answered by the game's own systems: the
// tutorial's step states, plays and events, its start-district table for
// the town loader, and the new day's screens. Installed with the game's
// services.
void InstallTownLinks();
