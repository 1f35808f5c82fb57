#pragma once
// An image as the bytes of a PNG file, made in memory, so that whoever writes it can write
// it whole (to a temporary file renamed into place) or not at all.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

struct PngBytes {
  std::vector<std::uint8_t> bytes;
  std::string error;  // empty exactly on success
  [[nodiscard]] bool ok() const noexcept { return error.empty(); }
};

[[nodiscard]] PngBytes EncodePng(const Image& image);

}  // namespace engine
