#pragma once
// Random MIDI files for the differential tests: every event kind the reader knows, running
// status after any status byte, meta lengths that disagree with the fixed-size kinds, deltas
// of one to four bytes (some tracks wrap their 32-bit tick sum), ties across tracks, notes
// that are not closed or closed twice, and now and then a damaged byte or a cut.
#include <cstdint>
#include <random>
#include <vector>

#include "tests/unit/content/MidiBytes.h"

namespace content_test {

inline Bytes RandomMidi(std::uint32_t seed) {
  std::mt19937 random(seed);
  auto pick = [&](std::uint32_t bound) { return static_cast<std::uint32_t>(random() % bound); };
  auto byte = [&](std::uint32_t bound = 256) { return static_cast<std::uint8_t>(pick(bound)); };
  static constexpr std::uint8_t kNotes[] = {60, 64, 72, 74, 76, 77, 84, 96, 102, 119, 120, 124, 40};

  const std::uint32_t trackCount = pick(10) == 0 ? pick(2) : 2 + pick(7);
  Bytes file = Header(static_cast<std::uint16_t>(pick(4)), static_cast<std::uint16_t>(trackCount),
                      pick(20) == 0 ? static_cast<std::uint16_t>(pick(0x10000)) : static_cast<std::uint16_t>(96 + pick(900)));
  for (std::uint32_t t = 0; t < trackCount; ++t) {
    Bytes events;
    const bool hugeDeltas = pick(8) == 0;
    const std::uint32_t count = pick(60);
    std::vector<std::uint8_t> open;  // notes this track has opened and not closed
    bool hasStatus = false;
    std::uint8_t lastStatus = 0;
    for (std::uint32_t e = 0; e < count; ++e) {
      const std::uint32_t delta = hugeDeltas ? 0x0FFFFFFF - pick(1000) : pick(4) == 0 ? 0 : pick(3) == 0 ? pick(300) : pick(40);
      const Bytes time = Vlq(delta);
      events.insert(events.end(), time.begin(), time.end());
      std::uint8_t status = 0;
      Bytes data;
      const std::uint32_t kind = pick(20);
      const std::uint8_t channel = pick(6) == 0 ? 9 : byte(3);
      if (kind < 12) {  // notes, mostly paired
        std::uint8_t note = kNotes[pick(sizeof(kNotes))];
        bool on = open.empty() || pick(2) == 0;
        if (!on && pick(30) != 0) {
          note = open.back();
          open.pop_back();
        }
        if (on) open.push_back(note);
        const bool zeroVelocity = !on && pick(2) == 0;
        status = static_cast<std::uint8_t>((on || zeroVelocity ? 0x90 : 0x80) | channel);
        data = {note, static_cast<std::uint8_t>(on ? 1 + byte(127) : zeroVelocity ? 0 : byte(128))};
      } else if (kind < 15) {  // other channel events
        static constexpr std::uint8_t kTypes[] = {0xA0, 0xB0, 0xC0, 0xD0, 0xE0};
        const std::uint8_t type = kTypes[pick(5)];
        status = static_cast<std::uint8_t>(type | channel);
        data = {byte(128)};
        if (type != 0xC0 && type != 0xD0) data.push_back(byte(128));
      } else if (kind < 19) {  // meta events
        static constexpr std::uint8_t kMeta[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                                                 0x20, 0x2F, 0x51, 0x54, 0x58, 0x59, 0x7F, 0x21};
        const std::uint8_t type = kMeta[pick(sizeof(kMeta))];
        status = 0xFF;
        std::uint8_t length = byte(6);
        if (type == 0x51 && pick(4) != 0) length = 3;
        data = {type, length};
        const std::uint32_t payload = type == 0x51 ? 3u : type == 0x20 ? 1u : type == 0x2F ? 0u : length;
        for (std::uint32_t i = 0; i < payload; ++i) data.push_back(type >= 0x01 && type <= 0x07 ? byte() : byte(128));
      } else {  // system exclusive
        status = pick(4) == 0 ? 0xF7 : 0xF0;
        for (std::uint32_t i = pick(4); i > 0; --i) data.push_back(byte(0x7F));
        if (status == 0xF0) data.push_back(0xF7);
      }
      // Running status: leave the status byte out when it repeats and the data start with a
      // data byte (a meta type or a system-exclusive body may not).
      const bool running = hasStatus && status == lastStatus && !data.empty() && data[0] < 0x80 && pick(3) != 0;
      if (!running) events.push_back(status);
      events.insert(events.end(), data.begin(), data.end());
      hasStatus = true;
      lastStatus = status;
    }
    if (pick(3) != 0) events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
    const Bytes chunk = Track(events);
    file.insert(file.end(), chunk.begin(), chunk.end());
  }
  if (pick(6) == 0 && file.size() > 14) {  // damage
    if (pick(2) == 0) {
      file.resize(14 + pick(static_cast<std::uint32_t>(file.size() - 14)));
    } else {
      file[14 + pick(static_cast<std::uint32_t>(file.size() - 14))] = byte();
    }
  }
  return file;
}

}  // namespace content_test
