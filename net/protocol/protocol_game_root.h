#pragma once
// The one way the protocol reaches the game root and the managers it
// drives. The mission component is still the recorder of pending_shell.h;
// when it lands only this file changes.
#include "framework/foundation/opal_errors.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/pending_shell.h"
#include "net/protocol/protocol_managers.h"

using ProtocolGameRoot = PomeloGame;

// The root's instance for its setters. Like its static accessors, reaching
// it when there is none is a programming error: raised, never dereferenced.
inline ProtocolGameRoot& GameRoot() {
  ProtocolGameRoot* root = ProtocolGameRoot::FW();
  if (root == nullptr) throw OpalInvalidOperationError("PomeloGame is missing.");
  return *root;
}

// The game's managers (each reached only when it is there) and the
// mission component's stand-in.
struct ProtocolManagerSet {
  ProtocolHeartMgr HeartMgr;
  ProtocolMagicSphereManager MagicSphereManager;
  ProtocolPassiveItemManager PassiveItemManager;
  ProtocolFullSetManager FullSetManager;
  ProtocolRedDotGameItem RedDotGameItem;
  PendingPomeloMission& PomeloMission = PendingManagers::Inst().PomeloMission;
  PendingTownMailManager& TownMailManager = PendingManagers::Inst().TownMailManager;
};

inline ProtocolManagerSet Managers() { return ProtocolManagerSet{}; }
