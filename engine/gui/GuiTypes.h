#pragma once
// Values the immediate-mode GUI speaks in. Sizes and positions are GUI units: pixels of a
// window the size of the default one (450 x 800); larger windows scale them up
// (ImmediateGui::Scale), so a layout keeps its proportions and its text stays sharp.
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

struct GuiRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  [[nodiscard]] bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  [[nodiscard]] Vec2 Center() const { return {x + width / 2, y + height / 2}; }
  bool operator==(const GuiRect&) const = default;
};

struct GuiWindowStyle {
  bool titleBar = true;
  bool movable = false;   // dragged by any empty spot; the new place is written back to the rect
  bool fullScreen = false;  // covers the whole window; takes every pointer and key while shown
  bool scrollbar = true;
  std::optional<Color> background;
  std::optional<Color> tint;  // buttons and frames drawn in this colour
};

struct GuiTextStyle {
  Color color{1, 1, 1, 1};
  bool centred = false;
  bool wrap = true;
};

// A widget drawn in the last frame, for tests that find and press widgets by their text.
struct GuiItem {
  enum class Kind { Window, Label, Button, TextField, Toggle, Text };
  Kind kind = Kind::Label;
  std::string text;  // label, button caption, the field's contents, the text shown
  GuiRect pixels;    // where it is in window pixels
};

}  // namespace engine
