#pragma once
// The two values every request carries beside the session key, `r_key`
// and `answer`. The one rule for both lives here, so the offline server
// and any server of ours check exactly what the client sends. It is
// obfuscation against casual replay, not authentication: anyone holding
// the session key can compute them.
//
// With a session key "N-T" (N decimal, T text) and the UTC time:
//   step   = whole seconds since 1970 / 10
//   suffix = step mod 100000, as five decimal digits
//   r_key  = key + suffix
//   answer = four characters of T: the i-th (0..3) is T[(N + suffix*(i+1) + 31*i) mod |T|]
// A key not of that form reads as N = 0 and T = the whole key. An empty
// key gives empty texts.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

struct RequestAuthValues {
  std::string r_key;
  std::string answer;
};

class RequestAuth {
 public:
  static constexpr int kSuffixDigits = 5;
  static constexpr std::int64_t kStepSeconds = 10;

  static RequestAuthValues Make(std::string_view sessionKey, std::chrono::sys_seconds utcNow);
  static std::uint32_t SuffixAt(std::chrono::sys_seconds utcNow);
  static std::string Answer(std::string_view sessionKey, std::uint32_t suffix);
  // A server's check: the values were made from this key within
  // `toleranceSteps` steps of `utcNow`.
  static bool Check(std::string_view sessionKey, std::string_view rKey, std::string_view answer,
                    std::chrono::sys_seconds utcNow, int toleranceSteps = 30);
};
