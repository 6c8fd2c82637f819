/*
 * Installs a page opener that passes the address to SDL and returns whether that worked, logging
 * SDL's error if not.
 */
#include "platform/render/sdl_pages.h"

#include <string>

#include <SDL.h>

#include "platform/core/log.h"
#include "platform/core/pages.h"

namespace platform {

void UseSystemBrowser() {
  Pages::__Opener = [](const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warning(std::string("[Pomelo] SDL_OpenURL failed: ") + SDL_GetError());
    return false;
  };
}

}  // namespace platform
