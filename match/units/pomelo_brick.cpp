/*
 * Drives a brick's skeletal animations from a table of clip names and sends a broken goal brick's
 * projectile to the goal. The brick calls its animation controller, which turns each request into
 * an entry number, looks the name up in its config and hands it to the player on a fixed layer; a
 * missing config, name or player makes the request pass quietly. Some choices are stored ahead of
 * use: the hint, the landing and the break clip are picked by one call and played by a later one.
 * The registration at the end makes the unit components known and installs the mirror-ball break
 * hook.
 */
#include "match/units/pomelo_brick.h"

#include "match/units/pomelo_anim_player.h"
#include "match/units/pomelo_props.h"
#include "match/units/pomelo_towers.h"

#include "match/units/pomelo_fusion.h"
#include "match/units/pomelo_skill.h"

#include "match/units/unit_registration.h"

#include "match/logic/match_assist.h"
#include "match/logic/match_game.h"
#include "match/logic/pomelo_logic.h"
#include "match/logic/pomelo_unit_res.h"
#include "match/units/match_points.h"
#include "match/units/pomelo_fixtures.h"
#include "match/units/pomelo_extensions.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/match_mode.h"
#include "platform/object/component_registry.h"
#include "platform/routine/scheduler.h"

// Null stands for an entry outside the table as well as for one with an empty name, so callers
// need a single test. The pointer leads into `m_assets` and is good only while that list is
// unchanged.
const std::string* MatchBrickAnimConfig::Item(int entry) const {
  if (entry < 0 || entry >= static_cast<int>(m_assets.size())) return nullptr;
  const std::string& name = m_assets[static_cast<std::size_t>(entry)];
  return name.empty() ? nullptr : &name;
}

// ---- controller ------------------------------------------------------------------------------

namespace {
// Each layer is a track of its own, so a flinch on 1 does not replace a move on 3. Clips that
// share a layer do replace one another: touch, hint, enable and disable all use the default layer.
constexpr int LAYER_DEFAULT = 0;
constexpr int LAYER_FLINCH = 1;
constexpr int LAYER_DAMAGE_FX = 2;
constexpr int LAYER_MOVEMENT = 3;
constexpr int LAYER_LIFE = 4;

}  // namespace

void MatchBrickAnimController::initialize() {
  MatchBrickAnimControlBase::initialize();
  m_animDie = static_cast<int>(MatchBrickAnimType::BREAK);
}

std::unique_ptr<CMatchAnimPlayerCore> MatchBrickAnimController::instanceAnimPlayer() {
  return std::make_unique<CPomeloAnimPlayer<MatchBlockAnimLayer>>();
}

const std::string* MatchBrickAnimController::clip(int entry) {
  const MatchBrickAnimConfig* config = m_animConfig.Get();
  return config != nullptr ? config->Item(entry) : nullptr;
}

void MatchBrickAnimController::play(int layer, int entry, void (CMatchAnimPlayerCore::*form)(int, const std::string&)) {
  const std::string* name = clip(entry);
  CMatchAnimPlayerCore* player = AnimPlayer();
  if (name == nullptr || player == nullptr) return;
  (player->*form)(layer, *name);
}

// Several bricks can use one clip table: this controller switches to the origin's config and
// empties the list of its own, which frees the names. Returns false and changes nothing when the
// origin is of another kind, a config is missing, or both already use the same one.
bool MatchBrickAnimController::ShareClipsOf(MatchAnimControllerCore& origin) {
  auto* from = dynamic_cast<MatchBrickAnimController*>(&origin);
  MatchBrickAnimConfig* shared = from != nullptr ? from->m_animConfig.Get() : nullptr;
  MatchBrickAnimConfig* own = m_animConfig.Get();
  if (shared == nullptr || own == nullptr || shared == own) return false;
  m_animConfig = shared;
  own->m_assets = {};
  return true;
}

// A brick is cleared as it goes back to its pool: it rests there.
void MatchBrickAnimController::Clear() {
  if (CMatchAnimPlayerCore* player = AnimPlayer()) {
    player->Clear();
    player->Rest();
  }
}

void MatchBrickAnimController::Reset() { Clear(); }

void MatchBrickAnimController::PlayCreate() {
  play(LAYER_LIFE, static_cast<int>(MatchBrickAnimType::CREATE), &CMatchAnimPlayerCore::PlayMix);
}

void MatchBrickAnimController::PlaySpawn() {
  play(LAYER_LIFE, static_cast<int>(MatchBrickAnimType::SPAWN), &CMatchAnimPlayerCore::PlayMix);
  if (CMatchAnimPlayerCore* player = AnimPlayer()) player->PlayEmpty(LAYER_DEFAULT);
}

void MatchBrickAnimController::PlayIdle() {
  if (CMatchAnimPlayerCore* player = AnimPlayer()) player->PlayEmpty(LAYER_DEFAULT);
}

// The touch clip would replace the hint loop, which runs on the same layer, so a hinted brick
// skips it.
void MatchBrickAnimController::PlayTouch(bool isHint) {
  if (isHint) return;
  play(LAYER_DEFAULT, static_cast<int>(MatchBrickAnimType::TOUCH), &CMatchAnimPlayerCore::PlayOnPrev);
}

void MatchBrickAnimController::PlayRejectMoving() {
  play(LAYER_FLINCH, static_cast<int>(MatchBrickAnimType::REJECT_MOVING), &CMatchAnimPlayerCore::PlayMix);
}

void MatchBrickAnimController::PlayMove(MatchDirection dir) {
  if (dir == MatchDirection::NONE) return;
  // Remembered before playing, so the landing fits the direction even if the moving clip is
  // missing.
  m_animMoveEnd = CBrickAnimEntries::MoveEnd(dir);
  play(LAYER_MOVEMENT, CBrickAnimEntries::Moving(dir), &CMatchAnimPlayerCore::PlayKeep);
}

// Unlike `PlayMove`, this empties the movement track first, so the old direction's clip stops even
// when the new one has no clip.
void MatchBrickAnimController::ChangeMoving(MatchDirection dir) {
  if (dir == MatchDirection::NONE) return;
  m_animMoveEnd = CBrickAnimEntries::MoveEnd(dir);
  const std::string* name = clip(CBrickAnimEntries::Moving(dir));
  CMatchAnimPlayerCore* player = AnimPlayer();
  if (player == nullptr) return;
  player->SetEmptyAnimation(LAYER_MOVEMENT, 0.0f);
  if (name != nullptr) player->AddAnimation(LAYER_MOVEMENT, *name, false, 0.0f);
}

void MatchBrickAnimController::PlayMoveEnd(bool isHint) {
  CMatchAnimPlayerCore* player = AnimPlayer();
  const std::string* landing = m_animMoveEnd >= 0 ? clip(m_animMoveEnd) : nullptr;
  const std::string* hint = isHint && m_hintAnim >= 0 ? clip(m_hintAnim) : nullptr;
  // The landing is used up here, even without a player; a second call without a new move plays
  // none.
  m_animMoveEnd = -1;
  if (player == nullptr) return;
  float delay = 0.0f;
  if (landing != nullptr) {
    player->SetEmptyAnimation(LAYER_MOVEMENT, 0.0f);
    CMatchAnimPlayerCore::Entry entry = player->AddAnimation(LAYER_MOVEMENT, *landing, false, 0.0f);
    // The default layer waits for the landing to finish. With a landing of 0.3 s the hint loop, or
    // the empty track, is queued with a delay of 0.3; without a landing the delay stays 0.
    if (entry) delay = entry->CompleteTime();
    player->AddEmptyAnimation(LAYER_MOVEMENT, 0.0f, delay);
  }
  if (hint != nullptr) {
    player->AddAnimation(LAYER_DEFAULT, *hint, true, delay);
  } else {
    player->AddEmptyAnimation(LAYER_DEFAULT, 0.0f, delay);
  }
}

void MatchBrickAnimController::PlayDie() {
  play(LAYER_LIFE, m_animDie, &CMatchAnimPlayerCore::PlayKeepAfterClear);
  // A merge choice counts for one break only. Bricks are pooled, so without this reset a reused
  // brick would break with the old merge clip.
  m_animDie = static_cast<int>(MatchBrickAnimType::BREAK);
}

void MatchBrickAnimController::PlayGesture(int /*gesture*/) {
  play(LAYER_FLINCH, static_cast<int>(MatchBrickAnimType::GESTURE), &CMatchAnimPlayerCore::PlayMix);
}

void MatchBrickAnimController::PlayEnable() {
  play(LAYER_DEFAULT, static_cast<int>(MatchBrickAnimType::ENABLE), &CMatchAnimPlayerCore::PlayAfterClear);
}

void MatchBrickAnimController::PlayDisable() {
  play(LAYER_DEFAULT, static_cast<int>(MatchBrickAnimType::DISABLE), &CMatchAnimPlayerCore::PlayKeepAfterClear);
}

void MatchBrickAnimController::PlayDamageFX(int gesture) {
  const std::string* name = clip(CBrickAnimEntries::DamageFX(gesture));
  CMatchAnimPlayerCore* player = AnimPlayer();
  if (name == nullptr || player == nullptr) return;
  CMatchAnimPlayerCore::Entry entry = player->SetAnimation(LAYER_DAMAGE_FX, *name, false);
  // Empties the track once the effect has run, so its last pose does not stay on the brick.
  player->AddEmptyAnimation(LAYER_DAMAGE_FX, player->MixDuration(), entry ? entry->CompleteTime() : 0.0f);
}

void MatchBrickAnimController::SetHint(CardinalDirection dir) { m_hintAnim = CBrickAnimEntries::Hint(dir); }

void MatchBrickAnimController::PlayHint() {
  if (m_hintAnim < 0) return;
  const std::string* name = clip(m_hintAnim);
  CMatchAnimPlayerCore* player = AnimPlayer();
  if (name != nullptr && player != nullptr) player->SetAnimation(LAYER_DEFAULT, *name, true);
}

// Plays nothing itself; it selects the clip the next `PlayDie` takes.
void MatchBrickAnimController::SetMergeDie(MatchDirection dir) { m_animDie = CBrickAnimEntries::Merge(dir); }

void MatchBrickAnimController::PlayBreakByMirrorBall(float delay) {
  // An inactive object starts no routine, so the request is dropped.
  if (!GetGameObject().ActiveInHierarchy()) return;
  platform::StartRoutine(*this, co_breakByMirrorBall(delay));
}

platform::Routine MatchBrickAnimController::co_breakByMirrorBall(float delay) {
  co_yield platform::WaitForSeconds{delay};
  const std::string* name = clip(static_cast<int>(MatchBrickAnimType::BREAK_BY_MIRROR_BALL));
  CMatchAnimPlayerCore* player = AnimPlayer();
  if (player == nullptr) co_return;
  // Clears the life layer even if the clip is missing, so an earlier create or spawn clip does not
  // run on.
  player->ClearTrack(LAYER_LIFE);
  if (name != nullptr) player->SetAnimation(LAYER_LIFE, *name, true);
}

// ---- brick -----------------------------------------------------------------------------------

void PomeloBrick::initialize() {
  OnAfterDeserialize();
  MatchBrick::initialize();
}

void PomeloBrick::OnHintOn(CardinalDirection dir) {
  if (MatchBrickAnimController* anim = m_animCtrl.Get()) {
    anim->SetHint(dir);
    anim->PlayHint();
  }
}

void PomeloBrick::OnHintOff() {
  if (MatchBrickAnimController* anim = m_animCtrl.Get()) anim->PlayIdle();
}

void PomeloBrick::playMergeAnim(MatchDirection dir) {
  if (MatchBrickAnimController* anim = m_animCtrl.Get()) anim->SetMergeDie(dir);
}

void PomeloBrick::destroySceneObject() { PomeloUnitRes::Brick().ReleaseBrick(this); }

void PomeloBrick::death_in() {
  // The combo counts for every broken brick, goal or not.
  if (CMatchComboControl* combo = PomeloLogic::ComboCTRL()) combo->AddBreakCombo();
  if (__GOAL_::IsGoal(MatchGoalKind::BRICK, UnitType()) && m_brokenDmgInfo && m_brokenDmgInfo->NotiBroken) {
    fireGoalProjectile();
  }
}

// Spreads the flight paths by damage number: the size runs from 0.5 to 1.0 in steps of 0.1, and a
// negative number counts as 0. Number 7 gives (1 + 5) * 0.1 = 0.6. Number 8 gives 0.7, turned to
// -0.7 when the start z is not beyond the target z, since even numbers then bend the other way.
float PomeloBrick::GoalPathWeight(int dmgID, float startZ, float targetZ) {
  const int id = dmgID < 0 ? 0 : dmgID;
  float w = static_cast<float>((id % 6) + 5) * 0.1f;
  if (startZ <= targetZ && id % 2 == 0) w = -w;
  return w;
}

void PomeloBrick::fireGoalProjectile() {
  IMatchMode* mode = __LOGIC_::Mode();
  if (mode == nullptr) return;
  const glm::vec3 goal = mode->GoalPosition();
  const glm::vec3 here = GetGameObject().WorldPosition();
  PomeloBrickGoalProjectile* projectile = PomeloUnitRes::Brick().AssignBrickGoalProjectile(UnitType());
  if (projectile == nullptr) return;
  float height = 100.0f;
  float delay = 0.0f;
  const CMatchingInfoPtr& info = m_matchingInfo;
  if (info && info->IsMergeMove()) {
    projectile->SetSpeedCurve(MatchGame::BrickGoalProjectileSpeedCurve);
    if (m_mergeMoved) {
      // Bricks moved by the merge draw consecutive numbers from the shared matching info. The
      // first gets height 99 and no delay, the third height 97 and a delay of two gaps, so they
      // leave one after another. A brick that did not move takes no number and keeps height 100.
      const int order = info->m_orderNo++;
      height = 100.0f - static_cast<float>(order + 1);
      delay = MatchGame::GoalProjectileGapSec * static_cast<float>(order);
    }
  } else {
    projectile->SetSpeedCurve(MatchGame::GoalProjectileSpeedCurve);
  }
  const int dmgID = m_brokenDmgInfo ? m_brokenDmgInfo->ID : 0;
  const float weight = GoalPathWeight(dmgID, here.z, goal.z);
  // Cleared only once a projectile is in hand, because the projectile then updates the goal
  // display on arrival; the early returns above leave the flag as it was.
  m_updateGoalUI = false;
  m_lastLaunch = {height, delay, weight};
  projectile->Launch({here.x, height, here.z}, {goal.x, 100.0f, goal.z}, weight, MatchGame::GoalProjectileLapTime, delay);
}

void RegisterMatchUnitTypes() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<PomeloBrick>("PomeloBrick");
  ComponentRegistry::Register<MatchBrickAnimController>("MatchBrickAnimController");
  ComponentRegistry::Register<MatchBrickAnimConfig>("MatchBrickAnimConfig");
  ComponentRegistry::Register<MatchBrickFXRes>("MatchBrickFXRes");
  RegisterSkillTypes();
  RegisterFusionTypes();
  RegisterPropTypes();
  RegisterTowerTypes();
  RegisterMatchTileTypes();
  RegisterMatchSingleTypes();
  RegisterExtensionTypes();
  RegisterPointTypes();
  RegisterFixtureTypes();
  // The assist code knows only the engine's brick, so it reaches this animation through a hook;
  // bricks of another class or without a controller are passed over.
  MatchRegularAssistBase::__PlayBreakByMirrorBall = [](MatchBrick* brick, float delay) {
    auto* pomelo = dynamic_cast<PomeloBrick*>(brick);
    MatchBrickAnimController* anim = pomelo != nullptr ? pomelo->m_animCtrl.Get() : nullptr;
    if (anim != nullptr) anim->PlayBreakByMirrorBall(delay);
  };
}
