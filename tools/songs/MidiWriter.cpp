/*
 * Turns timed events into MIDI track chunks and joins the chunks into a file. Each event method
 * builds a complete message and passes it to Add, so calls may come in any time order; Finish
 * sorts a copy and converts absolute ticks to deltas. WriteArrangementMidi uses one builder for
 * title, tempo and metre, then a fresh one per part, and WriteMidiFile puts the header before the
 * finished chunks.
 */
#include "tools/songs/MidiWriter.h"

#include <algorithm>

namespace songs {
namespace {

// Seven-bit groups are collected lowest first and written highest first, with the top bit set on
// all but the last: 480 becomes 0x83 0x60. Five groups cover 32 bits.
void PutVarLen(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t bytes[5];
  int n = 0;
  do {
    bytes[n++] = static_cast<uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value != 0 && n < 5);
  while (n > 0) {
    --n;
    out.push_back(static_cast<uint8_t>(bytes[n] | (n > 0 ? 0x80 : 0)));
  }
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

}  // namespace

void MidiTrackBuilder::Add(uint32_t tick, int order, std::vector<uint8_t> bytes) {
  events_.push_back({tick, order, static_cast<uint32_t>(events_.size()), std::move(bytes)});
}

void MidiTrackBuilder::Name(const std::string& text) {
  // Meta lengths stay below 128 so the one-byte and variable-length readings agree.
  std::string clipped = text.substr(0, 100);
  std::vector<uint8_t> bytes{0xFF, 0x03, static_cast<uint8_t>(clipped.size())};
  bytes.insert(bytes.end(), clipped.begin(), clipped.end());
  Add(0, 0, std::move(bytes));
}

void MidiTrackBuilder::Tempo(uint32_t tick, uint32_t mpq) {
  // The tempo has three bytes, so mpq must stay below 2^24; 500000 is written 07 A1 20.
  Add(tick, 0, {0xFF, 0x51, 0x03, static_cast<uint8_t>(mpq >> 16), static_cast<uint8_t>(mpq >> 8), static_cast<uint8_t>(mpq)});
}

void MidiTrackBuilder::TimeSignature(uint32_t tick, uint8_t numerator, uint8_t denominatorPower) {
  Add(tick, 0, {0xFF, 0x58, 0x04, numerator, denominatorPower, 24, 8});
}

void MidiTrackBuilder::Controller(uint32_t tick, uint8_t channel, uint8_t controller, uint8_t value) {
  // The channel is OR-ed into the status byte, here and below, so it must be 0 to 15 or it would
  // change the message type.
  Add(tick, 2, {static_cast<uint8_t>(0xB0 | channel), controller, value});
}

void MidiTrackBuilder::Program(uint32_t tick, uint8_t channel, uint8_t program) {
  Add(tick, 2, {static_cast<uint8_t>(0xC0 | channel), program});
}

void MidiTrackBuilder::NoteOn(uint32_t tick, uint8_t channel, uint8_t key, uint8_t velocity) {
  // A note-on with velocity 0 means note-off in MIDI, so the quietest note gets 1.
  Add(tick, 3, {static_cast<uint8_t>(0x90 | channel), key, std::max<uint8_t>(velocity, 1)});
}

void MidiTrackBuilder::NoteOff(uint32_t tick, uint8_t channel, uint8_t key) {
  Add(tick, 1, {static_cast<uint8_t>(0x80 | channel), key, 0});
}

std::vector<uint8_t> MidiTrackBuilder::Finish() const {
  std::vector<Event> sorted = events_;
  // std::sort is not stable; the sequence number keeps events of equal tick and order as they were
  // added.
  std::sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
    if (a.tick != b.tick) return a.tick < b.tick;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  });
  std::vector<uint8_t> body;
  uint32_t last = 0;
  for (const Event& e : sorted) {
    PutVarLen(body, e.tick - last);
    last = e.tick;
    body.insert(body.end(), e.bytes.begin(), e.bytes.end());
  }
  // The end marker needs its own delta, here 0, and counts towards the chunk length below.
  body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
  std::vector<uint8_t> chunk{'M', 'T', 'r', 'k'};
  Put32(chunk, static_cast<uint32_t>(body.size()));
  chunk.insert(chunk.end(), body.begin(), body.end());
  return chunk;
}

std::vector<uint8_t> WriteMidiFile(const std::vector<std::vector<uint8_t>>& trackChunks) {
  std::vector<uint8_t> out{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  out.push_back(static_cast<uint8_t>(trackChunks.size() >> 8));
  out.push_back(static_cast<uint8_t>(trackChunks.size()));
  out.push_back(static_cast<uint8_t>(kTicksPerQuarter >> 8));
  out.push_back(static_cast<uint8_t>(kTicksPerQuarter & 0xFF));
  for (const auto& chunk : trackChunks) out.insert(out.end(), chunk.begin(), chunk.end());
  return out;
}

std::vector<uint8_t> WriteArrangementMidi(const Arrangement& song, const std::string& title) {
  std::vector<std::vector<uint8_t>> chunks;
  MidiTrackBuilder tempo;
  tempo.Name(title);
  tempo.Tempo(0, song.microsPerQuarter);
  tempo.TimeSignature(0, 4, 2);
  chunks.push_back(tempo.Finish());
  for (const Part& part : song.parts) {
    MidiTrackBuilder track;
    track.Name(part.name);
    track.Controller(0, part.channel, 7, part.volume);
    track.Controller(0, part.channel, 10, part.pan);
    track.Controller(0, part.channel, 91, part.reverb);
    // The builder renders without chorus; an editor's synthesiser should too.
    track.Controller(0, part.channel, 93, 0);
    // On the drum channel the program picks the kit.
    track.Program(0, part.channel, part.program);
    for (const Note& n : part.notes) {
      track.NoteOn(n.tick, part.channel, n.key, n.velocity);
      // A zero-length note gets one tick, because at an equal tick its note-off would sort ahead
      // of its note-on and leave the key sounding.
      track.NoteOff(n.tick + std::max<uint32_t>(n.length, 1), part.channel, n.key);
    }
    chunks.push_back(track.Finish());
  }
  return WriteMidiFile(chunks);
}

}  // namespace songs
