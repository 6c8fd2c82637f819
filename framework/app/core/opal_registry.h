#pragma once
// Makes the framework's authored component types known to content files.
// Called once at start-up (and by tests); repeating it is harmless.
void RegisterFrameworkTypes();
// Registers the two start-up hooks with the current runtime.
void RegisterFrameworkStartupHooks();
