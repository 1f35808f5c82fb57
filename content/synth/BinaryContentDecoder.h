#pragma once
// The one walk over a MIDI file's bytes: the header, the track chunks and the events of each
// chunk, with every check that can fail the file. What is kept of each event is up to the
// sink it is handed to (a template parameter, so the calls inline): the full reader builds
// event records, the note generator keeps only notes and the first tempo. Both therefore
// accept and reject exactly the same files with exactly the same causes.
//
// A sink provides
//   void Tracks(size_t count);                          the header announces count tracks
//   void Track(size_t chunkSize);                      a new track chunk starts
//   void Channel(std::uint32_t delta, std::uint64_t tick, std::uint8_t status,
//                std::uint8_t d1, std::uint8_t d2);    d2 is 0 for one-byte events
//   void Meta(std::uint32_t delta, std::uint64_t tick, std::uint8_t type, std::uint8_t length,
//             std::span<const std::uint8_t> data);     the data bytes the type takes
//   void SystemExclusive(std::uint32_t delta, std::uint64_t tick);
//   void Unknown(std::uint32_t delta, std::uint64_t tick);   a meta type outside the table
// `tick` is the running 64-bit sum of the track's delta times, this event's included.
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <span>

#include "content/synth/BinaryContentHeader.h"
#include "content/synth/BinaryContentLoadError.h"
#include "content/synth/BinaryContentStream.h"

namespace Orbrook::Synth::BinaryContent {

namespace decoder_detail {

[[noreturn]] inline void PastEnd() { throw BinaryContentReadError("Event runs past the end of its track chunk"); }

// The variable-length quantity at data[index] (at most 4 bytes); `taken` gets its length.
inline std::uint32_t ReadVarInt(std::span<const std::uint8_t> data, size_t index, std::uint16_t& taken) {
  std::uint32_t value = 0;
  for (std::uint16_t i = 0; i < 4; ++i) {
    if (index + i >= data.size()) throw BinaryContentReadError("Delta time runs past the end of its track chunk");
    const std::uint8_t b = data[index + i];
    value = (value << 7) | (b & 0x7F);
    if ((b & 0x80) == 0) {
      taken = static_cast<std::uint16_t>(i + 1);
      return value;
    }
  }
  throw BinaryContentReadError("Invalid Var Int");
}

// The 4 bytes of a little-endian load in file order, byte 0 lowest.
inline std::uint32_t LittleEndian(std::uint32_t word) {
  if constexpr (std::endian::native == std::endian::big) return __builtin_bswap32(word);
  return word;
}

}  // namespace decoder_detail

// The events of one track chunk, in order. Raises BinaryContentReadError.
template <class Sink>
void DecodeTrack(std::span<const std::uint8_t> chunk, Sink& sink) {
  using decoder_detail::PastEnd;
  const std::uint8_t* bytes = chunk.data();
  const size_t size = chunk.size();
  size_t pos = 0;
  int runningStatus = -1;  // none seen yet in this track
  std::uint64_t ticks = 0;
  sink.Track(size);
  while (pos < size) {
    std::uint32_t delta = 0;
    if (pos + 4 <= size) {
      // Without branches on the data: one- and two-byte deltas alternate unpredictably.
      std::uint32_t word = 0;
      std::memcpy(&word, bytes + pos, 4);
      word = decoder_detail::LittleEndian(word);
      const std::uint32_t ends = ~word & 0x80808080u;  // bytes whose bit 7 is clear
      if (ends == 0) throw BinaryContentReadError("Invalid Var Int");
      const unsigned length = static_cast<unsigned>(__builtin_ctz(ends)) / 8 + 1;
      // All four bytes' 7-bit groups, first byte highest; the quantity is its top `length`.
      const std::uint32_t all = ((word & 0x7F) << 21) | ((word >> 8 & 0x7F) << 14) | ((word >> 16 & 0x7F) << 7) |
                                (word >> 24 & 0x7F);
      delta = all >> (7 * (4 - length));
      pos += length;
    } else {
      std::uint16_t taken = 0;
      delta = decoder_detail::ReadVarInt(chunk, pos, taken);
      pos += taken;
    }
    ticks += delta;
    if (pos >= size) PastEnd();
    const std::uint8_t q = bytes[pos];
    std::uint8_t status = 0;
    size_t data = 0;
    if (q & 0x80) {
      status = q;
      runningStatus = q;
      data = pos + 1;
    } else {
      // A data byte before any status byte has no meaning: the file is rejected.
      if (runningStatus < 0) throw BinaryContentReadError("Data byte without a status byte");
      status = static_cast<std::uint8_t>(runningStatus);
      data = pos;
    }

    if (status < 0xF0) {
      // Channel events: Program_Change and Channel_Aftertouch take one data byte, the rest two.
      const std::uint8_t type = status & 0xF0;
      const size_t count = (type == 0xC0 || type == 0xD0) ? 1 : 2;
      if (data + count > size) PastEnd();
      sink.Channel(delta, ticks, status, bytes[data], count == 2 ? bytes[data + 1] : std::uint8_t{0});
      pos = data + count;
    } else if (status == 0xFF) {
      // d1 is the type, d2 the one-byte length; Tempo, End_of_Track and channel-prefix events
      // take a fixed number of data bytes whatever the length says.
      if (data + 2 > size) PastEnd();
      const std::uint8_t type = bytes[data];
      const std::uint8_t length = bytes[data + 1];
      const size_t payload = data + 2;
      size_t taken = length;
      bool known = true;
      switch (type) {
        case 0x20: taken = 1; break;
        case 0x2F: taken = 0; break;
        case 0x51: taken = 3; break;
        case 0x00: case 0x01: case 0x02: case 0x03: case 0x04: case 0x05: case 0x06: case 0x07:
        case 0x54: case 0x58: case 0x59: case 0x7F: break;
        default: known = false; break;
      }
      if (payload + taken > size) PastEnd();
      if (known) {
        sink.Meta(delta, ticks, type, length, chunk.subspan(payload, taken));
      } else {
        sink.Unknown(delta, ticks);
      }
      pos = payload + taken;
    } else {
      // System exclusive: up to and including the first 0xF7, scanning from the byte before
      // the data (the status byte itself unless running status applies).
      const void* end = std::memchr(bytes + data - 1, 0xF7, size - (data - 1));
      if (!end) PastEnd();
      sink.SystemExclusive(delta, ticks);
      pos = static_cast<size_t>(static_cast<const std::uint8_t*>(end) - bytes) + 1;
    }
  }
}

// Reads the header into `header` and hands every track chunk to DecodeTrack with `sink`.
// Raises BinaryContentReadError; `header` is written only once all of it has been read.
template <class Sink>
void DecodeFile(BinaryContentStream& stream, BinaryContentHeader& header, Sink& sink) {
  static constexpr std::uint8_t kHeaderId[] = {'M', 'T', 'h', 'd'};
  static constexpr std::uint8_t kTrackId[] = {'M', 'T', 'r', 'k'};
  if (stream.Remaining() < 4 || std::memcmp(stream.Read(4).data(), kHeaderId, 4) != 0) {
    throw BinaryContentReadError("Not a valid midi file!");
  }
  BinaryContentHeader read;
  (void)stream.ReadUInt32();  // the header length: the body is taken to be 6 bytes
  read.setMidiFormat(stream.ReadUInt16());
  const auto trackCount = static_cast<std::int16_t>(stream.ReadUInt16());
  if (trackCount < 0) throw BinaryContentReadError("Negative track count");
  const std::uint16_t division = stream.ReadUInt16();
  read.deltaTicksPerQuarterNote = division & 0x7FFF;
  read.TimeFormat = (division & 0x8000) ? BinaryContentHelper::MidiTimeFormat::FamesPerSecond
                                        : BinaryContentHelper::MidiTimeFormat::TicksPerBeat;
  sink.Tracks(static_cast<size_t>(trackCount));
  for (int i = 0; i < trackCount; ++i) {
    if (stream.Remaining() < 4) throw BinaryContentReadError("Track chunk missing at the end of the file");
    if (std::memcmp(stream.Read(4).data(), kTrackId, 4) != 0) throw BinaryContentReadError("Invalid track!");
    const std::uint32_t length = stream.ReadUInt32();
    if (length > stream.Remaining()) throw BinaryContentReadError("Track chunk runs past the end of the file");
    DecodeTrack(stream.Read(length), sink);
  }
  header = read;
}

// Runs `read` over a stream of `bytes`, turning any failure into the file's load error
// ("Midi Failed to Load!" with the reading error as its cause).
template <class Read>
void ReadAsContentFile(std::span<const std::uint8_t> bytes, Read&& read) {
  BinaryContentStream stream(bytes);
  try {
    read(stream);
  } catch (const std::bad_alloc&) {
    stream.Close();
    throw BinaryContentLoadError("Out of memory");
  } catch (const std::exception& error) {
    stream.Close();
    throw BinaryContentLoadError(error.what());
  }
  stream.Close();
}

}  // namespace Orbrook::Synth::BinaryContent
