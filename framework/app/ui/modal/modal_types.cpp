/*
 * Puts the modal system, its panel, its two configurations and the message box types into the
 * platform's component registry, each under its own class name, once the localization types are
 * in.
 */
#include "framework/app/ui/modal/modal_types.h"

#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/localization/localization_types.h"
#include "platform/object/component_registry.h"

void RegisterModalTypes() {
  RegisterLocalizationTypes();
  platform::ComponentRegistry::Register<ModalSystem>("ModalSystem");
  platform::ComponentRegistry::Register<ModalPanel>("ModalPanel");
  platform::ComponentRegistry::Register<ModalConfig>("ModalConfig");
  platform::ComponentRegistry::Register<GameModalConfig>("GameModalConfig");
  platform::ComponentRegistry::Register<MsgBox>("MsgBox");
  platform::ComponentRegistry::Register<MsgBoxContent_Text>("MsgBoxContent_Text");
}
