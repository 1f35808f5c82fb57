#pragma once
// The player's preferences that are not part of the player record, each one key of the
// settings store, read when asked and saved as soon as it changes. A light view: make one
// where it is needed (it holds no state of its own).
//
//   "audioOffset"       int, ms, -300..300 (0): how late the player hears the sound; the
//                       spawner's launch clock runs that much behind the song
//   "resumeCountdown"   int 1/0 (1): Resume on the pause panel counts 3, 2, 1 first
//   "pauseOnFocusLoss"  int 1/0 (1): a run pauses when the window loses focus
//   "fullScreen"        int 1/0 (0): the window fills the screen
//
// The music and sound switches are the sound manager's ("music", "sound"); the window's
// size and place are kept by the program (app/WindowPlacement).
#include <string_view>

#include "engine/storage/SettingsStore.h"

class PlayerSettings {
 public:
  static constexpr int kOffsetLimitMs = 300;
  static constexpr int kOffsetStepMs = 5;
  static constexpr std::string_view kAudioOffset = "audioOffset";
  static constexpr std::string_view kResumeCountdown = "resumeCountdown";
  static constexpr std::string_view kPauseOnFocusLoss = "pauseOnFocusLoss";
  static constexpr std::string_view kFullScreen = "fullScreen";

  explicit PlayerSettings(engine::SettingsStore& store = engine::SettingsStore::Instance()) : store_(store) {}

  // A stored value outside the range is read as the nearest allowed one.
  [[nodiscard]] int AudioOffsetMs() const;
  [[nodiscard]] float AudioOffsetSeconds() const { return static_cast<float>(AudioOffsetMs()) / 1000.0f; }
  // Clamped to the range; answers the value kept.
  int SetAudioOffsetMs(int milliseconds);

  [[nodiscard]] bool ResumeCountdown() const { return Flag(kResumeCountdown, true); }
  void SetResumeCountdown(bool on) { SetFlag(kResumeCountdown, on); }
  [[nodiscard]] bool PauseOnFocusLoss() const { return Flag(kPauseOnFocusLoss, true); }
  void SetPauseOnFocusLoss(bool on) { SetFlag(kPauseOnFocusLoss, on); }
  [[nodiscard]] bool FullScreen() const { return Flag(kFullScreen, false); }
  void SetFullScreen(bool on) { SetFlag(kFullScreen, on); }

  [[nodiscard]] static int ClampOffsetMs(int milliseconds);

 private:
  [[nodiscard]] bool Flag(std::string_view key, bool fallback) const;
  void SetFlag(std::string_view key, bool on);

  engine::SettingsStore& store_;
};
