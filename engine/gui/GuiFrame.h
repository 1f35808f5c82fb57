#pragma once
// What a GUI pass draws with: windows and the widgets inside them, laid out top to bottom
// (SameLine puts the next widget beside the last). Immediate mode: a widget exists in the
// frame it is called in, and a button answers true in the frame it was clicked.
//
// Usage contract:
//   - Widgets go inside a window: BeginWindow ... EndWindow. Always call EndWindow, whatever
//     BeginWindow answered; draw the contents only when it answered true.
//   - BeginScrollArea ... EndScrollArea likewise always pair, inside a window.
//   - A widget's text is also its identity within its window: two buttons of one window need
//     different captions.
// Sizes are GUI units (GuiTypes.h). Only valid inside a pass of ImmediateGui.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/GuiTypes.h"

namespace engine {

class GuiFrame {
 public:
  GuiFrame(const GuiFrame&) = delete;
  GuiFrame& operator=(const GuiFrame&) = delete;

  // `rect` places the window; a movable window the player drags writes its new place back.
  // A full-screen window ignores the rect's place and size.
  bool BeginWindow(std::string_view title, GuiRect& rect, const GuiWindowStyle& style = {});
  void EndWindow();

  void Label(std::string_view text, const GuiTextStyle& style = {});
  // A width of 0 fits the caption; a negative one fills the line but for that many units.
  bool Button(std::string_view caption, Vec2 size = {});
  // A button at `place`, relative to the window's top-left corner.
  bool ButtonAt(std::string_view caption, GuiRect place);
  // A one-line text field editing `text`; true in the frame Enter is pressed in it. A
  // negative width leaves that many units to its right.
  bool TextField(std::string_view id, std::string& text, float width = -1);
  // A check box; true in the frame it was flipped.
  bool Toggle(std::string_view caption, bool& value);
  // Text wrapped to the width of the window or area.
  void Text(std::string_view text, Color color);
  // A scrolling area of `size` (a negative height leaves that many units below it); with
  // `toTop` it scrolls back to its top. A finger dragged in it scrolls it too.
  void BeginScrollArea(std::string_view id, Vec2 size, bool toTop);
  void EndScrollArea();
  void SameLine();

  // Units left for widgets in the current window or area.
  [[nodiscard]] Vec2 Available() const;
  // The width a button with this caption takes, with the spacing before the next widget.
  [[nodiscard]] float ButtonWidth(std::string_view caption) const;
  // The height of one row of buttons, with the spacing below it.
  [[nodiscard]] float RowHeight() const;
  [[nodiscard]] float Scale() const { return scale_; }
  // The whole window in units.
  [[nodiscard]] Vec2 DisplaySize() const { return {display_.x / scale_, display_.y / scale_}; }

 private:
  friend class ImmediateGui;
  GuiFrame(float scale, Vec2 displayPixels, bool recordItems, std::map<std::string, GuiRect, std::less<>>& placed);

  // Records the last widget for tests.
  void Note(GuiItem::Kind kind, std::string_view text);
  // Forgets open windows after a pass failed half way (the GUI closed them itself).
  void Recovered() { pushes_.clear(); }

  float scale_;
  Vec2 display_;
  bool record_;
  std::map<std::string, GuiRect, std::less<>>& placed_;  // where each window was put last
  std::vector<GuiItem> items_;
  std::vector<GuiRect> windows_;  // in pixels, for the pointer test
  bool fullScreen_ = false;
  struct Pushed {
    int colors = 0;
    int vars = 0;
  };
  std::vector<Pushed> pushes_;  // per open window
};

}  // namespace engine
