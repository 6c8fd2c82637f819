/*
 * Gives the board's fixtures their look on top of the engine's classes: it plays a barrier's idle
 * and break, turns holes to their direction, and leaves after images of the blocks, ships and
 * passengers that are taken away. The after images share one path: a cloned skeleton goes through
 * AfterImageOn, which lays it flat and adds the component, may be given an effect resource, and is
 * then played and dismissed by PlayAndGo. The Init overrides of the holes rotate the parent object
 * of their skeleton, and leave the hole unturned when there is no such parent.
 */
#include "match/units/pomelo_fixtures.h"

#include "match/units/pomelo_anim_player.h"

#include <glm/gtc/quaternion.hpp>

#include "match/logic/match_config.h"
#include "match/logic/match_game.h"
#include "match/logic/match_stage_rule.h"
#include "match/logic/pomelo_logic.h"
#include "match/logic/pomelo_unit_res.h"
#include "match_engine/board/board_space.h"
#include "match_engine/board/match_point.h"
#include "match_engine/flow/block/match_block.h"
#include "platform/object/component_registry.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"

namespace {

// Both heights replace the y of the source position, so a block's image lies one unit above a
// ship's whatever height the units had.
constexpr float kBlockAfterImageHeight = 10.0f;
constexpr float kShipAfterImageHeight = 9.0f;


// The effect resource of a block kind's template; none for kinds without
// one (a fusion or a point may ride a ship too).
MatchUnitFXResBase* BlockFXResOf(const MatchBlock* block) {
  if (block == nullptr || !PomeloUnitRes::HasBlockFXRes(*block)) return nullptr;
  return PomeloUnitRes::__GetBlockFXRes(*block);
}

// A null copy gives a null image, so callers can pass the result of a clone straight in. The
// rotation is local while the position is in world space, so a parent of the copy would still add
// its own rotation.
PomeloAfterImage* AfterImageOn(platform::GameObject* copy, const char* name, const glm::vec3& position) {
  if (copy == nullptr) return nullptr;
  copy->SetName(name);
  copy->GetTransform().localRotation = CMatchConstant::__XROT_90();
  copy->SetWorldPosition(position);
  return &platform::World::Current()->AddComponent<PomeloAfterImage>(*copy);
}

void PlayAndGo(PomeloAfterImage* image, const char* anim) {
  if (image == nullptr) return;
  // PlayAnim runs first because its result is the argument of Vanish, which ties the end of the
  // image to the clip just started.
  image->Vanish(image->PlayAnim(anim, false));
}

// Answers null both for an empty reference and for a skeleton object without a parent; callers
// skip the turn in either case. Turning the parent leaves the skeleton's own local rotation as it
// was.
platform::GameObject* SkeletonParent(const platform::Ref<platform::SkeletonAnimation>& skel) {
  const platform::SkeletonAnimation* s = skel.Get();
  return s != nullptr ? s->GetGameObject().Parent() : nullptr;
}

void SetWorldRotation(platform::GameObject& object, const glm::quat& rotation) {
  const platform::GameObject* parent = object.Parent();
  // World rotation is the parent's rotation times the local one, so the parent's part is taken out
  // first. About a single axis, a parent at 90 degrees and a wanted 270 give a local 180.
  object.GetTransform().localRotation =
      parent != nullptr ? glm::inverse(parent->WorldRotation()) * rotation : rotation;
}

}  // namespace

// ---- barrier ---------------------------------------------------------------------------------------

PomeloBarrier::PomeloBarrier() = default;
PomeloBarrier::~PomeloBarrier() = default;

void PomeloBarrier::initialize() {
  MatchBarrier::initialize();
  // The player has to exist before setup starts the idle; until then playAnim does nothing and
  // answers 0.
  m_animPlayer = std::make_unique<CPomeloAnimPlayer<MatchBarrierAnimLayer>>();
  m_animPlayer->Initialize(*this);
}

void PomeloBarrier::setup() {
  MatchBarrier::setup();
  placePicture();
  playAnim("Barrier/idle");
}

// The body stands on its cell's block and is turned along the side; its
// picture ("Sprite") moves half a cell onto the side itself: south of the
// cell for a horizontal barrier, west for a vertical one.
void PomeloBarrier::placePicture() {
  platform::GameObject* body = GetGameObject().ChildCount() > 0 ? GetGameObject().Child(0) : nullptr;
  if (body == nullptr) return;
  const CBoardSpace& space = CBoardSpace::Current();
  const glm::vec3 side = Type() == BarrierType::HORI ? glm::vec3(0.0f, 0.0f, -space.HalfBlockHeight)
                                                      : glm::vec3(-space.HalfBlockWidth, 0.0f, 0.0f);
  for (platform::GameObject* child : body->Children()) {
    // The position is computed from the barrier's own, not added to the picture's, so placing it
    // again does not shift it further. With a half height of 0.5, a horizontal barrier at z 4 gets
    // its picture at z 3.5.
    if (child->Name() == "Sprite") child->SetWorldPosition(GetGameObject().WorldPosition() + side);
  }
}

float PomeloBarrier::playAnim(const std::string& name) {
  platform::SkeletonAnimation* skel = m_skeletonAnim.Get();
  const platform::SkeletonAnimationData* anim =
      skel != nullptr && skel->GetSkeletonData() != nullptr ? skel->GetSkeletonData()->FindAnimation(name) : nullptr;
  if (m_animPlayer == nullptr) return 0.0f;
  if (anim == nullptr) {
    m_animPlayer->PlayEmpty(LAYER_DEFAULT);
    return 0.0f;
  }
  m_animPlayer->PlayKeep(LAYER_DEFAULT, name);
  return anim->duration;
}

void PomeloBarrier::onVanish() {
  // The clip's duration is the delay before release, so a barrier without a break clip waits 0
  // seconds and goes almost at once.
  const float length = playAnim("Barrier/break");
  platform::StartRoutine(*this, co_release(length));
}

platform::Routine PomeloBarrier::co_release(float delay) {
  co_yield platform::WaitForSeconds{delay};
  // Hidden before it is destroyed, so that the kept last pose of the break does not linger should
  // the destruction take effect later.
  GetGameObject().SetActive(false);
  platform::World::Current()->Destroy(GetGameObject());
}

// ---- after images --------------------------------------------------------------------------------

void PomeloAfterImage::onFXSound(int soundID) { PlayUnitFXSound(m_fxRes.Get(), soundID); }

void PomeloAfterImage::onFX(int fxID) { PlayUnitFX(m_fxRes.Get(), fxID, GetGameObject().WorldPosition()); }

PomeloAfterImage* MakeBlockAfterImage(MatchBlock* block, const glm::vec3& holePosition) {
  // A missing block and a controller that is not a MatchAnimControllerCore end the same way, with
  // no after image and a null answer.
  auto* anim = block != nullptr ? dynamic_cast<MatchAnimControllerCore*>(block->BlockAnimCTRL()) : nullptr;
  if (anim == nullptr) return nullptr;
  PomeloAfterImage* image =
      AfterImageOn(anim->CloneSkelAnim(), "BlockAfterimage", {holePosition.x, kBlockAfterImageHeight, holePosition.z});
  if (image == nullptr) return nullptr;
  // Set before the clip starts, because the sound and particle events of the animation read this
  // resource.
  image->SetFXRes(BlockFXResOf(block));
  PlayAndGo(image, PomeloBlackHole::_BlackHoleAnimName);
  return image;
}

// ---- holes ------------------------------------------------------------------------------------------

float BlackHoleYaw(CardinalDirection dir) {
  switch (dir) {
    case CardinalDirection::NORTH:
      return 180.0f;
    case CardinalDirection::WEST:
      return 90.0f;
    case CardinalDirection::SOUTH:
      return 0.0f;
    case CardinalDirection::EAST:
      return 270.0f;
  }
  // Reached only by a value outside the four directions, which is treated like SOUTH.
  return 0.0f;
}

void PomeloBlackHole::Init(const CPoint& point, CardinalDirection dir, const CBlackHoleBlockMask& blockMasks) {
  MatchBlackHole::Init(point, dir, blockMasks);
  platform::GameObject* parent = SkeletonParent(m_skeletonAnim);
  if (parent == nullptr) return;
  const glm::quat turn = glm::angleAxis(glm::radians(BlackHoleYaw(dir)), glm::vec3(0.0f, 1.0f, 0.0f));
  // The turn is multiplied on the right, so it goes about the parent's own vertical axis and keeps
  // the rotation the parent already had. It adds up: a second Init would turn the hole again.
  parent->GetTransform().localRotation = parent->GetTransform().localRotation * turn;
}

void PomeloBlackHole::makeBlockAfterImage(MatchBlock* block) { MakeBlockAfterImage(block, GetGameObject().WorldPosition()); }

void PomeloWormhole::Init(const CPoint& blackHolePoint, CardinalDirection blackHoleDir, const CPoint& whiteHolePoint,
                          CardinalDirection wormHoleDir, MatchWhiteHole* whiteHole) {
  MatchWormhole::Init(blackHolePoint, blackHoleDir, whiteHolePoint, wormHoleDir, whiteHole);
  if (platform::GameObject* parent = SkeletonParent(m_skeletonAnim)) {
    // This sets the world rotation outright, so the parent's earlier rotation does not matter and
    // repeating it changes nothing. Only the black hole's direction is used here; the white hole
    // turns itself in its own Init.
    SetWorldRotation(*parent, CCardinalDirectionHelper::Rotation(blackHoleDir));
  }
}

void PomeloWormhole::makeBlockAfterImage(MatchBlock* block) { MakeBlockAfterImage(block, GetGameObject().WorldPosition()); }

void PomeloWhiteHole::Init(CardinalDirection exitDir) {
  if (platform::GameObject* parent = SkeletonParent(m_skeletonAnim)) {
    SetWorldRotation(*parent, CCardinalDirectionHelper::Rotation(exitDir));
  }
  MatchWhiteHole::Init(exitDir);
}

// ---- ships and fairways ------------------------------------------------------------------------------

void PomeloShipManager::makeShipAfterImage(const WarpInfo& info) {
  const MatchShip* ship = info.m_ship.Get();
  if (ship == nullptr) return;
  const glm::vec3 position{info.m_shipPosition.x, kShipAfterImageHeight, info.m_shipPosition.z};
  // No effect resource is set for a ship, so its image keeps an empty reference, unlike the images
  // of blocks and passengers.
  PlayAndGo(AfterImageOn(ship->CloneSkelAnim(), "ShipAfterimage", position), "warp");
}

void PomeloShipManager::makePassengerAfterImage(const WarpInfo& info) {
  MatchBlock* passenger = info.m_passenger.Get();
  auto* anim = passenger != nullptr ? dynamic_cast<MatchAnimControllerCore*>(passenger->BlockAnimCTRL()) : nullptr;
  if (anim == nullptr) return;
  // The position recorded in the warp info is used instead of the passenger's current one, so the
  // image stays where the warp was noted even if the block has moved since.
  const glm::vec3 position{info.m_passengerPosition.x, kBlockAfterImageHeight, info.m_passengerPosition.z};
  PomeloAfterImage* image = AfterImageOn(anim->CloneSkelAnim(), "PassengerAfterimage", position);
  if (image == nullptr) return;
  image->SetFXRes(BlockFXResOf(passenger));
  PlayAndGo(image, PomeloBlackHole::_BlackHoleAnimName);
}

std::string PomeloFairway::getShipAssetReference() const {
  MatchConfig* config = MatchGame::CFG();
  // A missing config and an invalid key both give an empty string, so the key is only read once it
  // is known to be valid.
  return config != nullptr && config->Ship.RuntimeKeyIsValid() ? config->Ship.RuntimeKey() : std::string{};
}

void MatchSceneLightController::setup() {
  if (IMatchSceneLightListener* listener = PomeloLogic::LightListener()) listener->SetSceneLight(LightPanel.Get());
}

void RegisterFixtureTypes() {
  // PomeloAfterImage is not in this list: AfterImageOn adds it in code to each cloned skeleton.
  platform::ComponentRegistry::Register<MatchSceneLightController>("MatchSceneLightController");
  using platform::ComponentRegistry;
  ComponentRegistry::Register<PomeloBarrier>("PomeloBarrier");
  ComponentRegistry::Register<MatchBarrierFXRes>("MatchBarrierFXRes");
  ComponentRegistry::Register<PomeloBlackHole>("PomeloBlackHole");
  ComponentRegistry::Register<PomeloWormhole>("PomeloWormhole");
  ComponentRegistry::Register<PomeloWhiteHole>("PomeloWhiteHole");
  ComponentRegistry::Register<PomeloShipManager>("PomeloShipManager");
  // The ship template the fairways load is made of the engine's own ship and its movement.
  ComponentRegistry::Register<MatchShip>("MatchShip");
  ComponentRegistry::Register<MatchShipMovement>("MatchShipMovement");
  ComponentRegistry::Register<PomeloFairway>("PomeloFairway");
}
