#pragma once
// A fingerprint of draws (engine-internal): equal draws give equal hashes, so a cached layer
// group knows when it must be drawn again. The draws are taken in the order given: the layer
// and order numbers that sorted them change no pixel, so a look drawn on other layers has the
// same fingerprint (a cross-fade's look faded in is then the group's own).
#include <cstdint>
#include <span>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Letterbox.h"

namespace engine {

[[nodiscard]] std::uint64_t HashDraws(std::span<const DrawCommand* const> commands, std::uint64_t seed = 0);
// What maps the draws to pixels: the camera and the window's size.
[[nodiscard]] std::uint64_t HashView(const Camera& camera, const Letterbox& window, std::uint64_t seed = 0);

}  // namespace engine
