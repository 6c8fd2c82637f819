#include "framework/app/core/opal_patch_system.h"

#include "framework/app/resources/opal_addressable_sys.h"
#include "platform/routine/scheduler.h"

void OpalPatchSystemCore::initialize() {
  COpalAddressableSYSCore& remote = COpalAddressableSYSCore::Inst();
  if (!remote.IsInitialized()) remote.InitAddressable();
}

bool OpalPatchSystemCore::setup() {
  platform::StartRoutine(*this, co_setup());
  return false;
}

platform::Routine OpalPatchSystemCore::co_setup() {
  while (!COpalAddressableSYSCore::Inst().IsInitialized()) co_yield nullptr;
  notifyDoneInSetup();
}

platform::Routine OpalPatchSystemCore::co_patch() { co_return; }

platform::Routine OpalPatchSystemCore::co_runPatch(std::shared_ptr<IWaitDoneAsync> waitAsync) {
  co_yield co_patch();
  waitAsync->Done();
}

IOpalAsyncPtr OpalPatchSystemCore::PatchAsync() {
  std::shared_ptr<IWaitDoneAsync> waitAsync = OpalAsync::WaitDone();
  platform::StartRoutine(*this, co_runPatch(waitAsync));
  return waitAsync;
}
