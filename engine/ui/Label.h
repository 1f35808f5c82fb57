#pragma once
// A text of the UI, drawn with SDL2_ttf into its rect: aligned left, centre or right and top,
// middle or bottom, optionally wrapped at the rect's width, optionally outlined (the game's
// look), and optionally shrunk to fit (best fit: the largest size from minFontSize up to
// fontSize that fits the rect; needs a window to measure, else fontSize is used).
// Labels do not catch the pointer unless raycastTarget is set.
//
// Sizes are reference pixels and follow the scales above the label. The outline fades with
// the text: its alpha is multiplied by the text's.
#include <optional>
#include <string>

#include "engine/render/DrawTypes.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Label : public Graphic {
 public:
  std::string text;
  std::string font = "regular";
  float fontSize = 32;
  TextAlign alignment = TextAlign::Center;
  TextAnchor verticalAlignment = TextAnchor::Middle;
  bool wrap = false;
  float outlineWidth = 0;
  Color outlineColor{0, 0, 0, 1};
  bool bestFit = false;
  float minFontSize = 10;

  Label() { raycastTarget = false; }
  Label(const Label&) = default;

  void SetText(std::string value) { text = std::move(value); }
  [[nodiscard]] const std::string& GetText() const { return text; }

  // The font size it was last drawn at (after best fit and scales), 0 before.
  [[nodiscard]] float DrawnFontSize() const { return drawnSize_; }

  void Draw(const UiDrawContext& context) override;

 private:
  [[nodiscard]] TextDraw Describe(const CanvasRect& rect, float size, float scale) const;
  // Empty when the size is yet to be found and the label, too faint to notice, waits for a
  // frame with time to measure it.
  std::optional<float> FitSize(const UiDrawContext& context, const CanvasRect& rect, float scale, bool mayWait);
  // Searches for the largest size that fits `rect`, measuring a few sizes.
  [[nodiscard]] float SearchFit(const UiDrawContext& context, const CanvasRect& rect, float scale) const;

  float drawnSize_ = 0;
  // Best fit is measured again only when what it depends on changes.
  std::string fitText_;
  Vec2 fitRect_{};
  float fitFor_ = 0;
  float fitWindowScale_ = 0;
  float fitSize_ = 0;
};

}  // namespace engine
