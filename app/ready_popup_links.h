#pragma once
// The town's openers of the stage screens' ready popups: the weekly
// challenge's (loading the week's stage with the assistant's opening) and
// a favour mission's. Installed with the game's services.
void InstallReadyPopupLinks();
