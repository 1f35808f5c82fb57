#pragma once
// What the screens ask of the song import (the importer behind it works on a thread of its
// own): start importing a file, and how far it is. Found in the scene's services; without
// one the song list offers no import.
#include <string>

struct SongImportStatus {
  enum class Phase { Idle, Working, Added, AlreadyThere, Failed };
  Phase phase = Phase::Idle;
  std::string fileName;  // the file's name, without its folder
  std::string stage;     // what it is doing ("Finding the beat")
  float share = 0;       // done, 0..1
  std::string message;   // Failed: why, a sentence naming the file
  int songIndex = -1;    // Added or AlreadyThere: the song's index
};

class SongImports {
 public:
  virtual ~SongImports() = default;
  // Starts importing `path`; false when an import is under way already.
  virtual bool Start(const std::string& path) = 0;
  // Polled once a frame on the main thread: a finished import is stored into My songs here.
  [[nodiscard]] virtual SongImportStatus Status() = 0;
  // Forgets a finished import's outcome (back to Idle).
  virtual void Dismiss() = 0;
};
