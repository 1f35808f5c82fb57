/*
 * The constructor points descriptor 2 at a temporary file and keeps a duplicate of the real one;
 * Finish restores it, then reads the file back as lines. file_ is set only when the whole set-up
 * worked, and it tells Finish whether there is anything to undo.
 */
#include "engine/core/StandardErrorCapture.h"

#include <unistd.h>

#include <cstdio>

#include "engine/core/Log.h"

namespace engine {

StandardErrorCapture::StandardErrorCapture() {
  std::FILE* file = std::tmpfile();
  if (!file) return;
  // Text already buffered belongs to the real standard error, so it goes out before the switch.
  std::fflush(stderr);
  saved_ = dup(STDERR_FILENO);
  if (saved_ < 0 || dup2(fileno(file), STDERR_FILENO) < 0) {
    if (saved_ >= 0) close(saved_);
    saved_ = -1;
    std::fclose(file);
    return;
  }
  file_ = file;
}

StandardErrorCapture::~StandardErrorCapture() { (void)Finish(); }

std::vector<std::string> StandardErrorCapture::Finish() {
  std::vector<std::string> lines;
  if (!file_) return lines;
  auto* file = static_cast<std::FILE*>(file_);
  // Cleared at once, so a second Finish, or the destructor after it, does nothing.
  file_ = nullptr;
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  saved_ = -1;
  std::rewind(file);
  std::string line;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
    if (c == '\n') {
      if (!line.empty()) lines.push_back(std::move(line));
      line.clear();
    } else if (line.size() < 4096) {
      // Bytes past 4096 are dropped until the next newline.
      line.push_back(static_cast<char>(c));
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  std::fclose(file);
  return lines;
}

void LogAudioLibraryLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    const bool serious = line.find("(EE)") != std::string::npos || line.find("(WW)") != std::string::npos;
    if (serious) {
      Log::Warning("Audio library: ", line);
    } else {
      Log::Info("Audio library: ", line);
    }
  }
}

}  // namespace engine
