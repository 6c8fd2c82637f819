/*
 * Builds wormholes, black holes and barriers through three similar routines. initialize registers
 * the needed prefab kinds with a shared resource control, setup starts the routine, and the
 * routine waits for that control to be ready before it instantiates. The new object is placed,
 * given its data and parented, and only then activated. The template object is destroyed on the
 * failure path as well as on success.
 */
#include "match/logic/match_hole_templates.h"

#include "framework/foundation/opal_log.h"
#include "match/logic/match_config.h"
#include "match/logic/pomelo_unit_res.h"
#include "match_engine/flow/stage/logic_core.h"
#include "platform/object/component_registry.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/text/format.h"

namespace {

constexpr int kSkillTypeCount = CMatchCatalogue::kSkill;
constexpr int kSingleTypeCount = CMatchCatalogue::kSingle;

// Turns a plain bit set into an index mask: bits 5 (binary 101) with count 3 switches on indices 0
// and 2. Bits at or above count are ignored. The count must not exceed 32, because shifting a
// 32-bit value further is undefined.
CIndexMask IndexMaskOf(std::uint32_t bits, int count) {
  CIndexMask mask(count - 1);
  for (int i = 0; i < count; ++i) {
    if ((bits >> i & 1u) != 0) mask.ON(i);
  }
  return mask;
}

// Places a built fixture at a cell corner, unturned, at the deploy height.
void Deploy(platform::GameObject& object, const CPoint& point, float y) {
  // Without a logic core there is no cell mapping, so the object lands at the world origin at the
  // given height.
  MatchLogicCore* logic = MatchLogicCore::Inst();
  object.SetWorldPosition(logic != nullptr ? logic->PointToWorld(point, y) : glm::vec3(0.0f, y, 0.0f));
  object.GetTransform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// A null parent leaves the object where it already is in the hierarchy.
void ParentUnder(platform::GameObject& object, platform::GameObject* parent) {
  if (parent != nullptr) platform::World::Current()->SetParent(object, parent, true);
}

void DestroyTemplate(platform::Component& tmpl) { platform::World::Current()->Destroy(tmpl.GetGameObject()); }

// Checks once per frame and finishes at once if the control is already ready. The coroutine keeps
// only a reference, so the control must outlive the wait.
platform::Routine WaitForReady(const CPomeloObjectResControl& ctrl) {
  while (!ctrl.IsReady()) co_yield platform::WaitNextFrame{};
}

}  // namespace

// The brick bits pass through unchanged, while the skill and single bits are each expanded against
// their own type count.
CBlackHoleBlockMask CMatchBlockMaskInfo::ToBitMask() const {
  return CBlackHoleBlockMask(m_brickMask, IndexMaskOf(m_skillMask, kSkillTypeCount),
                             IndexMaskOf(m_singleMask, kSingleTypeCount));
}

// ---- wormhole -----------------------------------------------------------------------------

int MatchWormholeTemplate::MilepostRow(int row, int startRow, int turnOnRowSize) {
  // With startRow 2 and turnOnRowSize 9 a board spans 10 rows, so row 25 becomes 23 % 10 = 3. Row
  // 0 gives -2, since the remainder keeps the sign. The zero test prevents a division by zero when
  // turnOnRowSize is -1.
  const int rows = turnOnRowSize + 1;
  return rows != 0 ? (row - startRow) % rows : row;
}

void MatchWormholeTemplate::initialize() {
  // One template produces a pair of holes, so both kinds are registered before the routine waits
  // on the control.
  PomeloUnitRes::Hole().Register(static_cast<int>(MatchHoleType::WORM_HOLE), false);
  PomeloUnitRes::Hole().Register(static_cast<int>(MatchHoleType::WHITE_HOLE), false);
}

void MatchWormholeTemplate::setup() { platform::StartRoutine(*this, co_buildWormhole()); }

platform::Routine MatchWormholeTemplate::co_buildWormhole() {
  platform::Routine ready = WaitForReady(PomeloUnitRes::Hole());
  co_yield std::move(ready);
  MatchLogicCore* logic = MatchLogicCore::Inst();
  const bool milepost = logic != nullptr && logic->IsMilepostBoard() &&
                        m_milepostBoardIndex < logic->MilepostBoardCount();
  if (milepost) {
    // The template's own points are overwritten, so the placement, both Init calls and the error
    // text below all use the board's local rows.
    m_blackHolePoint.m_row = MilepostRow(m_blackHolePoint.m_row, logic->MilepostStartRow(), logic->TurnOnRowSize);
    m_whiteHolePoint.m_row = MilepostRow(m_whiteHolePoint.m_row, logic->MilepostStartRow(), logic->TurnOnRowSize);
  }
  auto* white = PomeloUnitRes::Hole().InstantiateT<MatchWhiteHole>(static_cast<int>(MatchHoleType::WHITE_HOLE));
  auto* worm = PomeloUnitRes::Hole().InstantiateT<MatchWormhole>(static_cast<int>(MatchHoleType::WORM_HOLE));
  // If just one of the two was created it is destroyed again, so half a pair never stays in the
  // stage.
  if (white == nullptr || worm == nullptr) {
    _ERR(platform::Format(".co_buildWormhole({0}): Reject, no hole template!", m_blackHolePoint.ToString()));
    if (white != nullptr) platform::World::Current()->Destroy(white->GetGameObject());
    if (worm != nullptr) platform::World::Current()->Destroy(worm->GetGameObject());
    DestroyTemplate(*this);
    co_return;
  }
  Deploy(white->GetGameObject(), m_whiteHolePoint, m_worldDeployY);
  white->Init(m_whiteHoleDir);
  Deploy(worm->GetGameObject(), m_blackHolePoint, m_worldDeployY);
  // The wormhole receives a pointer to the white hole, which has already been placed and
  // initialised by now.
  worm->Init(m_blackHolePoint, m_blackHoleDir, m_whiteHolePoint, m_whiteHoleDir, white);
  // Making the white hole a child of the wormhole lets the single reparenting below carry both
  // into the same group.
  ParentUnder(white->GetGameObject(), &worm->GetGameObject());
  if (milepost) {
    platform::GameObject* group = logic->GetMilepostGroup(m_milepostBoardIndex);
    ParentUnder(worm->GetGameObject(), group);
    if (group != nullptr) group->SetActive(m_milepostBoardIndex == logic->MilepostBoardCount());
  } else {
    // On an ordinary board the pair takes the template's place under the template's parent.
    ParentUnder(worm->GetGameObject(), GetGameObject().Parent());
  }
  white->GetGameObject().SetActive(true);
  worm->GetGameObject().SetActive(true);
  DestroyTemplate(*this);
}

// ---- black hole -----------------------------------------------------------------------------

void MatchBlackHoleTemplate::initialize() {
  PomeloUnitRes::Hole().Register(static_cast<int>(MatchHoleType::BLACK_HOLE), false);
}

void MatchBlackHoleTemplate::setup() { platform::StartRoutine(*this, co_buildBlackHole()); }

platform::Routine MatchBlackHoleTemplate::co_buildBlackHole() {
  platform::Routine ready = WaitForReady(PomeloUnitRes::Hole());
  co_yield std::move(ready);
  auto* hole = PomeloUnitRes::Hole().InstantiateT<MatchBlackHole>(static_cast<int>(MatchHoleType::BLACK_HOLE));
  if (hole == nullptr) {
    _ERR(platform::Format(".co_buildBlackHole({0}): Reject, no hole template!", m_point.ToString()));
    DestroyTemplate(*this);
    co_return;
  }
  Deploy(hole->GetGameObject(), m_point, m_worldDeployY);
  // The stored masks are converted here, at build time, so later edits to the template's data
  // would not reach the hole.
  hole->Init(m_point, m_direction, m_blockMasks.ToBitMask());
  ParentUnder(hole->GetGameObject(), GetGameObject().Parent());
  hole->GetGameObject().SetActive(true);
  DestroyTemplate(*this);
}

// ---- barrier -----------------------------------------------------------------------------------

void MatchBarrierTemplate::initialize() { PomeloUnitRes::Barrier().Register(0, false); }

void MatchBarrierTemplate::setup() { platform::StartRoutine(*this, co_build()); }

platform::Routine MatchBarrierTemplate::co_build() {
  platform::Routine ready = WaitForReady(PomeloUnitRes::Barrier());
  co_yield std::move(ready);
  // Id 0 is the one registered in initialize. Horizontal and other barrier types share that
  // prefab, and m_type passed to Init tells them apart.
  auto* barrier = PomeloUnitRes::Barrier().InstantiateT<MatchBarrier>(0);
  if (barrier == nullptr) {
    _ERR(platform::Format(".co_build({0}): Reject, no barrier template!", m_point.ToString()));
    DestroyTemplate(*this);
    co_return;
  }
  Deploy(barrier->GetGameObject(), m_point, m_worldDeployY);
  barrier->Init(m_point, m_type);
  ParentUnder(barrier->GetGameObject(), GetGameObject().Parent());
  barrier->GetGameObject().SetActive(true);
  DestroyTemplate(*this);
}

// Must run before these components are looked up by name in the registry.
void RegisterHoleTemplateTypes() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<MatchWormholeTemplate>("MatchWormholeTemplate");
  ComponentRegistry::Register<MatchBlackHoleTemplate>("MatchBlackHoleTemplate");
  ComponentRegistry::Register<MatchBarrierTemplate>("MatchBarrierTemplate");
}
