#pragma once
// The stage screens' narrow contracts answered by the game's own systems:
// the start-match tutorial step for the stage's opening. Installed with
// the game's services.
void InstallMatchLinks();
