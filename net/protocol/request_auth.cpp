#include "net/protocol/request_auth.h"

#include <cstdio>

namespace {

struct KeyParts {
  std::string_view number;
  std::string_view text;
};

KeyParts Split(std::string_view key) {
  const std::size_t dash = key.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 >= key.size()) return {{}, key};
  const std::string_view number = key.substr(0, dash);
  for (const char c : number) {
    if (c < '0' || c > '9') return {{}, key};
  }
  return {number, key.substr(dash + 1)};
}

// N mod m without reading N into a fixed-width integer.
std::uint64_t DecimalMod(std::string_view digits, std::uint64_t m) {
  std::uint64_t r = 0;
  for (const char c : digits) r = (r * 10 + static_cast<std::uint64_t>(c - '0')) % m;
  return r;
}

std::string SuffixText(std::uint32_t suffix) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%05u", suffix % 100000u);
  return buf;
}

}  // namespace

std::uint32_t RequestAuth::SuffixAt(std::chrono::sys_seconds utcNow) {
  const std::int64_t seconds = utcNow.time_since_epoch().count();
  const std::int64_t step = seconds >= 0 ? seconds / kStepSeconds : 0;
  return static_cast<std::uint32_t>(step % 100000);
}

std::string RequestAuth::Answer(std::string_view sessionKey, std::uint32_t suffix) {
  if (sessionKey.empty()) return {};
  const KeyParts parts = Split(sessionKey);
  const std::uint64_t size = parts.text.size();
  const std::uint64_t n = DecimalMod(parts.number, size);
  std::string out;
  for (std::uint64_t i = 0; i < 4; ++i) {
    const std::uint64_t index = (n + (static_cast<std::uint64_t>(suffix) * (i + 1)) % size + 31 * i) % size;
    out.push_back(parts.text[index]);
  }
  return out;
}

RequestAuthValues RequestAuth::Make(std::string_view sessionKey, std::chrono::sys_seconds utcNow) {
  if (sessionKey.empty()) return {};
  const std::uint32_t suffix = SuffixAt(utcNow);
  return {std::string(sessionKey) + SuffixText(suffix), Answer(sessionKey, suffix)};
}

bool RequestAuth::Check(std::string_view sessionKey, std::string_view rKey, std::string_view answer,
                        std::chrono::sys_seconds utcNow, int toleranceSteps) {
  if (sessionKey.empty()) return rKey.empty() && answer.empty();
  if (rKey.size() != sessionKey.size() + kSuffixDigits || !rKey.starts_with(sessionKey)) return false;
  std::uint32_t suffix = 0;
  for (const char c : rKey.substr(sessionKey.size())) {
    if (c < '0' || c > '9') return false;
    suffix = suffix * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (Answer(sessionKey, suffix) != answer) return false;
  const std::int64_t now = SuffixAt(utcNow);
  std::int64_t gap = now - static_cast<std::int64_t>(suffix);
  if (gap < 0) gap = -gap;
  gap = std::min<std::int64_t>(gap, 100000 - gap);  // the suffix wraps
  return gap <= toleranceSteps;
}
