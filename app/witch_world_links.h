#pragma once
// The witch world in the game: the area's scene loaded over the town from
// the HUD's button and the invitation, its stage data filled from the
// witch-world tables once the player's stages are in, its main screen
// opened, a started stage loaded, the area opened again when its stage
// ends while the window lasts, and the town given back when the area is
// left.
void InstallWitchWorldLinks();
