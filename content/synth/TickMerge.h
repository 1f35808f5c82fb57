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
  // Left unset by default, so that sizing a scratch buffer writes nothing.
  Timed() {}  // NOLINT: deliberately not `= default`
  Timed(std::uint32_t t, std::uint32_t i) : tick(t), index(i) {}
  std::uint32_t tick;   // the 32-bit running sum of the track's delta times
  std::uint32_t index;  // the event, numbered over all tracks in file order
};

// Stable merge of a[0..na) and b[0..nb) into out (ties: a first). Branch-free, because the
// order of interleaved tracks is unpredictable, and from both ends at once: the two
// dependency chains (compare, select, advance) then overlap, which nearly halves the time.
class RunMerge {
 public:
  RunMerge(const Timed* a, size_t na, const Timed* b, size_t nb, Timed* out)
      : aLo_(a), bLo_(b), aHi_(a + na), bHi_(b + nb), lo_(out), hi_(out + na + nb) {}

  // With two or more left on each side, the step from the back never meets the one from the
  // front: the smallest taken from the front and the largest from the back stay disjoint.
  [[nodiscard]] bool CanStepBoth() const { return aHi_ - aLo_ >= 2 && bHi_ - bLo_ >= 2; }
  void StepBoth() {
    const bool frontB = bLo_->tick < aLo_->tick;
    *lo_++ = frontB ? *bLo_ : *aLo_;
    bLo_ += frontB;
    aLo_ += !frontB;
    const bool backA = aHi_[-1].tick > bHi_[-1].tick;  // ties: the later run's event is last
    *--hi_ = backA ? aHi_[-1] : bHi_[-1];
    aHi_ -= backA;
    bHi_ -= !backA;
  }
  void Finish() {
    while (CanStepBoth()) StepBoth();
    while (aLo_ != aHi_ && bLo_ != bHi_) {
      const bool takeB = bLo_->tick < aLo_->tick;
      *lo_++ = takeB ? *bLo_ : *aLo_;
      bLo_ += takeB;
      aLo_ += !takeB;
    }
    lo_ = std::copy(aLo_, aHi_, lo_);
    std::copy(bLo_, bHi_, lo_);
  }

 private:
  const Timed* aLo_;
  const Timed* bLo_;
  const Timed* aHi_;  // exclusive ends of what is left
  const Timed* bHi_;
  Timed* lo_;
  Timed* hi_;
};

inline void MergeRuns(const Timed* a, size_t na, const Timed* b, size_t nb, Timed* out) {
  RunMerge(a, na, b, nb, out).Finish();
}

// Two independent merges in step, so that four dependency chains overlap.
inline void MergeRunsTwice(RunMerge first, RunMerge second) {
  while (first.CanStepBoth() && second.CanStepBoth()) {
    first.StepBoth();
    second.StepBoth();
  }
  first.Finish();
  second.Finish();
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
    auto pair = [&](size_t r) {
      const size_t begin = runs[r];
      const size_t middle = r + 1 < runs.size() ? runs[r + 1] : order.size();
      const size_t end = r + 2 < runs.size() ? runs[r + 2] : order.size();
      next.push_back(begin);
      return RunMerge(order.data() + begin, middle - begin, order.data() + middle, end - middle, merged.data() + begin);
    };
    size_t r = 0;
    for (; r + 2 < runs.size(); r += 4) {
      RunMerge first = pair(r);
      MergeRunsTwice(first, pair(r + 2));
    }
    for (; r < runs.size(); r += 2) pair(r).Finish();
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
