#include "tools/import/OnsetFinder.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace song_import {
namespace {

constexpr unsigned kWindow = 1024;
constexpr unsigned kHop = 256;  // 5.8 ms at 44.1 kHz
constexpr unsigned kTempoWindow = 1024;
constexpr unsigned kTempoHop = 512;

template <class T, void (*Delete)(T*)>
struct Owned {
  T* p = nullptr;
  ~Owned() {
    if (p) Delete(p);
  }
};

// The spectral centroid of the window before `end`, as a share of 8 kHz.
double Brightness(const std::vector<float>& mono, size_t end) {
  constexpr size_t kSpan = 512;
  if (end < kSpan + 1) return 0.5;
  // A first difference weighs high frequencies up; its energy over the signal's is a cheap
  // stand-in for where the spectrum's weight lies.
  double signal = 0, diff = 0;
  for (size_t i = end - kSpan; i < end; ++i) {
    signal += static_cast<double>(mono[i]) * mono[i];
    const double d = static_cast<double>(mono[i]) - mono[i - 1];
    diff += d * d;
  }
  if (signal <= 1e-12) return 0.5;
  // diff/signal = (2 sin(pi f / fs))^2 for a pure tone of frequency f.
  const double s = std::sqrt(std::min(4.0, diff / signal)) / 2;
  const double hz = std::asin(s) * songs::kSampleRate / M_PI;
  return std::clamp(hz / 8000.0, 0.0, 1.0);
}

}  // namespace

OnsetFindings OnsetFinder::Find(const songs::StereoBuffer& audio, const std::function<void(double)>& progress,
                                    std::stop_token stop) {
  OnsetFindings out;
  const size_t frames = audio.Frames();
  std::vector<float> mono(frames);
  for (size_t i = 0; i < frames; ++i) mono[i] = 0.5f * (audio.left[i] + audio.right[i]);

  Owned<aubio_onset_t, del_aubio_onset> onset{new_aubio_onset("specflux", kWindow, kHop, songs::kSampleRate)};
  Owned<aubio_tempo_t, del_aubio_tempo> tempo{new_aubio_tempo("default", kTempoWindow, kTempoHop, songs::kSampleRate)};
  Owned<fvec_t, del_fvec> in{new_fvec(kHop)};
  Owned<fvec_t, del_fvec> onsetOut{new_fvec(1)};
  Owned<fvec_t, del_fvec> tempoIn{new_fvec(kTempoHop)};
  Owned<fvec_t, del_fvec> tempoOut{new_fvec(2)};
  if (!onset.p || !tempo.p || !in.p || !onsetOut.p || !tempoIn.p || !tempoOut.p) return out;
  aubio_onset_set_minioi_ms(onset.p, 40);
  aubio_onset_set_silence(onset.p, -60);
  aubio_onset_set_threshold(onset.p, 0.25f);
  aubio_tempo_set_silence(tempo.p, -60);

  std::vector<double> strengths;
  const size_t hops = frames / kHop;
  for (size_t h = 0; h < hops; ++h) {
    if ((h & 1023) == 0) {
      if (stop.stop_requested()) {
        out.cancelled = true;
        return out;
      }
      if (progress) progress(static_cast<double>(h) / static_cast<double>(std::max<size_t>(hops, 1)));
    }
    std::copy_n(mono.data() + h * kHop, kHop, in.p->data);
    aubio_onset_do(onset.p, in.p, onsetOut.p);
    if (onsetOut.p->data[0] != 0) {
      const double t = aubio_onset_get_last_s(onset.p);
      const double strength = aubio_onset_get_descriptor(onset.p);
      const size_t at = std::min(frames, static_cast<size_t>(std::max(0.0, t) * songs::kSampleRate) + 512);
      out.onsets.push_back({t, strength, Brightness(mono, at)});
      strengths.push_back(strength);
    }
    if ((h & 1) == 1) {
      std::copy_n(mono.data() + (h - 1) * kHop, kTempoHop, tempoIn.p->data);
      aubio_tempo_do(tempo.p, tempoIn.p, tempoOut.p);
      if (tempoOut.p->data[0] != 0) out.beats.push_back(aubio_tempo_get_last_s(tempo.p));
    }
  }
  out.bpm = out.beats.size() >= 4 ? aubio_tempo_get_bpm(tempo.p) : 0;
  // Strengths against the song's own median, so loud and quiet masters chart alike.
  if (!strengths.empty()) {
    std::nth_element(strengths.begin(), strengths.begin() + static_cast<long>(strengths.size() / 2), strengths.end());
    const double median = std::max(1e-9, strengths[strengths.size() / 2]);
    for (FoundOnset& o : out.onsets) o.strength /= median;
  }
  std::sort(out.onsets.begin(), out.onsets.end(), [](const FoundOnset& a, const FoundOnset& b) { return a.seconds < b.seconds; });
  if (progress) progress(1);
  return out;
}

}  // namespace song_import
