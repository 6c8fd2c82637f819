#pragma once
// The player's avatar in the favour mission's screens: the ready popup's
// character view (a picture filling the popup's slot, drawn by a camera
// far from the town) and the stage's figure in front of the match camera.
// Both are copies of the town player template's avatar, dressed in the
// loadout's hair, body and two accessories. Installed with the game's
// services.
void InstallFavorAvatarLinks();
