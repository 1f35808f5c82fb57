#pragma once
// Where a banner sits on the screen.
#include <cstdint>

namespace Orbrook::Utils {

enum class AdsBannerPosition : std::int32_t { TOP = 1, BOTTOM = 2 };

}  // namespace Orbrook::Utils
