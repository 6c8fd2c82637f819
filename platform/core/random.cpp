#include "platform/core/random.h"

#include <charconv>
#include <cstdlib>

namespace platform {
namespace {

struct RandomState {
  std::mt19937_64 engine{std::random_device{}()};
  std::optional<std::uint64_t> seed;
};

RandomState& State() {
  static RandomState state;
  return state;
}

}  // namespace

std::mt19937_64& Random::Engine() { return State().engine; }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int> dist(min, max - 1);
  return dist(Engine());
}

float Random::Range(float min, float max) {
  if (max < min) std::swap(min, max);
  if (max == min) return min;
  std::uniform_real_distribution<float> dist(min, max);
  return dist(Engine());
}

float Random::Value() { return Range(0.0f, 1.0f); }

void Random::Seed(std::uint64_t seed) {
  State().engine.seed(seed);
  State().seed = seed;
}

std::optional<std::uint64_t> Random::ParseSeed(std::string_view text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

void Random::SeedFromEnvironment() {
  const char* text = std::getenv("POMELO_SEED");
  if (const std::optional<std::uint64_t> seed = text != nullptr ? ParseSeed(text) : std::nullopt) {
    Seed(*seed);
    return;
  }
  State().engine.seed(std::random_device{}());
  State().seed.reset();
}

std::optional<std::uint64_t> Random::SeedInUse() { return State().seed; }

}  // namespace platform
