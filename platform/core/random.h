#pragma once
// The run's one random source. Unseeded (seeded from the device) unless a
// seed is given by `--seed` or $POMELO_SEED, so tests and replays repeat.
#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

namespace platform {

class Random {
 public:
  // [min, max); answers min when the range is empty.
  static int Range(int min, int max);
  // [min, max]; the ends may come in either order.
  static float Range(float min, float max);
  // [0, 1].
  static float Value();

  static void Seed(std::uint64_t seed);
  // The seed a `--seed` value or $POMELO_SEED gives: digits only, within
  // 0..2^64-1; none for anything else (a sign, a fraction, a larger number).
  static std::optional<std::uint64_t> ParseSeed(std::string_view text);
  // Seeds from $POMELO_SEED when it holds a seed, else from the device (the
  // game refuses a bad one before it gets here).
  static void SeedFromEnvironment();
  static std::optional<std::uint64_t> SeedInUse();

  static std::mt19937_64& Engine();
};

}  // namespace platform
