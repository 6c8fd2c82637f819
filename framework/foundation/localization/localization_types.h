#pragma once
// Registers the localization system's authored types.
void RegisterLocalizationTypes();
