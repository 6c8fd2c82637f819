/*
 * Runs the stage assistant from setup to the end of each conversion. `setup` turns the player view
 * into a skin, a goal and a skill type, while `loadShot` and `co_model` fetch the projectile and
 * the models asynchronously, so later steps accept that either may be absent.
 * `CalculateAssistGoal` counts matched breaks down and calls `onCharged`, where the two subclasses
 * part: one shows a button and waits for a brick, the other begins a sequence at once. The
 * sequence possesses a brick, schedules its hit, launches the shot and waits. `m_isMaking` spans
 * that time and keeps further breaks from being counted until the goal is reset.
 */
#include "match/logic/match_assist.h"

#include <cmath>
#include <limits>

#include "framework/app/resources/opal_res.h"
#include "framework/app/spawn/opal_auto_async.h"
#include "framework/app/ui/opal_screen_system.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/match_assist_info.h"
#include "game/shell/pomelo_game.h"
#include "match/logic/match_game.h"
#include "match/logic/pomelo_unit_res.h"
#include "match_engine/board/grid.h"
#include "match_engine/flow/block/match_brick.h"
#include "match_engine/flow/stage/damage_manager.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/logic_core.h"
#include "match_engine/flow/stage/match_db.h"
#include "match_engine/flow/turns/match_camera.h"
#include "platform/object/component_registry.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/core/type_name.h"
#include "platform/text/format.h"

namespace {

constexpr float kShotHeight = 50.0f;
constexpr float kModelHeight = 150.0f;
// Indexed by the numeric value of the skin, so the order here must follow the enum. Value 1, for
// example, gives a goal of 75.
constexpr std::array<int, 3> kGoalOfSkin = {50, 75, 40};

// Each is set when its assistant initializes and is not cleared here; `Ext()` relies on `Get()`
// giving null once the object is gone.
platform::Ref<MatchRegularAssist_Basic> s_basic;
platform::Ref<MatchRegularAssist_Witch> s_witch;

void Show(const platform::Ref<platform::GameObject>& object, bool on) {
  if (platform::GameObject* o = object.Get()) o->SetActive(on);
}

// Switches the whole game object that carries the component, not the component alone.
void Show(platform::Component* comp, bool on) {
  if (comp != nullptr) comp->GetGameObject().SetActive(on);
}

void StopDirector(const platform::Ref<platform::PlayableDirector>& pd) {
  if (platform::PlayableDirector* d = pd.Get()) d->Stop();
}

void PlayDirector(const platform::Ref<platform::PlayableDirector>& pd) {
  if (platform::PlayableDirector* d = pd.Get()) d->Play();
}

// A missing director counts as not playing, so the routines that wait for a timeline to finish end
// at once instead of waiting forever.
bool IsPlaying(const platform::Ref<platform::PlayableDirector>& pd) {
  const platform::PlayableDirector* d = pd.Get();
  return d != nullptr && d->IsPlaying();
}

}  // namespace

// ---- the HUD panel --------------------------------------------------------------------------------

void MatchAssistUI::setup() {
  // Needs the assistant's own `setup` to have run: `m_enabled` starts false and is set there, so
  // an assistant that is not set up yet looks unavailable and the panel is hidden without being
  // bound.
  if (!MatchGame::IsAvaiableAssist()) {
    GetGameObject().SetActive(false);
    return;
  }
  MatchRegularAssistBase* assist = nullptr;
  switch (MatchGame::ViewType()) {
    case MatchViewType::BASIC:
    case MatchViewType::WEEKLY_CHALLENGE:
      assist = MatchRegularAssist_Basic::Ext();
      break;
    case MatchViewType::WITCH:
      assist = MatchRegularAssist_Witch::Ext();
      break;
    default:
      _ERR(".setup(): Reject, not implemented!");
      return;
  }
  if (assist == nullptr || !assist->IsAvailable()) {
    GetGameObject().SetActive(false);
    return;
  }
  // Virtual call: for the Basic assistant this also hooks up the skill button and resets its ready
  // display.
  assist->BindAssistUI(this);
}

// ---- the shared assistant ------------------------------------------------------------------------

int MatchRegularAssistBase::GoalOfSkin(MatchAssistantSkin skin) {
  // A value outside the table, below zero or from 3 up, gives -1 instead of reading past the
  // array.
  const int v = static_cast<int>(skin);
  return v >= 0 && v < static_cast<int>(kGoalOfSkin.size()) ? kGoalOfSkin[static_cast<std::size_t>(v)] : -1;
}

// Gives nothing just when there is no override and no game root. Any other missing source leaves
// its fields at their defaults, so a table that is not loaded means empty `rows`, `findRow` finds
// nothing and `setup` switches the assistant off.
std::optional<CMatchAssistPlayerView> MatchRegularAssistBase::playerView() {
  if (__playerViewOverride) return __playerViewOverride;
  if (PomeloGame::FW() == nullptr) return std::nullopt;
  CMatchAssistPlayerView view;
  // The assistant table the match loader read for this stage.
  if (const auto& table = MatchAssistInfoData::Loaded()) {
    for (const PersistentMatchAssist& row : table->list) view.rows.push_back({row.ItemUID, row.Assistant});
  }
  // A weekly stage's assistant comes with its record through the loader
  // (the character it shows, the assistant's value + 1); the others take
  // the stage row's.
  const bool weekly = MatchGame::StageData() != nullptr && MatchGame::StageData()->m_mode == MatchModeType::WEEKLY_CHALLENGE;
  if (weekly) {
    // Kinds 1 to 5 map to assistant values 0 to 4. Any other kind leaves `stageAssistant` empty,
    // for which the Basic assistant finds no row.
    if (MatchGame::m_npcKind >= 1 && MatchGame::m_npcKind <= 5) {
      view.stageAssistant = static_cast<MatchAssistant>(MatchGame::m_npcKind - 1);
    }
  } else if (const auto& basic = PomeloGame::UserBasicMatchInfo()) {
    view.stageAssistant = basic->BasicData.m_assistant;
  }
  const UserLoadoutInfo& loadout = PomeloGame::MyUserInfo().Loadout;
  view.assistItem = loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::ASSIST)];
  // Bounded by both arrays, and the first slot of each assistant's loadout is the one read as its
  // costume.
  for (std::size_t i = 0; i < view.equippedSkin.size() && i < loadout.Assistant.size(); ++i) {
    view.equippedSkin[i] = loadout.Assistant[i][0];
  }
  if (const auto& table = PomeloGame::AssistantSkinTBL()) {
    for (const auto& [uid, item] : *table) view.skinTable[uid] = item.SkinType;
  }
  return view;
}

// Hides the panel if it is already bound. A panel that sets itself up later sees `IsAvailable()`
// false and hides itself.
void MatchRegularAssistBase::disableAssist(const std::string& why) {
  m_enabled = false;
  _ERR(".setup(): the assistant is off, " + why + "!");
  if (MatchAssistUI* ui = m_assistUIData.Get()) ui->GetGameObject().SetActive(false);
}

void MatchRegularAssistBase::setup() {
  // The view has to stay alive for the whole method, because `row` points into its `rows`.
  const std::optional<CMatchAssistPlayerView> view = playerView();
  const CMatchAssistRow* row = view ? findRow(*view) : nullptr;
  if (row == nullptr || !CMatchAssistantHelper::IsAssistant(row->Assistant)) {
    disableAssist(view ? "no row for the stage's assistant" : "no player information");
    return;
  }
  m_skin = MatchAssistantSkin::DEFAULT;
  // The assistant's value is the array index here, so the `IsAssistant` check above must come
  // first.
  const std::uint32_t skinItem = view->equippedSkin[static_cast<std::size_t>(row->Assistant)];
  if (skinItem != 0) {
    // An item the costume table does not list is worn as the plain look
    // without a word: a new account's preset dresses the assistants in
    // such items. A listed costume of a kind outside the four is a fault of
    // the table; the assistant still works, so that is a warning.
    const auto it = view->skinTable.find(skinItem);
    if (it != view->skinTable.end() && CMatchAssistantHelper::IsSkin(it->second)) {
      m_skin = it->second;
    } else if (it != view->skinTable.end()) {
      _WARN(platform::Format(".setup(): unknown costume {0}, the plain one is worn!", skinItem));
    }
  }
  m_enabled = true;
  m_assistant = row->Assistant;
  // Any costume but the default one enters through the shape shifting steps of `Appear`. The
  // turtle costume alone has no skill, so its breaks are never counted and nothing is registered
  // for it.
  m_shapeShifting = m_skin != MatchAssistantSkin::DEFAULT;
  m_availableSkill = m_skin != MatchAssistantSkin::TURTLE;
  m_remainGoal = GoalOfSkin(m_skin);
  if (m_availableSkill) {
    __MODE_::SetAssistBrickFlags(static_cast<MatchBrickBit>(127));
    // This type is what `conversionDamage` later spawns in place of the brick, and the Basic
    // assistant also picks its icon by it.
    m_skillType = CMatchAssistantHelper::ToSkillType(row->Assistant, m_skin);
    PomeloUnitRes::Skill().Register(static_cast<int>(m_skillType), true);
  }
  // Writes the goal if the panel is already bound; otherwise `BindAssistUI` writes it when the
  // panel arrives.
  writeGoalText();
  if (GetGameObject().ActiveInHierarchy()) platform::StartRoutine(*this, co_model(row->Assistant, m_skin));
}

// Loads the entrance model first and the stage model second, both under the main camera's object
// or, without a camera, under the assistant. Both stay inactive until `Appear` shows them. The
// callbacks hold a `Ref` instead of `this`, since a load may complete after the assistant is gone.
platform::Routine MatchRegularAssistBase::co_model(MatchAssistant assistant, MatchAssistantSkin skin) {
  platform::GameObject* parent = nullptr;
  if (MatchCameraCore* camera = MatchCameraCore::IsExist() ? MatchCameraCore::Inst() : nullptr) {
    if (MatchMainCamera* main = camera->Main()) parent = &main->GetGameObject();
  }
  if (parent == nullptr) parent = &GetGameObject();
  const platform::Ref<MatchRegularAssistBase> self(this);
  IOpalAsyncPtr appear = OpalAutoAsync::SpawnAsyncT<MatchWitchApprenticeNPC>(
      CMatchAssistantHelper::ToMatchWitchApprenticePath(assistant), *parent, false,
      VoidDelegate<MatchWitchApprenticeNPC*>([self](MatchWitchApprenticeNPC* npc) {
        MatchRegularAssistBase* assist = self.Get();
        if (assist == nullptr || npc == nullptr) return;
        assist->m_modelAppear = npc;
        npc->GetGameObject().SetActive(false);
      }));
  co_yield appear;
  IOpalAsyncPtr model = OpalAutoAsync::SpawnAsyncT<MatchNPC>(
      CMatchAssistantHelper::ToMatchPrefabPath(assistant, skin), *parent, false,
      VoidDelegate<MatchNPC*>([self](MatchNPC* npc) {
        MatchRegularAssistBase* assist = self.Get();
        if (assist == nullptr || npc == nullptr) return;
        assist->m_model = npc;
        npc->GetGameObject().SetActive(false);
      }));
  co_yield model;
  // Set once both loads have ended, whether or not they brought a model. Placing the models then
  // has to wait for the panel, which holds their anchor.
  m_modelsTried = true;
  while (!m_assistUIData) co_yield platform::WaitNextFrame{};
  updateModelPos();
}

// Takes x and z from the panel's anchor and replaces the height: an anchor at (120, 30, -40) puts
// both models at (120, 150, -40).
void MatchRegularAssistBase::updateModelPos() {
  const MatchAssistUI* ui = m_assistUIData.Get();
  const platform::GameObject* anchor = ui != nullptr ? ui->m_assistNPCPos.Get() : nullptr;
  if (anchor == nullptr) return;
  const glm::vec3 at = anchor->WorldPosition();
  for (platform::Component* model : {static_cast<platform::Component*>(m_model.Get()),
                                     static_cast<platform::Component*>(m_modelAppear.Get())}) {
    if (model != nullptr) model->GetGameObject().SetWorldPosition({at.x, kModelHeight, at.z});
  }
}

void MatchRegularAssistBase::OnChangedOrientation(platform::ScreenOrientation /*orientation*/) {
  // Before the stage model exists there is nothing to move yet; `co_model` places the models
  // itself when it finishes.
  if (m_model) updateModelPos();
}

void MatchRegularAssistBase::BindAssistUI(MatchAssistUI* assistData) {
  m_assistUIData = assistData;
  if (assistData == nullptr) return;
  assistData->GetGameObject().SetActive(true);
  writeGoalText();
  const platform::Ref<MatchRegularAssistBase> self(this);
  // Kept in a member because `unbind` must hand the same delegate back to remove it.
  m_onOrientation = VoidDelegate<platform::ScreenOrientation>([self](platform::ScreenOrientation o) {
    if (MatchRegularAssistBase* assist = self.Get()) assist->OnChangedOrientation(o);
  });
  if (OpalScreenSystemCore* screens = OpalScreenSystemCore::FW()) screens->AddOnChangedOrientation(m_onOrientation);
}

// Clearing the delegate makes a second call do nothing, which matters because both `onCleanup` and
// the subclasses' own shutdown steps call this.
void MatchRegularAssistBase::unbind() {
  if (!m_assistUIData || !m_onOrientation) return;
  if (OpalScreenSystemCore* screens = OpalScreenSystemCore::FW()) screens->RemoveOnChangedOrientation(m_onOrientation);
  m_onOrientation = nullptr;
}

void MatchRegularAssistBase::onCleanup() {
  unbind();
  // Shots in flight keep their pool; the template goes with the stage.
  m_assistProjectilePool.reset();
  if (m_assistProjectilePrefab) m_assistProjectilePrefab->Dispose();
  m_assistProjectilePrefab.reset();
}

// Starts an asynchronous load; the pool appears only when the template has arrived. Without a
// config entry or a template the assistant still converts bricks, just with no visible shot.
void MatchRegularAssistBase::loadShot() {
  MatchConfig* config = MatchGame::CFG();
  if (config == nullptr || config->AssistProjectile.AssetGUID().empty()) {
    OpalLog::Error("[Match] " + platform::TypeName(typeid(*this)) +
                   ": the match config names no assist projectile; the assistant's shot is not drawn");
    return;
  }
  m_assistProjectilePrefab = OpalRes::GetPrefabT<MatchAssistProjectile>(config->AssistProjectile, false);
  platform::Ref<MatchRegularAssistBase> self(this);
  // Set after the handle is stored in the member, because the callback reads the template through
  // that member and would give up if it were still empty.
  m_assistProjectilePrefab->SetCompleted([self] {
    MatchRegularAssistBase* assist = self.Get();
    // `onCleanup` drops the handle, so a load that completes after it builds no pool.
    if (assist == nullptr || !assist->m_assistProjectilePrefab) return;
    MatchAssistProjectile* prefab = assist->m_assistProjectilePrefab->CompT();
    if (prefab == nullptr) {
      OpalLog::Error("[Match] " + platform::TypeName(typeid(*assist)) +
                     ": the assist projectile's template did not load; the assistant's shot is not drawn");
      return;
    }
    auto pool = std::make_shared<CMatchAssistProjectilePool>();
    pool->SetPrefab(prefab);
    pool->SetOwner(&assist->GetGameObject());
    pool->Capacity(1);
    assist->m_assistProjectilePool = std::move(pool);
  });
}

// Presentation only: the hit on the brick is scheduled by the caller and does not depend on a
// projectile. The shot is recorded before the pool is checked, so `ShotCount` and `LastShot` also
// cover shots that were not drawn, while `LastProjectile` may then still be that of an earlier
// shot.
void MatchRegularAssistBase::launchShot(const CPoint& target, float lapTime, float fireDelay, float endDelay) {
  m_lastShot = {shotStart(), target, lapTime, fireDelay, endDelay};
  ++m_shotCount;
  if (!m_assistProjectilePool) return;  // the template is missing (logged) or still loading
  if (MatchAssistProjectile* shot = m_assistProjectilePool->Assign()) {
    m_lastProjectile = shot;
    shot->Launch(m_lastShot.start, target, lapTime, fireDelay, endDelay);
  }
}

void MatchRegularAssistBase::writeGoalText() {
  MatchAssistUI* ui = m_assistUIData.Get();
  platform::Text* text = ui != nullptr ? ui->GoalText.Get() : nullptr;
  if (text != nullptr) text->SetText(goalText());
}

// Plays the entrance in order: the entrance model appears, shifts shape if a costume is worn, then
// gives its place to the stage model, which ends the shift. Each step is skipped when its model is
// missing, so the caller's wait still ends.
platform::Routine MatchRegularAssistBase::Appear(VoidDelegate<glm::vec3> onStartShaftShifting) {
  // A stage whose models did not come (no templates, or the assistant is
  // off) enters without them.
  MatchWitchApprenticeNPC* appear = m_modelAppear.Get();
  if (appear != nullptr) {
    appear->GetGameObject().SetActive(true);
    platform::Routine entering = appear->Appear();
    co_yield std::move(entering);
  }
  if (m_shapeShifting && appear != nullptr) {
    // The listener gets the point where shots start, and gets it before the shifting animation
    // begins. With the default costume or no entrance model it is not called.
    if (onStartShaftShifting) onStartShaftShifting(shotStart());
    platform::Routine shifting = appear->StartShapeShifting();
    co_yield std::move(shifting);
  }
  Show(m_modelAppear.Get(), false);
  Show(m_model.Get(), true);
  if (m_shapeShifting && m_model) {
    platform::Routine ending = m_model.Get()->EndShapeShifting();
    co_yield std::move(ending);
  }
}

// Counts one for each break by a match. With a goal of 40, the 40th break brings the counter to 0
// and calls `onCharged`. The Witch assistant sets `m_isMaking` within that call. The Basic one
// keeps counting below 0 until a brick is picked, and each further break shows the same ready
// display again.
void MatchRegularAssistBase::CalculateAssistGoal(MatchBrokenType brokenType, const CDamageInfoPtr& /*dmgInfo*/) {
  if (brokenType != MatchBrokenType::MATCH || !m_enabled || !m_availableSkill || m_isMaking) return;
  --m_remainGoal;
  writeGoalText();
  if (m_remainGoal < 1) {
    // Ends the routine that waits on the charge timeline; the timeline itself is not stopped here.
    if (!m_chargedCO.IsNull()) platform::RoutineScheduler::Current()->Stop(m_chargedCO);
    m_chargedCO = {};
    onCharged();
    return;
  }
  // A break that comes while the charge effect is still playing is counted but does not start the
  // effect again.
  if (!IsRunning(m_chargedCO) && GetGameObject().ActiveInHierarchy()) {
    m_chargedCO = platform::StartRoutine(*this, co_charge());
  }
}

platform::Routine MatchRegularAssistBase::co_charge() {
  MatchAssistUI* ui = m_assistUIData.Get();
  if (ui != nullptr) PlayDirector(ui->m_chargePD);
  while (m_assistUIData && IsPlaying(m_assistUIData.Get()->m_chargePD)) co_yield platform::WaitNextFrame{};
  m_chargedCO = {};
}

// The flag goes up first, so no break is counted from here on. Whoever calls this must also start
// a routine that lowers it again, through `endSequence` or at the end of `co_tutorial`; otherwise
// the assistant would never charge again.
void MatchRegularAssistBase::activate() {
  m_isMaking = true;
  if (MatchGame::PlayData) ++MatchGame::PlayData->ActivatedAssistCount;
  if (MatchNPC* model = m_model.Get()) model->PlayAssist();
  if (MatchAssistUI* ui = m_assistUIData.Get()) {
    if (platform::PlayableDirector* start = ui->m_actionStartPD.Get()) {
      start->Stop();
      start->Play();
    }
  }
  platform::StartRoutine(*this, co_actionLoop());
}

platform::Routine MatchRegularAssistBase::co_actionLoop() {
  // The loop follows the start timeline once it has stopped, while the
  // sequence still runs.
  while (m_isMaking && m_assistUIData && IsPlaying(m_assistUIData.Get()->m_actionStartPD)) {
    co_yield platform::WaitNextFrame{};
  }
  // The flag is checked again because the sequence may have ended during the wait. Its end has
  // already stopped the loop timeline, and playing it now would leave it running with nothing to
  // stop it.
  if (m_isMaking && m_assistUIData) PlayDirector(m_assistUIData.Get()->m_actionLoopPD);
}

// Same x and z as the panel's anchor at the fixed shot height; without a panel or an anchor the
// shot starts from (0, 50, 0).
glm::vec3 MatchRegularAssistBase::shotStart() const {
  const MatchAssistUI* ui = m_assistUIData.Get();
  const platform::GameObject* anchor = ui != nullptr ? ui->m_assistProjectilePos.Get() : nullptr;
  const glm::vec3 at = anchor != nullptr ? anchor->WorldPosition() : glm::vec3(0.0f);
  return {at.x, kShotHeight, at.z};
}

// Builds a new damage info on each call, since its ID ties one brick to one hit: the callers pass
// that ID to `Possess` and then schedule this same object. It carries a single spawn, the
// assistant's skill.
CDamageInfoPtr MatchRegularAssistBase::conversionDamage(bool barrierIsId) const {
  CDamageInfoPtr dmg = barrierIsId ? MatchDMG::GEN().GenerateNoNoti(MatchDamageType::HIT)
                                   : MatchDMG::GEN().GenerateNoNoti(MatchDamageType::HIT, -1);
  dmg->m_spawnUnits = std::make_shared<CDamageInfo::SpawnUnits>();
  dmg->m_spawnUnits->push_back(
      std::make_shared<CSkillSpawnInfo>(static_cast<int>(m_skillType), SpawnUnitFlag::NONE, CMatchBlockExtInfos{}, nullptr, -1, 0));
  return dmg;
}

// Collects at most one brick: the chosen one, or the first in the random order that stands on a
// cell not caught by the filter flags. Finding none is allowed; the sequence then runs its time
// with no shot.
void MatchRegularAssistBase::beginSequence(MatchBrick* chosen) {
  std::vector<MatchAssistSpawnData> entries;
  if (chosen != nullptr) {
    entries.push_back({platform::Ref<MatchBrick>(chosen), conversionDamage(false)});
  } else if (MatchDB* db = MatchDB::Ext()) {
    auto it = db->GetRandomAllPureBricks();
    for (; it && !it->IsEnd(); it->Next()) {
      MatchBrick* brick = it->Data().Get();
      const CGrid* cell = brick != nullptr ? brick->Grid() : nullptr;
      if (cell == nullptr || cell->IsFlagON(static_cast<MatchGridFlag>(_ASSIST_FILTER_FLAGS))) continue;
      entries.push_back({platform::Ref<MatchBrick>(brick), conversionDamage(false)});
      break;
    }
  }
  // A chosen brick comes from `PickActiveAssistSkill`, which has already called `activate`. A
  // second call would count the activation twice and restart the start timeline.
  if (chosen == nullptr) activate();
  platform::StartRoutine(*this, co_procAssistBrickToSkill(std::move(entries)));
}

// The list is taken by value because the routine outlives its caller's local vector.
platform::Routine MatchRegularAssistBase::co_procAssistBrickToSkill(std::vector<MatchAssistSpawnData> entries) {
  const float ready = MatchGame::AssistReadyDelay;
  const float end = MatchGame::AssistEndDelay;
  if (entries.empty()) {
    // Even without a target the full time passes and `endSequence` runs, so the flag is lowered
    // and the goal starts over.
    co_yield platform::WaitForSeconds{ready + MatchGame::AssistLapTime + end};
    endSequence();
    co_return;
  }
  const float lap = MatchGame::AssistLap(static_cast<int>(entries.size()));
  // One ready delay, one lap per entry and one end delay. With a ready delay of 0.5, a lap of 1,
  // an end delay of 0.5 and one entry, this is 2 seconds.
  const float total = ready + lap * static_cast<float>(entries.size()) + end;
  for (const MatchAssistSpawnData& entry : entries) {
    MatchBrick* brick = entry.m_targetBrick.Get();
    CGrid* cell = brick != nullptr ? brick->Grid() : nullptr;
    // A brick that is gone or has no cell is skipped, but its lap still counts in `total`.
    if (cell == nullptr) continue;
    brick->Possess(entry.m_dmg->ID);
    // The hook is empty until the bricks install it, hence the test before the call.
    if (__PlayBreakByMirrorBall) __PlayBreakByMirrorBall(brick, ready + lap);
    if (MatchDamageManager* damage = MatchDamageManager::Ext()) damage->Hit(ready + total, cell, entry.m_dmg);
    launchShot(cell->m_point, lap, ready, total);
  }
  co_yield platform::WaitForSeconds{total};
  endSequence();
}

// Closes the timelines, lets the subclass tidy its display and restores the full goal. Nothing
// here yields, so no break can be counted between lowering the flag and resetting the counter.
void MatchRegularAssistBase::endSequence() {
  if (MatchAssistUI* ui = m_assistUIData.Get()) {
    StopDirector(ui->m_actionStartPD);
    StopDirector(ui->m_actionLoopPD);
    PlayDirector(ui->m_actionEndPD);
  }
  m_isMaking = false;
  onSequenceEnd();
  m_remainGoal = GoalOfSkin(m_skin);
  writeGoalText();
}

// This and the `Play` methods below go to the stage model alone, not to the entrance model, and do
// nothing until it has loaded.
void MatchRegularAssistBase::PlayUseSkill() {
  if (MatchNPC* model = m_model.Get()) model->PlayUseSkill();
}
void MatchRegularAssistBase::PlayFail() {
  if (MatchNPC* model = m_model.Get()) model->PlayFail();
}
void MatchRegularAssistBase::PlayRetry() {
  if (MatchNPC* model = m_model.Get()) model->Retry();
}
void MatchRegularAssistBase::PlayThink() {
  if (MatchNPC* model = m_model.Get()) model->PlayThink();
}
void MatchRegularAssistBase::PlayIdle() {
  if (MatchNPC* model = m_model.Get()) model->PlayIdle();
}
void MatchRegularAssistBase::PlayBreakCombo(MatchBreakComboType type) {
  if (MatchNPC* model = m_model.Get()) model->PlayBreakCombo(static_cast<int>(type));
}
void MatchRegularAssistBase::PlaySuccess() {
  if (MatchNPC* model = m_model.Get()) model->PlaySuccess();
}
void MatchRegularAssistBase::PlayHello() {
  if (MatchNPC* model = m_model.Get()) model->PlayHello();
}

// ---- Basic ---------------------------------------------------------------------------------------------

MatchRegularAssist_Basic* MatchRegularAssist_Basic::Ext() { return s_basic.Get(); }

void MatchRegularAssist_Basic::initialize() {
  s_basic = this;
  loadShot();
}

// The first row for the stage's assistant wins. The result points into `view` and is valid only as
// long as the view is.
const CMatchAssistRow* MatchRegularAssist_Basic::findRow(const CMatchAssistPlayerView& view) const {
  if (!view.stageAssistant) return nullptr;
  for (const CMatchAssistRow& row : view.rows) {
    if (row.Assistant == *view.stageAssistant) return &row;
  }
  return nullptr;
}

// Any negative counter shows a dash, both for a costume without a goal and for breaks counted past
// 0 while the button waits.
std::string MatchRegularAssist_Basic::goalText() const {
  return m_remainGoal < 0 ? std::string("-") : platform::Format("{0}", m_remainGoal);
}

void MatchRegularAssist_Basic::BindAssistUI(MatchAssistUI* assistData) {
  MatchRegularAssistBase::BindAssistUI(assistData);
  if (assistData == nullptr) return;
  // `m_clickId` also marks that a listener exists, so binding again does not add a second one and
  // a press is handled once.
  if (platform::Button* button = assistData->activeAssistSkill.Get(); button != nullptr && !m_clickId) {
    const platform::Ref<MatchRegularAssist_Basic> self(this);
    m_clickId = button->OnClick().AddListener([self] {
      if (MatchRegularAssist_Basic* assist = self.Get()) assist->DoActiveAssistSkill();
    });
  }
  // Starts the panel with the button hidden; `onCharged` shows it when the goal is reached.
  SetActiveAssistSkillUI(false);
  Show(assistData->assistIconEffect, false);
}

void MatchRegularAssist_Basic::SetActiveAssistSkillUI(bool on) {
  // Recorded before the panel is checked, because `PickActiveAssistSkill` uses this flag, not the
  // widget, to decide whether the skill may be used.
  m_readyShown = on;
  MatchAssistUI* ui = m_assistUIData.Get();
  if (ui == nullptr) return;
  Show(ui->activeAssistSkill.Get(), on);
  Show(ui->assistSkillHintBalloon, on);
  // The plain icon is the fallback for any skill type not listed below. Types 12 to 15 share the
  // icon of the named type they stand with.
  const platform::Ref<platform::GameObject>* icon = &ui->pomeloAssistIcon;
  switch (m_skillType) {
    case MatchSkillType::TIRSA:
    case static_cast<MatchSkillType>(12):
      icon = &ui->tirsaAssistIcon;
      break;
    case MatchSkillType::BELVA:
    case static_cast<MatchSkillType>(13):
      icon = &ui->belvaAssistIcon;
      break;
    case MatchSkillType::QUIBA:
    case static_cast<MatchSkillType>(14):
      icon = &ui->quibaAssistIcon;
      break;
    case MatchSkillType::KESTI:
    case static_cast<MatchSkillType>(15):
      icon = &ui->kestiAssistIcon;
      break;
    default:
      break;
  }
  // One icon at a time: the other characters' stay hidden.
  for (const auto* other : {&ui->pomeloAssistIcon, &ui->tirsaAssistIcon, &ui->belvaAssistIcon, &ui->quibaAssistIcon,
                            &ui->kestiAssistIcon}) {
    if (other != icon) Show(*other, false);
  }
  Show(*icon, on);
}

// Pressing the button converts nothing yet. It raises `isActivating` and lights the icon until
// `SetActiveAssistSkillBrick` delivers a brick or null.
void MatchRegularAssist_Basic::DoActiveAssistSkill() {
  isActivating = true;
  if (MatchAssistUI* ui = m_assistUIData.Get()) Show(ui->assistIconEffect, true);
}

void MatchRegularAssist_Basic::SetActiveAssistSkillBrick(MatchBrick* brick) {
  isActivating = false;
  if (MatchAssistUI* ui = m_assistUIData.Get()) Show(ui->assistIconEffect, false);
  // Null drops the selection without spending the charge: the button stays shown and can be
  // pressed again.
  if (brick != nullptr) PickActiveAssistSkill(brick);
}

void MatchRegularAssist_Basic::PickActiveAssistSkill(MatchBrick* brick) {
  // Both tests are needed. `m_readyShown` stays true until the sequence ends, so `m_isMaking` is
  // what refuses a second brick while the first is being converted.
  if (m_isMaking || !m_readyShown) return;
  activate();
  beginSequence(brick);
}

// Runs whatever the goal counter says. Any charge effect's wait is stopped first, then the target
// is searched among the blocks; with no brick at all the timelines still play and end.
void MatchRegularAssist_Basic::DoAssist(int /*type*/, VoidDelegate<CPoint> callback) {
  if (!m_chargedCO.IsNull()) platform::RoutineScheduler::Current()->Stop(m_chargedCO);
  m_chargedCO = {};
  // The tutorial's cell, or the nearest cell holding a brick.
  MatchBrick* brick = nullptr;
  IMatchBoard* board = __LOGIC_::Board();
  int best = std::numeric_limits<int>::max();
  if (board != nullptr) {
    for (const auto& ref : __LOGIC_::BlockGroup()) {
      MatchBlock* block = ref.Get();
      auto* candidate = dynamic_cast<MatchBrick*>(block);
      if (candidate == nullptr || candidate->Grid() == nullptr) continue;
      const CPoint p = candidate->Point();
      const int d = std::abs(p.m_row - 3) + std::abs(p.m_col - 3);
      // Distance is counted in rows plus columns from (3, 3), and ties go to the lower row, then
      // the lower column, so the choice does not depend on the order of the blocks. Bricks at (3,
      // 4) and (2, 3) are both at distance 1, and (2, 3) wins.
      if (d < best || (d == best && brick != nullptr && (p.m_row < brick->Point().m_row ||
                                                         (p.m_row == brick->Point().m_row && p.m_col < brick->Point().m_col)))) {
        best = d;
        brick = candidate;
      }
    }
  }
  activate();
  platform::StartRoutine(*this, co_tutorial(brick, std::move(callback)));
}

// Does the work of a sequence for one brick with fixed timing. With a ready delay of 0.5, a lap of
// 1 and an end delay of 0.5, the break effect and the hit come at 1.5 seconds and the routine
// closes at 2.
platform::Routine MatchRegularAssist_Basic::co_tutorial(MatchBrick* brickIn, VoidDelegate<CPoint> callback) {
  const float ready = MatchGame::AssistReadyDelay;
  const float end = MatchGame::AssistEndDelay;
  const float lap = MatchGame::AssistLapTime;
  CGrid* cell = brickIn != nullptr ? brickIn->Grid() : nullptr;
  if (cell != nullptr) {
    const CDamageInfoPtr dmg = conversionDamage(true);
    brickIn->Possess(dmg->ID);
    if (__PlayBreakByMirrorBall) __PlayBreakByMirrorBall(brickIn, ready + lap);
    if (MatchDamageManager* damage = MatchDamageManager::Ext()) damage->Hit(ready + lap, cell, dmg);
    launchShot(cell->m_point, lap, ready, ready + end + lap);
    // Reports the cell as soon as the shot is set up, before the hit lands. Without a brick the
    // callback is never called, so a caller must not wait on it alone.
    if (callback) callback(cell->m_point);
  }
  co_yield platform::WaitForSeconds{ready + end + lap};
  // Closes like `endSequence` but without `onSequenceEnd`, so the ready button and its icon are
  // left as they were.
  if (MatchAssistUI* ui = m_assistUIData.Get()) {
    StopDirector(ui->m_actionStartPD);
    StopDirector(ui->m_actionLoopPD);
    PlayDirector(ui->m_actionEndPD);
  }
  m_isMaking = false;
  m_remainGoal = GoalOfSkin(m_skin);
  writeGoalText();
}

void MatchRegularAssist_Basic::disable() { unbind(); }

// ---- Witch -----------------------------------------------------------------------------------------------

MatchRegularAssist_Witch* MatchRegularAssist_Witch::Ext() { return s_witch.Get(); }

void MatchRegularAssist_Witch::initialize() {
  s_witch = this;
  loadShot();
}

// Looks the row up by the item in the player's assist slot, not by the stage's assistant. An item
// with no row switches the assistant off in `setup`.
const CMatchAssistRow* MatchRegularAssist_Witch::findRow(const CMatchAssistPlayerView& view) const {
  for (const CMatchAssistRow& row : view.rows) {
    if (row.ItemUID == view.assistItem) return &row;
  }
  return nullptr;
}

std::string MatchRegularAssist_Witch::goalText() const { return platform::Format("{0}", m_remainGoal); }

void MatchRegularAssist_Witch::onDestroy() { unbind(); }

// Registers the NPC types as well, so one call covers both the assistants and the models they
// spawn.
void RegisterAssistTypes() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<MatchAssistUI>("MatchAssistUI");
  ComponentRegistry::Register<MatchRegularAssist_Basic>("MatchRegularAssist_Basic");
  ComponentRegistry::Register<MatchRegularAssist_Witch>("MatchRegularAssist_Witch");
  RegisterNPCTypes();
}
