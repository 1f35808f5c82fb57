#pragma once
// How a ParticleEmitter emits and how its particles live, with the defaults a new emitter
// gets. Units: world units, seconds, degrees; colours straight alpha.
//
//   fx.AddComponent<engine::ParticleEmitter>(engine::ParticleSettings{
//       .looping = false, .rateOverTime = 0, .bursts = {{.time = 0, .count = 12}},
//       .speed = {2, 4}, .endColor = {1, 0.8f, 0, 0}});
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawTypes.h"

namespace engine {

// A value drawn uniformly from [min, max] for each particle.
struct FloatRange {
  float min = 0;
  float max = 0;
};

// `count` particles at once, `time` seconds into each cycle.
struct ParticleBurst {
  double time = 0;
  int count = 10;
};

enum class SimulationSpace {
  World,  // particles stay where they were emitted when the emitter moves
  Local,  // particles move along with the emitter's object
};

struct ParticleSettings {
  // Emission.
  double duration = 1;     // seconds of one cycle; bursts are timed within it
  bool looping = true;     // cycles again after `duration`; else emission stops then
  bool playOnAwake = true;  // starts emitting whenever the object becomes active
  float rateOverTime = 10;  // particles per second while emitting (0 for none)
  std::vector<ParticleBurst> bursts{};
  float emitAngle = 90;     // direction of emission (degrees from +x, in the object's space)
  float spreadAngle = 360;  // width of the cone around it, degrees
  float radius = 0;         // particles start anywhere within this circle around the object
  // Each particle.
  FloatRange lifetime{1, 1};     // seconds
  FloatRange speed{1, 2};        // world units per second at birth
  FloatRange size{0.1f, 0.1f};   // diameter (or sprite width) at birth, world units
  float endSize = 1;             // size at the end of life, as a share of the birth size
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};    // colour at the end of life (linear over the life)
  float gravityScale = 0;        // times (0, -9.81)
  float drag = 0;                // 1/s: the share of speed lost per second
  // World space: the share of the emitter's own velocity each particle starts with, so an
  // effect on a moving object (a flame on a ball) keeps up with it instead of trailing.
  float inheritVelocity = 0;
  SimulationSpace space = SimulationSpace::World;
  // Pool and look.
  int maxParticles = 200;       // the pool's fixed size: emission beyond it is dropped
  std::uint32_t seed = 0;       // a fixed random seed; 0 draws from the run's seed (a stream per emitter)
  std::string sprite{};         // asset image to draw each particle with; empty: circles
  DrawLayer layer{};
};

}  // namespace engine
