/*
 * Attaches a virtual controller to SDL, opens it, and passes button and axis states to it until it
 * is unplugged. Rumble requests come back through a static callback into the object's list.
 */
#include "tests/support/VirtualPad.h"

#include <gtest/gtest.h>

namespace testing_support {

VirtualPad::VirtualPad() {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Test pad";
  // SDL hands this pointer back to OnRumble, so the object must stay at its address while
  // attached.
  desc.userdata = this;
  desc.Rumble = &VirtualPad::OnRumble;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) {
    ADD_FAILURE() << "no virtual pad: " << SDL_GetError();
    return;
  }
  joystick_ = SDL_JoystickOpen(index);
  if (!joystick_) {
    ADD_FAILURE() << "the virtual pad does not open: " << SDL_GetError();
    return;
  }
  id_ = SDL_JoystickInstanceID(joystick_);
}

int VirtualPad::OnRumble(void* self, Uint16 low, Uint16 high) {
  if (low != 0 || high != 0) static_cast<VirtualPad*>(self)->rumbles_.push_back({low, high});
  // Zero tells SDL that the rumble succeeded.
  return 0;
}

void VirtualPad::Button(SDL_GameControllerButton button, bool down) {
  if (joystick_) SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
}

void VirtualPad::Axis(SDL_GameControllerAxis axis, std::int16_t value) {
  if (joystick_) SDL_JoystickSetVirtualAxis(joystick_, axis, value);
}

void VirtualPad::Unplug() {
  if (!joystick_) return;
  // The device index of this pad among those plugged in.
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    // Detaching needs a device index, which shifts as pads come and go, so it is looked up from
    // the stable instance id.
    if (SDL_JoystickGetDeviceInstanceID(index) == id_) {
      SDL_JoystickDetachVirtual(index);
      break;
    }
  }
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
}

}  // namespace testing_support
