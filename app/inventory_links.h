#pragma once
// The assistant skin panel's way to the clothes pass: whether a pass runs
// and the pass screen opened over the inventory. Installed with the game's
// services.
void InstallInventoryLinks();
