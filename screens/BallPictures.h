#pragma once
// The picture of each ball skin of the shop, by ball index (asset paths).
#include <string>

namespace screens {

inline constexpr int kBallPictureCount = 18;

// The picture of ball `index`; the first ball's for an index out of range (a bad save).
[[nodiscard]] std::string BallPicture(int index);

}  // namespace screens
