#pragma once
// The desktop's page opener: SDL hands a web or store address to the
// system's handler (the user's browser). Installed by the executable only.
namespace platform {

void UseSystemBrowser();

}  // namespace platform
