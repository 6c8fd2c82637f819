#include "framework/app/core/opal_registry.h"

#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_component.h"
#include "framework/app/core/opal_framework.h"
#include "framework/app/ui/opal_ui_types.h"
#include "framework/app/spawn/opal_auto_control.h"
#include "platform/object/component_registry.h"
#include "platform/runtime/runtime.h"

void RegisterFrameworkTypes() {
  platform::ComponentRegistry::Register<OpalFramework>("OpalFramework");
  platform::ComponentRegistry::Register<OpalEvent>("OpalEvent");
  platform::ComponentRegistry::Register<OpalAPPComponent>("OpalAPPComponent");
  platform::ComponentRegistry::Register<OpalSYSComponent>("OpalSYSComponent");
  RegisterOpalUiTypes();
  platform::ComponentRegistry::Register<OpalAutoControl>("OpalAutoControl");
  platform::ComponentRegistry::Register<OpalAutoDestructor>("OpalAutoDestructor");
  platform::ComponentRegistry::Register<OpalAutoControlCore::PrepareInScene>("PrepareInScene");
  platform::ComponentRegistry::Register<OpalAutoControlCore::PrepareOfAutos>("PrepareOfAutos");
  platform::ComponentRegistry::Register<OpalAutoControlCore::PrepareOfAuto>("PrepareOfAuto");
}

void RegisterFrameworkStartupHooks() {
  platform::Runtime* runtime = platform::Runtime::Current();
  if (runtime == nullptr) return;
  runtime->AddStartupHook(&OpalApp::__runtimeInitialize);
  runtime->AddStartupHook(&OpalAppHelper::__runtimeInitialize);
}
