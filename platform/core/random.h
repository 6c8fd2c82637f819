#pragma once
// The run's two random streams. The board's (`Random::Range`, `Board()`):
// what decides play (spawns, shuffles, rewards, the offline server's
// draws); a stage starts it again from the run's seed (`StartStage`), so
// the same seed and the same swaps give the same boards. The looks'
// (`Looks()`): what is drawn only to be seen (particles, idle animations,
// the town's characters, camera shakes, the ready popup's figure), whose
// draws follow the frame rate and must never move the board's. Unseeded
// (from the device) unless `--seed` or $POMELO_SEED gives a seed.
#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

namespace platform {

// Which stream a holder of draws (a shuffle bag, a pocket) draws from.
enum class RandomKind : std::uint8_t { Board, Looks };

class RandomStream {
 public:
  // [min, max); answers min when the range is empty.
  int Range(int min, int max);
  // [min, max]; the ends may come in either order.
  float Range(float min, float max);
  // [0, 1].
  float Value();
  void Seed(std::uint64_t seed) { m_engine.seed(seed); }
  std::mt19937_64& Engine() { return m_engine; }

 private:
  std::mt19937_64 m_engine{std::random_device{}()};
};

class Random {
 public:
  // The board's stream.
  static int Range(int min, int max) { return Board().Range(min, max); }
  static float Range(float min, float max) { return Board().Range(min, max); }
  static float Value() { return Board().Value(); }
  static RandomStream& Board();
  // The stream of what is drawn only for looks.
  static RandomStream& Looks();
  static RandomStream& Of(RandomKind kind) { return kind == RandomKind::Looks ? Looks() : Board(); }

  // Seeds both streams: the board's from `seed`, the looks' from a value
  // made of it (so the two never repeat each other's draws).
  static void Seed(std::uint64_t seed);
  // A stage begins: with a seed in use, the board's stream starts again from
  // it, so a stage's boards follow the seed and the swaps only, not what
  // was drawn on the way to it.
  static void StartStage();
  // The seed a `--seed` value or $POMELO_SEED gives: digits only, within
  // 0..2^64-1; none for anything else (a sign, a fraction, a larger number).
  static std::optional<std::uint64_t> ParseSeed(std::string_view text);
  // Seeds from $POMELO_SEED when it holds a seed, else from the device (the
  // game refuses a bad one before it gets here).
  static void SeedFromEnvironment();
  static std::optional<std::uint64_t> SeedInUse();

  static std::mt19937_64& Engine() { return Board().Engine(); }
};

}  // namespace platform
