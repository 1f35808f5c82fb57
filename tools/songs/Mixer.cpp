#include "tools/songs/Mixer.h"

#include <algorithm>
#include <cmath>

#include "tools/songs/Loudness.h"

namespace songs {
namespace {

// Scales the side (L - R) of a stem so that its correlation is at least `minimum`; returns the
// scale applied. With mid energy M and side energy S the correlation is (M - S) / (M + S).
double Narrow(StereoBuffer& stem, double minimum) {
  double mid = 0, side = 0;
  for (size_t i = 0; i < stem.Frames(); ++i) {
    const double m = (stem.left[i] + stem.right[i]) * 0.5, s = (stem.left[i] - stem.right[i]) * 0.5;
    mid += m * m;
    side += s * s;
  }
  if (side <= 0 || mid <= 0 || (mid - side) / (mid + side) >= minimum) return 1.0;
  const double scale = std::sqrt(mid * (1 - minimum) / ((1 + minimum) * side));
  const float k = static_cast<float>(scale);
  for (size_t i = 0; i < stem.Frames(); ++i) {
    const float m = (stem.left[i] + stem.right[i]) * 0.5f, s = (stem.left[i] - stem.right[i]) * 0.5f * k;
    stem.left[i] = m + s;
    stem.right[i] = m - s;
  }
  return scale;
}

size_t FrameOfBar(const Arrangement& song, int bar) {
  return static_cast<size_t>(std::llround(song.TickToSeconds(static_cast<uint64_t>(bar) * kTicksPerBar) * kSampleRate));
}

}  // namespace

std::vector<double> Mixer::SectionLoudness(const StereoBuffer& audio, const Arrangement& song) {
  std::vector<double> out;
  for (const Section& s : song.sections) {
    out.push_back(Loudness::MeasureRange(audio, FrameOfBar(song, s.firstBar), FrameOfBar(song, s.firstBar + s.bars)));
  }
  return out;
}

MixReport Mixer::Mix(RoleStems& stems, const Arrangement& song, const MixSettings& settings, StereoBuffer& out) {
  MixReport report;
  const size_t n = stems.Frames();
  std::array<float, kMixRoles> gains{};
  std::array<double, kMixRoles> placed{};  // each stem's loudness once it has its gain
  for (size_t r = 0; r < kMixRoles; ++r) {
    StereoBuffer& stem = stems.stems[r];
    report.sideScale[r] = 1;
    if (!stems.present[r]) continue;
    report.sideScale[r] = Narrow(stem, settings.minStemCorrelation);
    const double lufs = Loudness::MeasureRange(stem, 0, n);
    if (lufs <= -69) continue;
    report.present[r] = true;
    gains[r] = static_cast<float>(std::pow(10.0, (settings.levelsLu[r] - lufs) / 20.0));
    placed[r] = lufs + 20.0 * std::log10(gains[r]);
  }

  out.left.assign(n, 0.0f);
  out.right.assign(n, 0.0f);
  Reverb room(settings.room, kSampleRate);
  std::array<float, kMixRoles> sends{};
  for (size_t r = 0; r < kMixRoles; ++r) sends[r] = gains[r] * static_cast<float>(settings.sends[r]) * 0.5f;
  for (size_t i = 0; i < n; ++i) {
    float l = 0, rr = 0, send = 0;
    for (size_t r = 0; r < kMixRoles; ++r) {
      if (!report.present[r]) continue;
      const float sl = stems.stems[r].left[i], sr = stems.stems[r].right[i];
      l += gains[r] * sl;
      rr += gains[r] * sr;
      send += sends[r] * (sl + sr);
    }
    room.Process(send, l, rr);
    out.left[i] = l;
    out.right[i] = rr;
  }

  // Each stem as it sits in the mix (its measured loudness moved by its gain), against the mix.
  const double mix = Loudness::MeasureRange(out, 0, n);
  for (size_t r = 0; r < kMixRoles; ++r) {
    if (report.present[r]) report.levelsLu[r] = placed[r] - mix;
  }

  // Parts panned to one side are meant to be answered from the other; should the whole still
  // lean more than half a decibel one way, the louder side comes down to meet the other.
  double leftEnergy = 0, rightEnergy = 0;
  for (size_t i = 0; i < n; ++i) {
    leftEnergy += static_cast<double>(out.left[i]) * out.left[i];
    rightEnergy += static_cast<double>(out.right[i]) * out.right[i];
  }
  if (leftEnergy > 0 && rightEnergy > 0) {
    report.balanceDb = 10.0 * std::log10(leftEnergy / rightEnergy);
    if (std::fabs(report.balanceDb) > 0.5) {
      std::vector<float>& louder = report.balanceDb > 0 ? out.left : out.right;
      const float gain = static_cast<float>(std::pow(10.0, -std::fabs(report.balanceDb) / 20.0));
      for (float& v : louder) v *= gain;
    }
  }

  // An intro far under the song's loudest section is ridden up, as an engineer would with its
  // fader, back to unity over its last beat.
  const std::vector<double> sections = SectionLoudness(out, song);
  if (!song.sections.empty() && song.sections.front().kind == SectionKind::Intro) {
    const double loudest = *std::max_element(sections.begin(), sections.end());
    const double drop = loudest - sections.front();
    if (drop > settings.maxIntroDropLu) {
      report.introLiftDb = drop - settings.maxIntroDropLu;
      const Section& intro = song.sections.front();
      const size_t end = FrameOfBar(song, intro.firstBar + intro.bars);
      const size_t fade = (end - FrameOfBar(song, intro.firstBar + intro.bars - 1)) / 4;
      const double lift = std::pow(10.0, report.introLiftDb / 20.0);
      for (size_t i = 0; i < end && i < n; ++i) {
        const double t = i + fade < end ? 1.0 : static_cast<double>(end - i) / static_cast<double>(fade);
        const float g = static_cast<float>(1.0 + (lift - 1.0) * t);
        out.left[i] *= g;
        out.right[i] *= g;
      }
    }
  }
  return report;
}

}  // namespace songs
