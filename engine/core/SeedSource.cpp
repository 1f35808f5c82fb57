#include "engine/core/SeedSource.h"

#include <atomic>

#include "engine/core/Fnv1a.h"

namespace engine {
namespace {

// SplitMix64's finaliser: spreads every input bit over the whole word.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

std::uint64_t NameHash(std::string_view name) { return Fnv1a::Of(name); }

std::uint64_t NewGeneration() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

}  // namespace

SeedSource::SeedSource(std::uint64_t processSeed)
    : processSeed_(processSeed),
      seed_(processSeed),
      generation_(NewGeneration()),
      runSeeds_(Mix(processSeed ^ NameHash("runs"))) {}

std::uint64_t SeedSource::DrawFromSystem() {
  std::random_device device;
  return device() & 0xFFFFFFFFull;
}

std::uint64_t SeedSource::BeginRun(std::optional<std::uint64_t> seed) {
  // The sequence moves on for every run, given seeds included, so run n of a process has
  // the same seed whatever was replayed before it.
  const std::uint64_t next = runs_ == 0 ? processSeed_ : runSeeds_() & 0xFFFFFFFFull;
  seed_ = seed.value_or(next);
  ++runs_;
  generation_ = NewGeneration();
  instances_.clear();
  return seed_;
}

std::uint64_t SeedSource::StreamSeed(std::string_view name, std::uint64_t instance) const {
  return Mix(Mix(seed_ ^ NameHash(name)) + instance);
}

std::uint64_t SeedSource::NextInstance(std::string_view name) {
  auto it = instances_.find(name);
  if (it == instances_.end()) it = instances_.emplace(std::string(name), 0).first;
  return it->second++;
}

}  // namespace engine
