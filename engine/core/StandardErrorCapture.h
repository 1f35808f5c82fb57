#pragma once
// Catches what libraries print straight to standard error (OpenAL Soft's "AL lib:" lines,
// ALSA's "ALSA lib" lines while a sound device is probed) so the engine can pass it through
// its own log, at its levels and --log-level, instead of letting it reach the terminal. While
// one lives, file descriptor 2 goes to a temporary file; Finish (or the destructor) puts it
// back. Meant for short calls on the main thread: anything else written meanwhile is caught
// too.
#include <string>
#include <vector>

namespace engine {

class StandardErrorCapture {
 public:
  StandardErrorCapture();
  ~StandardErrorCapture();
  StandardErrorCapture(const StandardErrorCapture&) = delete;
  StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

  // Puts standard error back and returns the lines written meanwhile (none if the capture
  // could not be set up, in which case they went to standard error as usual).
  std::vector<std::string> Finish();

 private:
  int saved_ = -1;     // the real standard error, duplicated
  void* file_ = nullptr;  // the temporary file (a FILE*)
};

// Passes lines a sound library printed through the log: errors and warnings of OpenAL as
// warnings, everything else (ALSA's probing) as information.
void LogAudioLibraryLines(const std::vector<std::string>& lines);

}  // namespace engine
