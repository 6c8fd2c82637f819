#pragma once
// Registers the component types of the mission and daily-reward screens.
void RegisterProgressionTypes();
