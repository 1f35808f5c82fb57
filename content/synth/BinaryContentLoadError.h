#pragma once
// Raised when a song's MIDI data cannot be read. what() is "Midi Failed to Load!"; Cause()
// says what was wrong ("Invalid track!", "Invalid Var Int", ...).
#include <stdexcept>
#include <string>

namespace Orbrook::Synth::BinaryContent {

class BinaryContentLoadError : public std::runtime_error {
 public:
  explicit BinaryContentLoadError(std::string cause)
      : std::runtime_error("Midi Failed to Load!"), cause_(std::move(cause)) {}
  [[nodiscard]] const std::string& Cause() const { return cause_; }

 private:
  std::string cause_;
};

// The reading error itself (the cause above).
class BinaryContentReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Orbrook::Synth::BinaryContent
