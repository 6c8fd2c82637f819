#pragma once
// The remote asset system: initialises the content service once, checks
// for catalogue updates and applies them, each behind an awaitable. Its
// agent ("_OpalAddressableAgent") hosts the routines, so they survive scene
// changes. Loading and releasing content is the resource facade's.
#include <memory>

#include "framework/foundation/opal_async.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"

class OpalSYSComponent;

class COpalAddressableSYSCore {
 public:
  static COpalAddressableSYSCore& Inst();
  static void __Reset();

  bool IsInitialized() const { return m_isInitialized; }
  // Boot only.
  void _Initialize();
  // Starts the initialisation when it has not happened, without awaitable.
  void InitAddressable();
  // The same, with an awaitable (already done once initialised).
  IOpalAsyncPtr InitAddressableAsync();
  // Every call checks and, when needed, updates on its own.
  IOpalAsyncPtr UpdatingCatalogAsync();
  OpalSYSComponent* SysComp() const;

 private:
  platform::Routine co_initialize(std::shared_ptr<IWaitDoneAsync> waitAsync);
  platform::Routine co_updatingCatalog(std::shared_ptr<IWaitDoneAsync> waitAsync);
  void start(platform::Routine routine);

  platform::Ref<OpalSYSComponent> m_sysComp;
  bool m_isInitialized = false;
};

class OpalAddressableSYS {
 public:
  static IOpalAsyncPtr InitializeAsync() { return COpalAddressableSYSCore::Inst().InitAddressableAsync(); }
  static IOpalAsyncPtr UpdatingCatalogAsync() { return COpalAddressableSYSCore::Inst().UpdatingCatalogAsync(); }
};
