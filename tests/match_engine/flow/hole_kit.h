/*
 * Puts wormholes and plain black holes into a test world and lets a test read back what they did.
 * The place functions create the objects, attach the recording subclasses, initialise them and
 * activate the hole's object last, so the hole has its cells before it starts to run. The
 * subclasses append to public fields whenever the engine calls their hooks. A test therefore
 * places a hole, steps a frame for its set-up, and reads the fields through the returned pointers.
 */
#pragma once
// Holes as the stage's hole templates place them, with the game's part
// reduced to records: afterimages left and particles played.
#include <string>
#include <vector>

#include "match_engine/flow/features/match_hole.h"
#include "platform/core/clock.h"
#include "stage_kit.h"

namespace hole_kit {

class TestParticle final : public platform::Component, public IHoleParticle {
 public:
  void Play() override { plays.push_back(platform::Time::GameTime()); }
  void Stop() override { ++stops; }

  std::vector<double> plays;
  int stops = 0;
};

class TestWhiteHole final : public MatchWhiteHole {};

class TestWormhole final : public MatchWormhole {
 public:
  std::vector<std::string> afterImages;

 protected:
  // Keeps the name and not the pointer, because a swallowed block is gone by the time a test
  // compares the list.
  void makeBlockAfterImage(MatchBlock* block) override { afterImages.push_back(UnitName(block)); }
};

class TestBlackHole final : public MatchBlackHole {
 public:
  std::vector<std::string> afterImages;

 protected:
  void makeBlockAfterImage(MatchBlock* block) override { afterImages.push_back(UnitName(block)); }
};

// The particle pointers stay null unless particles were asked for.
struct Wormhole {
  TestWormhole* hole = nullptr;
  TestWhiteHole* white = nullptr;
  TestParticle* entry = nullptr;
  TestParticle* exit = nullptr;
};

// A wormhole object with its visual child and its white hole, initialised
// and activated; its set-up runs on the next frame.
inline Wormhole PlaceWormhole(platform::World& world, const CPoint& black, const CPoint& white,
                              bool particles = false) {
  Wormhole made;
  platform::GameObject& whiteObject = world.CreateObject("WhiteHole");
  made.white = &world.AddComponent<TestWhiteHole>(whiteObject);
  // Created inactive so that nothing of the hole runs before Init. The visual has to be its first
  // child, since the tests reach it as child 0.
  platform::GameObject& object = world.CreateInactiveObject("Wormhole");
  platform::GameObject& visual = world.CreateObject("Visual", &object);
  made.hole = &world.AddComponent<TestWormhole>(object);
  if (particles) {
    made.entry = &world.AddComponent<TestParticle>(visual);
    made.exit = &world.AddComponent<TestParticle>(whiteObject);
    made.hole->m_entryParticle = made.entry;
    made.white->m_exitParticle = made.exit;
  }
  // The white hole is initialised before the wormhole is handed a pointer to it.
  made.white->Init(CardinalDirection::NORTH);
  made.hole->Init(black, CardinalDirection::SOUTH, white, CardinalDirection::NORTH, made.white);
  world.SetActive(object, true);
  return made;
}

inline TestBlackHole* PlaceBlackHole(platform::World& world, const CPoint& point, MatchBrickBit bricks) {
  platform::GameObject& object = world.CreateInactiveObject("BlackHole");
  auto& hole = world.AddComponent<TestBlackHole>(object);
  CBlackHoleBlockMask mask;
  mask.m_brickMask = bricks;
  hole.Init(point, CardinalDirection::SOUTH, mask);
  world.SetActive(object, true);
  return &hole;
}

}  // namespace hole_kit
