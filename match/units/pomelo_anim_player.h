#pragma once
// The skeletal-animation player of the game's board units: one track per
// layer of `TLAYER`; a "p" event fires the particle of that number from
// the effect resource on the unit's object (sounds are the effect
// resource's and not played yet).
#include "match_engine/flow/features/match_effects.h"
#include "match_engine/flow/features/unit_anim.h"

template <class TLAYER>
class CPomeloAnimPlayer final : public CMatchAnimPlayer<TLAYER> {
 public:
  explicit CPomeloAnimPlayer(MatchUnitFXResBase* res) : m_res(res) {}

 protected:
  void onFXSound(int /*soundID*/) override {}
  void onFX(int fxID) override {
    MatchUnitFXResBase* res = m_res.Get();
    if (res == nullptr) return;
    if (MatchFXControlBase* fx = res->GetParticle(fxID)) fx->Play();
  }

 private:
  platform::Ref<MatchUnitFXResBase> m_res;
};
