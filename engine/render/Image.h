#pragma once
// Pixels read back from the render target: rows top to bottom, 4 bytes R, G, B, A each.
#include <array>
#include <cstdint>
#include <vector>

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  [[nodiscard]] bool Empty() const { return width <= 0 || height <= 0; }
  // The pixel at (x, y); transparent black outside the image.
  [[nodiscard]] std::array<std::uint8_t, 4> At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
};

}  // namespace engine
