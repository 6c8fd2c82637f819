// The POST client against real servers on 127.0.0.1.
#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/platform/net/raw_reply_server.h"
#include "tests/platform/net/scripted_server.h"
#include "tests/support/log_recorder.h"

namespace {

using platform::HttpClient;
using platform::HttpFailure;
using platform::HttpRequest;
using platform::HttpTransferPtr;
using test_net::Reply;
using test_net::ScriptedServer;

// Polls as a frame loop would, for at most `seconds` of wall time.
bool PollUntilDone(HttpClient& client, const HttpTransferPtr& t, double seconds = 10.0) {
  // A steady clock keeps the limit right even if the system time is changed during the wait.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // A transfer that is done already is never polled. At the limit the loop gives up and the result
  // is false, so callers assert on it before they read the reply.
  while (!t->IsDone() && std::chrono::steady_clock::now() < end) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return t->IsDone();
}

// Members are destroyed in reverse order, so the client goes first and the recorder is still there
// while the client ends its transfers.
class HttpClientTest : public ::testing::Test {
 protected:
  LogRecorder log;
  HttpClient client;
};

TEST_F(HttpClientTest, PostsTheBodyWithItsContentTypeAndReadsTheReply) {
  ScriptedServer server;
  server.On("/api/a", Reply{200, R"({"ok":1})"});
  const auto t = client.Post({.url = server.BaseUrl() + "/api/a",
                              .body = "p=%7B%7D",
                              .contentType = "application/x-www-form-urlencoded",
                              .timeoutSeconds = 5});
  // Holds however fast the server is: Post only starts the transfer, and its end shows after
  // polling.
  EXPECT_FALSE(t->IsDone());
  ASSERT_TRUE(PollUntilDone(client, t));
  EXPECT_EQ(t->Failure(), HttpFailure::None);
  EXPECT_EQ(t->Status(), 200);
  EXPECT_FALSE(t->IsHttpError());
  EXPECT_EQ(t->Body(), R"({"ok":1})");
  const auto got = server.Requests();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].contentType, "application/x-www-form-urlencoded");
  // The body must arrive byte for byte: the percent escapes are neither decoded nor escaped again.
  EXPECT_EQ(got[0].body, "p=%7B%7D");
  // The poll that finishes a transfer also drops it from the client's count.
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(HttpClientTest, AnErrorStatusIsAReplyWithTheHttpErrorFlag) {
  ScriptedServer server;
  server.Default(Reply{500, "boom"});
  const auto t = client.Post({.url = server.BaseUrl() + "/x", .timeoutSeconds = 5});
  ASSERT_TRUE(PollUntilDone(client, t));
  // Failure tells whether a reply came at all, and a 500 is a reply. A caller has to check
  // IsHttpError as well to know that the request succeeded.
  EXPECT_EQ(t->Failure(), HttpFailure::None);
  EXPECT_FALSE(t->IsNetworkError());
  EXPECT_TRUE(t->IsHttpError());
  EXPECT_EQ(t->Status(), 500);
  EXPECT_EQ(t->Body(), "boom");
}

TEST_F(HttpClientTest, NoListenerIsANetworkError) {
  int port = 0;
  {
    // The server lives only in this scope, to get a port number that was just in use and has no
    // listener once the scope ends.
    ScriptedServer gone;
    port = gone.Port();
  }
  const auto t = client.Post({.url = "http://127.0.0.1:" + std::to_string(port) + "/x", .timeoutSeconds = 5});
  ASSERT_TRUE(PollUntilDone(client, t));
  EXPECT_TRUE(t->IsNetworkError());
  EXPECT_FALSE(t->IsHttpError());
  EXPECT_FALSE(t->Error().empty());
}

TEST_F(HttpClientTest, ASlowReplyEndsAtTheRequestsTimeOutAsANetworkError) {
  ScriptedServer server;
  // The reply is held back for 700 ms, well past the time-out of 0.2 s. The bound of 0.6 s checked
  // below lies between the two, so waiting for the reply would fail the test.
  server.Default(Reply{200, "{}", 700});
  const auto start = std::chrono::steady_clock::now();
  const auto t = client.Post({.url = server.BaseUrl() + "/slow", .timeoutSeconds = 0.2});
  ASSERT_TRUE(PollUntilDone(client, t, 5));
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(t->IsNetworkError());
  EXPECT_LT(took, 0.6);  // ended by the time-out, not by the reply
}

// A reply whose head arrived (status 200) but whose body did not is no
// reply: the transfer is a network failure and shows no status or body.
TEST_F(HttpClientTest, AReplyCutShortOrStalledAfterItsHeadIsANetworkFailureWithoutAStatus) {
  using test_net::RawReplyServer;
  struct Case {
    const char* what;
    RawReplyServer::After after;
    double timeoutSeconds;
  };
  const Case cases[] = {
      {"cut short of its Content-Length", RawReplyServer::After::Close, 5.0},
      {"stalled until the time-out", RawReplyServer::After::Stall, 0.3},
  };
  // Each case gets a server of its own, so its request count starts at zero.
  for (const Case& c : cases) {
    // The head announces 40 bytes but only 16 follow. With Close the connection ends 24 bytes
    // short; with Stall it stays open, and only the time-out of 0.3 s ends the transfer.
    RawReplyServer server(RawReplyServer::Head(40, R"({"patch_ver":"1.)"), c.after);
    const auto t = client.Post({.url = server.BaseUrl() + "/x", .body = "p=1", .timeoutSeconds = c.timeoutSeconds});
    ASSERT_TRUE(PollUntilDone(client, t, 5)) << c.what;
    EXPECT_EQ(t->Failure(), HttpFailure::Network) << c.what;
    EXPECT_TRUE(t->IsNetworkError()) << c.what;
    EXPECT_FALSE(t->IsHttpError()) << c.what;
    EXPECT_EQ(t->Status(), 0) << c.what;
    EXPECT_EQ(t->Body(), "") << c.what;
    EXPECT_FALSE(t->Error().empty()) << c.what;
    // A count of one shows that the client did not send the POST again after the failure.
    EXPECT_EQ(server.Count(), 1) << c.what;
  }
}

// A status line whose code is no three-digit status is a failed reply with
// no status, never a success a caller would read as one.
TEST_F(HttpClientTest, AReplyWithoutAValidStatusFailsWithoutAStatus) {
  using test_net::RawReplyServer;
  // Both replies are whole, with two body bytes announced and two sent, so the status code is the
  // only thing wrong with them.
  for (const char* head : {"HTTP/1.1 010 Odd\r\nContent-Length: 2\r\n\r\n{}", "HTTP/1.1 000 Zero\r\nContent-Length: 2\r\n\r\n{}"}) {
    RawReplyServer server(head, RawReplyServer::After::Close);
    const auto t = client.Post({.url = server.BaseUrl() + "/x", .body = "p=1", .timeoutSeconds = 5.0});
    ASSERT_TRUE(PollUntilDone(client, t, 5)) << head;
    // Which kind of failure is reported is left open; only success is ruled out.
    EXPECT_NE(t->Failure(), HttpFailure::None) << head;
    EXPECT_EQ(t->Status(), 0) << head;
    EXPECT_EQ(t->Body(), "") << head;
    EXPECT_FALSE(t->Error().empty()) << head;
  }
}

TEST_F(HttpClientTest, AbortEndsATransferAtOnceAndTheClientLetsGoOfIt) {
  ScriptedServer server;
  server.Default(Reply{200, "{}", 800});
  const auto t = client.Post({.url = server.BaseUrl() + "/slow", .timeoutSeconds = 5});
  // One poll gets the transfer going, so that the abort meets a request under way.
  client.Poll();
  EXPECT_EQ(client.InFlight(), 1u);
  t->Abort();
  // Abort takes effect without a poll, but the client drops the transfer only at its next one,
  // which is why a poll comes before the count is checked again.
  EXPECT_TRUE(t->IsDone());
  EXPECT_TRUE(t->IsAborted());
  EXPECT_FALSE(t->IsNetworkError());
  client.Poll();
  EXPECT_EQ(client.InFlight(), 0u);
  t->Abort();  // a second abort changes nothing
  EXPECT_TRUE(t->IsAborted());
}

TEST_F(HttpClientTest, TheTransportPolicyAllowsHttpsAndLoopbackHttpOnly) {
  struct Case {
    const char* url;
    bool allowed;
  };
  // Loopback covers all of 127.x.x.x, localhost and ::1. The host has to match as a whole:
  // 127.0.0.1.example.com merely begins like a loopback address. The scheme counts too, so ftp is
  // refused even to 127.0.0.1.
  const Case cases[] = {
      {"https://game.example.com/x", true},
      {"http://127.0.0.1:8080/x", true},
      {"http://127.1.2.3/x", true},
      {"http://localhost:9/x", true},
      {"http://[::1]:9/x", true},
      {"http://game.example.com/x", false},
      {"http://10.0.0.5/x", false},
      {"http://127.0.0.1.example.com/x", false},
      {"ftp://127.0.0.1/x", false},
      {"file:///etc/passwd", false},
      {"not a url", false},
  };
  for (const Case& c : cases) {
    // CheckUrl returns an empty text for an allowed address and a non-empty one otherwise.
    EXPECT_EQ(HttpClient::CheckUrl(c.url).empty(), c.allowed) << c.url;
  }
}

TEST_F(HttpClientTest, ARefusedRequestFailsWithoutContactingAnything) {
  const auto t = client.Post({.url = "http://game.example.com/x", .timeoutSeconds = 5});
  // Done straight from Post, with no poll: a refused request never counts as in flight.
  EXPECT_TRUE(t->IsDone());
  EXPECT_EQ(t->Failure(), HttpFailure::Refused);
  EXPECT_FALSE(t->IsNetworkError());
  EXPECT_EQ(client.InFlight(), 0u);
  EXPECT_TRUE(log.Contains("plain http is refused"));
}

TEST_F(HttpClientTest, AnUntrustedCertificateFailsAndATrustedOneIsServed) {
  // Declared before the server, which is given its address, so that it is destroyed after it.
  test_net::TestCertificate cert;
  ScriptedServer server(&cert);
  server.Default(Reply{200, R"({"tls":1})"});
  const auto untrusted = client.Post({.url = server.BaseUrl() + "/x", .timeoutSeconds = 5});
  ASSERT_TRUE(PollUntilDone(client, untrusted));
  EXPECT_EQ(untrusted->Failure(), HttpFailure::Tls);
  // A certificate failure is a kind of its own, so code that checks only IsNetworkError does not
  // see it.
  EXPECT_FALSE(untrusted->IsNetworkError());

  // Same server, same client and same path: only caFile differs, so trust alone decides the
  // outcome. It is given per request, and the earlier failure does not affect this one.
  const auto trusted = client.Post({.url = server.BaseUrl() + "/x", .timeoutSeconds = 5, .caFile = cert.CertPath()});
  ASSERT_TRUE(PollUntilDone(client, trusted));
  EXPECT_EQ(trusted->Failure(), HttpFailure::None) << trusted->Error();
  EXPECT_EQ(trusted->Body(), R"({"tls":1})");
}

TEST_F(HttpClientTest, SeveralTransfersRunSideBySide) {
  ScriptedServer server;
  server.On("/a", Reply{200, "A", 100});
  server.On("/b", Reply{201, "B"});
  const auto a = client.Post({.url = server.BaseUrl() + "/a", .timeoutSeconds = 5});
  const auto b = client.Post({.url = server.BaseUrl() + "/b", .timeoutSeconds = 5});
  // Waits for the delayed transfer first. Polling works on the client, not on one transfer, so /b
  // moves on during this wait as well.
  ASSERT_TRUE(PollUntilDone(client, a));
  ASSERT_TRUE(PollUntilDone(client, b));
  EXPECT_EQ(a->Body(), "A");
  EXPECT_EQ(b->Status(), 201);
  EXPECT_EQ(b->Body(), "B");
}

TEST_F(HttpClientTest, DestroyingTheClientAbortsWhatIsInFlight) {
  ScriptedServer server;
  server.Default(Reply{200, "{}", 500});
  // Declared outside the inner scope so that the transfer can still be read after its client is
  // gone.
  HttpTransferPtr t;
  {
    HttpClient local;
    t = local.Post({.url = server.BaseUrl() + "/x", .timeoutSeconds = 5});
    local.Poll();
  }
  EXPECT_TRUE(t->IsAborted());
}

// Transfers made by hand need neither a client nor a server. They are done from the start, so
// MoveNext has nothing to wait for and returns false.
TEST(HttpTransfer, MadeTransfersReportWhatTheyWereMadeWith) {
  const auto reply = platform::HttpTransfer::Completed(404, "nf");
  EXPECT_TRUE(reply->IsDone());
  EXPECT_TRUE(reply->IsHttpError());
  EXPECT_FALSE(reply->MoveNext());
  const auto failed = platform::HttpTransfer::Failed(HttpFailure::Network, "down");
  EXPECT_TRUE(failed->IsNetworkError());
  EXPECT_EQ(failed->Error(), "down");
}

}  // namespace
