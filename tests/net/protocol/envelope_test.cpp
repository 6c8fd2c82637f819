// The request envelope: the common keys, the r_key/answer rule and the
// redaction of secrets.
#include <gtest/gtest.h>

#include "net/protocol/redaction.h"
#include "net/protocol/request_auth.h"
#include "net/protocol/request_params.h"
#include "tests/net/protocol/fixture.h"

namespace {

// Turns a plain count of Unix seconds into the typed time point that RequestAuth and the fake
// clock take, so the cases below can hold bare numbers.
std::chrono::sys_seconds At(std::int64_t unixSeconds) { return std::chrono::sys_seconds(std::chrono::seconds(unixSeconds)); }

// Traced for 7-abcdef at 1714564800: N is 7, T is abcdef and the suffix is 56480, which is 2 mod
// 6. The indexes come to 9, 42, 75 and 108, mod 6 that is 3, 0, 3, 0, hence dada. Ten seconds
// later the suffix grows by one and the whole answer changes. A key without a dash counts as N = 0
// with the entire key as T.
TEST(RequestAuth, TheRuleReadsTheNumberAndTheTextOfTheKey) {
  struct Case {
    const char* key;
    std::int64_t now;
    const char* rKey;
    const char* answer;
  };
  // suffix = (now / 10) mod 100000; the i-th answer character is
  // T[(N + suffix*(i+1) + 31*i) mod |T|].
  const Case cases[] = {
      {"", 1714564800, "", ""},
      {"7-abcdef", 1714564800, "7-abcdef56480", "dada"},
      {"7-abcdef", 1714564810, "7-abcdef56481", "ecae"},
      {"nodash", 1714564800, "nodash56480", "dhdh"},
  };
  for (const Case& c : cases) {
    const RequestAuthValues v = RequestAuth::Make(c.key, At(c.now));
    EXPECT_EQ(v.r_key, c.rKey) << c.key;
    EXPECT_EQ(v.answer, c.answer) << c.key;
    // The suffix adds five characters, except that an empty key must give an empty r_key and not a
    // bare suffix.
    EXPECT_EQ(v.r_key.size(), std::string(c.key).empty() ? 0u : std::string(c.key).size() + 5) << c.key;
  }
}

TEST(RequestAuth, AServerChecksWhatTheClientMade) {
  const std::string key = "90210-q8ZkLm2PwX";
  const auto now = At(1714564800);
  const RequestAuthValues v = RequestAuth::Make(key, now);
  EXPECT_TRUE(RequestAuth::Check(key, v.r_key, v.answer, now));
  // 200 seconds is twenty suffix steps, so the check has to accept older suffixes and not just the
  // current one.
  EXPECT_TRUE(RequestAuth::Check(key, v.r_key, v.answer, now + std::chrono::seconds(200)));
  EXPECT_FALSE(RequestAuth::Check(key, v.r_key, v.answer, now + std::chrono::hours(2)));  // too old
  EXPECT_FALSE(RequestAuth::Check(key, v.r_key, "zzzz", now));
  // The other key shares the number 90210, so this fails only if the text after the dash counts
  // too.
  EXPECT_FALSE(RequestAuth::Check("90210-other", v.r_key, v.answer, now));
  EXPECT_TRUE(RequestAuth::Check("", "", "", now));
}

TEST(Redaction, SecretsAreMaskedInJsonFormsAndAsLiterals) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"s_key":"1-abc","page":2})", R"({"s_key":"***","page":2})"},
      {R"({"dev_pw" : "pw\"x", "purchase_token":"t"})", R"({"dev_pw" : "***", "purchase_token":"***"})"},
      {"p=1&r_key=1-abc00001&answer=bcab", "p=1&r_key=***&answer=***"},
      {"user said answer=42 in chat", "user said answer=42 in chat"},
      {"error near 1-abcdefgh in body", "error near *** in body"},
      // By name, wherever a server echoes it: any value, any secret word.
      {"bad purchase_token=Gx91.k2 for order 7", "bad purchase_token=*** for order 7"},
      {R"({"receipts": "MIIT==", "Password": 1234, "n": 1})", R"({"receipts": "***", "Password": ***, "n": 1})"},
      {"refresh_token: abc.def, id: 9", "refresh_token: ***, id: 9"},
      {"purchaseToken='q w'&x=1", "purchaseToken='***'&x=1"},
      {R"({"receipt":{"k":1}})", R"({"receipt":{"k":1}})"},
      {"the token expired", "the token expired"},
  };
  // This literal is masked wherever it stands, even with no key name beside it. The other cases
  // are masked by name, where quotes and separators must survive and an object as value is left
  // whole.
  const std::vector<std::string> secrets{"1-abcdefgh"};
  for (const Case& c : cases) EXPECT_EQ(Redaction::Redact(c.text, secrets), c.expected) << c.text;
  EXPECT_EQ(Redaction::Cap("abcdef", 4), "abcd...(cut)");
  // The letter takes two bytes in UTF-8, so a cap of one byte has to drop it entirely. The cut
  // marker is not counted against the cap.
  EXPECT_EQ(Redaction::Cap("é", 1), "...(cut)");  // never half a character
  EXPECT_EQ(Redaction::Cap("abc", 4), "abc");
}

TEST(RequestParams, KeysKeepTheirOrderAndValuesTheirForms) {
  enum class Difficulty : std::int32_t { NORMAL = 0, HARD = 1 };
  RequestParams p;
  p.Add("z", "text");
  p.Add("a", std::int32_t{-1});
  // 4000000000 lies above the signed 32-bit maximum of 2147483647 and would turn negative if it
  // were narrowed on the way.
  p.Add("m", std::uint32_t{4000000000u});
  p.AddName("d", Difficulty::HARD);
  p.Add("n", std::optional<std::string>{});
  const std::uint32_t ids[] = {1, 2};
  p.Add("ids", std::span<const std::uint32_t>(ids));
  EXPECT_EQ(p.ToJson(), R"({"z":"text","a":-1,"m":4000000000,"d":"HARD","n":null,"ids":[1,2]})");
  // A space becomes a plus sign, and the ampersand must be escaped or it would end the form field
  // early.
  EXPECT_EQ(RequestParams::UrlEncode("{\"a\":\"b c&\"}"), "%7B%22a%22%3A%22b+c%26%22%7D");
}

class Envelope : public ProtocolTest {};

TEST_F(Envelope, AFirstLoginSendsNoSessionKeyAndEmptyAuthValues) {
  FakeHttpClient& fake = UseFake();
  APIServer::DInst()->DoLogin("auth-1", {});
  ASSERT_EQ(fake.requests.size(), 1u);
  EXPECT_EQ(FormP(fake.requests[0].body).dump(),
            R"({"id_auth":"auth-1","os":1,"r_key":"","answer":"","is_dev_access":0,"dev_pw":""})");
}

TEST_F(Envelope, WithASessionKeyTheAuthValuesFollowTheRuleAndDevAccessIsSent) {
  FakeHttpClient& fake = UseFake();
  // The clock has to be set before the request, since the suffix is taken from it; this instant
  // gives the 56480 and dada of the rule's table.
  runtime.Clock().SetUtcNow(std::chrono::sys_seconds(std::chrono::seconds(1714564800)));
  APIServer::S_KEY = "7-abcdef";
  APIServer::DInst()->DEV_ACCESS("pw");
  APIServer::DInst()->DoGetMatchList(1, {});
  const auto p = FormP(fake.requests.at(0).body);
  EXPECT_EQ(p["s_key"], "7-abcdef");
  EXPECT_EQ(p["r_key"], "7-abcdef56480");
  EXPECT_EQ(p["answer"], "dada");
  EXPECT_EQ(p["is_dev_access"], 1);
  EXPECT_EQ(p["dev_pw"], "pw");
  // r_key begins with the session key, so this search also catches a logged r_key.
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("7-abcdef"), std::string::npos) << line;
}

TEST_F(Envelope, EveryNewRequestMakesTheNextRetrySilentAndIsTheCurrentOne) {
  FakeHttpClient& fake = UseFake();
  APIServer& s = *APIServer::DInst();
  // Cleared first, so that the true below can only come from the new request.
  s.isRetryFirstTime = false;
  s.DoWithdraw({});
  EXPECT_TRUE(s.isRetryFirstTime);
  ASSERT_TRUE(s.currentRequest);
  EXPECT_EQ(s.currentRequest->retries, 100);
  EXPECT_EQ(s.currentRequest->retryDelay, 2.0);
  EXPECT_EQ(s.currentRequest->method, "POST");
  EXPECT_EQ(s.currentRequest->address, fake.requests.at(0).url);
}

}  // namespace
