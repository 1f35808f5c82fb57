/*
 * Parses a command line against a table of commands and runs the handler for the one named. The
 * table says how many file names and which options a command takes, so the parser rejects wrong
 * usage with status 2 before a handler runs. Decrypt, Notes and Info get their MIDI bytes through
 * LoadMidi, and Notes and Info turn them into notes through Generate. Library exceptions are
 * caught near the call that raises them and become a line on `err` and status 1.
 */
#include "tools/content/ContentTool.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <map>
#include <optional>
#include <ostream>

#include "content/crypto/CryptoHelper.h"
#include "content/data/ContentNoteGenerator.h"
#include "content/data/NoteDataJson.h"
#include "content/synth/BinaryContentFile.h"
#include "content/synth/BinaryContentLoadError.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFiles.h"

namespace netswish_tools {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Orbrook::Data::Difficulty;
namespace BC = Orbrook::Synth::BinaryContent;

// Also lists build, stats, arrangement, import and ads, which main hands to other functions before
// RunContentTool is reached.
constexpr const char* kUsage =
    "usage: netswish-content COMMAND [ARGS]\n"
    "Encrypts, decrypts and inspects song content files (encrypted MIDI beat maps).\n"
    "\n"
    "commands:\n"
    "  encrypt IN.mid OUT.bin   encrypt a MIDI file into a song content file\n"
    "  decrypt IN.bin OUT.mid   decrypt a song content file back into its MIDI file\n"
    "  notes IN.bin             print the beat map of one difficulty\n"
    "  info IN.bin              print format, tracks, events, tempo, notes per band, length\n"
    "  build                    compose, chart, render and package the songs of songs/\n"
    "  stats                    print the figures of every built song\n"
    "  arrangement STEM OUT.mid write one song's whole arrangement as a MIDI file\n"
    "  import FILE              import a MIDI or audio file into the game's My songs\n"
    "  ads                      write the local ad server: house ads for the songs\n"
    "\n"
    "Run 'netswish-content COMMAND --help' for a command's options.\n";

// One row of the command table. `positionals` is the exact number of file names, and an option
// whose flag is false is reported as unknown for that command.
struct Command {
  const char* name;
  const char* help;
  size_t positionals;
  bool takesDifficulty;
  bool takesJson;
  bool takesPlain;
};

constexpr std::array<Command, 4> kCommands = {{
    {"encrypt",
     "usage: netswish-content encrypt IN.mid OUT.bin\n"
     "Encrypts the MIDI file IN.mid into the song content file OUT.bin with the content password\n"
     "and salt this program was built with. IN.mid must be a MIDI file the game can read.\n",
     2, false, false, false},
    {"decrypt",
     "usage: netswish-content decrypt IN.bin OUT.mid\n"
     "Decrypts the song content file IN.bin back into the MIDI file OUT.mid.\n",
     2, false, false, false},
    {"notes",
     "usage: netswish-content notes IN.bin [--difficulty NAME] [--json] [--plain]\n"
     "Prints the beat map the game makes from IN.bin: one line per note with its order, lane\n"
     "and time in seconds, in the game's order (by the end of each note).\n"
     "  --difficulty NAME  SuperEasy, Easy (default, what the game plays), Normal, Advanced,\n"
     "                     SuperHard, or 0 to 4\n"
     "  --json             print the notes as a JSON list of note records\n"
     "  --plain            IN is a plain MIDI file, not encrypted\n",
     1, true, true, true},
    {"info",
     "usage: netswish-content info IN.bin [--plain]\n"
     "Prints the MIDI format, tracks, events, tempo, the notes of each difficulty's band and\n"
     "the song's length.\n"
     "  --plain  IN is a plain MIDI file, not encrypted\n",
     1, false, false, true},
}};

// What the parser collected for one run. The difficulty stays Easy unless --difficulty changes it.
struct Options {
  std::vector<std::string> positionals;
  Difficulty difficulty = Difficulty::Easy;
  bool json = false;
  bool plain = false;
  bool help = false;
};

std::string Seconds(float value) {
  std::array<char, 32> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
  return std::string(text.data(), result.ptr);
}

// The plain MIDI bytes of `path` (decrypted unless --plain); false with a message in `err`.
bool LoadMidi(const std::string& path, bool plain, Bytes& midi, std::ostream& err) {
  engine::FileBytes file = engine::ReadFileBytes(path);
  if (!file) {
    err << "netswish-content: " << file.error << "\n";
    return false;
  }
  Bytes bytes = std::move(file.bytes);
  // Plain input is passed on unchecked; bytes that are not MIDI show up later, when Generate or
  // Info parses them.
  if (plain) {
    midi = std::move(bytes);
    return true;
  }
  // Decryption reports failure by throwing, for instance when the content does not fit the
  // password and salt in use, so the exception is turned into a message here.
  try {
    midi = Orbrook::Content::CryptoHelper::DeCryptContentFile(bytes);
    return true;
  } catch (const std::exception& failure) {
    err << "netswish-content: " << path << " is not a song content file built with this program's settings: "
        << failure.what() << "\n";
    return false;
  }
}

// A load error carries a separate cause, which is added in brackets; other exceptions have just
// their own text.
std::string LoadErrorText(const std::exception& failure) {
  if (const auto* load = dynamic_cast<const BC::BinaryContentLoadError*>(&failure)) {
    return engine::Concat(load->what(), " (", load->Cause(), ")");
  }
  return failure.what();
}

bool Write(const std::string& path, std::span<const std::uint8_t> bytes, std::ostream& err) {
  const engine::FileResult written = engine::WriteFileAtomic(path, bytes);
  if (written) return true;
  err << "netswish-content: " << written.error << "\n";
  return false;
}

// Parses the input before encrypting it, so that a file the parser rejects never becomes a content
// file. `check` exists for its constructor, which throws on bad input; the parsed result is
// dropped.
int Encrypt(const Options& options, std::ostream& err) {
  engine::FileBytes input = engine::ReadFileBytes(options.positionals[0]);
  if (!input) {
    err << "netswish-content: " << input.error << "\n";
    return 1;
  }
  const Bytes midi = std::move(input.bytes);
  std::string error;
  try {
    BC::BinaryContentFile check(midi);
  } catch (const std::exception& failure) {
    err << "netswish-content: " << options.positionals[0] << " is not a MIDI file the game can read: "
        << LoadErrorText(failure) << "\n";
    return 1;
  }
  const auto encrypted = Orbrook::Content::CryptoHelper::EnCryptContentFile(midi, &error);
  if (!encrypted) {
    err << "netswish-content: " << error << "\n";
    return 1;
  }
  return Write(options.positionals[1], *encrypted, err) ? 0 : 1;
}

int Decrypt(const Options& options, std::ostream& err) {
  Bytes midi;
  if (!LoadMidi(options.positionals[0], false, midi, err)) return 1;
  return Write(options.positionals[1], midi, err) ? 0 : 1;
}

// Generates the notes of one difficulty; nothing (and a message in `err`) on failure.
std::optional<std::vector<Orbrook::Data::NoteData>> Generate(const Bytes& midi, Difficulty difficulty,
                                                             const std::string& path, std::ostream& err) {
  // The optional tells an empty beat map, which is a success, from a failure, where no list was
  // delivered.
  std::optional<std::vector<Orbrook::Data::NoteData>> notes;
  std::string message;
  try {
    Orbrook::Data::ContentNoteGenerator generator;
    // The two callbacks write to locals by reference, so they must have run before this function
    // returns. Failure can arrive through the error callback or as an exception, and both end up
    // in `message`.
    generator.GenerateNotes(
        midi, difficulty, {}, [&](std::vector<Orbrook::Data::NoteData> list) { notes = std::move(list); },
        [&](const std::string& error) { message = error; });
  } catch (const std::exception& failure) {
    message = LoadErrorText(failure);
  }
  if (!notes) err << "netswish-content: " << path << ": " << message << "\n";
  return notes;
}

int Notes(const Options& options, std::ostream& out, std::ostream& err) {
  Bytes midi;
  const std::string& path = options.positionals[0];
  if (!LoadMidi(path, options.plain, midi, err)) return 1;
  const auto notes = Generate(midi, options.difficulty, path, err);
  if (!notes) return 1;
  // JSON replaces the table entirely, so the output holds nothing but the list and can be parsed
  // as it stands.
  if (options.json) {
    out << Orbrook::Data::NotesToJson(*notes).dump(2) << "\n";
    return 0;
  }
  out << "ID\tIndex\t TimeAppear:";
  for (const auto& note : *notes) out << "\n" << note.noteOrder << "\t" << note.stringIndex << "\t" << Seconds(note.timeAppear);
  out << "\n";
  return 0;
}

// Works in two passes: it parses the file once for header, tracks, tempo and length, then runs the
// note generator for each difficulty. Output is printed along the way, so a failure part way
// leaves the earlier lines on `out`.
int Info(const Options& options, std::ostream& out, std::ostream& err) {
  Bytes midi;
  const std::string& path = options.positionals[0];
  if (!LoadMidi(path, options.plain, midi, err)) return 1;
  try {
    BC::BinaryContentFile file(midi);
    const auto& header = file.MidiHeader();
    size_t events = 0;
    for (const auto& track : file.tracks) events += track.midiEvents.size();
    const auto tempos = file.getAllMidiEventsofType(BC::BinaryContentHelper::MidiChannelEvent::None,
                                                    BC::BinaryContentHelper::MidiMetaEvent::Tempo, false);
    // The first tempo event sets the tempo for the whole file, and this has to come before the
    // lines below that print the tempo and compute the length. Without an event, or with one that
    // lacks its number, the file keeps the tempo it had.
    if (!tempos.empty()) {
      if (const std::uint32_t* mpqn = tempos[0]->Parameters.GetUInt(0)) file.SetMicroSecondsPerQuarterNote(*mpqn);
    }
    out << "format: " << static_cast<int>(header.MidiFormat) << " (" << BC::ToString(header.MidiFormat) << ")\n"
        << "time format: " << BC::ToString(header.TimeFormat) << ", " << header.deltaTicksPerQuarterNote
        << " ticks per quarter note\n"
        << "tracks: " << file.tracks.size() << "\n";
    for (size_t i = 0; i < file.tracks.size(); ++i) {
      const auto& track = file.tracks[i];
      out << "  track " << i << ": " << track.midiEvents.size() << " events, " << track.notesPlayed
          << " note-ons, " << track.totalTime << " ticks";
      if (track.trackName) out << ", name \"" << *track.trackName << "\"";
      out << "\n";
    }
    out << "events: " << events << "\n"
        << "tempo: " << file.MicroSecondsPerQuarterNote() << " microseconds per quarter note (" << file.BPM
        << " BPM)";
    if (tempos.size() > 1) out << "; " << tempos.size() - 1 << " later tempo changes are ignored";
    if (tempos.empty()) out << "; no tempo event, the default applies";
    out << "\n";
    const BC::BinaryContentTrack* combined = file.CombinedTrack();
    // The report ends with status 1 here, and the reason goes to `out` as part of the report, not
    // to `err`.
    if (!combined) {
      out << "notes: none (fewer than two tracks: the game cannot load this file)\n";
      return 1;
    }
    // Guards the division below. With 500000 microseconds and 480 ticks per quarter note, a tick
    // lasts 0.5 / 480 s, so 96000 ticks come to about 100 s.
    if (header.deltaTicksPerQuarterNote > 0) {
      const float secondsPerTick = static_cast<float>(static_cast<double>(file.MPQN) / 1000000.0) /
                                   static_cast<float>(header.deltaTicksPerQuarterNote);
      out << "length: " << Seconds(secondsPerTick * static_cast<float>(combined->totalTime)) << " s ("
          << combined->totalTime << " ticks)\n";
    }
  } catch (const std::exception& failure) {
    err << "netswish-content: " << path << ": " << LoadErrorText(failure) << "\n";
    return 1;
  }

  out << "notes per band:\n";
  float lastEnd = 0;
  // Relies on the difficulties being numbered from 0 up to NUM_TYPE without gaps, as `d` is also
  // the index into the two band tables. `lastEnd` is kept across the passes and ends as the latest
  // note end of them all.
  for (int d = 0; d < static_cast<int>(Difficulty::NUM_TYPE); ++d) {
    const auto difficulty = static_cast<Difficulty>(d);
    const auto notes = Generate(midi, difficulty, path, err);
    if (!notes) return 1;
    const auto low = Orbrook::Data::ContentNoteGenerator::kLowestNotes[static_cast<size_t>(d)];
    const auto high = Orbrook::Data::ContentNoteGenerator::kHighestNotes[static_cast<size_t>(d)];
    size_t inBand = 0;
    size_t held = 0;
    for (const auto& note : *notes) {
      // Both bounds belong to the band. The comparison adds 1 or 0, as does the one for held
      // notes.
      inBand += note.nodeID >= low && note.nodeID <= high;
      held += note.type == Orbrook::Data::NoteDataType::Multi;
      lastEnd = std::max(lastEnd, note.timeAppear + note.duration);
    }
    out << "  " << Orbrook::Data::ToString(difficulty) << " (" << int(low) << "-" << int(high) << "): " << inBand
        << " notes";
    // The generated list can hold notes outside the band. They are counted apart for Easy: with
    // 120 notes, 110 of them in the band, the line shows 110 and then + 10.
    if (difficulty == Difficulty::Easy && inBand != notes->size()) {
      out << " + " << notes->size() - inBand << " outside every band (played as Easy)";
    }
    out << ", " << held << " held\n";
  }
  out << "last note ends at: " << Seconds(lastEnd) << " s\n";
  return 0;
}

}  // namespace

int RunContentTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << kUsage;
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    out << kUsage;
    return 0;
  }
  const Command* command = nullptr;
  // Keeping a pointer into the table is fine, since kCommands lives as long as the program.
  for (const Command& c : kCommands) {
    if (args[0] == c.name) command = &c;
  }
  if (!command) {
    err << "netswish-content: unknown command '" << args[0] << "'\n" << kUsage;
    return 2;
  }
  Options options;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      // Noted rather than acted on at once, so a wrong option elsewhere on the line still ends
      // with status 2.
      options.help = true;
    } else if (arg == "--json" && command->takesJson) {
      options.json = true;
    } else if (arg == "--plain" && command->takesPlain) {
      options.plain = true;
    } else if (arg == "--difficulty" && command->takesDifficulty) {
      // The size test must come first, as it keeps args[i + 1] inside the list. A name that parses
      // is stored straight in `options`.
      if (i + 1 >= args.size() || !Orbrook::Data::ParseDifficulty(args[i + 1].c_str(), options.difficulty)) {
        err << "netswish-content: --difficulty needs SuperEasy, Easy, Normal, Advanced, SuperHard or 0 to 4\n";
        return 2;
      }
      // Steps over the value, which would otherwise be taken for a file name.
      ++i;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is too short to get here and counts as a file name.
      err << "netswish-content " << command->name << ": unknown option '" << arg << "'\n" << command->help;
      return 2;
    } else {
      options.positionals.push_back(arg);
    }
  }
  // Comes before the count check so that `notes --help` works without a file.
  if (options.help) {
    out << command->help;
    return 0;
  }
  // The handlers index `positionals` without checking, and rely on this test for the entries being
  // there.
  if (options.positionals.size() != command->positionals) {
    err << command->help;
    return 2;
  }
  // As a std::string, the name is compared by its text; two char pointers would be compared by
  // address.
  const std::string name = command->name;
  if (name == "encrypt") return Encrypt(options, err);
  if (name == "decrypt") return Decrypt(options, err);
  if (name == "notes") return Notes(options, out, err);
  // What is left is info. A new row in kCommands needs its own branch above, or it would run as
  // info.
  return Info(options, out, err);
}

}  // namespace netswish_tools
