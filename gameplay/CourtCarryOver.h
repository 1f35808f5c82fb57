#pragma once
// What a run inherits from the one before it on the same court: where the shooter walks and
// which way, where the basket stands, the spawner's last force and progress and whether the
// balls were on fire, and a slide that is still held. A replay keeps these values so that
// the run it plays again starts where the recorded one did, whatever came before it.
#include <vector>

class CourtCarryOver {
 public:
  // The values of the court the spawner, basket, shooter and slide input of the running
  // scene make up (a missing piece reads as its newly made state).
  [[nodiscard]] static std::vector<float> Capture();
  // Puts them back; false (and nothing changed) when `values` is not a whole set.
  static bool Apply(const std::vector<float>& values);

  static constexpr std::size_t kValues = 15;
};
