#pragma once
// A song's key: tonic and mode, with the scale and diatonic chords the parts are built from.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace songs {

enum class Mode { Major, Minor, Dorian, Mixolydian };

struct MusicKey {
  int tonic = 0;  // pitch class, 0 = C
  Mode mode = Mode::Major;

  // Parses "A minor", "F# major", "D dorian", "Bb mixolydian".
  [[nodiscard]] static std::optional<MusicKey> Parse(const std::string& text);
  [[nodiscard]] std::string ToString() const;

  [[nodiscard]] const std::array<int, 7>& Intervals() const;
  // MIDI key of scale degree `degree` (any integer; 7 is the tonic an octave up) above the
  // tonic in octave `octave` (octave 4 starts at key 60).
  [[nodiscard]] int KeyOfDegree(int degree, int octave) const;
  // The scale degree whose key is nearest to `key` (ties go down).
  [[nodiscard]] int NearestDegree(int key, int octave) const;
  [[nodiscard]] bool InScale(int key) const;
};

// The degrees (relative to the key, 0-based) of the diatonic chord on `root`: triad, plus
// the seventh when asked.
[[nodiscard]] std::vector<int> ChordDegrees(int root, bool seventh);

}  // namespace songs
