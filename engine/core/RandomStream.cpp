/*
 * Draws pass through Engine, where Sync compares generation_ with the running App's seed source
 * and re-seeds only when they differ. A pinned stream skips that check.
 */
#include "engine/core/RandomStream.h"

#include "engine/core/App.h"

namespace engine {
namespace {

void SeedEngine(std::mt19937& engine, std::uint64_t seed) {
  std::seed_seq words{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
  engine.seed(words);
}

}  // namespace

RandomStream::RandomStream(const RandomStream& other) : name_(other.name_) {
  // An unpinned copy keeps generation_ at 0 and so seeds itself at its first draw; copying the
  // engine state would make both streams repeat the same numbers.
  if (other.pinned_) {
    engine_ = other.engine_;
    pinned_ = true;
  }
}

RandomStream& RandomStream::operator=(const RandomStream& other) {
  if (this == &other) return *this;
  name_ = other.name_;
  generation_ = 0;
  pinned_ = other.pinned_;
  if (pinned_) engine_ = other.engine_;
  return *this;
}

std::mt19937& RandomStream::Engine() {
  Sync();
  return engine_;
}

void RandomStream::seed(std::uint32_t value) {
  engine_.seed(value);
  pinned_ = true;
}

void RandomStream::Sync() {
  if (pinned_) return;
  App* app = App::Current();
  if (!app) {
    if (generation_ == 0) {
      // No run to follow: a fixed sequence per name, so tests without an App repeat.
      const SeedSource fixed(0);
      SeedEngine(engine_, fixed.StreamSeed(name_));
      generation_ = fixed.Generation();
    }
    return;
  }
  SeedSource& seeds = app->Seeds();
  if (generation_ == seeds.Generation()) return;
  // NextInstance advances a counter, so it must run once per generation, after the check above.
  SeedEngine(engine_, seeds.StreamSeed(name_, seeds.NextInstance(name_)));
  generation_ = seeds.Generation();
}

}  // namespace engine
