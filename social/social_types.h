#pragma once
// Registers the component types of the club screens by name, so their
// templates load.
void RegisterSocialTypes();
