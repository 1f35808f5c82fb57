#include "tools/songs/OnsetMap.h"

#include <algorithm>
#include <cmath>

namespace songs {
namespace {

constexpr int kFrame = 44;  // about 1 ms of samples
constexpr double kMsPerFrame = 1000.0 * kFrame / kSampleRate;

// Second-order Butterworth sections (high pass and low pass) for the band checks.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  static Biquad Make(bool highPass, double hz) {
    const double w = 2 * M_PI * std::clamp(hz, 10.0, kSampleRate * 0.45) / kSampleRate;
    const double alpha = std::sin(w) / (2 * 0.7071067811865476), c = std::cos(w), a0 = 1 + alpha;
    Biquad q;
    if (highPass) {
      q.b0 = (1 + c) / 2 / a0;
      q.b1 = -(1 + c) / a0;
    } else {
      q.b0 = (1 - c) / 2 / a0;
      q.b1 = (1 - c) / a0;
    }
    q.b2 = q.b0;
    q.a1 = -2 * c / a0;
    q.a2 = (1 - alpha) / a0;
    return q;
  }
  double Step(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

}  // namespace

OnsetMap::OnsetMap(const StereoBuffer& audio, double clearRise) : audio_(audio) {
  const size_t frames = audio.Frames() / kFrame;
  std::vector<double> energy(frames, 0.0);
  float previous = 0;
  double total = 0;
  for (size_t f = 0; f < frames; ++f) {
    double sum = 0;
    for (size_t i = f * kFrame; i < (f + 1) * kFrame; ++i) {
      const float x = audio.left[i] + audio.right[i];
      const float d = x - previous;
      previous = x;
      sum += static_cast<double>(d) * d;
    }
    energy[f] = sum;
    total += sum;
  }
  // Rises out of near-silence (30 dB under the render's mean) are noise, not notes.
  const double floor = frames ? total / static_cast<double>(frames) * 1e-3 : 0;
  std::vector<double> rise(frames, 0.0);
  double background = 0;
  for (size_t f = 21; f < frames; ++f) {
    if (f == 21) {
      for (size_t b = 1; b < 19; ++b) background += energy[b];
    } else {
      background += energy[f - 3] - energy[f - 21];
    }
    const double bg = background / 18.0;
    if (energy[f] >= clearRise * bg && energy[f] >= floor) rise[f] = energy[f] - bg;
  }
  // A run of rising frames (gaps of up to two frames allowed, at most 8 ms long, so that one
  // sound's rise never swallows the next) is one sound's attack; it begins at its first frame
  // with a third of the run's largest rise (smaller rises ahead of it are pre-echo or a click).
  constexpr size_t kLongestRun = 8;
  size_t f = 0;
  while (f < frames) {
    if (rise[f] <= 0) {
      ++f;
      continue;
    }
    size_t end = f, quiet = 0;
    double peak = 0;
    for (size_t g = f; g < frames && quiet <= 2 && g < f + kLongestRun; ++g) {
      if (rise[g] > 0) {
        end = g;
        quiet = 0;
        peak = std::max(peak, rise[g]);
      } else {
        ++quiet;
      }
    }
    size_t start = f;
    while (rise[start] < peak / 3.0) ++start;
    onsets_.push_back({static_cast<double>(start) * kMsPerFrame, peak});
    f = end + 1;
  }
}

std::optional<double> OnsetMap::Nearest(double seconds, double searchMs) const {
  const double ms = seconds * 1000.0;
  auto it = std::lower_bound(onsets_.begin(), onsets_.end(), ms, [](const Onset& o, double t) { return o.ms < t; });
  std::optional<double> best;
  for (auto c : {it, it == onsets_.begin() ? it : std::prev(it)}) {
    if (c == onsets_.end()) continue;
    const double offset = c->ms - ms;
    if (std::fabs(offset) <= searchMs && (!best || std::fabs(offset) < std::fabs(*best))) best = offset;
  }
  return best;
}

std::optional<double> OnsetMap::MainAttack(double seconds, double searchMs) const {
  const double ms = seconds * 1000.0;
  auto first = std::lower_bound(onsets_.begin(), onsets_.end(), ms - searchMs, [](const Onset& o, double t) { return o.ms < t; });
  double strongest = 0;
  for (auto it = first; it != onsets_.end() && it->ms <= ms + searchMs; ++it) strongest = std::max(strongest, it->strength);
  for (auto it = first; it != onsets_.end() && it->ms <= ms + searchMs; ++it) {
    if (it->strength >= strongest / 3.0) return it->ms - ms;
  }
  return std::nullopt;
}

double OnsetMap::BandRiseDb(double seconds, double lowHz, double highHz) const {
  // Filter from 120 ms ahead (the filters settle) to 50 ms after, on the mono sum.
  const long centre = std::lround(seconds * kSampleRate);
  const long from = std::max(0L, centre - kSampleRate * 12 / 100);
  const long to = std::min(static_cast<long>(audio_.Frames()), centre + kSampleRate / 20);
  if (to <= centre) return 0;
  Biquad h1 = Biquad::Make(true, lowHz), h2 = h1, l1 = Biquad::Make(false, highHz), l2 = l1;
  auto window = [&](double fromMs, double toMs) {
    return std::pair<long, long>{centre + std::lround(fromMs * kSampleRate / 1000.0), centre + std::lround(toMs * kSampleRate / 1000.0)};
  };
  const auto before = window(-45, -8), attack = window(-3, 15), after = window(15, 45);
  double eBefore = 0, eAttack = 0, eAfter = 0;
  for (long i = from; i < to; ++i) {
    const double x = l2.Step(l1.Step(h2.Step(h1.Step(audio_.left[static_cast<size_t>(i)] + audio_.right[static_cast<size_t>(i)]))));
    const double e = x * x;
    if (i >= before.first && i < before.second) eBefore += e;
    if (i >= attack.first && i < attack.second) eAttack += e;
    if (i >= after.first && i < after.second) eAfter += e;
  }
  eBefore /= static_cast<double>(before.second - before.first);
  eAttack /= static_cast<double>(attack.second - attack.first);
  eAfter /= static_cast<double>(after.second - after.first);
  if (eAttack <= 0) return 0;
  double db = 10.0 * std::log10(eAttack / std::max(eBefore, eAttack * 1e-6));
  // A swell: the note is much louder 15-45 ms in than at its start; the ear places it late.
  if (eAfter > 4.0 * eAttack) db -= 10.0 * std::log10(eAfter / (4.0 * eAttack));
  return db;
}

}  // namespace songs
