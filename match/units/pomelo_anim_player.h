#pragma once
// The skeletal-animation player of the game's board units: one track per
// layer of `TLAYER`. Its effect resource is the one on the controller's
// object, found when the player is initialised; an "s" event plays that
// resource's clip of the number as a sound effect, a "p" event its particle
// of the number at the controller's object.
#include <string>

#include "framework/app/core/opal_known_cast.h"

#include "match/logic/pomelo_fx_controller.h"
#include "match_engine/flow/features/match_effects.h"
#include "match_engine/flow/features/unit_anim.h"

// The effect resource on the object of the controller a player serves.
inline MatchUnitFXResBase* FXResOfController(IMatchAnimController* ctrl) {
  platform::Component* host = ctrl != nullptr ? ctrl->Behaviour() : nullptr;
  return host != nullptr ? KnownComponent<MatchUnitFXResBase>(host->GetGameObject()) : nullptr;
}

// Loops a unit's idle clip on a layer, at once or after `delay` of an
// empty track, so units made together do not idle in step (nothing
// without a player or a clip).
inline void PlayIdleAfter(CMatchAnimPlayerCore* player, int layer, const std::string* idle, float delay) {
  if (player == nullptr || idle == nullptr) return;
  if (delay <= 0.0f) {
    player->SetAnimation(layer, *idle, true);
    return;
  }
  player->SetEmptyAnimation(layer, 0.0f);
  player->AddAnimation(layer, *idle, true, delay);
}

// The event hooks every unit player shares, over a player base `TBase`.
template <class TBase>
class CPomeloAnimPlayerT : public TBase {
 public:
  using TBase::TBase;
  MatchUnitFXResBase* FXRes() const { return m_res.Get(); }

 protected:
  void initialize() override { m_res = FXResOfController(this->Controller()); }
  void onFXSound(int soundID) override { PlayUnitFXSound(m_res.Get(), soundID); }
  void onFX(int fxID) override {
    platform::Component* host = this->Controller() != nullptr ? this->Controller()->Behaviour() : nullptr;
    if (host != nullptr) PlayUnitFX(m_res.Get(), fxID, host->GetGameObject().WorldPosition());
  }

 private:
  platform::Ref<MatchUnitFXResBase> m_res;
};

template <class TLAYER>
class CPomeloAnimPlayer final : public CPomeloAnimPlayerT<CMatchAnimPlayer<TLAYER>> {};

// For controllers whose track count is known only at run time.
class CPomeloAnimPlayerCore final : public CPomeloAnimPlayerT<CMatchAnimPlayerCore> {
 public:
  explicit CPomeloAnimPlayerCore(int layerCount) : CPomeloAnimPlayerT<CMatchAnimPlayerCore>(layerCount) {}
};
