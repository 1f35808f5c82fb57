#pragma once
// A particle effect on a scene object: a fixed pool of particles emitted continuously and in
// bursts, each moving in a straight line (with gravity and drag), changing size and colour
// over its life and drawn as a circle or a sprite. It runs on game time (it stands still at
// time scale 0) in LateUpdate and submits its draws to the window's painter, if there is one.
//
// Play and Stop act on the emitters of the object's children too unless told otherwise;
// Stop only ends emission, so particles already out live their lives. Deactivating the
// object clears its particles; Instantiate copies the settings, not the particles.
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RandomStream.h"
#include "engine/render/ParticleSettings.h"
#include "engine/render/PictureSource.h"
#include "engine/scene/Component.h"

namespace engine {

class Painter;

struct Particle {
  Vec2 position;  // world space, or the emitter's local space (unscaled) when Local
  Vec2 velocity;
  float age = 0;
  float lifetime = 1;
  float startSize = 0.1f;
};

class ParticleEmitter : public Component, public PictureSource {
 public:
  explicit ParticleEmitter(ParticleSettings settings = {});
  ParticleEmitter(const ParticleEmitter& other);

  [[nodiscard]] const ParticleSettings& Settings() const { return settings_; }
  // Takes effect for particles emitted from now on (a smaller pool drops the extra ones).
  void SetSettings(ParticleSettings settings);

  // Starts a new cycle (bursts at time 0 fire at the next update).
  void Play(bool withChildren = true);
  // Ends emission; with `clear` the particles go at once too.
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);
  // Emits `count` particles now, whether playing or not.
  void Emit(int count);

  [[nodiscard]] bool IsEmitting() const { return emitting_; }
  // Emitting, or particles still alive.
  [[nodiscard]] bool IsAlive() const { return emitting_ || !particles_.empty(); }
  [[nodiscard]] size_t ParticleCount() const { return particles_.size(); }
  [[nodiscard]] std::span<const Particle> Particles() const { return particles_; }

  // Advances the effect by `dt` seconds (LateUpdate does this with the frame's game time).
  void Simulate(float dt);
  // Submits one draw per particle.
  void Draw(Painter& painter) const;
  // Its sprite at the biggest size a particle reaches (smaller ones scale it down).
  void ListPictures(std::vector<PictureUse>& out) const override;

  // A particle's world position, size and colour as drawn.
  [[nodiscard]] Vec2 WorldPosition(const Particle& p) const;
  [[nodiscard]] float SizeOf(const Particle& p) const;
  [[nodiscard]] Color ColorOf(const Particle& p) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  template <class Action>
  void ForEachEmitter(bool withChildren, Action action);
  void Spawn();
  float Pick(FloatRange range);
  // Follows the object's movement for inheritVelocity (physics may move it only every other
  // frame, so a still frame keeps the last velocity for a while); false on the first frame,
  // when the velocity is not known yet.
  bool TrackMovement(float dt);

  ParticleSettings settings_;
  std::vector<Particle> particles_;
  RandomStream random_{"particles"};
  double cycleTime_ = 0;
  double emitDebt_ = 0;        // fractions of a particle owed by the rate
  size_t nextBurst_ = 0;       // the first burst of this cycle not yet fired
  bool emitting_ = false;
  bool tracking_ = false;
  Vec2 lastPosition_{};
  Vec2 emitterVelocity_{};
  float stillFor_ = 0;  // seconds since the object last moved
};

}  // namespace engine
