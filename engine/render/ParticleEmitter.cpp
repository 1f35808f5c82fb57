/*
 * Spawns, moves and draws a pool of particles, driven by LateUpdate, which calls Simulate and then
 * Draw if there is a painter. Simulate first ages and moves the live particles, then advances the
 * emission clock (cycleTime_, nextBurst_, emitDebt_), which adds new ones through Emit and Spawn.
 * Play restarts that clock without removing live particles, and Stop lets them finish unless told
 * to clear. Settings go through Checked first, since the burst scan needs them sorted by time.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/render/FramePainter.h"
#include "engine/render/Painter.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
constexpr float kGravity = -9.81f;

Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  const float c = std::cos(degrees * kRadiansPerDegree);
  const float s = std::sin(degrees * kRadiansPerDegree);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

ParticleSettings Checked(ParticleSettings settings) {
  // The minimum limits how many cycles fit in a frame: 0.3 s holds about 30 of 0.01 s.
  settings.duration = std::isfinite(settings.duration) ? std::max(settings.duration, 0.01) : 1.0;
  settings.maxParticles = std::max(settings.maxParticles, 0);
  settings.rateOverTime = std::isfinite(settings.rateOverTime) ? std::max(settings.rateOverTime, 0.0f) : 0;
  std::stable_sort(settings.bursts.begin(), settings.bursts.end(),
                   [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
  return settings;
}

}  // namespace

ParticleEmitter::ParticleEmitter(ParticleSettings settings)
    : settings_(Checked(std::move(settings))) {
  if (settings_.seed) random_.seed(settings_.seed);
  particles_.reserve(static_cast<size_t>(settings_.maxParticles));
}

// A copy takes the settings, but not the live particles, the clock or the state of the random
// generator.
ParticleEmitter::ParticleEmitter(const ParticleEmitter& other)
    : Component(other), settings_(other.settings_) {
  if (settings_.seed) random_.seed(settings_.seed);
  particles_.reserve(static_cast<size_t>(settings_.maxParticles));
}

void ParticleEmitter::SetSettings(ParticleSettings settings) {
  settings_ = Checked(std::move(settings));
  if (particles_.size() > static_cast<size_t>(settings_.maxParticles)) {
    particles_.resize(static_cast<size_t>(settings_.maxParticles));
  }
  particles_.reserve(static_cast<size_t>(settings_.maxParticles));
  // Finds the place in the new burst list that matches the running cycle. With bursts at 0, 0.3
  // and 0.8 and cycleTime_ at 0.5 the count is 2, so the one at 0.8 comes next.
  nextBurst_ = static_cast<size_t>(std::count_if(settings_.bursts.begin(), settings_.bursts.end(),
                                                 [&](const ParticleBurst& b) { return b.time < cycleTime_; }));
}

template <class Action>
void ParticleEmitter::ForEachEmitter(bool withChildren, Action action) {
  if (!withChildren) {
    action(*this);
    return;
  }
  for (ParticleEmitter* emitter : GetGameObject().GetComponentsInChildren<ParticleEmitter>(true)) action(*emitter);
}

void ParticleEmitter::Play(bool withChildren) {
  ForEachEmitter(withChildren, [](ParticleEmitter& e) {
    e.emitting_ = true;
    e.cycleTime_ = 0;
    e.emitDebt_ = 0;
    e.nextBurst_ = 0;
  });
}

void ParticleEmitter::Stop(bool withChildren, bool clear) {
  ForEachEmitter(withChildren, [clear](ParticleEmitter& e) {
    e.emitting_ = false;
    if (clear) e.particles_.clear();
  });
}

void ParticleEmitter::Clear(bool withChildren) {
  ForEachEmitter(withChildren, [](ParticleEmitter& e) { e.particles_.clear(); });
}

// Particles beyond maxParticles are dropped, not owed for later.
void ParticleEmitter::Emit(int count) {
  for (int i = 0; i < count && particles_.size() < static_cast<size_t>(settings_.maxParticles); ++i) Spawn();
}

float ParticleEmitter::Pick(FloatRange range) {
  // Negated so that an equal, reversed or NaN range gives min; the distribution requires min <=
  // max.
  if (!(range.max > range.min)) return range.min;
  return std::uniform_real_distribution<float>(range.min, range.max)(random_);
}

void ParticleEmitter::Spawn() {
  const float lifetime = Pick(settings_.lifetime);
  if (!(lifetime > 0)) return;
  const bool world = settings_.space == SimulationSpace::World;
  const float spread = std::clamp(settings_.spreadAngle, 0.0f, 360.0f);
  // Half the spread falls on either side: emitAngle 90 with a spread of 60 gives 60 to 120
  // degrees.
  float angle = settings_.emitAngle + (Pick({-0.5f, 0.5f}) * spread);
  Vec2 offset;
  if (settings_.radius > 0) {
    // The square root spreads particles evenly over the disc: a pick of 0.25 gives half the
    // radius, which encloses a quarter of the area.
    const float r = settings_.radius * std::sqrt(Pick({0, 1}));
    const float theta = Pick({0, 360});
    offset = Rotate({r, 0}, theta);
  }
  Particle p;
  p.lifetime = lifetime;
  p.startSize = std::max(0.0f, Pick(settings_.size));
  // In world space the transform is applied once, here; otherwise the particle stays in the
  // object's coordinates and WorldPosition applies the transform at each draw.
  if (world) {
    const Transform& transform = GetTransform();
    angle += transform.Rotation();
    p.position = transform.Position().xy() + offset;
  } else {
    p.position = offset;
  }
  p.velocity = Rotate({Pick(settings_.speed), 0}, angle);
  if (world) p.velocity = p.velocity + emitterVelocity_ * settings_.inheritVelocity;
  particles_.push_back(p);
}

// Estimates the object's velocity; false on the first call, which has no earlier position to
// compare. The time since the last move is summed, so an object that moves only on some frames is
// not overrated: 0.2 units after two frames of 0.02 s gives 5 units per second. After more than
// 0.1 s at rest the velocity is zero.
bool ParticleEmitter::TrackMovement(float dt) {
  const Vec2 at = GetTransform().Position().xy();
  if (!tracking_) {
    tracking_ = true;
    lastPosition_ = at;
    emitterVelocity_ = {};
    stillFor_ = 0;
    return false;
  }
  stillFor_ += dt;
  if (at.x != lastPosition_.x || at.y != lastPosition_.y) {
    emitterVelocity_ = (at - lastPosition_) * (1 / stillFor_);
    lastPosition_ = at;
    stillFor_ = 0;
  } else if (stillFor_ > 0.1f) {
    emitterVelocity_ = {};
  }
  return true;
}

void ParticleEmitter::Simulate(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  // Until the object's velocity is known (its first frame), particles would be left behind.
  const bool inherits = settings_.inheritVelocity != 0 && settings_.space == SimulationSpace::World;
  const bool mayEmit = !inherits || TrackMovement(dt);
  const Vec2 gravity{0, kGravity * settings_.gravityScale};
  // Clamped so that strong drag stops a particle instead of reversing it: drag 5 over 0.3 s would
  // give -0.5.
  const float keep = std::max(0.0f, 1 - settings_.drag * dt);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = particles_.back();  // swap and pop: the pool never moves or allocates
      particles_.pop_back();
      // The index stays put, because the particle moved into this place has yet to be aged.
      continue;
    }
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position = p.position + p.velocity * dt;
    ++i;
  }

  double remaining = dt;
  // Bounded: a frame is at most a third of a second, a cycle at least 0.01 s.
  for (int guard = 0; mayEmit && emitting_ && remaining > 0 && guard < 1000; ++guard) {
    // The frame is split where a cycle ends: with duration 1, cycleTime_ 0.9 and a frame of 0.3,
    // the steps are 0.1 and, when looping, 0.2 of the next cycle.
    const double step = std::min(remaining, settings_.duration - cycleTime_);
    const double end = cycleTime_ + step;
    while (nextBurst_ < settings_.bursts.size() && settings_.bursts[nextBurst_].time <= end) {
      Emit(settings_.bursts[nextBurst_++].count);
    }
    // The fraction carries over between frames: at rate 10 and steps of 0.04 the debt runs 0.4,
    // 0.8, 1.2, so the third step emits one and leaves 0.2.
    emitDebt_ += settings_.rateOverTime * step;
    const int due = static_cast<int>(std::floor(emitDebt_));
    emitDebt_ -= due;
    Emit(due);
    cycleTime_ = end;
    remaining -= step;
    // The tolerance absorbs rounding from the summed steps.
    if (cycleTime_ >= settings_.duration - 1e-9) {
      if (settings_.looping) {
        cycleTime_ = 0;
        nextBurst_ = 0;
      } else {
        emitting_ = false;
      }
    }
  }
}

Vec2 ParticleEmitter::WorldPosition(const Particle& p) const {
  if (settings_.space == SimulationSpace::World) return p.position;
  return GetTransform().TransformPoint({p.position.x, p.position.y, 0}).xy();
}

// endSize is a factor of the starting size: 0.4 with endSize 0.5 is 0.3 at half its life.
float ParticleEmitter::SizeOf(const Particle& p) const {
  const float t = Clamp01(p.age / p.lifetime);
  return p.startSize * Lerp(1.0f, settings_.endSize, t);
}

Color ParticleEmitter::ColorOf(const Particle& p) const {
  return Lerp(settings_.startColor, settings_.endColor, Clamp01(p.age / p.lifetime));
}

void ParticleEmitter::ListPictures(std::vector<PictureUse>& out) const {
  if (settings_.sprite.empty()) return;
  // An endSize below 1 shrinks particles, so the largest is then the starting size.
  const float biggest = std::max(settings_.size.min, settings_.size.max) * std::max(1.0f, settings_.endSize);
  if (biggest > 0) out.push_back({settings_.sprite, DrawSpace::World, {biggest, 0}});
}

void ParticleEmitter::Draw(Painter& painter) const {
  for (const Particle& p : particles_) {
    const float size = SizeOf(p);
    const Color color = ColorOf(p);
    if (!(size > 0) || !(color.a > 0)) continue;
    if (settings_.sprite.empty()) {
      painter.FillCircle({.center = WorldPosition(p), .radius = size / 2, .color = color}, settings_.layer);
    } else {
      painter.DrawSprite({.file = settings_.sprite, .center = WorldPosition(p), .size = {size, 0}, .tint = color,
                          .approximateSize = true},
                         settings_.layer);
    }
  }
}

void ParticleEmitter::OnEnable() {
  if (settings_.playOnAwake) Play(false);
}

void ParticleEmitter::OnDisable() {
  particles_.clear();
  emitting_ = false;
  // Tracking starts anew after enabling, so a move made while disabled does not count as velocity.
  tracking_ = false;
}

void ParticleEmitter::LateUpdate() {
  Simulate(static_cast<float>(Time::deltaTime()));
  if (Painter* painter = FramePainter()) Draw(*painter);
}

}  // namespace engine
