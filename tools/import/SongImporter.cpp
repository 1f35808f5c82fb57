#include "tools/import/SongImporter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/storage/Sha256.h"
#include "tools/import/AudioCharter.h"
#include "tools/import/AudioFileDecoder.h"
#include "tools/import/MidiSongReader.h"
#include "tools/import/SectionEnergy.h"
#include "tools/songs/Loudness.h"
#include "tools/songs/Mixer.h"
#include "tools/songs/Mp3Decoder.h"
#include "tools/songs/Mp3Encoder.h"
#include "tools/songs/SongPipeline.h"

namespace song_import {
namespace {

constexpr int kMp3Quality = 4;        // our songs' LAME VBR quality
constexpr int kReencodeQuality = 2;   // an MP3 encoded again is a second generation: more bits
constexpr double kTargetLufs = -14;
constexpr double kCeilingDbtp = -2;
// An MP3 this close to our loudness plays as it came; farther off it is brought to it.
constexpr double kKeepWithinLu = 2;
constexpr double kTailSeconds = 2.5;

class Steps {
 public:
  Steps(const SongImporter::ProgressFn& fn, std::stop_token stop) : fn_(fn), stop_(std::move(stop)) {}
  // Enters a stage spanning [from, to) of the whole.
  void Stage(std::string name, double from, double to) {
    name_ = std::move(name);
    from_ = from;
    to_ = to;
    Report(0);
  }
  void Report(double shareOfStage) const {
    if (fn_) fn_({name_, from_ + (to_ - from_) * std::clamp(shareOfStage, 0.0, 1.0)});
  }
  [[nodiscard]] bool Stopped() const { return stop_.stop_requested(); }
  [[nodiscard]] const std::stop_token& Token() const { return stop_; }

 private:
  const SongImporter::ProgressFn& fn_;
  std::stop_token stop_;
  std::string name_;
  double from_ = 0, to_ = 1;
};

std::string TitleFromName(const std::string& fileName) {
  std::string stem = std::filesystem::path(fileName).stem().string();
  std::replace(stem.begin(), stem.end(), '_', ' ');
  return stem.empty() ? "My song" : stem;
}

std::string Seconds(double s) { return engine::Concat(static_cast<int>(std::floor(s)), " s"); }

double PeakOf(const songs::StereoBuffer& audio) {
  float peak = 0;
  for (size_t i = 0; i < audio.Frames(); ++i) peak = std::max({peak, std::fabs(audio.left[i]), std::fabs(audio.right[i])});
  return peak;
}

void CountNotes(const songs::Chart& chart, ImportedSong& out) {
  for (size_t d = 0; d < chart.bands.size(); ++d) out.notes[d] = static_cast<int>(chart.bands[d].size());
}

bool Encrypt(const songs::Chart& chart, const songs::Arrangement& timeline, ImportedSong& out, std::string& why) {
  const std::vector<uint8_t> midi = songs::Charter::WriteMidi(chart, timeline, out.title);
  std::optional<std::vector<uint8_t>> content = songs::GameContentEncryptor()(midi, &why);
  if (!content) return false;
  out.content = std::move(*content);
  return true;
}

bool ImportAudio(const ImportRequest& request, MusicFileKind kind, ImportedSong& out, std::string& error, Steps& steps) {
  steps.Stage("Decoding", 0.0, 0.3);
  DecodedAudio decoded = AudioFileDecoder::Decode(request.bytes, kind, steps.Token());
  if (steps.Stopped()) return error = "import cancelled", false;
  if (decoded.audio.Frames() == 0) return error = decoded.error, false;
  if (decoded.truncated) return error = "is cut short (the file ends before its audio does)", false;
  out.seconds = static_cast<double>(decoded.audio.Frames()) / songs::kSampleRate;
  if (out.seconds < SongImporter::kMinSeconds) {
    return error = "is only " + Seconds(out.seconds) + " long; a song needs at least 30 s", false;
  }
  if (PeakOf(decoded.audio) < 0.001) return error = "is silent", false;

  // The audio the game will play, and the same audio as it will decode it. It plays as loud
  // as our songs: audio that is encoded anyway is brought to their loudness first.
  const bool mp3AsPlayed = kind == MusicFileKind::Mp3 && decoded.sourceRate == songs::kSampleRate;
  const double lufs = songs::Loudness::Measure(decoded.audio).integratedLufs;
  const bool keep = mp3AsPlayed && std::fabs(lufs - kTargetLufs) <= kKeepWithinLu;
  songs::StereoBuffer played;
  if (keep) {
    out.mp3.assign(request.bytes.begin(), request.bytes.end());
    played = std::move(decoded.audio);
  } else {
    steps.Stage("Encoding", 0.3, 0.55);
    songs::Loudness::Normalize(decoded.audio, kTargetLufs, kCeilingDbtp);
    if (steps.Stopped()) return error = "import cancelled", false;
    std::string why;
    if (!songs::Mp3Encoder::Encode(decoded.audio, mp3AsPlayed ? kReencodeQuality : kMp3Quality, out.mp3, why)) {
      return error = "could not be encoded (" + why + ")", false;
    }
    decoded.audio = {};
    if (steps.Stopped()) return error = "import cancelled", false;
    if (!songs::Mp3Decoder::Decode(out.mp3, played, why)) return error = "could not be encoded (" + why + ")", false;
  }

  steps.Stage("Finding the beat", keep ? 0.3 : 0.55, 0.85);
  const OnsetFindings findings = OnsetFinder::Find(played, [&](double s) { steps.Report(s); }, steps.Token());
  if (findings.cancelled) return error = "import cancelled", false;
  steps.Stage("Charting", 0.85, 0.98);
  AudioChart chart;
  if (!AudioCharter::Make(played, findings, chart, error)) return false;
  out.bpm = 60e6 / chart.timeline.microsPerQuarter;
  out.quietStretches = chart.check.quietStretches;
  CountNotes(chart.chart, out);
  std::string why;
  if (!Encrypt(chart.chart, chart.timeline, out, why)) return error = "could not be stored (" + why + ")", false;
  return true;
}

bool ImportMidi(const ImportRequest& request, ImportedSong& out, std::string& error, Steps& steps) {
  steps.Stage("Reading", 0.0, 0.05);
  std::optional<songs::Arrangement> song = MidiSongReader::Read(request.bytes, error);
  if (!song) return false;
  out.seconds = MidiSongReader::LastNoteEnd(*song);
  if (out.seconds < SongImporter::kMinSeconds) {
    return error = "is only " + Seconds(out.seconds) + " long; a song needs at least 30 s", false;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(request.soundfont, ec)) {
    return error = "cannot be played: the soundfont " + request.soundfont.string() + " is missing (install fluid-soundfont-gm)", false;
  }
  steps.Stage("Rendering", 0.05, 0.6);
  songs::StereoBuffer master;
  std::string why;
  {
    songs::RoleStems stems;
    const auto rendering = [&steps](double share) {
      steps.Report(share);
      return !steps.Stopped();
    };
    if (!songs::AudioRenderer::Render(*song, request.soundfont, kTailSeconds, stems, why, rendering)) {
      if (steps.Stopped()) return error = "import cancelled", false;
      return error = "could not be rendered (" + why + ")", false;
    }
    (void)songs::Mixer::Mix(stems, *song, songs::MixSettings{}, master);
  }
  if (PeakOf(master) < 0.001) return error = "plays no sound with the General MIDI soundfont", false;
  songs::Loudness::Normalize(master, kTargetLufs, kCeilingDbtp);
  SectionEnergy::Fill(master, *song);
  steps.Stage("Encoding", 0.6, 0.85);
  songs::StereoBuffer decoded;
  if (!songs::Mp3Encoder::Encode(master, kMp3Quality, out.mp3, why) || !songs::Mp3Decoder::Decode(out.mp3, decoded, why)) {
    return error = "could not be encoded (" + why + ")", false;
  }
  if (steps.Stopped()) return error = "import cancelled", false;
  steps.Stage("Charting", 0.85, 0.98);
  songs::Chart chart;
  if (!songs::SongPipeline::ChartHeard(*song, master, &decoded, songs::PipelineSettings{}, {}, chart, why)) {
    return error = "could not be charted (" + why + ")", false;
  }
  const songs::OnsetMap heard(decoded, songs::AlignmentCheck::kHeardRise);
  const ChartCheckResult check = ChartCheck::Run(chart, *song, heard);
  if (size_t(std::count_if(chart.bands.begin(), chart.bands.end(), [](const auto& b) { return b.empty(); })) > 0) {
    return error = "has no notes we could hear clearly enough to throw balls on", false;
  }
  if (!check.Ok()) return error = check.error, false;
  out.seconds = static_cast<double>(decoded.Frames()) / songs::kSampleRate;
  out.bpm = 60e6 / song->microsPerQuarter;
  out.quietStretches = check.quietStretches;
  CountNotes(chart, out);
  // The chart's timeline is the arrangement's; its parts are not needed any more.
  song->parts.clear();
  if (!Encrypt(chart, *song, out, why)) return error = "could not be stored (" + why + ")", false;
  return true;
}

}  // namespace

bool SongImporter::Import(const ImportRequest& request, ImportedSong& out, std::string& error, const ProgressFn& progress,
                          std::stop_token stop) {
  out = {};
  out.sourceName = std::filesystem::path(request.fileName).filename().string();
  out.title = request.title.empty() ? TitleFromName(request.fileName) : request.title;
  out.artist = request.artist;
  Steps steps(progress, std::move(stop));
  std::string why;
  bool ok = false;
  if (request.bytes.empty()) {
    why = "is empty";
  } else {
    const SniffResult sniffed = SniffMusicFile(request.bytes);
    out.kind = sniffed.kind;
    switch (sniffed.kind) {
      case MusicFileKind::Midi: ok = ImportMidi(request, out, why, steps); break;
      case MusicFileKind::Mp3:
      case MusicFileKind::Wav:
      case MusicFileKind::Flac:
      case MusicFileKind::OggVorbis: ok = ImportAudio(request, sniffed.kind, out, why, steps); break;
      case MusicFileKind::Protected: why = "is " + sniffed.format + "; copy-protected music cannot be imported"; break;
      case MusicFileKind::Unsupported:
        why = "is " + sniffed.format + "; import MP3, Ogg Vorbis, FLAC, WAV or MIDI files";
        break;
      case MusicFileKind::Unknown: why = "is not a music file (import MP3, Ogg Vorbis, FLAC, WAV or MIDI files)"; break;
    }
  }
  if (!ok) {
    error = out.sourceName + " " + why;
    out = {};
    return false;
  }
  out.sourceSha256 = engine::ToHex(engine::Sha256(request.bytes));
  if (progress) progress({"Done", 1.0});
  return true;
}

}  // namespace song_import
