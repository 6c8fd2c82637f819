// A reply body that is no JSON, or is nested past the readers' limit, fails
// the read with one error before any field is looked at.
#include <string>

#include <gtest/gtest.h>

#include "net/protocol/reply_reader.h"
#include "net/protocol/reply_records.h"

namespace {

TEST(ReplyText, MalformedOrTooDeepBodiesFailWithWhereTheyBroke) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"err_code":)", "reply: malformed JSON at byte 13"},
      {"", "reply: malformed JSON at byte 1"},
      {R"({"err_code":0,"x":)" + std::string(1000, '[') + std::string(1000, ']') + "}",
       "reply: nested deeper than 512 levels at byte 529"},
      {R"({"err_code":"7"})", "reply.err_code: expected an integer"},
  };
  for (const auto& [body, expected] : cases) {
    BaseOutput reply;
    std::string error;
    EXPECT_FALSE(ReadReply(body, reply, &error)) << body.substr(0, 40);
    EXPECT_EQ(error, expected);
  }
}

}  // namespace
