/*
 * Runs three song commands: an incremental parallel build, a table of its figures, and the export
 * of one composed arrangement. RunBuild fingerprints each song's inputs, queues the songs whose
 * stamp or outputs do not match, lets worker threads drain that queue, and after joining them
 * writes the files shared by the whole set. Stamps in the cache folder link one run to the next:
 * the build writes each after the outputs it vouches for, and RunStats takes its figures from
 * them. RunArrangement stands apart, composing straight from a description without stamps or
 * audio.
 */
#include "tools/songs/SongBuilder.h"

#include <openssl/evp.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <thread>

#include "engine/core/Log.h"
#include "tools/songs/AudioRenderer.h"
#include "tools/songs/BuilderFingerprint.h"
#include "tools/songs/Composer.h"
#include "tools/songs/Loudness.h"
#include "tools/songs/MidiWriter.h"
#include "tools/songs/Mp3Encoder.h"
#include "tools/songs/OutputFile.h"

namespace netswish_tools {
namespace {

namespace fs = std::filesystem;
using songs::SongBuildResult;
using songs::SongDescription;

constexpr const char* kDefaultSoundfont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr int kPackagedSongs = 3;  // songs 0..2 ship inside the application package

// Defaults are relative to the working directory, except the soundfont. Zero jobs means one worker
// per usable core, and an empty `only` means the whole set.
struct Options {
  fs::path songs = "songs";
  fs::path assets = "assets";
  fs::path server = "content-server";
  fs::path cache = "content-cache";
  fs::path soundfont = kDefaultSoundfont;
  int jobs = 0;
  bool force = false;
  std::string only;
};

// Parses the options shared by both commands; false (after a message) on a bad one.
bool ParseOptions(const std::vector<std::string>& args, size_t first, Options& o, bool build, std::ostream& err) {
  for (size_t i = first; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and moves `i` past it, so the loop does not
    // read it as an option. Whatever follows is taken, even text that starts with dashes.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        err << "netswish-content: " << a << " needs a value\n";
        return false;
      }
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--songs") { if (!value(v)) return false; o.songs = v; }
    else if (a == "--cache") { if (!value(v)) return false; o.cache = v; }
    else if (build && a == "--assets") { if (!value(v)) return false; o.assets = v; }
    else if (build && a == "--server") { if (!value(v)) return false; o.server = v; }
    else if (build && a == "--soundfont") { if (!value(v)) return false; o.soundfont = v; }
    else if (build && a == "--only") { if (!value(v)) return false; o.only = v; }
    else if (build && a == "--force") o.force = true;
    else if (build && a == "--jobs") {
      if (!value(v)) return false;
      char* end = nullptr;
      long n = std::strtol(v.c_str(), &end, 10);
      // The whole text must be a number: "8x" stops at the x and is refused, an empty value parses
      // as 0 and fails the lower bound, and an overflowing one saturates far above 256.
      if (!end || *end != '\0' || n < 1 || n > 256) {
        err << "netswish-content: --jobs wants a number from 1 to 256\n";
        return false;
      }
      o.jobs = static_cast<int>(n);
    } else {
      err << "netswish-content: unknown option " << a << "\n";
      return false;
    }
  }
  return true;
}

std::string Sha256Hex(const std::string& data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr);
  std::ostringstream hex;
  // setw lasts for one insertion, so it is repeated for each byte; the cast to int prints a number
  // instead of a character. Byte 10 becomes "0a", and a full digest 64 digits.
  for (unsigned int i = 0; i < length; ++i) hex << std::hex << std::setw(2) << std::setfill('0') << int(digest[i]);
  return hex.str();
}

// What a song's outputs depend on besides its own description: the builder's code and the
// soundfont (by path, size and modification time: hashing 140 MB each run would cost more
// than the check saves).
std::string SharedFingerprint(const fs::path& soundfont, std::string& error) {
  std::error_code ec;
  // The size query doubles as the check that the soundfont exists. An empty return is the caller's
  // sign of failure, which cannot be confused with a real fingerprint because that always holds
  // the separators.
  auto size = fs::file_size(soundfont, ec);
  if (ec) {
    error = engine::Concat("the soundfont ", soundfont.string(), " is missing (install fluid-soundfont-gm)");
    return {};
  }
  auto time = fs::last_write_time(soundfont, ec).time_since_epoch().count();
  // The absolute path makes two spellings that resolve to the same absolute path count as one
  // soundfont, while moving the file or touching its modification time rebuilds every song.
  return engine::Concat(songs::kBuilderFingerprint, "|", fs::absolute(soundfont).string(), "|", size, "|", time);
}

fs::path StampOf(const Options& o, const SongDescription& s) { return o.cache / (s.stem + ".json"); }
fs::path ArrangementOf(const Options& o, const SongDescription& s) { return o.cache / (s.stem + ".mid"); }
// The server copy is named after serverName, not the stem that names the other outputs.
fs::path ServerMp3(const Options& o, const SongDescription& s) { return o.server / "hoopwave" / (s.serverName + ".mp3"); }

// Must list the same files the worker in RunBuild writes, since UpToDate looks for exactly these.
// A song with index 2 has four outputs, one with index 3 has three because its MP3 stays out of
// the assets folder.
std::vector<fs::path> OutputsOf(const Options& o, const SongDescription& s) {
  std::vector<fs::path> files{o.assets / (s.stem + ".bin"), ServerMp3(o, s), ArrangementOf(o, s)};
  if (s.index < kPackagedSongs) files.push_back(o.assets / (s.stem + ".mp3"));
  return files;
}

// The stamp of a song whose outputs are all present and built from the same inputs.
std::optional<SongBuildResult> UpToDate(const Options& o, const SongDescription& s, const std::string& fingerprint) {
  std::vector<uint8_t> bytes;
  if (!songs::ReadWholeFile(StampOf(o, s), bytes)) return std::nullopt;
  // With exceptions turned off, a damaged stamp parses to a discarded value, which the next line
  // treats like a stale one: the song is built again.
  nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object() || j.value("fingerprint", "") != fingerprint) return std::nullopt;
  // Outputs are tested for presence alone. One edited by hand still counts as current, while a
  // deleted one brings the whole song back into the queue.
  for (const fs::path& f : OutputsOf(o, s)) {
    std::error_code ec;
    if (!fs::is_regular_file(f, ec)) return std::nullopt;
  }
  // A matching fingerprint does not prove that the figures can be read, so a result with a missing
  // or mistyped key also leads to a rebuild.
  try {
    return j.at("result").get<SongBuildResult>();
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

// Reports finished songs from several worker threads; the mutex guards both the counter and the
// stream, so lines and bar updates do not interleave.
class Progress {
 public:
  // The redrawn bar needs a real terminal and the standard output stream. Any other stream, such
  // as a string stream in a test, gets one plain line per built song.
  Progress(std::ostream& out, int total) : out_(out), total_(total), tty_(isatty(STDOUT_FILENO) && &out == &std::cout) {}
  void Done(const std::string& stem, bool built) {
    std::lock_guard lock(mutex_);
    ++done_;
    if (tty_) {
      const int width = 30;
      // Integer division rounds down: 7 of 20 songs fill 210 / 20 = 10 of the 30 cells. The test
      // on the total avoids dividing by zero.
      int filled = total_ ? done_ * width / total_ : width;
      // The carriage return redraws over the previous bar, and padding the stem to 24 columns
      // wipes the rest of a longer name before it.
      out_ << "\r[" << std::string(static_cast<size_t>(filled), '#') << std::string(static_cast<size_t>(width - filled), '.')
           << "] " << done_ << "/" << total_ << " " << std::left << std::setw(24) << stem << std::right << std::flush;
      if (done_ == total_) out_ << "\n";
    } else if (built) {
      out_ << "built " << stem << " (" << done_ << "/" << total_ << ")\n";
    }
  }
  // Ends the line the bar was drawn on, so that the error message that follows starts on a line of
  // its own.
  void Interrupt() {
    std::lock_guard lock(mutex_);
    if (tty_) out_ << "\n";
  }

 private:
  std::ostream& out_;
  int total_;
  bool tty_;
  int done_ = 0;
  std::mutex mutex_;
};

// The shared button click: a short wood-block tick, peak-normalised.
bool BuildClick(const Options& o, const std::string& fingerprint, std::string& error) {
  const fs::path target = o.assets / "sounds" / "btn_click.mp3";
  const fs::path stamp = o.cache / "sounds-btn_click.txt";
  std::vector<uint8_t> old;
  std::error_code ec;
  // The stamp here is the bare shared fingerprint, since no song description affects the click.
  // Reuse depends on that text and on the target's presence, not on --force.
  if (songs::ReadWholeFile(stamp, old) && std::string(old.begin(), old.end()) == fingerprint && fs::is_regular_file(target, ec))
    return true;
  songs::StereoBuffer click;
  if (!songs::AudioRenderer::RenderNote(o.soundfont, true, 0, 76, 110, 0.06, 0.2, click, error)) return false;
  // Starting just above zero keeps the gain finite when the rendered note is silent.
  float peak = 1e-6f;
  for (size_t i = 0; i < click.Frames(); ++i) peak = std::max({peak, std::fabs(click.left[i]), std::fabs(click.right[i])});
  // One gain for both channels keeps their balance. A peak of 0.35 gives a gain of 2, which brings
  // the loudest sample to 0.7.
  const float gain = 0.7f / peak;  // about -3 dBFS
  for (size_t i = 0; i < click.Frames(); ++i) {
    click.left[i] *= gain;
    click.right[i] *= gain;
  }
  std::vector<uint8_t> mp3;
  if (!songs::Mp3Encoder::Encode(click, 2, mp3, error)) return false;
  // The stamp follows the sound, so a failed write of the sound does not record the new
  // fingerprint.
  return songs::WriteFileAtomically(target, mp3, error) && songs::WriteFileAtomically(stamp, fingerprint, error);
}

// The remote song-lock file, listing every song with its built-in lock: serving it changes
// nothing, and the publisher edits it to override a lock.
std::string LockFile(const std::vector<SongDescription>& list) {
  // The ordered variant keeps the keys as inserted (name, pos, lockby), where the plain json type
  // would sort them; that keeps the file easy to edit by hand.
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const SongDescription& s : list) array.push_back({{"name", s.title}, {"pos", s.index}, {"lockby", s.lockBy}});
  return array.dump(2) + "\n";
}

// The cores this process may run on (taskset and container limits included).
int UsableCores() {
  cpu_set_t set;
  // The affinity call fails where the kernel's CPU mask is larger than cpu_set_t. The fallback may
  // report 0 when the count is unknown, hence the floor of one.
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Leaves a file with the same content untouched, so its modification time does not move. A file
// that cannot be read, such as a missing one, is simply written.
bool WriteIfChanged(const fs::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
  std::vector<uint8_t> old;
  if (songs::ReadWholeFile(path, old) && old == bytes) return true;
  return songs::WriteFileAtomically(path, bytes, error);
}

bool WriteIfChanged(const fs::path& path, std::string_view text, std::string& error) {
  return WriteIfChanged(path, std::vector<uint8_t>(text.begin(), text.end()), error);
}

// The server's remote configuration: the values the game fetches and logs at start-up.
constexpr std::string_view kRemoteConfigSample = R"({
  "orb_test_value": "served by the local content server",
  "default_max_games_between_interstitial_ads": 1,
  "delay_in_seconds_between_interstitial_ads": 2.0
}
)";

// The server's push messages: each reaches a player once.
constexpr std::string_view kMessagesSample = R"({
  "messages": [
    {
      "id": "welcome-1",
      "notification": {"title": "Welcome to Net Swish", "body": "Catch every ball on the beat."},
      "from": "netswish",
      "data": {"song": "0"}
    }
  ]
}
)";

// Usage text kept by hand: an option added to ParseOptions does not show up here by itself.
constexpr const char* kBuildHelp =
    "usage: netswish-content build [--songs DIR] [--assets DIR] [--server DIR] [--cache DIR]\n"
    "                              [--soundfont FILE] [--jobs N] [--force] [--only STEM]\n"
    "Composes, charts, renders and encodes every song of DIR (default songs) whose description,\n"
    "builder or soundfont changed since its last build, on every core. Writes <stem>.bin,\n"
    "Content_Sample.bin, the first three songs' MP3s and sounds/btn_click.mp3 into the assets\n"
    "folder, hoopwave/<name>.mp3, hoopwave/netswish.json, remote-config.json and messages.json\n"
    "into the server folder, and build stamps and each song's arrangement (<stem>.mid, every\n"
    "part) into the cache folder. Stops at the first song that fails, naming it.\n";
constexpr const char* kStatsHelp =
    "usage: netswish-content stats [--songs DIR] [--cache DIR]\n"
    "Prints a table of every built song: style, tempo, length, notes per difficulty; of Easy\n"
    "(the played difficulty) the smallest gap (s), notes per second and first ball (s); the\n"
    "loudness (LUFS), true peak of the encoded file (dBTP), left/right correlation, loudness\n"
    "lost in mono (dB), loudest section minus the intro (LU), the share of Easy notes within\n"
    "10 ms of an onset and the worst offset of any chart note from its onset (ms).\n";
constexpr const char* kArrangementHelp =
    "usage: netswish-content arrangement STEM OUT.mid [--songs DIR]\n"
    "Composes the song STEM from its description in DIR (default songs) and writes its whole\n"
    "arrangement to OUT.mid: a tempo track and one General MIDI track per part.\n";

// Starts after args[0], the command's own name. The commands call this before parsing, so a help
// flag wins even when another argument is wrong.
bool WantsHelp(const std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") return true;
  }
  return false;
}

}  // namespace

// Checks everything that can fail cheaply (options, descriptions, soundfont) before any song is
// built, then builds the queue in parallel, then writes the shared files on the calling thread.
int RunBuild(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const songs::ContentEncryptor& encrypt) {
  if (WantsHelp(args)) {
    out << kBuildHelp;
    return 0;
  }
  Options o;
  if (!ParseOptions(args, 1, o, true, err)) return 2;
  songs::SongSet set = songs::LoadSongSet(o.songs);
  if (!set.error.empty()) {
    err << "netswish-content build: " << set.error << "\n";
    return 1;
  }
  if (set.songs.empty()) {
    err << "netswish-content build: no song descriptions in " << o.songs.string() << "\n";
    return 1;
  }
  std::string error;
  const std::string shared = SharedFingerprint(o.soundfont, error);
  if (shared.empty()) {
    err << "netswish-content build: " << error << "\n";
    return 1;
  }
  // These pointers refer into set.songs, which must not be resized while the workers run.
  std::vector<const SongDescription*> todo;
  // Slots are addressed by the song's index rather than its place in the list, so each index has
  // to be unique and below the number of songs.
  std::vector<std::optional<SongBuildResult>> results(set.songs.size());
  for (const SongDescription& s : set.songs) {
    if (!o.only.empty() && s.stem != o.only) continue;
    std::string fingerprint = Sha256Hex(shared + "|" + s.sourceText);
    // With --force the slot stays empty, and the next line therefore queues the song whatever its
    // stamp says.
    if (!o.force) results[static_cast<size_t>(s.index)] = UpToDate(o, s, fingerprint);
    if (!results[static_cast<size_t>(s.index)]) todo.push_back(&s);
  }
  // An empty queue under --only has two meanings: the named song is already up to date, which is
  // fine, or no such song exists, which is an error. The search by stem tells them apart.
  if (!o.only.empty() && todo.empty() && !results.empty()) {
    bool known = false;
    for (const auto& s : set.songs) known = known || s.stem == o.only;
    if (!known) {
      err << "netswish-content build: no song \"" << o.only << "\"\n";
      return 1;
    }
  }

  songs::PipelineSettings settings;
  settings.soundfont = o.soundfont;
  settings.encrypt = encrypt;
  // No more workers than songs: 8 cores and 3 queued songs give 3. An empty queue still yields 1
  // for the closing report, though no thread is started for it.
  const int jobs = std::max(1, std::min<int>(o.jobs > 0 ? o.jobs : UsableCores(),
                                             static_cast<int>(todo.size())));
  const auto started = std::chrono::steady_clock::now();
  Progress progress(out, static_cast<int>(todo.size()));
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex failMutex;
  std::string failure;
  auto worker = [&] {
    for (;;) {
      // Tested only between songs, so after a failure the other workers finish the song in hand,
      // including its writes, and then take no more.
      if (failed) return;
      // The atomic increment hands each queue position to exactly one worker, so the queue itself
      // needs no lock.
      size_t i = next++;
      if (i >= todo.size()) return;
      const SongDescription& s = *todo[i];
      songs::SongOutputs outputs;
      std::string why;
      bool ok = songs::SongPipeline::Build(s, settings, outputs, why);
      if (ok) {
        // The chain stops at the first write that fails, leaving its reason in `why`. The MP3 goes
        // to the server folder for every song, and to the assets folder too for the packaged ones.
        ok = songs::WriteFileAtomically(o.assets / (s.stem + ".bin"), outputs.content, why) &&
             songs::WriteFileAtomically(ServerMp3(o, s), outputs.mp3, why) &&
             (s.index >= kPackagedSongs || songs::WriteFileAtomically(o.assets / (s.stem + ".mp3"), outputs.mp3, why)) &&
             songs::WriteFileAtomically(ArrangementOf(o, s), outputs.arrangementMidi, why);
      }
      if (ok) {
        // Written last, so the new fingerprint is recorded only once every output is in place. It
        // must be computed just as in the queueing loop above, or no song would ever count as up
        // to date.
        nlohmann::json stamp{{"fingerprint", Sha256Hex(shared + "|" + s.sourceText)}, {"result", outputs.result}};
        ok = songs::WriteFileAtomically(StampOf(o, s), stamp.dump(2) + "\n", why);
      }
      if (!ok) {
        std::lock_guard lock(failMutex);
        // The exchange lets only the first failure set the message; later ones leave it alone. The
        // main thread reads it after the joins, when no worker can still write it.
        if (!failed.exchange(true)) failure = engine::Concat("song ", s.index, " \"", s.stem, "\" (", s.stem, ".json) failed: ", why);
        return;
      }
      // Needs no lock, because each worker writes the slot of its own song.
      results[static_cast<size_t>(s.index)] = outputs.result;
      progress.Done(s.stem, true);
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < jobs && !todo.empty(); ++t) threads.emplace_back(worker);
  for (auto& t : threads) t.join();
  if (failed) {
    progress.Interrupt();
    err << "netswish-content build: " << failure << "\n";
    return 1;
  }

  // Files made from all songs together (not when building one song by hand).
  if (!o.only.empty()) return 0;
  std::vector<uint8_t> first;
  // The sample is a copy of the first song's content, read back from disk because that song may
  // have been up to date and not built in this run. A failed read leaves `error` empty, which is
  // why the message below has a fallback.
  bool ok = songs::ReadWholeFile(o.assets / (set.songs.front().stem + ".bin"), first) &&
            WriteIfChanged(o.assets / "Content_Sample.bin", first, error);
  if (ok) {
    std::string locks = LockFile(set.songs);
    ok = WriteIfChanged(o.server / "hoopwave" / "netswish.json", std::vector<uint8_t>(locks.begin(), locks.end()), error);
  }
  ok = ok && WriteIfChanged(o.server / "remote-config.json", kRemoteConfigSample, error) &&
       WriteIfChanged(o.server / "messages.json", kMessagesSample, error);
  // Each step runs only if those before it succeeded, so `error` still describes the first failure
  // when it is printed.
  ok = ok && BuildClick(o, shared, error);
  if (!ok) {
    err << "netswish-content build: " << (error.empty() ? "the sample content file could not be made" : error) << "\n";
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  out << "netswish-content build: " << todo.size() << " of " << set.songs.size() << " songs built, "
      << set.songs.size() - todo.size() << " up to date, " << std::fixed << std::setprecision(1) << seconds << " s on " << jobs
      << (jobs == 1 ? " core\n" : " cores\n");
  return 0;
}

int RunStats(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (WantsHelp(args)) {
    out << kStatsHelp;
    return 0;
  }
  Options o;
  // Passing false for `build` makes the build-only options, such as --jobs, unknown here.
  if (!ParseOptions(args, 1, o, false, err)) return 2;
  songs::SongSet set = songs::LoadSongSet(o.songs);
  if (!set.error.empty()) {
    err << "netswish-content stats: " << set.error << "\n";
    return 1;
  }
  // The widths here must match those of the rows below. The on10ms column is 7 wide because its
  // rows print a 6-wide number and a percent sign.
  out << std::left << std::setw(4) << "#" << std::setw(20) << "song" << std::setw(11) << "style" << std::right << std::setw(4)
      << "bpm" << std::setw(7) << "len s" << std::setw(6) << "SEasy" << std::setw(6) << "Easy" << std::setw(6) << "Norm"
      << std::setw(6) << "Adv" << std::setw(6) << "SHard" << std::setw(7) << "gap s" << std::setw(6) << "n/s" << std::setw(6)
      << "1st s" << std::setw(7) << "LUFS" << std::setw(7) << "dBTP" << std::setw(6) << "corr" << std::setw(6) << "mono"
      << std::setw(6) << "intro" << std::setw(7) << "on10ms" << std::setw(7) << "worst" << "\n";
  int missing = 0;
  for (const SongDescription& s : set.songs) {
    std::vector<uint8_t> bytes;
    // Stays null when there is no stamp and becomes a discarded value when the stamp is damaged;
    // neither is an object, so both end up as "not built".
    nlohmann::json j;
    if (songs::ReadWholeFile(StampOf(o, s), bytes)) j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    std::optional<SongBuildResult> r;
    // The fingerprint is not compared, so the figures are those of the last build even if the
    // description has changed since.
    if (j.is_object() && j.contains("result")) {
      try {
        r = j.at("result").get<SongBuildResult>();
      } catch (const nlohmann::json::exception&) {
      }
    }
    // Style and tempo come from the current description, so they appear for unbuilt songs too.
    // Cutting the stem to 19 characters leaves a space in its 20-wide column.
    out << std::left << std::setw(4) << s.index << std::setw(20) << s.stem.substr(0, 19) << std::setw(11) << s.style << std::right
        << std::setw(4) << s.bpm;
    if (!r) {
      out << "  (not built)\n";
      ++missing;
      continue;
    }
    out << std::fixed << std::setprecision(1) << std::setw(7) << r->lengthSeconds;
    for (int n : r->notes) out << std::setw(6) << n;
    // The onset share is stored as a fraction, so 0.85 is shown as 85.0%.
    out << std::setprecision(3) << std::setw(7) << r->smallestEasyGap << std::setprecision(2) << std::setw(6)
        << r->easyNotesPerSecond << std::setprecision(1) << std::setw(6) << r->firstNoteSeconds << std::setw(7) << r->loudnessLufs
        << std::setw(7) << r->truePeakDbtp << std::setprecision(2) << std::setw(6) << r->correlation << std::setprecision(1)
        << std::setw(6) << r->monoLossDb << std::setw(6) << r->introDropLu << std::setw(6) << r->easyOnsetShare * 100 << "%"
        << std::setw(7) << r->worstOffsetMs << "\n";
  }
  // The table is printed in full first; unbuilt songs then make the exit status 1, so a script can
  // notice them.
  if (missing > 0) {
    err << "netswish-content stats: " << missing << " songs are not built yet (run build)\n";
    return 1;
  }
  return 0;
}

// Parses its own arguments because ParseOptions refuses positional ones. It neither reads nor
// writes the cache, and it needs no soundfont, since it composes but does not render.
int RunArrangement(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (WantsHelp(args)) {
    out << kArrangementHelp;
    return 0;
  }
  std::vector<std::string> positionals;
  fs::path folder = "songs";
  for (size_t i = 1; i < args.size(); ++i) {
    // A trailing --songs without a folder falls through to the next branch and is reported as an
    // unknown option.
    if (args[i] == "--songs" && i + 1 < args.size()) {
      // Any other argument with a leading dash is refused, so an output name that starts with one
      // has to be given with a folder, as in ./-take.mid.
      folder = args[++i];
    } else if (!args[i].empty() && args[i][0] == '-') {
      err << "netswish-content arrangement: unknown option " << args[i] << "\n" << kArrangementHelp;
      return 2;
    } else {
      positionals.push_back(args[i]);
    }
  }
  if (positionals.size() != 2) {
    err << kArrangementHelp;
    return 2;
  }
  songs::SongSet set = songs::LoadSongSet(folder);
  if (!set.error.empty()) {
    err << "netswish-content arrangement: " << set.error << "\n";
    return 1;
  }
  auto song = std::find_if(set.songs.begin(), set.songs.end(), [&](const SongDescription& s) { return s.stem == positionals[0]; });
  if (song == set.songs.end()) {
    err << "netswish-content arrangement: no song \"" << positionals[0] << "\" in " << folder.string() << "\n";
    return 1;
  }
  std::string error;
  std::optional<songs::Arrangement> a = songs::Composer::Compose(*song, error);
  if (!a) {
    err << "netswish-content arrangement: " << error << "\n";
    return 1;
  }
  // The second positional is used as the output path exactly as given, relative to the working
  // directory and not to the songs folder.
  if (!songs::WriteFileAtomically(positionals[1], songs::WriteArrangementMidi(*a, song->title), error)) {
    err << "netswish-content arrangement: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace netswish_tools
