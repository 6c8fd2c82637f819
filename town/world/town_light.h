#pragma once
// The town's light: registers with the town manager while it lives, so the
// screens laid over the town (the inventory scene and the pass and witch
// screens) can switch it off and on again. It has no state of its own.
#include "framework/app/core/opal_component.h"

class TownLight final : public OpalComponent {
 public:
  // The light of the loaded town, for a town manager set up after it: the
  // scene sets its objects up in order, and the light stands before the
  // manager.
  static TownLight* Current();

 protected:
  void initialize() override;
  void onDestroy() override;
};
