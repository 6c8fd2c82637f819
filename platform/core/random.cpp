/*
 * Keeps one state for the process, built on first use: both streams and the seed in use. `Seed`
 * sets all three together, and `StartStage` rewinds the board's stream alone, so the looks run on
 * across stages. Without a seed the streams start from the device and `StartStage` changes
 * nothing.
 */
#include "platform/core/random.h"

#include <charconv>
#include <cstdlib>

namespace platform {
namespace {

struct RandomState {
  RandomStream board;
  RandomStream looks;
  std::optional<std::uint64_t> seed;
};

RandomState& State() {
  static RandomState state;
  return state;
}

// The looks' seed from the board's (splitmix64's step): a seed and its
// neighbours give unrelated looks, and never the board's own draws.
std::uint64_t LooksSeed(std::uint64_t seed) {
  std::uint64_t z = seed + 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace

int RandomStream::Range(int min, int max) {
  // The distribution's ends are both inclusive, hence max - 1: Range(2, 5) draws 2, 3 or 4. An
  // empty range must return first, since the distribution requires min <= max.
  if (max <= min) return min;
  std::uniform_int_distribution<int> dist(min, max - 1);
  return dist(m_engine);
}

float RandomStream::Range(float min, float max) {
  if (max < min) std::swap(min, max);
  if (max == min) return min;
  std::uniform_real_distribution<float> dist(min, max);
  return dist(m_engine);
}

float RandomStream::Value() { return Range(0.0f, 1.0f); }

RandomStream& Random::Board() { return State().board; }

RandomStream& Random::Looks() { return State().looks; }

void Random::Seed(std::uint64_t seed) {
  State().board.Seed(seed);
  State().looks.Seed(LooksSeed(seed));
  State().seed = seed;
}

void Random::StartStage() {
  if (const std::optional<std::uint64_t> seed = State().seed) State().board.Seed(*seed);
}

std::optional<std::uint64_t> Random::ParseSeed(std::string_view text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be used up: for "12x" `ptr` stops at the x, short of `end`, and there is
  // no seed.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

void Random::SeedFromEnvironment() {
  const char* text = std::getenv("POMELO_SEED");
  if (const std::optional<std::uint64_t> seed = text != nullptr ? ParseSeed(text) : std::nullopt) {
    Seed(*seed);
    return;
  }
  State().board.Seed(std::random_device{}());
  State().looks.Seed(std::random_device{}());
  // Forgetting an earlier seed keeps `StartStage` from rewinding to it.
  State().seed.reset();
}

std::optional<std::uint64_t> Random::SeedInUse() { return State().seed; }

}  // namespace platform
