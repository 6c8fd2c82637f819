#pragma once
// The town's narrow contracts answered by the game's own systems: the
// tutorial's step states, plays and events, and its start-district table
// for the town loader. Installed with the game's services.
void InstallTownLinks();
