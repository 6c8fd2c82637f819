#pragma once
// The town's light: registers with the town manager while it lives, so the
// screens laid over the town (the inventory scene and the pass and witch
// screens) can switch it off and on again. It has no state of its own.
#include "framework/app/core/opal_component.h"

class TownLight final : public OpalComponent {
 protected:
  void initialize() override;
  void onDestroy() override;
};
