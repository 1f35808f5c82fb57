#pragma once
// Raised when a song's MIDI data reads but cannot give a beat map.
#include <stdexcept>

namespace Orbrook::Data {

class NoteGenerationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Orbrook::Data
