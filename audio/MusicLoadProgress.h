#pragma once
// Receives the progress of a song fetch, 0 to 1 (the waiting overlay shows it). The screens
// implement it and register it with AudioHooks; without one the progress goes nowhere.
class MusicLoadProgress {
 public:
  virtual ~MusicLoadProgress() = default;
  virtual void SetProgress(float /*ratio*/) {}
};
