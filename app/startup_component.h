#pragma once
// The game's first framework component: it binds the go step, which runs
// once every framework component has been set up.
#include "framework/app/core/opal_framework.h"

class PomeloStartup : public OpalStaticFWComponent<PomeloStartup> {
 public:
  bool HasGone() const { return m_gone; }

 protected:
  void initialize() override;
  bool setup() override;

 private:
  void onGo();
  bool m_gone = false;
};

// The game's authored component types, for content files.
void RegisterGameTypes();
