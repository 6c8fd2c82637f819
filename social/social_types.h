#pragma once
// Registers the component types of the club screens by name, so their
// templates load.
void RegisterSocialTypes();

// Hands the town menu its way into the club screen.
void InstallSocialLinks();
