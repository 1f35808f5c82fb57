/*
 * Builds the asset path of a ball's picture, padding the number to two digits: 7 gives
 * art/balls/ball_07.svg.
 */
#include "screens/BallPictures.h"

#include "engine/core/Log.h"

namespace screens {

std::string BallPicture(int index) {
  if (index < 0 || index >= kBallPictureCount) {
    engine::Log::Warning("No ball skin ", index, "; showing the first one");
    index = 0;
  }
  return engine::Concat("art/balls/ball_", index < 10 ? "0" : "", index, ".svg");
}

}  // namespace screens
