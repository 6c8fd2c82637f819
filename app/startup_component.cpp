#include "app/startup_component.h"

#include "framework/app/core/opal_registry.h"
#include "platform/object/component_registry.h"

void PomeloStartup::initialize() {
  _LOG(".initialize()");
  bindOnGo([this] { onGo(); });
}

bool PomeloStartup::setup() {
  _LOG(".setup()");
  return true;
}

void PomeloStartup::onGo() {
  m_gone = true;
  _LOG(".onGo(): framework set up");
}

void RegisterGameTypes() {
  RegisterFrameworkTypes();
  platform::ComponentRegistry::Register<PomeloStartup>("PomeloStartup");
}
