#pragma once
// Registers the common game UI's authored component types by name, so
// stored layouts can name them.
void RegisterCommonUiTypes();
