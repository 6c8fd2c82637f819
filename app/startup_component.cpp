#include "app/startup_component.h"

#include <memory>

#include "framework/app/core/opal_registry.h"
#include "framework/app/ui/modal/modal_types.h"
#include "game/shell/pomelo_game.h"
#include "match/logic/match_logic_types.h"
#include "match/units/pomelo_brick.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/object/component_registry.h"
#include "ui/lists/list_types.h"
#include "platform/world/tilemap.h"
#include "ui/common/common_ui_types.h"
#include "game/boot/boot_types.h"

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
  m_startLoader = std::make_shared<PomeloStartLoader>();
  m_startLoader->Load();
}

bool PomeloStartup::StartSceneFailed() const {
  return m_startLoader != nullptr && m_startLoader->IsDone() && !m_startLoader->Succeeded();
}

void PomeloStartLoader::Load() {
  IOpalSceneJobBuilderPtr job = newJobBuilder();
  job->Single(kStartScene);
  startLoad(std::move(job));
}

void PomeloStartLoader::onDone(bool succeed) {
  m_done = true;
  m_succeeded = succeed;
}

void RegisterGameTypes() {
  RegisterFrameworkTypes();
  RegisterModalTypes();
  RegisterShellTypes();
  RegisterListTypes();
  platform::RegisterWorldTypes();
  RegisterMatchLogicTypes();
  RegisterMatchUnitTypes();
  RegisterCommonUiTypes();
  RegisterBootTypes();
  platform::ComponentRegistry::Register<PomeloRPC>("PomeloRPC");
  platform::ComponentRegistry::Register<PomeloStartup>("PomeloStartup");
}

void RegisterGameServices() {
  PomeloRPC::SetOfflineProtocolFactory([] { return std::make_unique<CPomeloProtocolWithDummy>(); });
}
