#pragma once
// One consumer's random numbers: a std::mt19937 seeded from the running App's seed source
// under the consumer's name (SeedSource), re-seeded by itself when a new run begins. It is a
// uniform random bit generator, so the standard distributions take it directly:
//
//   engine::RandomStream random_{"spawner"};
//   float x = std::uniform_real_distribution<float>(0, 1)(random_);
//
// Without an App the stream starts from a fixed seed of its name. seed(value) pins the
// stream to a sequence of its own that no run re-seeds (tests that want a fixed draw).
// A copy (a component copied from a template) is a stream of its own: it joins the run as
// the next instance of its name at its first draw.
#include <cstdint>
#include <random>
#include <string>

namespace engine {

class RandomStream {
 public:
  using result_type = std::mt19937::result_type;

  explicit RandomStream(std::string name) : name_(std::move(name)) {}
  RandomStream(const RandomStream& other);
  RandomStream& operator=(const RandomStream& other);

  [[nodiscard]] static constexpr result_type min() { return std::mt19937::min(); }
  [[nodiscard]] static constexpr result_type max() { return std::mt19937::max(); }
  result_type operator()() { return Engine()(); }

  // The generator, brought up to date with the current run first.
  [[nodiscard]] std::mt19937& Engine();
  // Pins the stream to the sequence of `value`; runs no longer re-seed it.
  void seed(std::uint32_t value);
  [[nodiscard]] bool Pinned() const { return pinned_; }
  [[nodiscard]] const std::string& Name() const { return name_; }

 private:
  void Sync();

  std::string name_;
  std::mt19937 engine_;
  std::uint64_t generation_ = 0;  // of the seed source that seeded it; 0: not seeded yet
  bool pinned_ = false;
};

}  // namespace engine
