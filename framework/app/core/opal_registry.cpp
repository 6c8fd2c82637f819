#include "framework/app/core/opal_registry.h"

#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_component.h"
#include "framework/app/core/opal_framework.h"
#include "platform/object/component_registry.h"
#include "platform/runtime/runtime.h"

void RegisterFrameworkTypes() {
  platform::ComponentRegistry::Register<OpalFramework>("OpalFramework");
  platform::ComponentRegistry::Register<OpalEvent>("OpalEvent");
  platform::ComponentRegistry::Register<OpalAPPComponent>("OpalAPPComponent");
  platform::ComponentRegistry::Register<OpalSYSComponent>("OpalSYSComponent");
}

void RegisterFrameworkStartupHooks() {
  platform::Runtime* runtime = platform::Runtime::Current();
  if (runtime == nullptr) return;
  runtime->AddStartupHook(&OpalApp::__runtimeInitialize);
  runtime->AddStartupHook(&OpalAppHelper::__runtimeInitialize);
}
