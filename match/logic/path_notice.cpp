/*
 * Picks the turn of the path particle for one cell and plays it from the shared effect pool.
 * PathNoticeTurn maps flow to an angle without touching any state, and playFX applies the answer
 * to an effect taken from that pool. readyFX sizes the same pool beforehand, so it belongs before
 * the walk starts. Neither shows nor readies a notice when PATH_NOTI has no template.
 */
#include "match/logic/path_notice.h"

#include <glm/gtc/quaternion.hpp>

#include "match/logic/match_config.h"
#include "match/logic/match_logic_types.h"
#include "match/logic/pomelo_unit_res.h"
#include "match_engine/board/grid.h"
#include "match_engine/flow/features/match_effects.h"
#include "match_engine/flow/stage/logic_core.h"
#include "platform/anim/particle_system.h"
#include "platform/core/clock.h"

namespace {
constexpr int kSurfing = 0;
constexpr float kNoticeHeight = 50.0f;

CPathNoticeTurn Turned(float degrees) { return {true, true, degrees}; }
}  // namespace

// The cell's own flow decides first; only END falls through to the direction of entry. A last cell
// entered by MatchDirection::RIGHT gets -90 degrees, the same as a cell whose flow is RIGHT, so
// the final notice continues the line.
CPathNoticeTurn PathNoticeTurn(MatchMilepost milepost, bool hasPrevious, MatchDirection enteredFrom) {
  switch (milepost) {
    case MatchMilepost::UP:
      return Turned(180.0f);
    case MatchMilepost::LEFT:
      return Turned(90.0f);
    case MatchMilepost::DOWN:
      return Turned(0.0f);
    case MatchMilepost::RIGHT:
      return Turned(-90.0f);
    case MatchMilepost::END:
      break;
    default:
      return {};  // a diagonal flow shows nothing
  }
  if (!hasPrevious) return {};
  switch (enteredFrom) {
    case MatchDirection::UP:
      return Turned(180.0f);
    case MatchDirection::DOWN:
      return Turned(0.0f);
    case MatchDirection::LEFT:
      return Turned(90.0f);
    case MatchDirection::RIGHT:
      return Turned(-90.0f);
    default:
      // No angle fits here, but the notice still shows; playFX lays it at 0 degrees.
      return {true, false, 0.0f};
  }
}

// A notice shows for its particle system's duration; the frame that starts
// play gives the pace of the frames after it.
void PomeloPathFinder::readyFX() {
  constexpr int kNotice = static_cast<int>(PomeloFXResIDs::PATH_NOTI);
  if (PomeloUnitRes::FX().Template(kNotice) == nullptr) return;
  CPomeloFXControllerPool* pool = PomeloUnitRes::FX().Pool(kNotice);
  const PomeloFXController* notice = pool != nullptr ? pool->Prefab() : nullptr;
  if (notice == nullptr) return;
  const platform::ParticleSystem* system = notice->Particle();
  // An effect without a particle system counts as 0 seconds long; the pool is resized only for a
  // positive count.
  const float seconds = system != nullptr ? system->Duration() : 0.0f;
  const int most = MostShownAtOnce(seconds, static_cast<float>(platform::Time::DeltaTime()));
  if (most > 0) pool->Capacity(most);
}

void PomeloPathFinder::playFX(CGrid* prevGrid, CGrid* grid) {
  if (grid == nullptr) return;
  // The unit's gesture comes before the notice checks, so it also runs on cells that show no
  // particle.
  if (MatchGridUnit* unit = grid->Item(MatchUnitLayer::PLAYGROUND)) unit->DoGesture(kSurfing);
  const MatchDirection entered =
      prevGrid != nullptr ? MatchPointHelper::ToDirection(prevGrid->m_point, grid->m_point) : MatchDirection::NONE;
  const CPathNoticeTurn turn = PathNoticeTurn(grid->Milepost(), prevGrid != nullptr, entered);
  // A theme without the notice effect walks its paths without one.
  constexpr int kNotice = static_cast<int>(PomeloFXResIDs::PATH_NOTI);
  if (!turn.show || PomeloUnitRes::FX().Template(kNotice) == nullptr) return;
  PomeloFXController* fx = PomeloUnitRes::FX().AssignFXRes(kNotice);
  if (fx == nullptr) return;
  if (MatchLogicCore* logic = MatchLogicCore::IsExist() ? MatchLogicCore::Inst() : nullptr) {
    fx->GetGameObject().SetWorldPosition(logic->PointToWorldOfCenter(grid->m_point, kNoticeHeight));
  }
  // A pooled notice keeps the last turn it was given: every play sets its own.
  if (platform::ParticleSystem* system = fx->Particle()) {
    system->GetGameObject().GetTransform().localRotation =
        glm::angleAxis(glm::radians(turn.rotate ? turn.degrees : 0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
  }
  fx->Play();
}
