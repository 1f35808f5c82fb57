#pragma once
// A small seeded random source (splitmix64) whose draws are the same on every compiler and
// standard library, so a song description always composes to the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace songs {

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double Real() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  // Uniform in [lo, hi], both included.
  int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
  bool Chance(double p) { return Real() < p; }
  // Index drawn with the given relative weights.
  size_t Pick(const std::vector<double>& weights) {
    double total = 0;
    for (double w : weights) total += w;
    double r = Real() * total;
    for (size_t i = 0; i < weights.size(); ++i) {
      if (r < weights[i]) return i;
      r -= weights[i];
    }
    return weights.empty() ? 0 : weights.size() - 1;
  }
  // One of `items` (which must not be empty), each as likely.
  template <class T>
  const T& Choose(const std::vector<T>& items) {
    return items[static_cast<size_t>(Int(0, static_cast<int>(items.size()) - 1))];
  }
  // A child source for one part of the song, so parts do not shift each other's draws.
  Rng Fork(uint64_t salt) { return Rng(Next() ^ (salt * 0xD6E8FEB86659FD93ull)); }

 private:
  uint64_t state_;
};

}  // namespace songs
