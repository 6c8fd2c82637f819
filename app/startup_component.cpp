/*
 * Takes the game from a set-up framework to its first scene and registers what the other layers
 * need beforehand. The go step picks one of two paths by StageName: an empty name loads the start
 * scene through PomeloStartLoader, a set one runs PomeloStageRoute, a routine that signs in,
 * prepares the account and enters one regular stage. Each path keeps a done and a succeeded flag,
 * which StartSceneFailed polls. The route's steps depend on one another in order, and their
 * answers come back through shared flags that its callbacks fill.
 */
#include "app/startup_component.h"

#include "platform/storage/storage.h"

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
#include "platform/services/game_service.h"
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
#include "app/hud_links.h"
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
#include "match/screens/ready/basic_match_ready_popup.h"
#include "framework/app/resources/opal_async_resource_disposer.h"
#include "game/shell/match_stage_contract.h"
#include "game/shell/table_reader.h"
#include "platform/routine/scheduler.h"

void PomeloStartup::initialize() {
  _LOG(".initialize()");
  // Nothing is loaded here: other components may still be waiting for their own setup, so the
  // scene work is left to the go step.
  bindOnGo([this] { onGo(); });
}

bool PomeloStartup::setup() {
  _LOG(".setup()");
  return true;
}

void PomeloStartup::onGo() {
  // Set before either path starts, so HasGone tells that the step was reached, not that a scene
  // came in.
  m_gone = true;
  _LOG(".onGo(): framework set up");
  if (!StageName.empty()) {
    m_stageRoute = std::make_shared<PomeloStageRoute>();
    const std::shared_ptr<PomeloStageRoute> route = m_stageRoute;
    // The lambda captures nothing and takes the route and the name as parameters, because a
    // coroutine copies its parameters into its frame while captures would die with this temporary
    // lambda. The copied pointer also keeps the route alive for as long as Co_Run uses it.
    platform::StartRoutine(*this, [](std::shared_ptr<PomeloStageRoute> r, std::string name) -> platform::Routine {
      platform::Routine run = r->Co_Run(std::move(name));
      co_yield std::move(run);
    }(route, StageName));
    // Without this return the start scene would be loaded as well and compete with the stage.
    return;
  }
  m_startLoader = std::make_shared<PomeloStartLoader>();
  m_startLoader->Load();
}

// False while a load or route is still running, and false before the go step, when both pointers
// are null. A route stopped by a storage fault never sets its done flag, so it is not counted as a
// failure here.
bool PomeloStartup::StartSceneFailed() const {
  if (m_stageRoute != nullptr) return m_stageRoute->IsDone() && !m_stageRoute->Succeeded();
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

// Only logs and records the failure; it cannot end the calling routine, so each caller follows it
// with its own co_return.
void PomeloStageRoute::fail(const std::string& why) {
  platform::Log::Error("[Pomelo] --stage: " + why);
  m_done = true;
  m_succeeded = false;
}

namespace {
// A sign-in that does not answer in ten seconds of frames is given up.
constexpr int kAnswerFrames = 600;

// Gives nullopt both for an asset without text and for text that does not parse, but logs only the
// second. The address serves the log line alone.
template <class T>
std::optional<T> ParseAsset(const COpalAssetT<platform::TextAsset>& handle, const char* address) {
  const platform::TextAsset* text = handle.AssetT();
  if (text == nullptr) return std::nullopt;
  std::string error;
  std::optional<T> table = ParseTable<T>(text->Text(), &error);
  if (!table) platform::Log::Error(std::string("[Pomelo] --stage: table \"") + address + "\" " + error);
  return table;
}

// The regular stage (index of the basic-match table) whose stage row plays
// the scene `sceneName`; -1 when none does.
platform::Routine Co_FindBasicStage(std::string sceneName, std::shared_ptr<int> index) {
  *index = -1;
  // Both tables go into one batch, so a single yield waits for the two of them.
  const auto batch = std::make_shared<CAsyncResourceDisposer>();
  const auto basicHandle = batch->GetAssetT<platform::TextAsset>(PomeloGame::kBasicMatchTable);
  const auto stageHandle = batch->GetAssetT<platform::TextAsset>(PomeloGame::kStageTable);
  co_yield batch;
  const auto basic = ParseAsset<PersistentBasicMatchTable>(*basicHandle, PomeloGame::kBasicMatchTable);
  const auto stages = ParseAsset<MatchStageTable>(*stageHandle, PomeloGame::kStageTable);
  // Purged after both parses, which read the text through the handles, and before the early
  // return, so a failed parse purges the batch too.
  batch->Purge();
  if (!basic || !stages) co_return;
  // The result is the position in the basic-match table, not the stage row it points to: if entry
  // 4 has m_stageIndex 7 and row 7 is a regular stage with this scene, the answer is 4. When
  // several entries fit, the first wins.
  for (std::size_t i = 0; i < basic->m_table.size(); ++i) {
    const int row = basic->m_table[i].m_stageIndex;
    // The negative test comes first because a row of -1 cast to size_t would become a huge number.
    if (row < 0 || static_cast<std::size_t>(row) >= stages->m_stageData.size()) continue;
    const CPersistentMatchStageData& stage = stages->m_stageData[static_cast<std::size_t>(row)];
    if (stage.m_mode == MatchModeType::REGULAR && stage.m_sceneName == sceneName) {
      *index = static_cast<int>(i);
      co_return;
    }
  }
}
}  // namespace

// The account the last run used, else a new guest one.
platform::Routine PomeloStageRoute::co_signIn() {
  // Returns no result: the caller learns the outcome from the auth handle's current user.
  IAuthProtocol* auth = PomeloRPC::AUTH();
  if (auth == nullptr) co_return;
  // Shared with the callback, so an answer that arrives after the wait was given up still writes
  // to live memory.
  auto answered = std::make_shared<bool>(false);
  auth->SignInForLastLoggedInProvider([answered](bool) { *answered = true; });
  // The limit counts frames, not time: 600 frames are ten seconds at 60 per second but twenty at
  // 30. An answer given inside the call itself costs no frame.
  for (int frame = 0; frame < kAnswerFrames && !*answered; ++frame) co_yield platform::WaitNextFrame{};
  const IAuthHandle* handle = PomeloRPC::HAuth();
  // The handle decides, not the callback's bool, so a refusal and a timeout both fall through to
  // the guest sign-in.
  if (handle != nullptr && handle->IsSignedIn()) co_return;
  *answered = false;
  auth->SignIn(SignInParam::Builder()
                   .setProvider(AuthProviderType::APT_ANONYMOUS)
                   .setCallback(VoidDelegate<bool, std::string>([answered](bool, std::string) { *answered = true; }))
                   .Build());
  for (int frame = 0; frame < kAnswerFrames && !*answered; ++frame) co_yield platform::WaitNextFrame{};
}

platform::Routine PomeloStageRoute::Co_Run(std::string stageName) {
  // Checked before anything else, so a mistyped name ends the run before an account is touched or
  // made.
  if (!PomeloLogic::StageSceneAddress(stageName)) {
    fail("no stage scene named \"" + stageName + "\"");
    co_return;
  }
  IPomeloProtocol* req = PomeloRPC::REQ();
  // Tested once for the whole route: the steps below use the game root and the protocol without
  // asking again.
  if (req == nullptr || !PomeloGame::__IsExist() || PomeloRPC::FW() == nullptr) {
    fail("the game root or its server is missing");
    co_return;
  }
  // What the patch screen does before the title, less the download (the
  // content is local): the protocol starts, then the framework's
  // configuration pass opens the offline database.
  auto started = std::make_shared<bool>(false);
  // The flag starts false, so a startup that ends without calling back counts as failed.
  platform::Routine startup = PomeloRPC::FW()->Co_Startup([started](bool ok) { *started = ok; });
  co_yield std::move(startup);
  if (!*started) {
    fail("the protocol did not start");
    co_return;
  }
  IOpalAsyncPtr configured = OpalFrameworkCore::Instance()->ApplyConfigurationAsync();
  co_yield std::move(configured);
  // A saved file that cannot be read stops the run under its box before any
  // account is signed in or any stage loads.
  if (platform::StorageFault::Raised()) co_return;
  platform::Routine signIn = co_signIn();
  co_yield std::move(signIn);
  const IAuthHandle* handle = PomeloRPC::HAuth();
  const AuthUser* user = handle != nullptr ? handle->CurrentUser() : nullptr;
  if (user == nullptr) {
    fail("the sign-in gave no account");
    co_return;
  }
  // The save is set up by the account's AuthID, so this has to follow the sign-in.
  PomeloGame::FW()->SetupSaveGame(user->AuthID);
  // Starts as Unknown so that a request ending without an answer lands in the failure branch
  // instead of passing for NONE.
  auto error = std::make_shared<PomeloREQError>(PomeloREQError::Unknown);
  platform::Routine has = req->HasAccount([error](PomeloREQError e) { *error = e; });
  co_yield std::move(has);
  // Three outcomes: USER_DATA_EMPTY makes an account, NONE logs in to the existing one, and any
  // other error ends the route.
  if (*error == PomeloREQError::USER_DATA_EMPTY) {
    *error = PomeloREQError::Unknown;
    platform::Routine create = req->CreateUser(kNickname, [error](PomeloREQError e) { *error = e; });
    co_yield std::move(create);
    if (*error != PomeloREQError::NONE) {
      fail("no account could be made (error " + ToString(*error) + ")");
      co_return;
    }
    // Only a newly made account gets its save reset; the login branch leaves the existing save as
    // it is.
    PomeloGame::FW()->ResetSaveGame();
  } else if (*error != PomeloREQError::NONE) {
    fail("the account was not found (error " + ToString(*error) + ")");
    co_return;
  } else {
    auto loggedIn = std::make_shared<bool>(false);
    platform::Routine login = req->Login([loggedIn](bool ok) { *loggedIn = ok; });
    co_yield std::move(login);
    if (!*loggedIn) {
      fail("the login was refused");
      co_return;
    }
  }
  platform::Routine setup = PomeloGame::FW()->Co_SetupDataAfterLogin();
  co_yield std::move(setup);
  // The store is optional: without its component the route goes on, where a missing protocol or
  // game root would have failed it.
  if (PomeloIAP::__IsExist()) {
    platform::Routine store = PomeloIAP::FW()->Co_Setup();
    co_yield std::move(store);
  }

  if (platform::StorageFault::Raised()) co_return;  // a save of the account cannot be read
  auto index = std::make_shared<int>(-1);
  platform::Routine find = Co_FindBasicStage(stageName, index);
  co_yield std::move(find);
  if (*index < 0) {
    fail("no regular stage plays the scene \"" + stageName + "\"");
    co_return;
  }
  CMyUserInfo& me = PomeloGame::MyUserInfo();
  // Set before the update below, which takes no stage argument, so that the record is built for
  // this stage.
  me.CurrentMatchStage = *index;
  platform::Routine record = PomeloGame::FW()->Co_UpdateUserStageData();
  co_yield std::move(record);
  const std::optional<CUserBasicMatchInfo>& info = PomeloGame::UserBasicMatchInfo();
  if (!info || !info->StageData) {
    fail("the record of stage " + std::to_string(*index) + " could not be built");
    co_return;
  }
  // Uses the ready popup's own rule, so the server is told the same as when a player starts the
  // stage there.
  const bool isJump = BasicMatchReadyPopup_UICtrl::IsJump(*index, me.CompletedMatchStage, PomeloGame::MaxStageIndex());
  *started = false;
  // The flag was cleared just above because it still held true from the protocol's startup; left
  // so, a start without an answer would look accepted.
  platform::Routine start = req->StartMatch({}, *index, isJump, [started](bool ok, std::uint32_t) { *started = ok; });
  co_yield std::move(start);
  if (!*started) {
    // Every start spends a heart and a stage left unfinished (a run that
    // ends or is killed mid-stage) never gives it back: a few quick runs
    // leave none until the recharge brings one. The line says so.
    const bool noHeart = PomeloGame::MyPoints().Get(PointKind::HEART) == 0;
    fail("the server refused the start of stage " + std::to_string(*index) +
         (noHeart ? std::string(": no heart is left (each start spends one, an unfinished stage keeps it, and "
                                "they come back one per charge period)")
                  : std::string()));
    co_return;
  }
  if (platform::StorageFault::Raised()) co_return;
  // Counted after the server has accepted the start, so refused starts add no try.
  PomeloGame::FW()->AddTryStageCount();
  MatchGame::SetViewType(MatchViewType::BASIC);
  // The load is requested but not awaited: success below means the stage was handed to the match
  // loader, not that its scene has come in.
  CMatchSceneLoader::__LoadForDefault(info->StageData, CMatchSceneLoader::kNoAssistant, false);
  m_done = true;
  m_succeeded = true;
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
  // The strings are the names content files can refer to, so changing one breaks content that uses
  // it.
  platform::ComponentRegistry::Register<PomeloRPC>("PomeloRPC");
  platform::ComponentRegistry::Register<PomeloADManager>("PomeloADManager");
  platform::ComponentRegistry::Register<PomeloIAP>("PomeloIAP");
  platform::ComponentRegistry::Register<PomeloStartup>("PomeloStartup");
}

void RegisterGameServices() {
  platform::AppInfo::SetVersion(POMELO_APP_VERSION);
  // The circle patterns of the boards' area effects need their constant
  // before the first stage.
  CCastHelper::Init();
  // The factory runs later, when a protocol is asked for, and stocks the store before it makes the
  // protocol.
  PomeloRPC::SetOfflineProtocolFactory([] {
    StockOfflineStore();
    return std::make_unique<CPomeloProtocolWithDummy>();
  });
  // Hands the match loader its way out as a callback, so that loader need not know the town's.
  CMatchSceneLoader::__SetWayBack([] { CTownSceneLoader::__Load(); });
  InstallTownWorldHooks();
  TownNpcMeeting::Install();
  TownFurnitureNpcLink::Install();

  InstallTownNpcHooks();
  InstallProgressionHooks();
  InstallCollectionsHooks();
  // The day screens set here look up their enter-town hooks when asked, so the installers that
  // follow can still add theirs.
  InstallTownLinks();
  InstallMatchLinks();
  InstallReadyPopupLinks();
  InstallHudLinks();
  InstallFavorAvatarLinks();
  InstallInventoryLinks();
  InstallWitchWorldLinks();
  InstallShopOpeners();
  InstallSocialLinks();
}
