#pragma once
// Registers the component types of the mission and daily-reward screens.
void RegisterProgressionTypes();
// Points the town HUD's missions button at the missions popup.
void InstallProgressionHooks();
