#pragma once
// Game pads through SDL's game controller layer, beside the window. Every pad SDL can map
// (its own controller database, the SDL_GAMECONTROLLERCONFIG variable, and the lines of
// `gamecontrollerdb.txt` in the data folder when there is one) is opened as it is plugged in
// and let go when it is pulled out; several may be in at once. Once per frame, in the Input
// phase, each pad's buttons and axes are read and what changed is pushed to the App's input
// as pad events, so they reach the game, and a replay's tape, like keys do. Sticks have a
// round dead zone and report 0 inside it; a pad pulled out releases what it held.
//
// The pad in use (the last one pressed or moved) is the App's Vibration outlet: each buzz is
// a short rumble on it, the small motor strongly and the large one lightly, which feels like
// a phone's short buzz.
//
// Construct it after the App; it starts and stops SDL's game controller subsystem itself, so
// it works with or without a window (tests attach SDL's virtual pads to it).
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/core/App.h"

struct _SDL_GameController;

namespace engine {

struct GamepadSettings {
  float deadZone = 0.24f;        // of a stick's full travel (SDL's usual 7849 of 32767)
  float triggerDeadZone = 0.05f;
  float rumbleLow = 0.25f;       // the large, slow motor, 0..1
  float rumbleHigh = 0.75f;      // the small, fast motor, 0..1
  std::uint32_t rumbleMs = 150;
  // Extra controller mappings, read when the pads start if the file exists.
  std::optional<std::filesystem::path> mappingsFile;
};

class Gamepads : public Subsystem {
 public:
  explicit Gamepads(App& app, GamepadSettings settings = {});
  ~Gamepads() override;
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // False when SDL's game controller subsystem could not start (an error was logged).
  [[nodiscard]] bool Ok() const { return started_; }
  [[nodiscard]] int Count() const { return static_cast<int>(pads_.size()); }
  // The pad last pressed or moved, if it is still plugged in.
  [[nodiscard]] std::optional<int> PadInUse() const { return inUse_; }

  // Opens new pads, lets go of pulled ones and pushes what changed (the Input phase hook).
  void Poll();
  // A short rumble on the pad in use (the Vibration outlet).
  void Rumble();

  // A stick's two axes in SDL's units, with the dead zone applied and scaled to -1..1.
  [[nodiscard]] static std::pair<float, float> Stick(std::int16_t x, std::int16_t y, float deadZone);

 private:
  struct Pad {
    _SDL_GameController* controller = nullptr;
    std::string name;
    std::uint32_t buttons = 0;  // bit per PadButton
    float axes[static_cast<int>(PadAxis::Count)] = {};
    bool saidNoRumble = false;
  };

  void OpenNew();
  void Release(int id, Pad& pad);
  void Read(int id, Pad& pad);

  App& app_;
  GamepadSettings settings_;
  bool started_ = false;
  std::map<int, Pad> pads_;  // by SDL instance id
  std::set<int> unmapped_;   // joysticks already reported as having no mapping
  std::optional<int> inUse_;
  int hook_ = 0;
  int outlet_ = 0;
};

}  // namespace engine
