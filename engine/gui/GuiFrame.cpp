/*
 * Wraps Dear ImGui calls as the windows and widgets of a GUI pass, turning units into pixels by
 * scale_ on the way in and back on the way out. BeginWindow pushes styles, keeps their counts in
 * pushes_ and adds the window's pixel rectangle to windows_; EndWindow pops the same counts, so
 * the two must pair. The last place of each window lives in placed_, a map the caller owns and
 * hands to the next frame too. While recording, each widget call ends by noting its text and
 * rectangle.
 */
#include "engine/gui/GuiFrame.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cfloat>

namespace engine {
namespace {

ImVec4 ToImGui(Color c) { return {c.r, c.g, c.b, c.a}; }

Color Shade(Color c, float by) { return {c.r * by, c.g * by, c.b * by, c.a}; }

// ImGui wants terminated strings; the widgets' texts are short.
std::string Terminated(std::string_view text) { return std::string(text); }

}  // namespace

GuiFrame::GuiFrame(float scale, Vec2 displayPixels, bool recordItems, std::map<std::string, GuiRect, std::less<>>& placed)
    : scale_(scale), display_(displayPixels), record_(recordItems), placed_(placed) {}

// The rectangle is that of ImGui's last submitted item, so this has to run right after the
// widget's own call.
void GuiFrame::Note(GuiItem::Kind kind, std::string_view text) {
  if (!record_) return;
  const ImVec2 min = ImGui::GetItemRectMin();
  const ImVec2 max = ImGui::GetItemRectMax();
  items_.push_back({kind, std::string(text), {min.x, min.y, max.x - min.x, max.y - min.y}});
}

bool GuiFrame::BeginWindow(std::string_view title, GuiRect& rect, const GuiWindowStyle& style) {
  const std::string name = Terminated(title);
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize;
  if (!style.titleBar) flags |= ImGuiWindowFlags_NoTitleBar;
  if (!style.scrollbar) flags |= ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
  if (style.fullScreen || !style.movable) flags |= ImGuiWindowFlags_NoMove;
  if (style.fullScreen) {
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize({display_.x, display_.y});
  } else {
    // Placed again only when the caller moved it; otherwise a drag keeps its place.
    auto last = placed_.find(title);
    if (last == placed_.end() || !(last->second == rect)) {
      ImGui::SetNextWindowPos({rect.x * scale_, rect.y * scale_});
    }
    ImGui::SetNextWindowSize({rect.width * scale_, rect.height * scale_});
  }
  // Counts what is pushed here so that EndWindow undoes exactly that: a background is 1 colour, a
  // tint 3, a missing title bar 1 variable.
  Pushed pushed;
  if (style.background) {
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ToImGui(*style.background));
    ++pushed.colors;
  }
  if (style.tint) {
    // The tint at 55%, 75% and full strength tells idle, hovered and pressed buttons apart.
    ImGui::PushStyleColor(ImGuiCol_Button, ToImGui(Shade(*style.tint, 0.55f)));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ToImGui(Shade(*style.tint, 0.75f)));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ToImGui(*style.tint));
    pushed.colors += 3;
  }
  if (!style.titleBar) {
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {2 * scale_, 2 * scale_});
    ++pushed.vars;
  }
  const bool open = ImGui::Begin(name.c_str(), nullptr, flags);
  // Stored even when the window is not open, since EndWindow is owed either way.
  pushes_.push_back(pushed);
  const ImVec2 pos = ImGui::GetWindowPos();
  const ImVec2 size = ImGui::GetWindowSize();
  // Only the place is read back, in units: at scale 2 a window dragged to pixel 300 gives x = 150.
  if (!style.fullScreen) rect = {pos.x / scale_, pos.y / scale_, rect.width, rect.height};
  // Holds the rect as just written back, so the next call finds the two equal and leaves the
  // window where ImGui has it. A caller that changes the rect makes them differ, and the window
  // moves.
  placed_[name] = rect;
  windows_.push_back({pos.x, pos.y, size.x, size.y});
  // Stays true once one window of the frame is full screen; ImmediateGui then claims every
  // pointer.
  fullScreen_ = fullScreen_ || style.fullScreen;
  if (record_) items_.push_back({GuiItem::Kind::Window, name, windows_.back()});
  return open;
}

void GuiFrame::EndWindow() {
  ImGui::End();
  // After Recovered() there are no counts left to pop.
  if (pushes_.empty()) return;
  const Pushed pushed = pushes_.back();
  pushes_.pop_back();
  ImGui::PopStyleColor(pushed.colors);
  ImGui::PopStyleVar(pushed.vars);
}

void GuiFrame::Label(std::string_view text, const GuiTextStyle& style) {
  ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(style.color));
  if (!style.centred) {
    // A wrap position of 0 means the right edge of the window, not column 0.
    if (style.wrap) ImGui::PushTextWrapPos(0);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    if (style.wrap) ImGui::PopTextWrapPos();
  } else {
    // Centred line by line, like a label in a box.
    const float left = ImGui::GetCursorPosX();
    const float width = ImGui::GetContentRegionAvail().x;
    size_t at = 0;
    do {
      // find answers npos when no newline is left, and min turns that into the end of the text.
      // "ab\ncd" gives 0 to 2, then 3 to 5. The test sits at the loop's end, so an empty text
      // still submits one empty line for Note to measure.
      const size_t end = std::min(text.find('\n', at), text.size());
      const std::string_view line = text.substr(at, end - at);
      const float lineWidth = ImGui::CalcTextSize(line.data(), line.data() + line.size()).x;
      // A 60-pixel line in 200 pixels starts 70 in; a line wider than the area starts at its left
      // edge, not before it.
      ImGui::SetCursorPosX(left + std::max(0.0f, (width - lineWidth) / 2));
      ImGui::TextUnformatted(line.data(), line.data() + line.size());
      at = end + 1;
    } while (at < text.size());
  }
  ImGui::PopStyleColor();
  Note(GuiItem::Kind::Label, text);
}

bool GuiFrame::Button(std::string_view caption, Vec2 size) {
  const std::string label = Terminated(caption);
  const bool clicked = ImGui::Button(label.c_str(), {size.x * scale_, size.y * scale_});
  Note(GuiItem::Kind::Button, caption);
  return clicked;
}

bool GuiFrame::ButtonAt(std::string_view caption, GuiRect place) {
  ImGui::SetCursorPos({place.x * scale_, place.y * scale_});
  return Button(caption, {place.width, place.height});
}

bool GuiFrame::TextField(std::string_view id, std::string& text, float width) {
  // ImGui hides what follows "##" but still uses it to tell fields apart.
  const std::string label = "##" + std::string(id);
  ImGui::SetNextItemWidth(width * scale_);
  const bool entered = ImGui::InputText(label.c_str(), &text, ImGuiInputTextFlags_EnterReturnsTrue);
  Note(GuiItem::Kind::TextField, text);
  return entered;
}

bool GuiFrame::Toggle(std::string_view caption, bool& value) {
  const std::string label = Terminated(caption);
  const bool flipped = ImGui::Checkbox(label.c_str(), &value);
  Note(GuiItem::Kind::Toggle, caption);
  return flipped;
}

void GuiFrame::Text(std::string_view text, Color color) {
  ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(color));
  ImGui::PushTextWrapPos(0);
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopTextWrapPos();
  ImGui::PopStyleColor();
  Note(GuiItem::Kind::Text, text);
}

void GuiFrame::BeginScrollArea(std::string_view id, Vec2 size, bool toTop) {
  const std::string name = Terminated(id);
  ImGui::BeginChild(name.c_str(), {size.x * scale_, size.y * scale_}, true);
  if (toTop) ImGui::SetScrollY(0);
  // Touch screens have no wheel: a drag that starts on no widget scrolls the area.
  if (ImGui::IsWindowHovered() && ImGui::IsMouseDragging(ImGuiMouseButton_Left) && !ImGui::IsAnyItemActive()) {
    // Subtracting the movement makes the content follow the finger: 10 pixels up is a delta of -10
    // and raises the scroll by 10.
    ImGui::SetScrollY(ImGui::GetScrollY() - ImGui::GetIO().MouseDelta.y);
  }
}

void GuiFrame::EndScrollArea() { ImGui::EndChild(); }

void GuiFrame::SameLine() { ImGui::SameLine(); }

Vec2 GuiFrame::Available() const {
  const ImVec2 available = ImGui::GetContentRegionAvail();
  return {available.x / scale_, available.y / scale_};
}

float GuiFrame::ButtonWidth(std::string_view caption) const {
  const ImGuiStyle& style = ImGui::GetStyle();
  const float text = ImGui::CalcTextSize(caption.data(), caption.data() + caption.size()).x;
  // At scale 1, a 60-pixel caption with padding 4 and spacing 8 takes 60 + 8 + 8 = 76 units.
  return (text + style.FramePadding.x * 2 + style.ItemSpacing.x) / scale_;
}

float GuiFrame::RowHeight() const { return ImGui::GetFrameHeightWithSpacing() / scale_; }

}  // namespace engine
