#pragma once
// The one way the protocol reaches the game root and the managers it
// drives.
#include "framework/foundation/opal_errors.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/protocol_managers.h"
#include "net/protocol/protocol_sinks.h"

using ProtocolGameRoot = PomeloGame;

// The root's instance for its setters. Like its static accessors, reaching
// it when there is none is a programming error: raised, never dereferenced.
inline ProtocolGameRoot& GameRoot() {
  ProtocolGameRoot* root = ProtocolGameRoot::FW();
  if (root == nullptr) throw OpalInvalidOperationError("PomeloGame is missing.");
  return *root;
}

// The game's managers (each reached only when it is there), the mission
// component and the protocol's mail holder.
struct ProtocolManagerSet {
  ProtocolHeartMgr HeartMgr;
  ProtocolMagicSphereManager MagicSphereManager;
  ProtocolPassiveItemManager PassiveItemManager;
  ProtocolFullSetManager FullSetManager;
  ProtocolRedDotGameItem RedDotGameItem;
  ProtocolMissions PomeloMission;
  ProtocolMailHolder& TownMailManager = ProtocolMailHolder::Inst();
};

inline ProtocolManagerSet Managers() { return ProtocolManagerSet{}; }
