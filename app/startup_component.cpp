#include "app/startup_component.h"

#include <memory>

#include "framework/app/core/opal_registry.h"
#include "framework/app/ui/modal/modal_types.h"
#include "game/shell/pomelo_game.h"
#include "match/modes/match_modes.h"
#include "match/screens/match_screens.h"
#include "match/logic/match_game.h"
#include "match_engine/board/barrier_helpers.h"
#include "match/logic/match_logic_types.h"
#include "match/logic/pomelo_logic.h"
#include "framework/app/resources/opal_res.h"
#include "platform/core/log.h"
#include "match/units/pomelo_brick.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "net/protocol/ad_manager.h"
#include "net/protocol/in_app_purchase.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/object/component_registry.h"
#include "ui/lists/list_types.h"
#include "platform/world/tilemap.h"
#include "ui/common/common_ui_types.h"
#include "game/boot/boot_scene_loaders.h"
#include "game/boot/boot_types.h"
#include "story/tutorial/tutorial_mgr.h"
#include "app/match_links.h"
#include "app/favor_avatar_links.h"
#include "app/inventory_links.h"
#include "app/ready_popup_links.h"
#include "app/town_links.h"
#include "app/witch_world_links.h"
#include "shop/shop_types.h"
#include "town/npc/furniture_npc_link.h"
#include "town/npc/npc_meeting.h"
#include "town/npc/town_npc_hooks.h"
#include "town/npc/town_npc_types.h"
#include "town/world/town_world_types.h"
#include "progression/progression_types.h"
#include "collections/collections_types.h"
#include "social/social_types.h"
#include "game/shell/match_loader/match_scene_loader.h"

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
  if (!StageName.empty()) {
    m_stageLoader = std::make_shared<PomeloStageLoader>();
    m_stageLoader->Load(StageName);
    return;
  }
  m_startLoader = std::make_shared<PomeloStartLoader>();
  m_startLoader->Load();
}

bool PomeloStartup::StartSceneFailed() const {
  if (m_stageLoader != nullptr) return m_stageLoader->IsDone() && !m_stageLoader->Succeeded();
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

namespace {
// The match config of the NORMAL theme, the only theme so far.
constexpr const char* kMatchConfigAddress = "Assets/Contents/Remote/Puzzle/Match/Normal/Res/ScriptDatas/MatchNormalCfg";
}  // namespace

PomeloStageLoader::~PomeloStageLoader() {
  if (m_config) m_config->Dispose();
}

void PomeloStageLoader::Load(const std::string& stageName) {
  const std::optional<std::string> address = PomeloLogic::StageSceneAddress(stageName);
  if (!address) {
    platform::Log::Error("[Pomelo] no stage scene named \"" + stageName + "\"");
    onDone(false);
    return;
  }
  m_address = *address;
  CPersistentMatchStageData row;
  row.m_mode = MatchModeType::REGULAR;
  row.m_sceneName = stageName;
  MatchGame::SetViewType(MatchViewType::BASIC);
  MatchGame::SetupStage(std::make_shared<CMatchRegularStageData>(row));
  m_config = OpalRes::GetPrefabT<MatchConfig>(kMatchConfigAddress, false);
  const std::weak_ptr<PomeloStageLoader> self = std::static_pointer_cast<PomeloStageLoader>(shared_from_this());
  m_config->SetCompleted(VoidDelegate<>([self] {
    if (const auto loader = self.lock()) loader->onConfig();
  }));
}

void PomeloStageLoader::onConfig() {
  MatchConfig* config = m_config->CompT();
  if (config == nullptr) {
    platform::Log::Error(std::string("[Pomelo] the match config ") + kMatchConfigAddress + " did not load");
    onDone(false);
    return;
  }
  MatchGame::SetConfig(config);
  IOpalSceneJobBuilderPtr job = newJobBuilder();
  job->Single(m_address);
  startLoad(std::move(job));
}

void PomeloStageLoader::onDone(bool succeed) {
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
  RegisterMatchModes();
  RegisterMatchScreens();
  RegisterCommonUiTypes();
  RegisterBootTypes();
  RegisterStoryTypes();
  RegisterTownWorldTypes();
  RegisterTownNpcTypes();
  RegisterProgressionTypes();
  RegisterCollectionsTypes();
  RegisterShopTypes();
  RegisterSocialTypes();
  platform::ComponentRegistry::Register<PomeloRPC>("PomeloRPC");
  platform::ComponentRegistry::Register<PomeloADManager>("PomeloADManager");
  platform::ComponentRegistry::Register<PomeloIAP>("PomeloIAP");
  platform::ComponentRegistry::Register<PomeloStartup>("PomeloStartup");
}

void RegisterGameServices() {
  // The circle patterns of the boards' area effects need their constant
  // before the first stage.
  CCastHelper::Init();
  PomeloRPC::SetOfflineProtocolFactory([] { return std::make_unique<CPomeloProtocolWithDummy>(); });
  CMatchSceneLoader::__SetWayBack([] { CTownSceneLoader::__Load(); });
  InstallTownWorldHooks();
  TownNpcMeeting::Install();
  TownFurnitureNpcLink::Install();

  InstallTownNpcHooks();
  InstallProgressionHooks();
  InstallCollectionsHooks();
  InstallTownLinks();
  InstallMatchLinks();
  InstallReadyPopupLinks();
  InstallFavorAvatarLinks();
  InstallInventoryLinks();
  InstallWitchWorldLinks();
  InstallShopOpeners();
  InstallSocialLinks();
}
