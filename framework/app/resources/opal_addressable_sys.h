#pragma once
// The remote asset system: its agent hosts the routines of remote-content
// work so they survive scene changes.
#include <memory>

#include "platform/object/ref.h"

class OpalSYSComponent;

class COpalAddressableSYSCore {
 public:
  static COpalAddressableSYSCore& Inst();
  static void __Reset();

  void _Initialize();
  OpalSYSComponent* SysComp() const;

 private:
  platform::Ref<OpalSYSComponent> m_sysComp;
};
