#include "framework/app/resources/opal_res.h"

#include "framework/foundation/opal_log.h"

void OpalRes::__Initialize() {
  OpalLog::Log("[Opal] ########## COpalRes __Initialized");
  OpalLog::Log("[Opal] ########## OpalResourceManager _Initialized");
  OpalLog::Log("[Opal] ########## COpalResGroupManager _Initialized");
  m__initialized = true;
}

void OpalRes::__Reset() { m__initialized = false; }
