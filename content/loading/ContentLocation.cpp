/*
 * Builds a content path by appending .bin as text, so dots in the name survive.
 */
#include "content/loading/ContentLocation.h"

#include "engine/core/Paths.h"

namespace Orbrook::Content {

std::filesystem::path ContentPath(std::string_view fileName) {
  return engine::Paths::Assets() / (std::string(fileName) + ".bin");
}

}  // namespace Orbrook::Content
