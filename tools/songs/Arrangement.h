#pragma once
// A composed song as plain data: timed notes per part on one tempo, the sections they fall
// in, and the mixer settings of every part. The composer fills it; the MIDI writer, the
// charter and the renderer read it.
#include <cstdint>
#include <string>
#include <vector>

namespace songs {

inline constexpr int kTicksPerQuarter = 480;
inline constexpr int kTicksPerStep = kTicksPerQuarter / 4;  // one sixteenth
inline constexpr int kTicksPerBar = kTicksPerQuarter * 4;   // every song is in 4/4
inline constexpr uint8_t kDrumChannel = 9;                  // General MIDI channel 10

enum class PartRole { Drums, Bass, Chords, Pad, Lead, Counter };

struct Note {
  uint32_t tick = 0;
  uint32_t length = 0;
  uint8_t key = 60;
  uint8_t velocity = 100;
};

struct Part {
  std::string name;
  PartRole role = PartRole::Lead;
  uint8_t channel = 0;
  uint8_t program = 0;
  uint8_t volume = 100;  // CC 7
  uint8_t pan = 64;      // CC 10
  uint8_t reverb = 40;   // CC 91: the room the mixer sends the part's role to
  std::vector<Note> notes;
};

enum class SectionKind { Intro, Verse, PreChorus, Chorus, Bridge, Breakdown, Solo, Outro };

struct Section {
  SectionKind kind = SectionKind::Verse;
  int firstBar = 0;
  int bars = 8;
  int energy = 2;  // 1 quiet .. 3 full
};

struct Arrangement {
  uint32_t microsPerQuarter = 500000;
  int bars = 0;
  std::vector<Section> sections;
  std::vector<Part> parts;

  [[nodiscard]] double SecondsPerTick() const { return microsPerQuarter / 1e6 / kTicksPerQuarter; }
  [[nodiscard]] double TickToSeconds(uint64_t tick) const { return static_cast<double>(tick) * SecondsPerTick(); }
  [[nodiscard]] uint32_t EndTick() const { return static_cast<uint32_t>(bars) * kTicksPerBar; }
  [[nodiscard]] const Section* SectionAtBar(int bar) const;
};

[[nodiscard]] const char* ToString(SectionKind kind);

}  // namespace songs
