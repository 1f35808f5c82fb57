/*
 * Event helpers each give a delta time, a full status byte and the data; Cat joins them into one
 * track body, and Track and File wrap such bodies in chunks whose lengths are counted from the
 * bytes. No end-of-track event is added, so a caller that wants one passes EndOfTrack itself.
 */
#pragma once
// Builds small MIDI files byte by byte for the content tests, so each test shows its case.
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace content_test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Seven bits go in each byte, highest group first, with the top bit set on all but the last. The
// last byte is made first and higher groups are put in front: 480 gives 0x60, then 480 >> 7 = 3
// gives 0x83, so the result is 83 60. Zero still gives one byte.
inline Bytes Vlq(std::uint32_t value) {
  Bytes out{static_cast<std::uint8_t>(value & 0x7F)};
  while (value >>= 7) out.insert(out.begin(), static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
  return out;
}

inline Bytes U16(std::uint16_t v) { return {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)}; }
inline Bytes U32(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v)};
}

inline Bytes Header(std::uint16_t format, std::uint16_t tracks, std::uint16_t division, std::uint32_t length = 6) {
  return Cat({{'M', 'T', 'h', 'd'}, U32(length), U16(format), U16(tracks), U16(division)});
}

inline Bytes Track(const Bytes& events) { return Cat({{'M', 'T', 'r', 'k'}, U32(static_cast<std::uint32_t>(events.size())), events}); }

// A format-1 file of the given tracks (each the raw bytes of its events).
inline Bytes File(std::initializer_list<Bytes> tracks, std::uint16_t division = 480) {
  Bytes out = Header(1, static_cast<std::uint16_t>(tracks.size()), division);
  for (const Bytes& events : tracks) {
    const Bytes chunk = Track(events);
    out.insert(out.end(), chunk.begin(), chunk.end());
  }
  return out;
}

inline Bytes On(std::uint32_t delta, std::uint8_t note, std::uint8_t velocity = 100, std::uint8_t channel = 0) {
  return Cat({Vlq(delta), {static_cast<std::uint8_t>(0x90 | channel), note, velocity}});
}
inline Bytes Off(std::uint32_t delta, std::uint8_t note, std::uint8_t channel = 0) {
  return Cat({Vlq(delta), {static_cast<std::uint8_t>(0x80 | channel), note, 0}});
}
// Microseconds per quarter note in three big-endian bytes: 500000 becomes 07 A1 20. Bits above the
// lowest 24 are lost.
inline Bytes Tempo(std::uint32_t delta, std::uint32_t mpqn) {
  return Cat({Vlq(delta), {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(mpqn >> 16), static_cast<std::uint8_t>(mpqn >> 8),
                           static_cast<std::uint8_t>(mpqn)}});
}
inline Bytes EndOfTrack(std::uint32_t delta = 0) { return Cat({Vlq(delta), {0xFF, 0x2F, 0x00}}); }

}  // namespace content_test
