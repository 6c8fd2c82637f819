/*
 * Registers the localization components under names equal to their class names; for the system and
 * its two configurations these are the derived classes, not the Core bases that hold the code.
 */
#include "framework/foundation/localization/localization_types.h"

#include "framework/foundation/localization/localization_system.h"
#include "framework/foundation/localization/localized_text.h"
#include "platform/object/component_registry.h"

void RegisterLocalizationTypes() {
  platform::ComponentRegistry::Register<LocalizationSystem>("LocalizationSystem");
  platform::ComponentRegistry::Register<LocalizationSysConfig>("LocalizationSysConfig");
  platform::ComponentRegistry::Register<LocalizationGameConfig>("LocalizationGameConfig");
  platform::ComponentRegistry::Register<LocalizedText>("LocalizedText");
  platform::ComponentRegistry::Register<LoadingLocalizedText>("LoadingLocalizedText");
}
