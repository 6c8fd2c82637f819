#pragma once
// Registers the shop's and the passes' component types by name, and
// installs the shop's openers where the town, the stage and the common
// screens ask for them.
void RegisterShopTypes();
void InstallShopOpeners();
