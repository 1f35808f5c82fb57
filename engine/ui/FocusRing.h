#pragma once
// The ring around the widget that has keyboard or pad focus: a rounded band with a dark
// line on each side, a little outside the widget, breathing gently once a second so the eye
// finds it. Its look is a style the game sets once (UiInput::ringStyle).
#include "engine/core/Math.h"
#include "engine/render/DrawTypes.h"

namespace engine {

class Painter;

struct FocusRingStyle {
  Color color{1, 0.84f, 0.25f, 1};      // the band
  Color edge{0.12f, 0.07f, 0.05f, 1};   // the lines either side of it
  float width = 7;                      // the band, reference pixels
  float edgeWidth = 3;
  float gap = 5;                        // between the widget and the ring
  float cornerRadius = 40;              // at most; never more than half the ring's height
  float pulse = 3;                      // how far the ring breathes out and back
};

// Draws the ring around `around` (canvas pixels) at `seconds` of unscaled time.
void DrawFocusRing(Painter& painter, const DrawLayer& layer, const CanvasRect& around, const FocusRingStyle& style,
                   double seconds);

}  // namespace engine
