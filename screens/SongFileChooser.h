#pragma once
// The desktop's own file chooser, as the song list's "Add your song" uses it. Found in the
// scene's services; without one, or when Open says no, the game asks for a path itself.
#include <string>

struct SongFileAnswer {
  enum class State { Pending, Chosen, Cancelled, Failed };
  State state = State::Pending;
  std::string path;
  std::string error;
};

class SongFileChooser {
 public:
  virtual ~SongFileChooser() = default;
  // Opens the chooser; false when this desktop has none.
  virtual bool Open() = 0;
  [[nodiscard]] virtual SongFileAnswer Poll() = 0;
};
