/*
 * Derives the dots from the frame count alone, so labels showing them stay in step.
 */
#include "screens/TextDotAnim.h"

#include "engine/core/Time.h"

std::string TextDotAnim::DotsFor(std::int64_t frame) {
  static const char* const kDots[] = {".", "..", "..."};
  // Frame 25 gives 2, three dots; adding 3 keeps the index within 0 to 2 for negative frames too.
  return kDots[((frame / 10) % 3 + 3) % 3];
}

void TextDotAnim::Update() {
  if (txt) txt->SetText(DotsFor(engine::Time::frameCount()));
}
