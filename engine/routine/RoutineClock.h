#pragma once
// The moment a routine's wait begins: set by the scheduler before it resumes a routine, read
// by the awaits so every wait knows its start frame, time and phase.
#include <cstdint>

namespace engine::detail {

struct RoutineClock {
  std::int64_t frame = 0;
  double gameTime = 0;
  double realTime = 0;
  std::uint64_t tick = 0;
};

RoutineClock& CurrentRoutineClock();

}  // namespace engine::detail
