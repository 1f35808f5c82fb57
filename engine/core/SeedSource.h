#pragma once
// The seed of a run and the random streams it decides. One seed drives every random choice
// of a run; each consumer (the spawner, the effects, a particle emitter, the bot...) draws
// from a stream of its own, derived from the seed and the consumer's name, so a draw added in
// one place shifts no other. The App owns one (App::Seeds()), made from AppSettings::seed or
// drawn from the system when none is given.
//
// A game can play several runs in one process: BeginRun() re-seeds every stream, so what
// happened before the run (the menus, an earlier run) does not reach into it. The first run
// takes the process seed; each later one the next seed of a sequence the process seed
// decides; a replay hands in the seed it recorded.
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace engine {

class SeedSource {
 public:
  explicit SeedSource(std::uint64_t processSeed);

  // A seed from the system's entropy source, below 2^32 so that it is short to type.
  [[nodiscard]] static std::uint64_t DrawFromSystem();

  [[nodiscard]] std::uint64_t ProcessSeed() const { return processSeed_; }
  // The seed of the current run (the process seed until the first BeginRun).
  [[nodiscard]] std::uint64_t Seed() const { return seed_; }
  // Starts a run and returns its seed: `seed` when given, else as described above.
  std::uint64_t BeginRun(std::optional<std::uint64_t> seed = std::nullopt);
  // Runs begun so far.
  [[nodiscard]] int RunCount() const { return runs_; }
  // Changes with every BeginRun, and differs between seed sources (never 0): a stream
  // seeded under another generation re-seeds.
  [[nodiscard]] std::uint64_t Generation() const { return generation_; }

  // The seed of stream `name`, instance `instance` (streams of one name are told apart by
  // the order in which they first draw in the run: see NextInstance).
  [[nodiscard]] std::uint64_t StreamSeed(std::string_view name, std::uint64_t instance = 0) const;
  // 0 for the first stream of `name` that asks in this run, then 1, 2...
  std::uint64_t NextInstance(std::string_view name);

 private:
  std::uint64_t processSeed_;
  std::uint64_t seed_;
  std::uint64_t generation_;
  int runs_ = 0;
  std::mt19937_64 runSeeds_;
  std::map<std::string, std::uint64_t, std::less<>> instances_;
};

}  // namespace engine
