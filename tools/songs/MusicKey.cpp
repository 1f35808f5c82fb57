/*
 * Converts between key names, scale degrees and MIDI keys. Parse reduces a name to a tonic and a
 * mode; Intervals picks the mode's semitone table, on which KeyOfDegree and InScale both rest.
 * NearestDegree searches by calling KeyOfDegree, so the two agree on octave numbering.
 */
#include "tools/songs/MusicKey.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace songs {
namespace {

constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> kDorian{0, 2, 3, 5, 7, 9, 10};
constexpr std::array<int, 7> kMixolydian{0, 2, 4, 5, 7, 9, 10};
// There is one spelling per pitch class, so a parsed "Db major" prints as "C# major".
constexpr const char* kNames[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};

// Rounds down where plain division rounds towards zero: -1 over 7 gives -1, which keeps the step
// in KeyOfDegree within 0 to 6.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

std::optional<MusicKey> MusicKey::Parse(const std::string& text) {
  if (text.empty()) return std::nullopt;
  static constexpr int kLetter[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (letter < 'A' || letter > 'G') return std::nullopt;
  MusicKey key;
  key.tonic = kLetter[letter - 'A'];
  size_t pos = 1;
  if (pos < text.size() && (text[pos] == '#' || text[pos] == 'b')) {
    // Adding 11 modulo 12 lowers by a semitone without going negative: Cb gives 11.
    key.tonic = (key.tonic + (text[pos] == '#' ? 1 : 11)) % 12;
    ++pos;
  }
  std::string mode = text.substr(pos);
  while (!mode.empty() && mode.front() == ' ') mode.erase(mode.begin());
  if (mode == "major") key.mode = Mode::Major;
  else if (mode == "minor") key.mode = Mode::Minor;
  else if (mode == "dorian") key.mode = Mode::Dorian;
  else if (mode == "mixolydian") key.mode = Mode::Mixolydian;
  else return std::nullopt;
  return key;
}

std::string MusicKey::ToString() const {
  // Indexed by the enum's value, so the order must match Mode.
  static constexpr const char* kModes[4] = {"major", "minor", "dorian", "mixolydian"};
  return std::string(kNames[tonic]) + " " + kModes[static_cast<int>(mode)];
}

const std::array<int, 7>& MusicKey::Intervals() const {
  switch (mode) {
    case Mode::Major: return kMajor;
    case Mode::Minor: return kMinor;
    case Mode::Dorian: return kDorian;
    case Mode::Mixolydian: return kMixolydian;
  }
  return kMajor;
}

int MusicKey::KeyOfDegree(int degree, int octave) const {
  int oct = FloorDiv(degree, 7);
  int step = degree - oct * 7;
  // In C major, degree -1 at octave 4 is step 6 one octave down: 12 * 4 + 0 + 11 = 59.
  return 12 * (octave + 1 + oct) + tonic + Intervals()[static_cast<size_t>(step)];
}

int MusicKey::NearestDegree(int key, int octave) const {
  int best = 0;
  int bestDistance = 1000;
  // Covers three octaves below to four above; a key beyond that gets the end degree.
  for (int d = -21; d <= 28; ++d) {
    int distance = std::abs(KeyOfDegree(d, octave) - key);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = d;
    }
  }
  return best;
}

bool MusicKey::InScale(int key) const {
  int pc = ((key - tonic) % 12 + 12) % 12;
  for (int i : Intervals()) {
    if (i == pc) return true;
  }
  return false;
}

std::vector<int> ChordDegrees(int root, bool seventh) {
  std::vector<int> d{root, root + 2, root + 4};
  if (seventh) d.push_back(root + 6);
  return d;
}

}  // namespace songs
