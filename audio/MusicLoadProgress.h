#pragma once
// Receives the progress of a song fetch, 0 to 1 (the waiting overlay shows it). Found in the
// scene's services; without one the progress goes nowhere.
class MusicLoadProgress {
 public:
  virtual ~MusicLoadProgress() = default;
  virtual void SetProgress(float ratio) = 0;
};
