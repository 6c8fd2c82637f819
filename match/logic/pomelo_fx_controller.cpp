#include "match/logic/pomelo_fx_controller.h"

#include "match/logic/match_config.h"
#include "match/logic/pomelo_unit_res.h"
#include "platform/object/component_registry.h"

PomeloFXController* ShowMirrorBallReady(const glm::vec3& where, float start, float stopTime) {
  constexpr int kReady = static_cast<int>(PomeloFXResIDs::MIRROR_BALL_READY);
  // A theme without the effect fires its mirror balls without one.
  if (PomeloUnitRes::FX().Template(kReady) == nullptr) return nullptr;
  auto* fx = PomeloUnitRes::FX().InstantiateT<PomeloFXController>(kReady);
  if (fx == nullptr) return nullptr;
  fx->GetGameObject().SetWorldPosition(where);
  fx->Play(start, stopTime);
  return fx;
}

void RegisterFXControllerTypes() { platform::ComponentRegistry::Register<PomeloFXController>("PomeloFXController"); }
