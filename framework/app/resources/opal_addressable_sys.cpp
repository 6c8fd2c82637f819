#include "framework/app/resources/opal_addressable_sys.h"

#include "framework/app/core/opal_app.h"
#include "framework/foundation/opal_log.h"

namespace {
std::unique_ptr<COpalAddressableSYSCore>& Slot() {
  static std::unique_ptr<COpalAddressableSYSCore> inst;
  return inst;
}
}  // namespace

COpalAddressableSYSCore& COpalAddressableSYSCore::Inst() {
  if (!Slot()) Slot() = std::make_unique<COpalAddressableSYSCore>();
  return *Slot();
}

void COpalAddressableSYSCore::__Reset() { Slot().reset(); }

void COpalAddressableSYSCore::_Initialize() {
  OpalLog::Log("[Opal] ########## OpalAddressableSYS _Initialized");
  m_sysComp = &CreateOpalSystemAgent("_OpalAddressableAgent");
}

OpalSYSComponent* COpalAddressableSYSCore::SysComp() const { return m_sysComp.Get(); }
