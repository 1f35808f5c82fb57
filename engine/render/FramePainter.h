#pragma once
// The painter of the running App's window, for components that draw themselves; null when
// there is no App or no working window (headless runs without a screenshot).
namespace engine {

class Painter;

[[nodiscard]] Painter* FramePainter();

}  // namespace engine
