#pragma once
// The framework component of kind PATCH_SYSTEM, first in every pass: the
// framework's setup waits until the content service is initialised, and
// `PatchAsync` runs the game's patch routine behind an awaitable. The
// framework's own routine does nothing; the game derives and overrides
// `co_patch` with the real download of updated content.
#include "framework/app/core/opal_framework.h"
#include "framework/foundation/opal_async.h"
#include "platform/routine/routine.h"

class OpalPatchSystemCore : public OpalStaticFWComponent<OpalPatchSystemCore> {
 public:
  // Runs `co_patch` once more; the awaitable is done when it has ended.
  IOpalAsyncPtr PatchAsync();

 protected:
  FWComponentType FWType() const override { return FWComponentType::PATCH_SYSTEM; }
  void initialize() override;
  bool setup() override;
  virtual platform::Routine co_patch();

 private:
  platform::Routine co_setup();
  platform::Routine co_runPatch(std::shared_ptr<IWaitDoneAsync> waitAsync);
};
