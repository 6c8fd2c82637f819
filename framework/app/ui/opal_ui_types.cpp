/*
 * Registers the platform's interface, animation and audio types first, then the framework's own
 * components for screens, the back key, safe areas, touch and sprites, each under a string equal
 * to its class name.
 */
#include "framework/app/ui/opal_ui_types.h"

#include "framework/app/core/opal_dev_aids.h"
#include "framework/app/media/opal_touch_input.h"
#include "framework/app/ui/atlased_sprite_binder.h"
#include "framework/app/ui/opal_screen_system.h"
#include "framework/app/ui/safe_area.h"
#include "platform/anim/anim_types.h"
#include "platform/audio/audio_types.h"
#include "platform/object/component_registry.h"
#include "platform/ui/ui_types.h"

void RegisterOpalUiTypes() {
  platform::RegisterUiTypes();
  platform::RegisterAnimTypes();
  platform::RegisterAudioTypes();
  // The two systems are registered as the empty classes derived from the Core ones, which hold all
  // the code. Lookups in code, such as the one in OpalEventESC, go through the Core type instead,
  // so both names matter.
  platform::ComponentRegistry::Register<OpalScreenSystem>("OpalScreenSystem");
  platform::ComponentRegistry::Register<OpalESCSystem>("OpalESCSystem");
  platform::ComponentRegistry::Register<OpalEventESC>("OpalEventESC");
  platform::ComponentRegistry::Register<SafeArea>("SafeArea");
  platform::ComponentRegistry::Register<SafeAreaElement>("SafeAreaElement");
  platform::ComponentRegistry::Register<OpalTouch2FingerInput>("OpalTouch2FingerInput");
  platform::ComponentRegistry::Register<FPSChecker>("FPSChecker");
  platform::ComponentRegistry::Register<AtlasedSpriteBinder>("AtlasedSpriteBinder");
  platform::ComponentRegistry::Register<AtlasedSpriteRendererBinder>("AtlasedSpriteRendererBinder");
  platform::ComponentRegistry::Register<AtlasedSpriteBinderCollector>("AtlasedSpriteBinderCollector");
  platform::ComponentRegistry::Register<AtlasedSpriteBinderControl>("AtlasedSpriteBinderControl");
  platform::ComponentRegistry::Register<OpalParticleFixedShader>("OpalParticleFixedShader");
}
