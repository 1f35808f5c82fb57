/*
 * Runs the import command from arguments to exit status. It parses the options, reads the file,
 * has SongImporter build the song while a progress bar is drawn, and then stores the result in My
 * songs. The order matters: the data folder is configured after a successful import, and the shelf
 * is loaded from it before the new song is added.
 */
#include "tools/import/ImportCommand.h"

#include <unistd.h>

#include <ctime>
#include <iostream>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/storage/DataFiles.h"
#include "game/MySongs.h"
#include "tools/import/ShelfEntry.h"
#include "tools/import/SongImporter.h"

namespace netswish_tools {
namespace {

constexpr const char* kUsage =
    "usage: netswish-content import FILE [--title T] [--artist A] [--data-dir DIR] [--soundfont SF2]\n"
    "Imports a MIDI, MP3, Ogg Vorbis, FLAC or WAV file into My songs: charts it from its notes\n"
    "or its onsets and tempo, and stores chart and audio in the game's data folder.\n"
    "  --title T         the song's title (default: the file's name)\n"
    "  --artist A        the song's artist\n"
    "  --data-dir DIR    the game's data folder (default: as the game: $NETSWISH_DATA_DIR,\n"
    "                    $XDG_DATA_HOME/netswish or ~/.local/share/netswish)\n"
    "  --soundfont SF2   the General MIDI soundfont MIDI files are rendered with\n";

// A bar on a terminal that redraws itself in place; silent elsewhere.
class ProgressBar {
 public:
  // The stream must be std::cerr itself as well as a terminal, so a caller that passes a string
  // stream gets no control codes in it.
  explicit ProgressBar(std::ostream& out) : out_(out), tty_(&out == &std::cerr && isatty(STDERR_FILENO)) {}
  void Show(const song_import::ImportProgress& p) {
    if (!tty_) return;
    constexpr int kWidth = 30;
    // The share must lie between 0 and 1, as the dots are counted by kWidth - filled. A share of
    // 0.5 gives 15 marks and 50%.
    const int filled = static_cast<int>(p.share * kWidth + 0.5);
    const int percent = static_cast<int>(p.share * 100 + 0.5);
    // Redraws only when the percentage or the stage changes, however often progress is reported.
    if (percent == last_ && p.stage == stage_) return;
    last_ = percent;
    stage_ = p.stage;
    // The carriage return goes back to the start of the line, and the escape code clears what a
    // longer stage name left behind.
    out_ << "\r[" << std::string(static_cast<size_t>(filled), '#') << std::string(static_cast<size_t>(kWidth - filled), '.')
         << "] " << percent << "% " << p.stage << "\033[K" << std::flush;
  }
  void Done() {
    // last_ is still -1 when no bar was drawn, and then there is nothing to erase.
    if (tty_ && last_ >= 0) out_ << "\r\033[K" << std::flush;
  }

 private:
  std::ostream& out_;
  bool tty_;
  int last_ = -1;
  std::string stage_;
};

}  // namespace

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  song_import::ImportRequest request;
  std::optional<std::string> file, dataDir;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves the loop past it. When there is none it returns false, so
    // a trailing --title falls through to the last branch and is reported as unexpected, with
    // status 2.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      out << kUsage;
      return 0;
    } else if (a == "--title" && value(v)) {
      request.title = v;
    } else if (a == "--artist" && value(v)) {
      request.artist = v;
    } else if (a == "--data-dir" && value(v)) {
      dataDir = v;
    } else if (a == "--soundfont" && value(v)) {
      request.soundfont = v;
    } else if (!a.starts_with("--") && !file) {
      // The first plain argument is the file; a second one ends in the usage error.
      file = a;
    } else {
      err << "netswish-content import: unexpected '" << a << "'\n" << kUsage;
      return 2;
    }
  }
  if (!file) {
    err << "netswish-content import: which file?\n" << kUsage;
    return 2;
  }
  const engine::FileBytes bytes = engine::ReadFileBytes(*file);
  if (!bytes) {
    err << "netswish-content import: " << bytes.error << '\n';
    return 1;
  }
  request.fileName = *file;
  request.bytes = bytes.bytes;

  ProgressBar bar(err);
  song_import::ImportedSong imported;
  std::string error;
  const bool ok = song_import::SongImporter::Import(request, imported, error, [&](const song_import::ImportProgress& p) { bar.Show(p); });
  // Clears the bar before anything else is printed, so that messages start on an empty line.
  bar.Done();
  if (!ok) {
    err << "netswish-content import: " << error << '\n';
    return 1;
  }
  // Only now is the data folder touched (created when it is not there yet).
  engine::Paths::Configure(std::nullopt, dataDir ? std::optional<std::filesystem::path>(*dataDir) : std::nullopt);
  if (!engine::Paths::DataIsPersistent()) {
    err << "netswish-content import: the data folder cannot be written\n";
    return 1;
  }
  MySongs::Load();
  const MySongs::AddResult added =
      MySongs::Add(song_import::ShelfEntry::Of(imported, static_cast<std::int64_t>(std::time(nullptr))), imported.content, imported.mp3);
  if (!added.ok) {
    err << "netswish-content import: " << added.error << '\n';
    return 1;
  }
  const MySong& song = *MySongs::AtIndex(added.songIndex);
  // Songs are shown by their place within My songs: with a first index of 5, index 7 is mine:2.
  const int position = added.songIndex - MySongs::FirstIndex();
  if (added.alreadyThere) {
    out << song.sourceName << " is already in My songs as " << song.title << " (mine:" << position << ")\n";
  } else {
    // Seconds are cut and the tempo is rounded: 185.9 s prints as 185 and 119.6 BPM as 120.
    out << "Added " << song.title << (song.artist.empty() ? "" : " by " + song.artist) << " to My songs as mine:"
        << position << ": " << static_cast<int>(song.seconds) << " s, " << static_cast<int>(song.bpm + 0.5) << " BPM, "
        << song.easyNotes << " Easy notes\n";
    for (const std::string& quiet : imported.quietStretches) out << "  note: " << quiet << " (the music is silent there)\n";
  }
  return 0;
}

}  // namespace netswish_tools
