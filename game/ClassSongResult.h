#pragma once
// The best result of one played song, saved inside the player record.

class ClassSongResult {
 public:
  int index = 0;  // song index
  int star = 0;   // stars the song has yielded so far, 0 to 3
  int bestscore = 0;
  float duration_play = 0;  // seconds

  bool operator==(const ClassSongResult&) const = default;
};
