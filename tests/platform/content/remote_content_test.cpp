// Remote content against a real HTTP server on 127.0.0.1: catalogue
// updates, download sizes, downloads with progress into the cache, hash
// checks, the URL transform and an unreachable server.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/content/content_service.h"
#include "platform/content/sha256.h"
#include "platform/runtime/runtime.h"
#include "tests/platform/content/content_folder.h"
#include "tests/platform/content/http_server.h"
#include "tests/support/log_recorder.h"

using platform::ContentOperationPtr;
using platform::ContentService;

namespace {

// Drives the content service through checks, downloads and loads while an HTTP server answers on
// its own thread. The tests step the runtime frame by frame with a short real sleep in between, so
// the transfers get time to move, and a frame limit ends the wait if they do not. The folder's
// cache directory outlives a runtime, which is how a second run is played: the same folder and
// cache under a new runtime. The bodies served have to match the hashes in the saved catalogue,
// and several tests break that match on purpose. The later tests do without the fixture, since
// they need a base address of their own.
const std::string kTown = ContentFolder::Template("Town");
const std::string kShop = ContentFolder::Template("Shop");
const std::string kTable = R"({"prices": [1, 2, 3]})";

class RemoteContent : public ::testing::Test {
 protected:
  RemoteContent() : folder("remote") {
    // The embedded catalogue names the remote base with the version hole the
    // game fills in.
    folder.Add("Assets/Contents/Remote/Prefabs/Town", "Prefab", "v/prefabs/town.json", kTown, {"town"}, true);
    // Shares the label "town" with the prefab above, so that one key selects both files; the table
    // is under "shop" instead.
    folder.Add("Assets/Contents/Remote/Prefabs/Shop", "Prefab", "v/prefabs/shop.json", kShop, {"town"}, true);
    folder.Add("Assets/Contents/Remote/Tables/Prices", "Table", "v/tables/prices.json", kTable, {"shop"}, true);
    // The base can be written only now, since the server's port is picked at run time.
    folder.Save(server.Base() + "/__VER__");
    // The paths begin with /7 because the URL transform puts 7 in place of the hole. The bodies
    // are the same strings the entries were added with, so their hashes agree.
    server.Serve("/7/v/prefabs/town.json", kTown);
    server.Serve("/7/v/prefabs/shop.json", kShop);
    server.Serve("/7/v/tables/prices.json", kTable);
    MakeRuntime();
  }

  // Starts a fresh run over the same folder and cache. The options and the transform are set again
  // because they belong to the service inside the runtime that was just replaced.
  void MakeRuntime() {
    // Ends the old runtime first. Without this, make_unique would build the new one while the old
    // one was still alive on the same cache.
    runtime.reset();
    runtime = std::make_unique<platform::Runtime>(platform::RuntimeOptions{.contentDir = folder.Content()});
    Content().SetOptions({.cacheDir = folder.Cache(), .http = {.connectTimeoutMs = 2000, .totalTimeoutMs = 5000}});
    Content().SetUrlTransform([](const std::string& url) {
      const auto at = url.find("__VER__");
      // The 7 in at + 7 is the length of "__VER__", not the version; the "7" in quotes is the
      // version. So base/__VER__/v/a.json becomes base/7/v/a.json, and a URL without the hole
      // passes unchanged.
      return at == std::string::npos ? url : url.substr(0, at) + "7" + url.substr(at + 7);
    });
  }

  ContentService& Content() { return runtime->Content(); }

  // Steps until `done` holds, a millisecond between frames; bounded.
  template <class F>
  bool StepUntil(F done, int maxFrames = 5000) {
    // Tests `done` before each frame, so nothing is stepped if it already holds, and once more
    // after the loop. A predicate that turns true is therefore called twice, and one with side
    // effects must allow for that.
    for (int i = 0; i < maxFrames && !done(); ++i) {
      runtime->Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  // Declared first and so destroyed last: the server still stands while the runtime shuts down.
  TestHttpServer server;
  ContentFolder folder;
  std::unique_ptr<platform::Runtime> runtime;
  LogRecorder log;
};

}  // namespace

TEST_F(RemoteContent, DownloadsWhatIsNotCachedWithProgressAndASecondRunFetchesNothing) {
  // One label and one address mixed: "town" stands for two prefabs and the address for the table,
  // three files in all.
  const std::vector<std::string> keys{"town", "Assets/Contents/Remote/Tables/Prices"};
  const ContentOperationPtr size = Content().GetDownloadSize(keys);
  // The size is known without a single Step(), unlike the download below.
  ASSERT_TRUE(size->IsDone());
  EXPECT_EQ(size->DownloadSize(), static_cast<std::int64_t>(kTown.size() + kShop.size() + kTable.size()));

  const ContentOperationPtr download = Content().DownloadDependencies(keys);
  std::vector<float> progress;
  ASSERT_TRUE(StepUntil([&] {
    // Samples on each call, beginning before the first frame, so the first value must be below 1.
    // The sort check further down allows equal neighbours but no step back.
    progress.push_back(download->Progress());
    return download->IsDone();
  }));
  ASSERT_TRUE(download->Succeeded()) << download->Error();
  EXPECT_FLOAT_EQ(download->Progress(), 1.0f);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_LT(progress.front(), 1.0f);
  EXPECT_EQ(server.Hits("/7/v/prefabs/town.json"), 1);

  // A new run over the same cache: nothing left to fetch, and loads read the
  // cache.
  MakeRuntime();
  // The server keeps counting across both runs, so the second run is measured against this value.
  const int hits = server.TotalHits();
  EXPECT_EQ(Content().GetDownloadSize(keys)->DownloadSize(), 0);
  EXPECT_TRUE(Content().DownloadDependencies(keys)->IsDone());
  const auto load = Content().Load<platform::GameObject>("Assets/Contents/Remote/Prefabs/Town");
  // One frame is enough for a prefab that is already in the cache.
  runtime->Step(1);
  ASSERT_NE(Content().ResultAs<platform::GameObject>(load), nullptr);
  EXPECT_EQ(server.TotalHits(), hits);
  Content().Release(load);
}

TEST_F(RemoteContent, BytesThatDoNotMatchTheHashAreRefusedAndNotCached) {
  // As long as the right table, digit for digit, so a check of the length alone would let it
  // through; the hash has to catch it.
  server.Serve("/7/v/tables/prices.json", R"({"prices": [9, 9, 9]})");
  const auto bad = Content().Load<platform::TextAsset>("Assets/Contents/Remote/Tables/Prices");
  ASSERT_TRUE(StepUntil([&] { return Content().IsDone(bad); }));
  EXPECT_EQ(Content().Status(bad), platform::LoadStatus::Failed);
  EXPECT_NE(Content().Error(bad).find("do not match the catalogue's hash"), std::string::npos) << Content().Error(bad);
  EXPECT_TRUE(log.Contains("/7/v/tables/prices.json: the bytes do not match"));
  // Cached files are named by the SHA-256 of their content. The name looked for is the one the
  // catalogue expects, where wrong bytes would do harm by passing for the right ones later.
  EXPECT_FALSE(std::filesystem::exists(folder.Cache() / platform::Sha256Hex(kTable)));
  Content().Release(bad);

  // The same refusal by the other route: a download by label instead of a load by address.
  const ContentOperationPtr download = Content().DownloadDependencies({"shop"});
  ASSERT_TRUE(StepUntil([&] { return download->IsDone(); }));
  EXPECT_FALSE(download->Succeeded());

  // The server mends its file: the next load fetches again and succeeds.
  server.Serve("/7/v/tables/prices.json", kTable);
  // The earlier failure is not held against the address; a new load goes back to the server.
  const auto good = Content().Load<platform::TextAsset>("Assets/Contents/Remote/Tables/Prices");
  ASSERT_TRUE(StepUntil([&] { return Content().IsDone(good); }));
  ASSERT_NE(Content().ResultAs<platform::TextAsset>(good), nullptr) << Content().Error(good);
  EXPECT_EQ(Content().ResultAs<platform::TextAsset>(good)->Text(), kTable);
  EXPECT_TRUE(std::filesystem::exists(folder.Cache() / platform::Sha256Hex(kTable)));
  Content().Release(good);
}

TEST_F(RemoteContent, AServedCatalogueIsCheckedAgainstItsHashThenApplied) {
  // This folder is not saved; it serves to build the JSON of a newer catalogue, with the same
  // address pointing at a v2 file.
  ContentFolder served("served");
  served.Add("Assets/Contents/Remote/Tables/Prices", "Table", "v2/tables/prices.json", "[4]", {"shop"}, true);
  // Dumped once and used for both the hash and the body, since the hash covers the exact bytes.
  const std::string text = served.Catalog().dump();
  // The hash file ends in a newline, which the service has to ignore when comparing.
  server.Serve("/7/catalog.hash", platform::Sha256Hex(text) + "\n");
  server.Serve("/7/catalog.json", text);
  server.Serve("/7/v2/tables/prices.json", "[4]");

  // The check reports which catalogues have a newer version; the ids it returns are what
  // UpdateCatalogs() takes.
  const auto check = Content().CheckForCatalogUpdates();
  ASSERT_TRUE(StepUntil([&] { return check->IsDone(); }));
  ASSERT_TRUE(check->Succeeded()) << check->Error();
  ASSERT_EQ(check->CatalogIds(), (std::vector<std::string>{"remote"}));
  const auto update = Content().UpdateCatalogs(check->CatalogIds());
  ASSERT_TRUE(StepUntil([&] { return update->IsDone(); }));
  ASSERT_TRUE(update->Succeeded()) << update->Error();
  EXPECT_EQ(Content().Catalog().Find("Assets/Contents/Remote/Tables/Prices")->file, "v2/tables/prices.json");

  // Once the update is applied, the same hash on the server no longer counts as news.
  const auto again = Content().CheckForCatalogUpdates();
  ASSERT_TRUE(StepUntil([&] { return again->IsDone(); }));
  EXPECT_TRUE(again->CatalogIds().empty());

  // A later run applies the cached catalogue at initialisation.
  MakeRuntime();
  const auto init = Content().InitializeAsync();
  ASSERT_TRUE(StepUntil([&] { return init->IsDone(); }));
  // The folder on disk still holds the first catalogue with its v/ path, so the v2 path cannot
  // have come from there.
  EXPECT_EQ(Content().Catalog().Find("Assets/Contents/Remote/Tables/Prices")->file, "v2/tables/prices.json");

  // A catalogue whose bytes differ from the announced hash is refused.
  server.Serve("/7/catalog.hash", std::string(64, 'a'));
  const auto refused = Content().UpdateCatalogs({"remote"});
  ASSERT_TRUE(StepUntil([&] { return refused->IsDone(); }));
  EXPECT_FALSE(refused->Succeeded());
  EXPECT_NE(refused->Error().find("does not match its announced hash"), std::string::npos);
}

// The downloader keeps the API client's transport policy: a base it may
// not use fails every step at once, before anything is sent, so no server
// but a loopback one ever serves plain http (the catalogue's hash would
// vouch only for the server that sent both).
TEST(RemoteContentPolicy, ABaseThePolicyRefusesFailsEveryStepAndSendsNothing) {
  TestHttpServer server;
  // Cuts from the last colon, which it keeps: a base ending in :8080 gives ":8080", ready to
  // append to another host.
  const std::string port = server.Base().substr(server.Base().rfind(':'));
  // Plain http to a host that is not loopback, then three other schemes. Two of them use the port
  // of the running server.
  for (const std::string& base : {std::string("http://content.example.com/__VER__"), "ftp://127.0.0.1" + port,
                                 std::string("file:///tmp/__VER__"), "gopher://127.0.0.1" + port}) {
    ContentFolder folder("refused");
    folder.Add("Assets/Contents/Remote/Tables/Prices", "Table", "prices.json", kTable, {"shop"}, true);
    folder.Save(base);
    platform::Runtime runtime(platform::RuntimeOptions{.contentDir = folder.Content()});
    runtime.Content().SetOptions({.cacheDir = folder.Cache(), .http = {.connectTimeoutMs = 300, .totalTimeoutMs = 500}});
    LogRecorder log;
    const ContentOperationPtr check = runtime.Content().CheckForCatalogUpdates();
    // Started without waiting for the check: all three operations must fail on their own account.
    const ContentOperationPtr update = runtime.Content().UpdateCatalogs({"remote"});
    const ContentOperationPtr download = runtime.Content().DownloadDependencies({"shop"});
    // Three frames with no sleep between them, so an operation that waited on the network would
    // not be done in time.
    runtime.Step(3);
    for (const ContentOperationPtr& op : {check, update, download}) {
      ASSERT_TRUE(op->IsDone()) << base;
      EXPECT_FALSE(op->Succeeded()) << base;
      EXPECT_NE(op->Error().find(": refused, "), std::string::npos) << base << ": " << op->Error();
    }
    EXPECT_TRUE(log.Contains("[Platform] Content.DownloadDependencies(): ")) << base;
    EXPECT_EQ(server.TotalHits(), 0) << base;
  }
  // The same folder over plain http to loopback is served.
  ContentFolder folder("loopback");
  folder.Add("Assets/Contents/Remote/Tables/Prices", "Table", "prices.json", kTable, {"shop"}, true);
  // The counterpart to the refusals. This base has no version hole, so no transform is needed and
  // the file is asked for as /prices.json.
  folder.Save(server.Base());
  server.Serve("/prices.json", kTable);
  platform::Runtime runtime(platform::RuntimeOptions{.contentDir = folder.Content()});
  runtime.Content().SetOptions({.cacheDir = folder.Cache(), .http = {.connectTimeoutMs = 2000, .totalTimeoutMs = 5000}});
  const ContentOperationPtr download = runtime.Content().DownloadDependencies({"shop"});
  for (int i = 0; i < 3000 && !download->IsDone(); ++i) {
    runtime.Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(download->Succeeded()) << download->Error();
  // The count runs over the whole test, so 1 also confirms that the refused bases added nothing.
  EXPECT_EQ(server.TotalHits(), 1);
}

// A port on 127.0.0.1 where nothing answers: closed (refused at once) or
// listening without ever accepting (only the time-out ends the wait).
class SilentPort {
 public:
  // Binds to loopback and learns which port it got, then either listens or gives the socket up.
  explicit SilentPort(bool listening) {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port stays 0 and bind() lets the system choose a free one.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // Reads back the chosen port, in network byte order. This must come before the close below,
    // while the socket still exists.
    socklen_t len = sizeof a;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
    // With listen() the kernel completes the connection by itself, so a client connects, sends its
    // request and hears nothing. Without it the connection is refused.
    if (listening) {
      ::listen(m_fd, 1);
    } else {
      ::close(m_fd);
      // Tells the destructor that nothing is left to close.
      m_fd = -1;
    }
  }
  ~SilentPort() {
    if (m_fd >= 0) ::close(m_fd);
  }
  int Port() const { return m_port; }

 private:
  int m_fd = -1;
  int m_port = 0;
};

// The parameter is passed to SilentPort: false for the closed port, true for the mute one.
class RemoteContentOffline : public ::testing::TestWithParam<bool> {};

TEST_P(RemoteContentOffline, AServerThatDoesNotAnswerFailsTheDownloadWithAnErrorNeverAHang) {
  // Lives to the end of the test, which keeps the mute socket open through both requests.
  const SilentPort port(GetParam());
  ContentFolder folder("offline");
  folder.Add("Assets/Contents/Remote/Tables/Prices", "Table", "prices.json", kTable, {"shop"}, true);
  folder.Save("http://127.0.0.1:" + std::to_string(port.Port()));
  platform::Runtime runtime(platform::RuntimeOptions{.contentDir = folder.Content()});
  // Short limits, so that the mute port fails well before the loop below runs out: 500 ms in total
  // against 3000 frames of at least a millisecond.
  runtime.Content().SetOptions({.cacheDir = folder.Cache(), .http = {.connectTimeoutMs = 300, .totalTimeoutMs = 500}});
  LogRecorder log;
  const ContentOperationPtr download = runtime.Content().DownloadDependencies({"shop"});
  // Wants the same file as the download already under way; both must end, and both must log an
  // error under their own call name.
  const auto load = runtime.Content().Load<platform::TextAsset>("Assets/Contents/Remote/Tables/Prices");
  for (int i = 0; i < 3000 && !(download->IsDone() && runtime.Content().IsDone(load)); ++i) {
    runtime.Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Reports the case where the frame limit, not the operation, ended the loop.
  ASSERT_TRUE(download->IsDone());
  EXPECT_FALSE(download->Succeeded());
  EXPECT_FALSE(download->Error().empty());
  ASSERT_TRUE(runtime.Content().IsDone(load));
  EXPECT_EQ(runtime.Content().Status(load), platform::LoadStatus::Failed);
  EXPECT_TRUE(log.Contains("[Platform] Content.DownloadDependencies(): http://127.0.0.1:"));
  EXPECT_TRUE(log.Contains("[Platform] Content.Load(Assets/Contents/Remote/Tables/Prices): http://127.0.0.1:"));
}

// Bool() yields false and true, in the order the suite's name gives: closed, then mute.
INSTANTIATE_TEST_SUITE_P(ClosedAndMute, RemoteContentOffline, ::testing::Bool());
