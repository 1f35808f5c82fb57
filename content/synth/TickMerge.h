#pragma once
// Stable merging of per-track runs of events by their absolute tick: the combined track's
// order (ties in track order, then file order). Each track's run is already in tick order, so
// merging the runs pairwise gives that order without a general sort.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "content/synth/BufferRecycler.h"

namespace Orbrook::Synth::BinaryContent {

struct Timed {
  std::uint32_t tick;   // the 32-bit running sum of the track's delta times
  std::uint32_t index;  // the event, numbered over all tracks in file order
};

// Stable merge of a[0..na) and b[0..nb) into out (ties: a first). Branch-free, because the
// order of interleaved tracks is unpredictable, and from both ends at once: the two
// dependency chains (compare, select, advance) then overlap, which nearly halves the time.
inline void MergeRuns(const Timed* a, size_t na, const Timed* b, size_t nb, Timed* out) {
  const Timed* aLo = a;
  const Timed* bLo = b;
  const Timed* aHi = a + na;  // exclusive ends of what is left
  const Timed* bHi = b + nb;
  Timed* lo = out;
  Timed* hi = out + na + nb;
  // With two or more left on each side, the step from the back never meets the one from the
  // front; the smallest taken from the front and the largest from the back stay disjoint.
  while (aHi - aLo >= 2 && bHi - bLo >= 2) {
    const bool frontB = bLo->tick < aLo->tick;
    *lo++ = frontB ? *bLo : *aLo;
    bLo += frontB;
    aLo += !frontB;
    const bool backA = aHi[-1].tick > bHi[-1].tick;  // ties: the later run's event is last
    *--hi = backA ? aHi[-1] : bHi[-1];
    aHi -= backA;
    bHi -= !backA;
  }
  while (aLo != aHi && bLo != bHi) {
    const bool takeB = bLo->tick < aLo->tick;
    *lo++ = takeB ? *bLo : *aLo;
    bLo += takeB;
    aLo += !takeB;
  }
  lo = std::copy(aLo, aHi, lo);
  std::copy(bLo, bHi, lo);
}

// Merges the runs of `order` that start at `runs` (ascending, the first at 0) into one run,
// pairwise, level by level. `runs` is consumed.
inline void MergeAllRuns(std::vector<Timed>& order, std::vector<size_t>& runs) {
  if (runs.size() < 2) return;
  std::vector<Timed> merged = BufferRecycler<Timed>::Take(order.size());
  merged.resize(order.size());
  std::vector<size_t> next;
  next.reserve(runs.size());
  while (runs.size() > 1) {
    next.clear();
    for (size_t r = 0; r < runs.size(); r += 2) {
      const size_t begin = runs[r];
      const size_t middle = r + 1 < runs.size() ? runs[r + 1] : order.size();
      const size_t end = r + 2 < runs.size() ? runs[r + 2] : order.size();
      MergeRuns(order.data() + begin, middle - begin, order.data() + middle, end - middle, merged.data() + begin);
      next.push_back(begin);
    }
    order.swap(merged);
    runs.swap(next);
  }
  BufferRecycler<Timed>::Give(merged);
}

// Stable-sorts the run order[begin..) when its ticks are not in order (a track whose 32-bit
// tick sum wraps past 2^32).
inline void SortRunIfNeeded(std::vector<Timed>& order, size_t begin) {
  const auto first = order.begin() + static_cast<std::ptrdiff_t>(begin);
  auto byTick = [](const Timed& x, const Timed& y) { return x.tick < y.tick; };
  if (!std::is_sorted(first, order.end(), byTick)) std::stable_sort(first, order.end(), byTick);
}

}  // namespace Orbrook::Synth::BinaryContent
