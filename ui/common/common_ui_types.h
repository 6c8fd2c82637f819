#pragma once
// Registers the authored component types of the shared screens by name.
void RegisterCommonUiTypes();
