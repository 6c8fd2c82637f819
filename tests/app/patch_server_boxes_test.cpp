// The first boxes a player can see come from the patch screen's first
// request, before the configuration pass has loaded the game's texts: a
// server that cannot be reached and one that answers an error must still
// show words, not keys.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/app/ui/modal/msg_box.h"
#include "net/protocol/api_config.h"
#include "platform/ui/graphic.h"
#include "tests/app/boot_fixture.h"
#include "tests/platform/content/http_server.h"

namespace {

// A port on 127.0.0.1 that nothing listens on: every connection is refused.
int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

class PatchServerBoxes : public BootFlow {
 protected:
  // The shipped content with the destination asset naming the local
  // server, which lives at `address`.
  void UseServerAt(const std::string& address) {
    nlohmann::json catalog = UseContentCopy();
    catalog["entries"].push_back(
        {{"address", ServerDestination::kAddress}, {"type", "ScriptObject"}, {"file", "server_destination.json"}});
    WriteCatalog(catalog);
    std::ofstream(m_contentDir / "server_destination.json") << R"({"server":"Local"})";
    APIConfig::SetAddr(ServerID::Local, address);
  }
  ~PatchServerBoxes() override { APIConfig::__Reset(); }

  // The text of the first box up, once one is; a millisecond between
  // frames, so the transfers end.
  std::string FirstBoxText() {
    std::string shown;
    for (int i = 0; i < 4000 && shown.empty(); ++i) {
      runtime->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const MsgBox* box = Find<MsgBox>();
      const platform::RectTransform* content = box != nullptr ? box->ContentRoot() : nullptr;
      const platform::GameObject* label = content != nullptr ? content->GetGameObject().Child(0) : nullptr;
      const platform::Text* text = label != nullptr ? label->GetComponent<platform::Text>() : nullptr;
      shown = text != nullptr ? text->GetText() : std::string();
    }
    return shown;
  }
};

TEST_F(PatchServerBoxes, AServerThatCannotBeReachedAsksToRetryInWords) {
  UseServerAt("http://127.0.0.1:" + std::to_string(ClosedPort()));
  Start();
  EXPECT_EQ(FirstBoxText(), "The network did not answer.");
  EXPECT_TRUE(Loaded("Patch"));
}

TEST_F(PatchServerBoxes, AServerThatAnswersAnErrorEndsTheGameInWords) {
  TestHttpServer server;  // no POST is served: every request answers 404
  UseServerAt(server.Base());
  Start();
  EXPECT_EQ(FirstBoxText(), "The game data does not match. The game will close.");
}

// A patch version the client refuses (it would climb out of the content's
// folder) is one line with its cause and the value, and its box; the patch
// screen adds no second line of its own.
TEST_F(PatchServerBoxes, ARefusedPatchVersionIsOneLineNamingTheCause) {
  TestHttpServer server;
  server.Serve("/POMELO_PHP/SVN/Controller/ACCOUNT/C_GetPatchVersion.php",
               R"({"err_code":0,"patch_ver":"../../elsewhere"})");
  UseServerAt(server.Base());
  Start();
  EXPECT_EQ(FirstBoxText(), "The game data does not match. The game will close.");
  EXPECT_FALSE(log.Contains("PatchLogic: GetPatchVersion"));
  EXPECT_EQ(log.Matching("GetPatchVersion()"),
            std::vector<std::string>{"[Pomelo] CPomeloProtocolWithServer.GetPatchVersion(): reply.patch_ver: not a "
                                     "version (numbers and dots), the reply cannot be used: \"../../elsewhere\""});
}

}  // namespace
