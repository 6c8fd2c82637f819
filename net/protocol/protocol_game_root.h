#pragma once
// The one way the protocol reaches the game root and the managers it
// drives. The timed managers and the mission component are still the
// recorders of pending_shell.h; when they land only this file changes.
#include "framework/foundation/opal_errors.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/pending_shell.h"

using ProtocolGameRoot = PomeloGame;

// The root's instance for its setters. Like its static accessors, reaching
// it when there is none is a programming error: raised, never dereferenced.
inline ProtocolGameRoot& GameRoot() {
  ProtocolGameRoot* root = ProtocolGameRoot::FW();
  if (root == nullptr) throw OpalInvalidOperationError("PomeloGame is missing.");
  return *root;
}

inline PendingManagers& Managers() { return PendingManagers::Inst(); }
