/*
 * Reads SDL's game pads by polling and turns differences from the last reading into pad events on
 * the App's Input. Poll runs in the Input phase: it drops pads that were pulled out, opens new
 * ones, then lets Read compare each open pad with the state kept in its Pad. Read also notes which
 * pad was used last, and Rumble, called as a Vibration outlet, buzzes that one. The hooks exist
 * only if the subsystem started, and the destructor undoes the setup on the same condition.
 */
#include "engine/window/Gamepads.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Vibration.h"

namespace engine {
namespace {

// The position in this table is the PadButton value and the bit in Pad::buttons, so the order must
// match the enum. The assertion below checks the count, not the order.
constexpr SDL_GameControllerButton kSdlButtons[] = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,           SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,          SDL_CONTROLLER_BUTTON_BACK,        SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_LEFTSTICK,   SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,  SDL_CONTROLLER_BUTTON_DPAD_LEFT,   SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};
static_assert(std::size(kSdlButtons) == static_cast<size_t>(PadButton::Count));

constexpr int kAxes = static_cast<int>(PadAxis::Count);

// A reading kept to 1/256 steps, so a stick held still does not send a stream of tiny moves.
float Quantise(float value) { return std::round(value * 256.0f) / 256.0f; }

// -32768 / 32767 falls just below -1, hence the clamp.
float Unit(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

// A strength of 0.25 becomes 16384 of 65535; values outside 0..1 are clamped first.
Uint16 Motor(float strength) { return static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 65535)); }

}  // namespace

// With a dead zone of 0.24, a stick pushed 0.62 to the right gives (0.62 - 0.24) / 0.76 = 0.5. The
// direction is kept because both axes share one scale. The early return also keeps out a division
// by zero, from a centred stick or a dead zone of 1. Corners, where the length exceeds 1, are
// capped at full travel.
std::pair<float, float> Gamepads::Stick(std::int16_t x, std::int16_t y, float deadZone) {
  const float fx = Unit(x);
  const float fy = Unit(y);
  const float length = std::sqrt(fx * fx + fy * fy);
  if (length <= deadZone || deadZone >= 1) return {0.0f, 0.0f};
  // Past the dead zone the travel starts again from 0, so small moves stay small.
  const float scale = std::min(1.0f, (length - deadZone) / (1 - deadZone)) / length;
  return {Quantise(fx * scale), Quantise(fy * scale)};
}

Gamepads::Gamepads(App& app, GamepadSettings settings) : app_(app), settings_(std::move(settings)) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Pads are read while the window would be in the background too; pausing is the game's call.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Error("Could not start the game pads: ", SDL_GetError());
    return;
  }
  started_ = true;
  // The pads are read once a frame rather than through SDL's event queue, which nothing
  // empties when there is no window.
  SDL_GameControllerEventState(SDL_IGNORE);
  SDL_JoystickEventState(SDL_IGNORE);
  if (settings_.mappingsFile) {
    std::error_code error;
    if (std::filesystem::is_regular_file(*settings_.mappingsFile, error)) {
      const int added = SDL_GameControllerAddMappingsFromFile(settings_.mappingsFile->string().c_str());
      if (added < 0) {
        Log::Warning("Could not read the pad mappings in ", settings_.mappingsFile->string(), ": ", SDL_GetError());
      } else {
        Log::Info("Read ", added, " pad mappings from ", settings_.mappingsFile->string());
      }
    }
  }
  hook_ = app_.AddHook(FramePhase::Input, [this] { Poll(); });
  outlet_ = Vibration::Of(app_).AddOutlet([this] { Rumble(); });
}

Gamepads::~Gamepads() {
  if (!started_) return;
  // Both callbacks capture `this`, so they are removed before the pads go.
  app_.RemoveHook(hook_);
  if (auto* vibration = app_.GetSubsystem<Vibration>()) vibration->RemoveOutlet(outlet_);
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
  pads_.clear();
  // Turns SDL's pad and joystick events back on, which the constructor had switched off.
  SDL_JoystickEventState(SDL_ENABLE);
  SDL_GameControllerEventState(SDL_ENABLE);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::OpenNew() {
  const int devices = SDL_NumJoysticks();
  for (int index = 0; index < devices; ++index) {
    // A device's index can shift as others come and go; its instance id does not, so the maps are
    // keyed by the id.
    const int id = SDL_JoystickGetDeviceInstanceID(index);
    if (id < 0 || pads_.contains(id) || unmapped_.contains(id)) continue;
    if (!SDL_IsGameController(index)) {
      char guid[33] = {};
      SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
      const char* name = SDL_JoystickNameForIndex(index);
      Log::Warning("A joystick with no pad mapping is ignored: ", name ? name : "(no name)", " (", guid,
                   "); a line for it in gamecontrollerdb.txt in the data folder makes it a pad");
      unmapped_.insert(id);
      continue;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(index);
    if (!controller) {
      Log::Warning("Could not open a game pad: ", SDL_GetError());
      // Remembered like an unmapped joystick, so a failed open is not retried and logged every
      // frame.
      unmapped_.insert(id);
      continue;
    }
    const char* name = SDL_GameControllerName(controller);
    Pad& pad = pads_[id];
    pad.controller = controller;
    pad.name = name ? name : "game pad";
    Log::Info("Game pad connected: ", pad.name);
  }
}

// Sends releases just for what is held or off centre, then clears the record. Poll calls it before
// the pad is erased, so the game is not left with a stuck button.
void Gamepads::Release(int id, Pad& pad) {
  Input& input = app_.GetInput();
  for (size_t b = 0; b < std::size(kSdlButtons); ++b) {
    if (pad.buttons & (1u << b)) input.PushPadButton({id, static_cast<PadButton>(b), false});
  }
  for (int a = 0; a < kAxes; ++a) {
    if (pad.axes[a] != 0) input.PushPadAxis({id, static_cast<PadAxis>(a), 0});
  }
  pad.buttons = 0;
  std::fill(std::begin(pad.axes), std::end(pad.axes), 0.0f);
}

void Gamepads::Read(int id, Pad& pad) {
  Input& input = app_.GetInput();
  bool used = false;
  for (size_t b = 0; b < std::size(kSdlButtons); ++b) {
    const bool down = SDL_GameControllerGetButton(pad.controller, kSdlButtons[b]) != 0;
    const std::uint32_t bit = 1u << b;
    if (down == ((pad.buttons & bit) != 0)) continue;
    pad.buttons ^= bit;
    input.PushPadButton({id, static_cast<PadButton>(b), down});
    // Letting go does not make a pad the one in use; a press or an axis away from 0 does. If two
    // pads are used in one frame, the one with the higher id wins, as it is read later.
    used = used || down;
  }
  float axes[kAxes];
  const auto axis = [&](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(pad.controller, a); };
  // The slots of `axes` are cast to PadAxis below: left x and y, right x and y, then the left and
  // right triggers.
  std::tie(axes[0], axes[1]) = Stick(axis(SDL_CONTROLLER_AXIS_LEFTX), axis(SDL_CONTROLLER_AXIS_LEFTY), settings_.deadZone);
  std::tie(axes[2], axes[3]) = Stick(axis(SDL_CONTROLLER_AXIS_RIGHTX), axis(SDL_CONTROLLER_AXIS_RIGHTY), settings_.deadZone);
  const auto trigger = [&](SDL_GameControllerAxis a) {
    const float value = Unit(axis(a));
    // Unlike a stick, a trigger is not rescaled past its dead zone: a pull of 0.06 reports 15/256,
    // about 0.059.
    return value <= settings_.triggerDeadZone ? 0.0f : Quantise(value);
  };
  axes[4] = trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
  axes[5] = trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  for (int a = 0; a < kAxes; ++a) {
    // Exact comparison works because both values were rounded to the same steps.
    if (axes[a] == pad.axes[a]) continue;
    pad.axes[a] = axes[a];
    input.PushPadAxis({id, static_cast<PadAxis>(a), axes[a]});
    used = used || axes[a] != 0;
  }
  if (used) inUse_ = id;
}

void Gamepads::Poll() {
  if (!started_) return;
  SDL_GameControllerUpdate();  // also finds pads plugged in since the last frame
  for (auto it = pads_.begin(); it != pads_.end();) {
    if (SDL_GameControllerGetAttached(it->second.controller)) {
      ++it;
      continue;
    }
    Log::Info("Game pad disconnected: ", it->second.name);
    Release(it->first, it->second);
    SDL_GameControllerClose(it->second.controller);
    if (inUse_ == it->first) inUse_.reset();
    it = pads_.erase(it);
  }
  // Opening comes before reading, so a new pad's held buttons are reported in the frame it
  // appears.
  OpenNew();
  for (auto& [id, pad] : pads_) Read(id, pad);
}

void Gamepads::Rumble() {
  if (!inUse_) return;
  const auto it = pads_.find(*inUse_);
  if (it == pads_.end()) return;
  Pad& pad = it->second;
  if (SDL_GameControllerRumble(pad.controller, Motor(settings_.rumbleLow), Motor(settings_.rumbleHigh),
                               settings_.rumbleMs) != 0 &&
      !pad.saidNoRumble) {
    Log::Info("The game pad ", pad.name, " cannot rumble: ", SDL_GetError());
    // Kept per pad, so the message appears once until the pad is plugged in again.
    pad.saidNoRumble = true;
  }
}

}  // namespace engine
