#pragma once
// The one way the protocol reaches the game root and the managers it
// drives. They name the stand-ins of pending_shell.h until `PomeloGame`
// and the timed managers land; then only this file changes.
#include "net/protocol/pending_shell.h"

using ProtocolGameRoot = PendingPomeloGame;

inline PendingManagers& Managers() { return PendingManagers::Inst(); }
