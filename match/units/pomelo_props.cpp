/*
 * Holds the behaviour of the board's props: large props that cover several cells, boxes that carry
 * a reward or another unit, the big stone that breaks into middle stones, and the steak that
 * regrows between turns. Most kinds follow the same path, in which procDynamicSpawned stores what
 * the prop carries, death_in gathers the points needed later, and procDeath or createSpawnUnit
 * uses them. Work that has to wait for a projectile goes to the job manager as a timed job. The
 * steak is also driven by the logic core, which calls it as a registered turn action.
 */
#include "match/units/pomelo_props.h"

#include "framework/foundation/opal_log.h"
#include "match/logic/goal_projectile.h"
#include "match/logic/match_game.h"
#include "match/logic/pomelo_unit_builder.h"
#include "match/logic/pomelo_unit_res.h"
#include "match/units/ash_throw.h"
#include "match_engine/board/grid.h"
#include "match_engine/board/match_board.h"
#include "match_engine/board/unit_builder.h"
#include "match_engine/flow/block/match_single.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/job_manager.h"
#include "match_engine/flow/stage/logic_core.h"
#include "match_engine/flow/stage/match_mode.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/object/component_registry.h"
#include "platform/object/world.h"
#include "platform/text/enum_traits.h"
#include "platform/text/format.h"

namespace {

// Shared by the bricks a middle stone is about to land on and by the ash throw, so both mark their
// cells with the same id.
constexpr int kPossessID = -2;

IMatchBoard* board() { return __LOGIC_::Board(); }

// A copy of a block's skeleton shown inside a glass box.
void showHeld(MatchPropBase& box, platform::GameObject* copy, const std::string& name) {
  if (copy == nullptr) return;
  copy->SetName(name);
  platform::GameObject* holder = box.GetGameObject().Child(0);
  platform::World& world = *platform::World::Current();
  // Parented first, since the position and rotation set below are local to the holder. Without a
  // holder child the copy hangs on the box itself.
  world.SetParent(*copy, holder != nullptr ? holder : &box.GetGameObject(), false);
  copy->GetTransform().localPosition = {0.0f, 0.0f, 1.0f};
  copy->GetTransform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// An empty box has a null info and builds nothing.
void buildHeld(const CPoint& point, const std::shared_ptr<CSpawnUnitInfo>& info) {
  if (!info) return;
  if (MatchUnitBuilderCore* builder = MatchUnitBuilderCore::Ext()) builder->Build(point, info, false);
}

}  // namespace

// ---- presentation ------------------------------------------------------------------------------

void MatchPropSteakAnimController::playForSkin(int entry, int skin) {
  m_lastEntry = entry;
  const std::string* clip = clipOf(entry);
  CMatchAnimPlayerCore* player = AnimPlayer();
  if (clip == nullptr || player == nullptr || SkelAnim() == nullptr) {
    // Without a clip, player or skeleton no callback would ever come, so the skin is set at once
    // and still matches the life.
    setSkin(skin);
    return;
  }
  // The callback may run after this controller is gone, so it captures a reference and checks it
  // instead of keeping a bare this pointer.
  const platform::Ref<MatchPropSteakAnimController> self(this);
  player->PlayForSkin(LAYER_LIFE, *clip, [self, skin] {
    if (MatchPropSteakAnimController* ctrl = self.Get()) ctrl->setSkin(skin);
  });
}

// Clip entries for growth start behind an offset of 5 and skins count from 0: growing to life 4
// plays entry 9 and then shows skin 3.
void MatchPropSteakAnimController::IncreaseLife(int increasedLife) { playForSkin(increasedLife + 5, increasedLife - 1); }

void MatchPropSteakAnimController::RecoveryLife() {
  // The skin follows the same rule of life minus one, here for full life.
  playForSkin(static_cast<int>(MatchPropSteakAnimType::RECOVERY), MatchPropSteak::kMaxLife - 1);
}

// ---- every kind --------------------------------------------------------------------------------

void PomeloPropBase::destroySceneObject() {
  // The listeners sit on other cells of the board, so they are taken off before the prop is given
  // back; otherwise those cells would go on reporting to a released prop.
  removeIndirectListeners();
  PomeloUnitRes::Prop().Release(this, UnitType());
}

template <MatchPropType TYPE, MatchPropHitFlag FLAGS>
void CPomeloLargePropKind<TYPE, FLAGS>::postMarking() {
  // Cleared first, so marking again does not list the same cells twice.
  this->m_fakeProps.clear();
  const CPoint anchor = this->Point();
  CMatchPropHelper::ForEachSize(static_cast<int>(TYPE), anchor, [this, &anchor](int row, int col) {
    // The anchor cell is held by the prop itself; only the other cells it covers get a fake prop.
    if (row == anchor.m_row && col == anchor.m_col) return true;
    if (MatchFakeProp* fake = this->buildFakeProp(CPoint(row, col))) this->m_fakeProps.emplace_back(fake);
    return true;
  });
}

template <MatchPropType TYPE, MatchPropHitFlag FLAGS>
void CPomeloLargePropKind<TYPE, FLAGS>::addIndirectEvent() {
  IMatchBoard* b = board();
  const CPoint p = this->Point();
  if (b == nullptr || !p.IsValid()) return;
  const CPoint size = CMatchPropHelper::SizeOf(static_cast<int>(TYPE));
  // The anchor is the bottom left cell, and rows grow downwards. A prop of 2 by 2 at row 5, column
  // 3 has its top at row 4 and covers rows 4 to 5 and columns 3 to 4.
  const int top = p.m_row - size.m_row + 1;
  for (int row = top; row <= p.m_row; ++row) {
    // Each neighbour is listened to on the side that faces the prop, so the cell on the left
    // reports its RIGHT. In the example above these are columns 2 and 5, and the loop below takes
    // rows 3 and 6; corner cells are left out.
    this->addIndirectListener(b->Area(row, p.m_col - 1), MatchMilepost::RIGHT);
    this->addIndirectListener(b->Area(row, p.m_col + size.m_col), MatchMilepost::LEFT);
  }
  for (int col = p.m_col; col < p.m_col + size.m_col; ++col) {
    this->addIndirectListener(b->Area(top - 1, col), MatchMilepost::DOWN);
    this->addIndirectListener(b->Area(p.m_row + 1, col), MatchMilepost::UP);
  }
}

// The member templates are defined in this source file, so every kind used elsewhere needs its
// instantiation here; a new large kind without one fails to link.
template class CPomeloLargePropKind<MatchPropType::MIDDLE_STONE_V, MatchPropHitFlag::DIRECT_SKILL>;
template class CPomeloLargePropKind<MatchPropType::MIDDLE_STONE_H, MatchPropHitFlag::DIRECT_SKILL>;
template class CPomeloLargePropKind<MatchPropType::BIG_THREAD, MatchPropHitFlag::INDIRECT_MATCH_HIT_MASK>;
template class CPomeloLargePropKind<MatchPropType::BIG_THREAD_BASKET, MatchPropHitFlag::INDIRECT_MATCH_HIT_MASK>;
template class CPomeloLargePropKind<MatchPropType::BIG_STONE, MatchPropHitFlag::DIRECT_SKILL>;

void LaunchPropGoalItem(MatchPropBase& prop, bool& updateGoalUI) {
  const int type = prop.UnitType();
  // Every early return leaves updateGoalUI untouched. It becomes false only once a projectile is
  // about to be launched.
  if (!__GOAL_::IsGoal(MatchGoalKind::PROP, type)) return;
  IMatchMode* mode = __LOGIC_::Mode();
  if (mode == nullptr) return;
  const glm::vec3 target = mode->GoalPosition();
  const glm::vec3 start = prop.GetGameObject().WorldPosition();
  platform::World& world = *platform::World::Current();
  platform::GameObject* object = nullptr;
  if (IMatchPropAnimController* anim = prop.AnimController()) object = anim->CloneSkelAnim();
  // A prop without a controller, or whose skeleton cannot be cloned, still sends a projectile,
  // only without a picture.
  if (object == nullptr) object = &world.CreateInactiveObject("GoalProjectile");
  object->SetName("GoalProjectile_" + std::to_string(type));
  object->GetTransform().localRotation = CMatchConstant::__XROT_90();
  // The object is kept inactive while the projectile component is added and initialized, whether
  // it was cloned or newly made.
  if (object->ActiveSelf()) world.SetActive(*object, false);
  auto& item = world.AddComponent<PomeloGoalProjectile>(*object);
  item.Init(MatchGoalKind::PROP, type, MatchGame::GoalProjectilePathCurve, MatchGame::GoalProjectileSpeedCurve);
  float weight = platform::Random::Looks().Range(0.7f, 1.0f);
  // The weight is between 0.7 and 1.0, and its sign may flip only when the target's z is not below
  // the start's; for a target below, it stays positive.
  if (target.z >= start.z && platform::Random::Looks().Range(0, 2) == 0) weight = -weight;
  updateGoalUI = false;
  // Start and target both get a height of 100, so the flight stays in one plane whatever the
  // heights of the prop and the goal.
  item.Launch({start.x, 100.0f, start.z}, {target.x, 100.0f, target.z}, weight, MatchGame::GoalProjectileLapTime,
              0.05f);
}

// ---- gift box -----------------------------------------------------------------------------------

void MatchPropGiftBox::initialize() {
  MatchPropBase::initialize();
  RewardBoxComponent* box = GetGameObject().GetComponent<RewardBoxComponent>();
  // A template without the reward component gets one here, so the later steps find it on every
  // initialized box.
  if (box == nullptr) box = &platform::World::Current()->AddComponent<RewardBoxComponent>(GetGameObject());
  m_boxComp = box;
}

void MatchPropGiftBox::procDynamicSpawned(const CPropSpawnInfo& info) {
  RewardBoxComponent* box = m_boxComp.Get();
  if (box == nullptr) return;
  // A box built from a plain description gives no reward.
  if (const auto* boxInfo = dynamic_cast<const CPropBoxSpawnInfo*>(&info)) {
    box->Setup(*boxInfo);
  } else {
    // Written explicitly, so that an id from an earlier Setup of this same box does not remain.
    box->m_rewardBoxID = 0;
  }
}

void MatchPropGiftBox::death_in() {
  if (m_fakeProps.empty()) return;
  m_fakePoints.clear();
  // The points are copied while the fake props can still be asked, because procDeath works from
  // the points alone. They are gathered from the last fake prop to the first, and references that
  // no longer resolve are skipped.
  for (auto it = m_fakeProps.rbegin(); it != m_fakeProps.rend(); ++it) {
    if (const MatchFakeProp* fake = it->Get()) m_fakePoints.push_back(fake->Point());
  }
}

void MatchPropGiftBox::procDeath(const CPoint& point) {
  if (const RewardBoxComponent* box = m_boxComp.Get()) box->Reward(point, m_fakePoints);
}

// ---- glass boxes ---------------------------------------------------------------------------------

void MatchPropBrickGlassBox::procDynamicSpawned(const CPropSpawnInfo& info) {
  const auto* box = dynamic_cast<const CPropBrickGBSpawnInfo*>(&info);
  // Any other kind of info resets the held brick to null, so a box used again does not keep its
  // former content.
  m_brickSpawnInfo = box != nullptr ? box->m_brickSpawnInfo : nullptr;
  if (!m_brickSpawnInfo) return;
  const int type = m_brickSpawnInfo->m_unitType;
  showHeld(*this, PomeloUnitRes::Brick().CloneSkelAnim(type),
           "BrickGlssBox_" + std::string(platform::EnumToString(static_cast<MatchBrickType>(type))));
}

void MatchPropBrickGlassBox::createSpawnUnit(const CPoint& point) { buildHeld(point, m_brickSpawnInfo); }

void MatchPropSkillGlassBox::procDynamicSpawned(const CPropSpawnInfo& info) {
  const auto* box = dynamic_cast<const CPropSkillGBSpawnInfo*>(&info);
  m_skillSpawnInfo = box != nullptr ? box->m_skillSpawnInfo : nullptr;
  if (!m_skillSpawnInfo) return;
  platform::GameObject* copy = nullptr;
  // The picture is cloned from the skill's template, so no skill is built just to be shown. When
  // the template or its controller is missing, copy stays null and the box shows nothing, yet
  // createSpawnUnit still builds the skill.
  if (const MatchSkill* skill = PomeloUnitRes::Skill().Template(m_skillSpawnInfo->m_unitType)) {
    if (auto* anim = skill->GetGameObject().GetComponent<MatchAnimControllerCore>()) copy = anim->CloneSkelAnim();
  }
  showHeld(*this, copy,
           platform::Format("SkillGlssBox_{0}", static_cast<MatchSkillType>(m_skillSpawnInfo->m_unitType)));
}

void MatchPropSkillGlassBox::createSpawnUnit(const CPoint& point) { buildHeld(point, m_skillSpawnInfo); }

// ---- big stone ------------------------------------------------------------------------------------

void MatchPropBigStone::death_in() {
  m_spawnPoints.clear();
  if (PomeloDB* db = PomeloDB::Ext()) db->FindMiddleStonePoint(2, m_spawnPoints);
  int missing = 2 - static_cast<int>(m_spawnPoints.size());
  IMatchBoard* b = board();
  if (missing <= 0 || b == nullptr) return;
  const CPoint p = Point();
  // Drawn once for both stones, so that two stones on the big stone's own cells lie side by side
  // and never overlap.
  const auto direction = static_cast<StandDirection>(platform::Random::Range(0, 2));
  for (int i = 0; i < 2 && missing > 0; ++i) {
    CGrid* origin = nullptr;
    CGrid* side = nullptr;
    // For an anchor at row 5, column 3, VERTICAL pairs (5,3) with (4,3), then (5,4) with (4,4).
    // The other case pairs (4,3) with (4,4), then (5,3) with (5,4).
    if (direction == StandDirection::VERTICAL) {
      origin = b->Area(p.m_row, p.m_col + i);
      side = b->Area(p.m_row - 1, p.m_col + i);
    } else {
      origin = b->Area(p.m_row - 1 + i, p.m_col);
      side = b->Area(p.m_row - 1 + i, p.m_col + 1);
    }
    if (origin == nullptr || side == nullptr) continue;
    m_spawnPoints.emplace_back(origin, side, direction);
    --missing;
  }
}

void MatchPropBigStone::procDeath(const CPoint& point) {
  m_launched.clear();
  // Goes backwards, so places on the stone's own cells, which were appended last, are fired first.
  for (auto it = m_spawnPoints.rbegin(); it != m_spawnPoints.rend(); ++it) spawnMiddleStone(point, *it);
}

// Sends one projectile to each of the two cells and queues a single job that builds the stone
// after they land. Both grids of the place must be set, since their points are read here.
void MatchPropBigStone::spawnMiddleStone(const CPoint& start, const CMiddleStonePoint& place) {
  const float ready = MatchGame::PropRewardReadyDelay;
  const float lap = MatchGame::PropRewardLapTime;
  const float end = MatchGame::PropRewardEndDelay;
  fireProjectile(start, place.m_originGrid);
  fireProjectile(start, place.m_sideGrid);
  const MatchPropType kind =
      place.m_direction == StandDirection::HORIZONTAL ? MatchPropType::MIDDLE_STONE_H : MatchPropType::MIDDLE_STONE_V;
  auto info = std::make_shared<CPropSpawnInfo>(static_cast<int>(kind), SpawnUnitFlag::NONE, 3);
  const CPoint origin = place.m_originGrid->Point();
  const CPoint side = place.m_sideGrid->Point();
  m_launched.emplace_back(origin, side);
  // The stamp covers the whole flight: at game time 10 with delays of 0.2, 0.5 and 0.1 the stone
  // is built from 10.8 on. The projectiles get the same three values, which keeps picture and
  // spawn together.
  const float stamp = static_cast<float>(platform::Time::GameTime()) + ready + lap + end;
  if (MatchJobManagerCore* jobs = MatchJobManagerCore::Ext()) {
    jobs->AddUnstableJob(std::make_shared<CSpawnMiddleStoneJob>(stamp, origin, side, std::move(info)));
  }
}

void MatchPropBigStone::fireProjectile(const CPoint& start, CGrid* target) {
  if (target == nullptr) return;
  // The cell is closed to other units while the projectile is under way; the spawn job opens it
  // again.
  target->NoEntryON();
  if (MatchBrick* brick = CGridHelper::ToBrick(target)) brick->Possess(kPossessID);
  if (MatchPropRewardProjectile* projectile =
          PomeloUnitRes::Prop().AssignSpawMiddleStonProjectile()) {
    projectile->Launch(start, target->Point(), MatchGame::PropRewardLapTime, MatchGame::PropRewardReadyDelay,
                       MatchGame::PropRewardEndDelay);
  }
}

bool MatchPropBigStone::CSpawnMiddleStoneJob::Run(float currentTime) {
  // Answers false until the stamp is reached and true once the job is finished. The time passed in
  // must come from the same clock as the stamp, which is game time.
  if (currentTime < m_timeStamp) return false;
  IMatchBoard* b = board();
  // Without a board there is nothing left to build on, so the job ends instead of waiting on.
  if (b == nullptr) return true;
  // The job keeps points and looks the cells up only now. Both are reopened before the build, so
  // the new stone does not meet its own barred cells.
  if (CGrid* origin = b->_At(m_origGrid)) origin->NoEntryOFF();
  if (CGrid* side = b->_At(m_sideGrid)) side->NoEntryOFF();
  if (MatchUnitBuilderCore* builder = MatchUnitBuilderCore::Ext()) builder->Build(m_origGrid, m_spawnUnitInfo, true);
  return true;
}

// ---- steak --------------------------------------------------------------------------------------------

void MatchPropSteak::initialize() {
  MatchPropBase::initialize();
  m_animCTRL = GetGameObject().GetComponent<MatchPropSteakAnimController>();
}

void MatchPropSteak::registerTurnAction() {
  // The flag keeps the steak registered at most once, although both onTurnON and
  // procDynamicSpawned may ask for it. It is set only after the logic core was reached, so a
  // failed attempt can be repeated.
  if (m_registered) return;
  MatchLogicCore* logic = MatchLogicCore::Inst();
  if (logic == nullptr) return;
  logic->RegisterTurnAction(this);
  m_registered = true;
}

void MatchPropSteak::unregisterTurnAction() {
  if (!m_registered) return;
  // Cleared before the logic core is looked for, so the steak counts as unregistered even when the
  // core is already gone. Repeated calls do nothing, which lets death_in, onTurnOFF and
  // destroySceneObject each call this.
  m_registered = false;
  if (MatchLogicCore::IsExist()) {
    if (MatchLogicCore* logic = MatchLogicCore::Inst()) logic->UnregisterTurnAction(this);
  }
}

void MatchPropSteak::onTurnON() {
  registerTurnAction();
  MatchPropBase::onTurnON();
}

void MatchPropSteak::onTurnOFF() {
  unregisterTurnAction();
  MatchPropBase::onTurnOFF();
}

void MatchPropSteak::procDynamicSpawned(const CPropSpawnInfo& /*info*/) {
  m_turnDone = false;
  // A steak spawned on a cell that is already on registers here at once instead of waiting for
  // onTurnON.
  if (m_ownerGrid != nullptr && m_ownerGrid->IsTurnON()) registerTurnAction();
}

// A hit uses up the turn: the next Do finds the flag, clears it and leaves the life as it is.
void MatchPropSteak::procTakeDamage(const CDamageInfoPtr& /*dmg*/) { m_turnDone = true; }

void MatchPropSteak::death_in() {
  // Unregistered first, so a dying steak takes no further turn.
  unregisterTurnAction();
  LaunchPropGoalItem(*this, m_updateGoalUI);
}

void MatchPropSteak::destroySceneObject() {
  // Must come before the release, or the logic core would keep calling a steak that has been given
  // back.
  unregisterTurnAction();
  PomeloPropBase::destroySceneObject();
}

void MatchPropSteak::Do() {
  if (IsDied()) return;
  MatchPropSteakAnimController* anim = m_animCTRL.Get();
  // RegrowSteak changes m_turnDone and m_life in place, so the animation below is given the life
  // after growth.
  switch (RegrowSteak(m_turnDone, m_life, 1, kMaxLife)) {
    case SteakRegrowth::GREW:
      if (anim != nullptr) anim->IncreaseLife(m_life);
      break;
    case SteakRegrowth::RECOVERED:
      if (anim != nullptr) anim->RecoveryLife();
      spawnAsh();
      break;
    case SteakRegrowth::NONE:
      break;
  }
}

void MatchPropSteak::spawnAsh() {
  m_ashTargets.clear();
  const float ready = MatchGame::PropRewardReadyDelay;
  const float lap = MatchGame::PropRewardLapTime;
  const float end = MatchGame::PropRewardEndDelay;
  // The time values are passed as lap, ready and end, which is not the order in which they are
  // read above; the last one is their sum, the moment the whole throw is over.
  ThrowAsh(Point(),
           {"AshProjectile", "match/single_4", MatchSingleType::ASH, kPossessID, lap, ready, end, ready + lap + end},
           &m_ashTargets);
}

SteakRegrowth RegrowSteak(bool& turnDone, int& level, int lowest, int top) {
  if (turnDone) {
    // The flag is consumed here, so one hit holds back a single turn and the following call may
    // grow again.
    turnDone = false;
    return SteakRegrowth::NONE;
  }
  // With a lowest level of 1, level 3 becomes 4 and level 4 becomes 5, one step a turn.
  if (level == lowest + 2 || level == lowest + 3) {
    ++level;
    return SteakRegrowth::GREW;
  }
  // Level 2 and those above 4 stay as they are. Only the lowest level goes on and jumps straight
  // to the top, which makes the caller throw ash.
  if (level != lowest) return SteakRegrowth::NONE;
  level = top;
  return SteakRegrowth::RECOVERED;
}

// ---- registration -----------------------------------------------------------------------------------

void RegisterPropTypes() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<MatchPropDeliveryBox>("MatchPropDeliveryBox");
  ComponentRegistry::Register<MatchPropStone>("MatchPropStone");
  ComponentRegistry::Register<MatchPropGiftBox>("MatchPropGiftBox");
  ComponentRegistry::Register<MatchPropMiddleStoneV>("MatchPropMiddleStoneV");
  ComponentRegistry::Register<MatchPropMiddleStoneH>("MatchPropMiddleStoneH");
  ComponentRegistry::Register<MatchPropBigThread>("MatchPropBigThread");
  ComponentRegistry::Register<MatchPropBigThreadBasket>("MatchPropBigThreadBasket");
  ComponentRegistry::Register<MatchPropBrickGlassBox>("MatchPropBrickGlassBox");
  ComponentRegistry::Register<MatchPropGoldNote>("MatchPropGoldNote");
  ComponentRegistry::Register<MatchPropSkillGlassBox>("MatchPropSkillGlassBox");
  ComponentRegistry::Register<MatchPropBigStone>("MatchPropBigStone");
  ComponentRegistry::Register<MatchPropSteak>("MatchPropSteak");
  ComponentRegistry::Register<MatchPropLife3AnimController>("MatchPropLife3AnimController");
  ComponentRegistry::Register<MatchPropLife5AnimController>("MatchPropLife5AnimController");
  ComponentRegistry::Register<MatchPropLife8AnimController>("MatchPropLife8AnimController");
  ComponentRegistry::Register<MatchPropSteakAnimController>("MatchPropSteakAnimController");
  // The template instances are registered under plain names of their own, since the C++ type name
  // would not match; each string has to be unique in the registry.
  ComponentRegistry::Register<MatchAnimConfig<MatchPropLife3AnimType>>("MatchPropLife3AnimConfig");
  ComponentRegistry::Register<MatchAnimConfig<MatchPropLife5AnimType>>("MatchPropLife5AnimConfig");
  ComponentRegistry::Register<MatchAnimConfig<MatchPropLife8AnimType>>("MatchPropLife8AnimConfig");
  ComponentRegistry::Register<MatchAnimConfig<MatchPropSteakAnimType>>("MatchPropSteakAnimConfig");
  ComponentRegistry::Register<MatchSkinData<MatchPropLife3SkinType>>("MatchPropLife3SkinData");
  ComponentRegistry::Register<MatchSkinData<MatchPropLife5SkinType>>("MatchPropLife5SkinData");
  ComponentRegistry::Register<MatchSkinData<MatchPropLife8SkinType>>("MatchPropLife8SkinData");
  ComponentRegistry::Register<MatchPropStoneFXRes>("MatchPropStoneFXRes");
  ComponentRegistry::Register<MatchPropDeliveryBoxFXRes>("MatchPropDeliveryBoxFXRes");
  ComponentRegistry::Register<MatchPropGiftBoxFXRes>("MatchPropGiftBoxFXRes");
  ComponentRegistry::Register<MatchPropBigThreadFXRes>("MatchPropBigThreadFXRes");
  ComponentRegistry::Register<MatchPropBigThreadBasketFXRes>("MatchPropBigThreadBasketFXRes");
  ComponentRegistry::Register<MatchPropGlassBoxFXRes>("MatchPropGlassBoxFXRes");
  ComponentRegistry::Register<MatchPropMiddleStoneFXRes>("MatchPropMiddleStoneFXRes");
  ComponentRegistry::Register<MatchPropBigStoneFXRes>("MatchPropBigStoneFXRes");
  ComponentRegistry::Register<MatchPropSteakFXRes>("MatchPropSteakFXRes");
}
