// The login reply applied to the game state: a reply that reads as a
// login (the reply reader's own fuzz target covers the rest) is handed to
// the step that fills the user's state, on the framework the protocol tests
// boot (game root, managers, tables from the shipped content). Any reply
// ends the step and leaves the game running.
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "net/protocol/pomelo_rpc.h"
#include "net/protocol/protocol_with_server.h"
#include "net/protocol/reply_reader.h"
#include "tests/net/protocol/game_framework.h"

namespace {

struct Game {
  ProtocolContent content;
  platform::Runtime runtime{platform::RuntimeOptions{.contentDir = content.Content()}};
};

std::optional<Game>& TheGame() {
  static std::optional<Game> game;
  return game;
}

platform::Routine Apply(DoLoginOutput reply, bool* done) {
  co_yield CPomeloProtocolWithServer::__loginUserDataSetting(std::move(reply));
  *done = true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  game_framework::ResetProcessState(nullptr);
  Game& game = TheGame().emplace();
  game_framework::ResetProcessState(&game.content);
  if (!game_framework::Boot(game.runtime)) std::abort();
  // The game goes before the statics its boot made (the canvases' list
  // among them), which an exit would otherwise destroy first.
  std::atexit([] { TheGame().reset(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DoLoginOutput reply;
  std::string error;
  if (!ReadReply(fuzz::Text(data, size), reply, &error)) return 0;
  bool done = false;
  CPomeloRPCHelper::Call(Apply(std::move(reply), &done));
  platform::Runtime& runtime = TheGame()->runtime;
  for (int i = 0; i < 30 && !done; ++i) runtime.Step(1);
  if (!done || runtime.HasQuit()) std::abort();
  return 0;
}
