#pragma once
// The assistant skin panel's way to the clothes pass (whether a pass runs
// and the pass screen opened over the inventory), and the collection book's
// way into the town: re-dressing the town's avatar after a clothes set is
// worn, and placing a furniture set in the shop interior. Installed with
// the game's services.
void InstallInventoryLinks();
