#pragma once
// The developer GUI: Dear ImGui drawn over the window's frame through SDL_Renderer. Passes
// added here draw last in every frame, on top of the canvas. The GUI takes input before the
// canvas and the court: a press on one of its windows (and the drag or release that follows)
// is its own, as are the wheel over its windows and the keys while one of its text fields
// has the keyboard or a full-screen window of it is shown; everything else goes on to the
// game as if the GUI were not there. It reads the engine's pointer events (the mouse, touches,
// a bot or a test alike) and the window's key and text events, so it works the same in a
// window and off-screen.
//
// Construct it after the Window (its frame runs after the window has drawn the canvas) and
// check Ok(). With no pass added it costs nothing.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/App.h"
#include "engine/gui/GuiFrame.h"
#include "engine/gui/GuiInputQueue.h"
#include "engine/gui/GuiTypes.h"

namespace engine {

class Window;

struct ImmediateGuiSettings {
  std::string fontFile;  // empty: the game's regular font (fonts.json), else ImGui's own
  float fontSize = 15;   // GUI units
};

class ImmediateGui : public Subsystem {
 public:
  // Above every widget of the canvas (UiInput) and the court.
  static constexpr int kInputPriority = 100000;

  ImmediateGui(App& app, Window& window, ImmediateGuiSettings settings = {});
  ~ImmediateGui() override;
  ImmediateGui(const ImmediateGui&) = delete;
  ImmediateGui& operator=(const ImmediateGui&) = delete;

  // False when the window has no renderer or the GUI could not start (logged).
  [[nodiscard]] bool Ok() const;

  using Pass = std::function<void(GuiFrame&)>;
  // Passes run in the order added. One that throws is logged as an exception and its open
  // windows are closed for it; the others still draw.
  int AddPass(Pass pass);
  void RemovePass(int id);

  // Window pixels per GUI unit: 1 up to the default window, more in larger ones.
  [[nodiscard]] float Scale() const { return scale_; }

  // Whether a pointer at this window pixel lands on the GUI (on a window of the last frame).
  [[nodiscard]] bool CapturesPointerAt(Vec2 pixel) const;
  [[nodiscard]] bool CapturesKeyboard() const { return capturesKeyboard_; }

  // Tests: keep the widgets of each frame, to find and press them by their text.
  void SetRecordItems(bool record) { recordItems_ = record; }
  [[nodiscard]] const std::vector<GuiItem>& Items() const { return items_; }
  // The first widget of that kind whose text equals `text`; nullptr when there is none.
  [[nodiscard]] const GuiItem* FindItem(GuiItem::Kind kind, std::string_view text) const;

  // One GUI frame; the App's Gui phase runs it after the window drew the canvas. Without
  // `submit` the frame is built but not drawn (benchmarks measure the two apart).
  void Frame(bool submit = true);

 private:
  struct Backend;  // the ImGui context and the renderer backend, kept out of this header

  bool OnPointer(const PointerEvent& event);
  bool OnWheel(const WheelEvent& event);
  void UpdateScale(int width, int height);

  App* app_;
  Window* window_;
  ImmediateGuiSettings settings_;
  std::unique_ptr<Backend> backend_;
  GuiInputQueue input_;
  struct PassEntry {
    int id;
    Pass run;
  };
  std::vector<PassEntry> passes_;
  int nextPassId_ = 1;
  std::vector<int> hooks_;
  std::vector<int> handlers_;
  int listener_ = 0;
  float scale_ = 1;
  std::map<std::string, GuiRect, std::less<>> placed_;
  std::vector<GuiRect> windows_;  // of the last frame, in pixels
  bool fullScreen_ = false;
  bool capturesKeyboard_ = false;
  bool textInput_ = false;
  bool recordItems_ = false;
  std::vector<GuiItem> items_;
  // The pointer that drives the GUI's mouse, and whether its press landed on the GUI.
  int owner_ = -1;
  bool ownerOnGui_ = false;
};

}  // namespace engine
