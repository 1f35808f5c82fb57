#pragma once
// One of SDL's virtual game pads, plugged in for a test: its buttons and axes are set as a
// player would hold them (the game's pad layer reads them at its next poll), and the rumbles
// the game asks of it are kept. SDL's game controller subsystem must be running (an
// engine::Gamepads starts it). Pulled out when destroyed, or by Unplug.
#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

namespace testing_support {

class VirtualPad {
 public:
  struct Rumble {
    std::uint16_t low;
    std::uint16_t high;
  };

  VirtualPad();
  ~VirtualPad() { Unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  [[nodiscard]] bool Plugged() const { return joystick_ != nullptr; }
  // SDL's instance id: the pad number the engine's pad events carry.
  [[nodiscard]] int Id() const { return id_; }
  void Button(SDL_GameControllerButton button, bool down);
  // -32768..32767 for sticks, 0..32767 for triggers.
  void Axis(SDL_GameControllerAxis axis, std::int16_t value);
  void Unplug();

  // Rumbles asked for, strongest motor values; a stop (0, 0) is not kept.
  [[nodiscard]] const std::vector<Rumble>& Rumbles() const { return rumbles_; }

 private:
  static int OnRumble(void* self, Uint16 low, Uint16 high);

  SDL_Joystick* joystick_ = nullptr;
  int id_ = -1;
  std::vector<Rumble> rumbles_;
};

}  // namespace testing_support
