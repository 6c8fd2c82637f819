/*
 * Installs an atlas-request handler that returns without ever calling its callback.
 */
#include "game/shell/pomelo_app.h"

#include "framework/app/resources/opal_res.h"

void PomeloApp::__runtimeInitialize() {
  OpalRes::__SetAtlasRequested([](const std::string&, const std::function<void(platform::SpriteAtlas*)>&) {});
}
