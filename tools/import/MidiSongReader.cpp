/*
 * Rebuilds a MIDI file as an arrangement on one steady tempo. Read checks the header, has
 * ReadTrack turn the tracks into one event list, sorts that by tick and plays it through to give
 * notes a start and end in seconds. The notes gather in drafts by program; the drafts then get
 * roles and channels, and their times become ticks at the file's first tempo. Errors stop the read
 * with a reason, and no partial song is returned.
 */
#include "tools/import/MidiSongReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>

namespace song_import {
namespace {

// A cursor with a sticky failure: once a read runs past the end, failed stays set and further
// reads give 0. Callers can thus read several fields and check once.
struct Reader {
  std::span<const std::uint8_t> bytes;
  size_t at = 0;
  bool failed = false;
  [[nodiscard]] bool Has(size_t n) const { return !failed && at + n <= bytes.size(); }
  std::uint8_t U8() {
    if (!Has(1)) return failed = true, 0;
    return bytes[at++];
  }
  std::uint32_t Be(int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | U8();
    return v;
  }
  // Seven bits per byte, high bit set while more follow: 0x81 0x48 is 1 * 128 + 72 = 200. A fourth
  // byte that still asks for more fails the reader.
  std::uint32_t Vlq() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint8_t b = U8();
      v = (v << 7) | (b & 0x7F);
      if ((b & 0x80) == 0) return v;
    }
    failed = true;
    return 0;
  }
  void Skip(size_t n) {
    if (!Has(n)) {
      failed = true;
      return;
    }
    at += n;
  }
};

enum class Kind { NoteOn, NoteOff, Program, Control, Tempo };

struct Event {
  std::uint64_t tick;
  int order;  // file order, for equal ticks
  Kind kind;
  int channel, a, b;
};

// Appends one track's events. The track is passed by value, so the caller's cursor does not move.
// firstOrder is the size of the list so far, which lets order keep counting across tracks.
bool ReadTrack(Reader track, int firstOrder, std::vector<Event>& events, std::string& error) {
  std::uint64_t tick = 0;
  std::uint8_t running = 0;
  int order = firstOrder;
  while (track.Has(1)) {
    tick += track.Vlq();
    std::uint8_t status = track.U8();
    if (status < 0x80) {
      if (running == 0) {
        error = "a track starts with data where an event is due";
        return false;
      }
      --track.at;  // running status: this byte is the first data byte
      status = running;
    }
    if (status == 0xFF) {
      const std::uint8_t type = track.U8();
      const std::uint32_t length = track.Vlq();
      // Anything after the end-of-track event in the chunk is ignored.
      if (type == 0x2F) break;  // end of track
      if (type == 0x51 && length == 3 && track.Has(3)) {
        const int mpq = static_cast<int>(track.Be(3));
        // The bytes 07 A1 20 give 500000 microseconds per quarter, or 120 BPM. Zero is dropped,
        // because it would stop time.
        if (mpq > 0) events.push_back({tick, order++, Kind::Tempo, 0, mpq, 0});
      } else {
        track.Skip(length);
      }
      running = 0;  // meta and system events cancel running status
    } else if (status == 0xF0 || status == 0xF7) {
      track.Skip(track.Vlq());
      running = 0;
    } else if (status >= 0xF1) {
      error = "a track holds a real-time message";
      return false;
    } else {
      // Kept for the following events, which may leave out their status byte.
      running = status;
      const int channel = status & 0x0F;
      const int type = status >> 4;
      const int a = track.U8() & 0x7F;
      // Program change and channel pressure carry one data byte; reading a second would swallow
      // the next event's delta time.
      const int b = (type == 0xC || type == 0xD) ? 0 : track.U8() & 0x7F;
      // A note-on with velocity 0 is a note-off by the MIDI standard, and the next branch takes
      // it. Message types with no branch here have had their bytes read and are dropped.
      if (type == 0x9 && b > 0) events.push_back({tick, order++, Kind::NoteOn, channel, a, b});
      else if (type == 0x8 || type == 0x9) events.push_back({tick, order++, Kind::NoteOff, channel, a, 0});
      else if (type == 0xC) events.push_back({tick, order++, Kind::Program, channel, a, 0});
      else if (type == 0xB) events.push_back({tick, order++, Kind::Control, channel, a, b});
    }
    if (track.failed) break;
    // Limits memory at 800000 events, checked as they arrive.
    if (events.size() > MidiSongReader::kMaxNotes * 4) {
      error = "holds far more events than a song";
      return false;
    }
  }
  if (track.failed) {
    error = "a track runs past its end (the file is damaged or cut short)";
    return false;
  }
  return true;
}

struct TimedNote {
  double start, end;
  int channel, program, key, velocity;
};

struct PartDraft {
  bool drums = false;
  int program = 0;
  int volume = 100, pan = 64;
  // In the order the notes ended, not the order they started.
  std::vector<TimedNote> notes;
};

songs::PartRole GuessedRole(const PartDraft& p) {
  if (p.drums) return songs::PartRole::Drums;
  if (p.program >= 32 && p.program <= 39) return songs::PartRole::Bass;
  if (p.program >= 88 && p.program <= 95) return songs::PartRole::Pad;
  return songs::PartRole::Chords;  // lead and counter are picked among these afterwards
}

// Share of a part's notes that start while another of its notes still sounds.
double Polyphony(const std::vector<TimedNote>& notes) {
  if (notes.size() < 2) return 0;
  size_t overlapping = 0;
  double latestEnd = -1;
  for (const TimedNote& n : notes) {
    // An overlap of up to 10 ms is ignored, so a legato line still counts as single notes. A part
    // made of three-note chords scores 2/3, since the first note of a chord overlaps nothing.
    if (n.start < latestEnd - 0.01) ++overlapping;
    latestEnd = std::max(latestEnd, n.end);
  }
  return static_cast<double>(overlapping) / static_cast<double>(notes.size());
}

double MeanKey(const std::vector<TimedNote>& notes) {
  double sum = 0;
  for (const TimedNote& n : notes) sum += n.key;
  return notes.empty() ? 0 : sum / static_cast<double>(notes.size());
}

}  // namespace

double MidiSongReader::LastNoteEnd(const songs::Arrangement& song) {
  std::uint64_t last = 0;
  for (const songs::Part& p : song.parts) {
    // Added in 64 bits, so a late tick plus a long length cannot wrap.
    for (const songs::Note& n : p.notes) last = std::max<std::uint64_t>(last, std::uint64_t{n.tick} + n.length);
  }
  return song.TickToSeconds(last);
}

std::optional<songs::Arrangement> MidiSongReader::Read(std::span<const std::uint8_t> bytes, std::string& error) {
  if (bytes.size() > kMaxBytes) {
    error = "is too large for a MIDI song";
    return std::nullopt;
  }
  // A RIFF MIDI file wraps a standard one in its "data" chunk.
  if (bytes.size() >= 20 && std::equal(bytes.begin(), bytes.begin() + 4, "RIFF") &&
      std::equal(bytes.begin() + 8, bytes.begin() + 12, "RMID")) {
    Reader riff{bytes, 12};
    while (riff.Has(8)) {
      const std::uint32_t id = riff.Be(4);
      std::uint32_t size = riff.U8() | (riff.U8() << 8) | (riff.U8() << 16) | (static_cast<std::uint32_t>(riff.U8()) << 24);
      if (id == 0x64617461 /* "data" */) {
        // A chunk that claims more than the file holds is cut to what is there; the track checks
        // on the inner file then decide.
        size = std::min<std::uint32_t>(size, static_cast<std::uint32_t>(bytes.size() - riff.at));
        return Read(bytes.subspan(riff.at, size), error);
      }
      riff.Skip(size + (size & 1));
    }
    error = "is a RIFF MIDI file with no MIDI data";
    return std::nullopt;
  }
  Reader file{bytes, 0};
  if (file.Be(4) != 0x4D546864 /* "MThd" */) {
    error = "is not a MIDI file";
    return std::nullopt;
  }
  const std::uint32_t headerLength = file.Be(4);
  const std::uint32_t format = file.Be(2);
  const std::uint32_t trackCount = file.Be(2);
  const std::uint32_t division = file.Be(2);
  if (file.failed || headerLength < 6 || format > 2 || trackCount == 0 || division == 0) {
    error = "has a damaged MIDI header";
    return std::nullopt;
  }
  if (format == 2) {
    error = "is a MIDI file of independent patterns (format 2), not one song";
    return std::nullopt;
  }
  // The standard header is 6 bytes; a longer one is allowed and its extra bytes are passed over.
  file.Skip(headerLength - 6);

  std::vector<Event> events;
  std::uint32_t tracksRead = 0;
  while (file.Has(8) && tracksRead < trackCount) {
    const std::uint32_t id = file.Be(4);
    const std::uint32_t length = file.Be(4);
    // This check keeps the subspan below inside the file.
    if (!file.Has(length)) {
      error = "is cut short (a track runs past the end of the file)";
      return std::nullopt;
    }
    // Other chunks are skipped and do not count towards the header's number of tracks.
    if (id == 0x4D54726B /* "MTrk" */) {
      Reader track{bytes.subspan(file.at, length), 0};
      if (!ReadTrack(track, static_cast<int>(events.size()), events, error)) return std::nullopt;
      ++tracksRead;
    }
    file.Skip(length);
  }
  if (tracksRead < trackCount) {
    error = "is cut short (it has fewer tracks than its header says)";
    return std::nullopt;
  }
  // At equal ticks file order decides, so a tempo in the first track takes effect before notes of
  // later tracks on the same tick.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });

  // Ticks to seconds through the tempo map (or SMPTE's fixed rate).
  const bool smpte = (division & 0x8000) != 0;
  double secondsPerTickSmpte = 0;
  if (smpte) {
    // The high byte is a negative frame rate. For 0xE728 it is 256 - 231 = 25 frames of 40 ticks,
    // so a tick lasts 1 ms.
    const int fps = 256 - static_cast<int>(division >> 8);
    const int perFrame = static_cast<int>(division & 0xFF);
    if (fps <= 0 || perFrame <= 0) {
      error = "has a damaged MIDI header";
      return std::nullopt;
    }
    secondsPerTickSmpte = 1.0 / ((fps == 29 ? 29.97 : fps) * perFrame);
  }
  int firstTempo = 0;
  // MIDI's default of half a second per quarter holds until a tempo event arrives.
  double seconds = 0, secondsPerTick = smpte ? secondsPerTickSmpte : 0.5 / division;
  std::uint64_t lastTick = 0;

  std::map<std::pair<int, int>, size_t> partOf;  // (channel or drums, program) -> draft
  std::vector<PartDraft> drafts;
  std::array<int, 16> program{}, volume{}, pan{};
  volume.fill(100);
  pan.fill(64);
  std::array<bool, 16> sustain{};
  std::map<std::pair<int, int>, std::deque<std::pair<double, int>>> open;  // (channel, key) -> starts
  std::array<std::vector<std::pair<size_t, size_t>>, 16> pedalled;  // notes ended under the pedal: (draft, note)
  size_t noteCount = 0;

  // Closes the oldest open note of this channel and key and files it in the draft for its program.
  // Channels that use the same program share a draft.
  auto endNote = [&](int channel, int key, double at) {
    auto it = open.find({channel, key});
    if (it == open.end() || it->second.empty()) return;  // a note-off with no note: ignored
    const auto [start, velocity] = it->second.front();
    // Popped before the note limit is tested; otherwise the loop that closes leftover notes would
    // never end once the limit is reached.
    it->second.pop_front();
    if (noteCount >= kMaxNotes) return;
    const bool drums = channel == songs::kDrumChannel;
    const int prog = drums ? 0 : program[static_cast<size_t>(channel)];
    auto [slot, added] = partOf.try_emplace({drums ? -1 : 0, prog}, drafts.size());
    // A new draft takes the channel's volume and pan as they stand now; later changes do not reach
    // it.
    if (added) drafts.push_back({drums, prog, volume[static_cast<size_t>(channel)], pan[static_cast<size_t>(channel)], {}});
    PartDraft& draft = drafts[slot->second];
    draft.notes.push_back({start, std::max(at, start + 0.01), channel, prog, key, velocity});
    ++noteCount;
    // Remembered by index, because both vectors may still grow and move their contents.
    if (sustain[static_cast<size_t>(channel)] && !drums) pedalled[static_cast<size_t>(channel)].push_back({slot->second, draft.notes.size() - 1});
  };

  for (const Event& e : events) {
    // The time since the last event is added at the old tempo before this event can change it. At
    // 480 ticks per quarter, 960 ticks at 500000 make 1 s; after a change to 250000, the next 480
    // add 0.25 s.
    if (!smpte) seconds += static_cast<double>(e.tick - lastTick) * secondsPerTick;
    else seconds = static_cast<double>(e.tick) * secondsPerTickSmpte;
    lastTick = e.tick;
    const auto ch = static_cast<size_t>(e.channel);
    switch (e.kind) {
      case Kind::Tempo:
        if (firstTempo == 0) firstTempo = e.a;
        if (!smpte) secondsPerTick = e.a / 1e6 / division;
        break;
      case Kind::NoteOn: open[{e.channel, e.a}].push_back({seconds, e.b}); break;
      case Kind::NoteOff: endNote(e.channel, e.a, seconds); break;
      case Kind::Program: program[ch] = e.a; break;
      case Kind::Control:
        if (e.a == 7) volume[ch] = e.b;
        if (e.a == 10) pan[ch] = e.b;
        if (e.a == 64) {
          const bool down = e.b >= 64;
          if (!down && sustain[ch]) {
            // A note from 1.0 to 1.2 s with the pedal lifted at 2.0 s now ends at 2.0 s.
            for (auto [d, n] : pedalled[ch]) drafts[d].notes[n].end = std::max(drafts[d].notes[n].end, seconds);
            pedalled[ch].clear();
          }
          sustain[ch] = down;
        }
        break;
    }
  }
  // Notes still sounding at the end of the file end there.
  for (auto& [key, starts] : open) {
    while (!starts.empty()) endNote(key.first, key.second, seconds);
  }
  if (drafts.empty()) {
    error = "holds no notes";
    return std::nullopt;
  }

  songs::Arrangement song;
  // Without a tempo event the default 500000 is used. This sets the grid only: the notes already
  // have their times in seconds.
  song.microsPerQuarter = static_cast<uint32_t>(firstTempo > 0 ? firstTempo : 500000);
  const double tickSeconds = song.SecondsPerTick();
  auto toTick = [&](double s) { return static_cast<uint32_t>(std::llround(std::max(0.0, s) / tickSeconds)); };

  // Lead and counter: the busiest mostly single-line parts above middle C's octave.
  std::vector<size_t> lines;
  for (size_t i = 0; i < drafts.size(); ++i) {
    const PartDraft& d = drafts[i];
    // Both limits must hold: 2 overlapping notes in 10 pass, 3 do not, and the mean key must be 55
    // or higher.
    if (GuessedRole(d) == songs::PartRole::Chords && Polyphony(d.notes) < 0.3 && MeanKey(d.notes) >= 55) lines.push_back(i);
  }
  std::stable_sort(lines.begin(), lines.end(), [&](size_t a, size_t b) { return drafts[a].notes.size() > drafts[b].notes.size(); });
  if (lines.empty()) {
    // No single line: the highest melodic part leads.
    double highest = -1;
    for (size_t i = 0; i < drafts.size(); ++i) {
      // Drums, bass and pads cannot lead. If nothing else exists, lines stays empty and the song
      // has no lead.
      if (GuessedRole(drafts[i]) != songs::PartRole::Chords) continue;
      if (const double k = MeanKey(drafts[i].notes); k > highest) {
        highest = k;
        lines.assign(1, i);
      }
    }
  }

  int nextChannel = 0;
  for (size_t i = 0; i < drafts.size(); ++i) {
    const PartDraft& d = drafts[i];
    songs::Part part;
    part.role = GuessedRole(d);
    if (!lines.empty() && i == lines[0]) part.role = songs::PartRole::Lead;
    if (lines.size() > 1 && i == lines[1]) part.role = songs::PartRole::Counter;
    part.name = d.drums ? "Drums" : "Program " + std::to_string(d.program);
    part.program = static_cast<uint8_t>(d.program);
    part.volume = static_cast<uint8_t>(d.volume);
    part.pan = static_cast<uint8_t>(d.pan);
    if (d.drums) {
      part.channel = songs::kDrumChannel;
    } else {
      // Channel 10 is the drums', and the renderer keeps one channel free for its hi-hats.
      if (nextChannel == songs::kDrumChannel) ++nextChannel;
      // Stops at 14 however many parts there are, so channel 15 is not given out.
      part.channel = static_cast<uint8_t>(std::min(nextChannel, 14));
      ++nextChannel;
    }
    for (const TimedNote& n : d.notes) {
      const uint32_t start = toTick(n.start);
      // Both ends are rounded to the grid, so a very short note can come out as 0 ticks; it is
      // given 1. The inner min keeps the unsigned subtraction from wrapping.
      part.notes.push_back({start, std::max<uint32_t>(1, toTick(n.end) - std::min(toTick(n.end), start)),
                            static_cast<uint8_t>(n.key), static_cast<uint8_t>(n.velocity)});
    }
    // The notes were stored as they ended, so a long note can sit behind shorter ones that began
    // later.
    std::stable_sort(part.notes.begin(), part.notes.end(), [](const songs::Note& a, const songs::Note& b) { return a.tick < b.tick; });
    song.parts.push_back(std::move(part));
  }
  const double end = LastNoteEnd(song);
  // Rounded up so that the last note fits: 4.2 bars become 5.
  song.bars = std::max(1, static_cast<int>(std::ceil(end / song.TickToSeconds(songs::kTicksPerBar))));
  // The whole song is one section, as nothing here looks for verses or choruses.
  song.sections.push_back({songs::SectionKind::Verse, 0, song.bars, 2});
  return song;
}

}  // namespace song_import
