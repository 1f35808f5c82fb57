#pragma once
// A picture of the UI: an SVG or PNG of the assets folder drawn into its rect (or a plain
// rectangle of its colour, optionally with rounded corners, when it has no sprite), tinted by
// its colour, optionally keeping the image's aspect ratio inside the rect, and optionally
// only partly filled:
//   Horizontal / Vertical  the sprite is cut off (clipped) at `fillAmount` of its rect
//   Radial360              a pie or ring (see fillInnerRatio) of `fillAmount` of a turn, drawn
//                          as a flat shape in the image's colour (the sprite is not used)
// See ImageFill.h for the origins.
#include <string>
#include <vector>

#include "engine/render/PictureSource.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImageFill.h"

namespace engine {

class UiImage : public Graphic, public PictureSource {
 public:
  std::string sprite;  // path in the assets folder ("art/ui/star.svg"); empty: a plain rect
  // Pictures code may switch `sprite` to (a chosen ball, a selected frame): they are made
  // ready with the scene like the sprite itself.
  std::vector<std::string> alternateSprites;
  bool preserveAspect = false;
  FillMethod fillMethod = FillMethod::None;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1;
  float fillInnerRatio = 0;  // radial only: 0 a pie, 0.8 a thin ring
  float cornerRadius = 0;    // a plain rect (no sprite) gets rounded corners, reference pixels

  UiImage() = default;
  UiImage(const UiImage&) = default;

  // A sprite that replaces `sprite` while set (a button's pressed or disabled picture).
  void SetOverrideSprite(std::string file) { overrideSprite_ = std::move(file); }
  [[nodiscard]] const std::string& ShownSprite() const { return overrideSprite_.empty() ? sprite : overrideSprite_; }

  void Draw(const UiDrawContext& context) override;
  void ListPictures(std::vector<PictureUse>& out) const override;
  // Where `file` is drawn when this image shows it at rest.
  [[nodiscard]] PictureUse UseOf(const std::string& file) const;

 private:
  std::string overrideSprite_;
};

}  // namespace engine
