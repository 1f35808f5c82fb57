#pragma once
// The window subsystem: an SDL window with an SDL_Renderer (accelerated when the machine has
// one, software otherwise), or, off-screen, a software renderer on a memory surface of a
// chosen size so a run with no display can still draw and take screenshots. The portrait
// canvas is letterboxed into it (see Letterbox).
//
// It hooks itself into the App's frame: in the Input phase it turns SDL's events into the
// App's input, quit and pause (see EventTranslator); first in the Gui phase it clears the
// frame and renders what the Painter collected (so GUI drawn in that phase lands on top); in
// the Present phase it shows the frame. Construct it after the App and check Ok().
//
// A window can fill the screen (the desktop's resolution, no mode change): SetFullScreen,
// or the player's F11 and Alt+Enter, which the window takes itself. Placement() tells where
// it stands when it does not (to be given back as the settings of the next launch); a
// place that lies on no display any more is replaced by a centred one.
//
// Pictures are rasterised before they are drawn: when a scene has loaded, every picture its
// components can show (PictureSource) goes to the sprite cache's worker at the window's
// scale, and the window keeps showing the frame it last showed (the previous scene's cover)
// until they are all in, at most a second; when the window's scale changes they are
// rasterised again in the background while the old ones, scaled, stand in. On a simulated
// clock each frame waits for that worker's jobs (BackgroundWork), so what is drawn never
// depends on the machine's speed.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Painter.h"

union SDL_Event;
struct SDL_Renderer;

namespace engine {

class Rasterizer;

struct WindowSettings {
  std::string title = "netswish";
  // Pixels; 0 picks the default: 450 x 800 shrunk to fit the display in a window, the
  // reference 750 x 1334 off-screen.
  int width = 0;
  int height = 0;
  // Top-left corner on the desktop; centred when not given (or not on any display).
  std::optional<int> x;
  std::optional<int> y;
  bool fullScreen = false;
  bool offscreen = false;
  // Render every frame into a texture kept after presenting, so Capture and SaveScreenshot
  // read the last frame even on a real window.
  bool keepLastFrame = false;
  bool vsync = true;
  Color clearColor = {0, 0, 0, 1};  // the canvas before anything is drawn
  Color barColor = {0, 0, 0, 1};    // the letterbox bars
};

class Window : public Subsystem {
 public:
  Window(App& app, WindowSettings settings = {});
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False when the window or its renderer could not be made (an error was logged); the
  // hooks then do nothing.
  [[nodiscard]] bool Ok() const;
  [[nodiscard]] bool Offscreen() const { return settings_.offscreen; }
  // The renderer's name ("software", "opengl", ...).
  [[nodiscard]] std::string RendererName() const;

  [[nodiscard]] Painter& GetPainter() { return painter_; }
  [[nodiscard]] Camera& MainCamera() { return *camera_; }
  // The current fit of the canvas into the window's pixels.
  [[nodiscard]] Letterbox GetLetterbox() const;
  // The size `text` takes when drawn in `space` on this window.
  [[nodiscard]] Vec2 MeasureText(const TextDraw& text, DrawSpace space);

  // Where a real window stands when it is not full screen, and whether it is. Off-screen:
  // nothing (placement of a window that is not there).
  struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullScreen = false;
  };
  [[nodiscard]] std::optional<Placement> GetPlacement() const;
  [[nodiscard]] bool IsFullScreen() const;
  // Fills the screen or goes back to the window's place; does nothing off-screen. The
  // listeners hear every change, also the player's own keys.
  void SetFullScreen(bool fullScreen);
  int AddFullScreenListener(std::function<void(bool)> listener);
  void RemoveFullScreenListener(int id);

  // Every SDL event the window reads is also passed to these (the developer GUI needs them).
  int AddEventListener(std::function<void(const SDL_Event&)> listener);
  void RemoveEventListener(int id);

  // The frame steps the hooks run; tools and benchmarks may call them directly.
  void PollEvents();
  void Render();
  void Present();

  // Rasterises the running scene's pictures at the current scale (done by itself when a
  // scene loads and when the scale changes).
  void PrepareScenePictures();
  // The pictures of the last preparation are not all textures yet.
  [[nodiscard]] bool PreparingPictures() const;

  // The last rendered frame (off-screen or with keepLastFrame; otherwise the back buffer
  // before it is presented). Empty on failure, logged.
  [[nodiscard]] Image Capture() const;
  // Writes Capture() as a PNG: made whole in memory, written to a temporary file and renamed
  // over `file`. False, with an error logged, when it cannot; then what was at `file` (an
  // older picture, a folder, a device) is left as it was.
  bool SaveScreenshot(const std::filesystem::path& file) const;

  // The drawing back end and its caches (engine-internal; only valid when Ok()).
  [[nodiscard]] Rasterizer& GetRasterizer();
  // SDL's renderer (engine-internal, for the developer GUI); null when not Ok().
  [[nodiscard]] SDL_Renderer* NativeRenderer() const;
  // Window pixels per SDL window coordinate (above 1 on high-density screens).
  [[nodiscard]] float PixelsPerPoint() const;

 private:
  struct Sdl;  // the SDL objects, kept out of this header so users need no SDL

  bool Open();
  bool MakeFrameTarget();
  // Starts a preparation when a scene has loaded or the scale has changed; true while the
  // frame should not be drawn yet.
  bool HoldForPictures();
  // The window's (or off-screen surface's) size in pixels.
  [[nodiscard]] PixelRect OutputSize() const;
  // F11 and Alt+Enter; true when the event was one of them.
  bool TakeFullScreenKey(const SDL_Event& event);
  // Notes the window's place and size while it is neither full screen nor maximised.
  void RememberPlacement();

  struct Listener {
    int id;
    std::function<void(const SDL_Event&)> run;
  };

  App* app_;
  WindowSettings settings_;
  bool sdlStarted_ = false;
  bool ttfStarted_ = false;
  bool vsyncActive_ = false;
  std::unique_ptr<Sdl> sdl_;
  Painter painter_;
  Camera* camera_;  // the App's main camera (MainCamera.h)
  std::vector<Listener> listeners_;
  int nextListenerId_ = 1;
  struct FullScreenListener {
    int id;
    std::function<void(bool)> run;
  };
  std::vector<FullScreenListener> fullScreenListeners_;
  Placement placement_;
  std::vector<int> hooks_;
  std::uint64_t lastPresentTicks_ = 0;
  int preparedLoad_ = -1;     // the scene load whose pictures were prepared
  float preparedScale_ = 0;   // window pixels per world unit they were prepared at
  float preparedCanvas_ = 0;  // window pixels per canvas pixel
  bool holding_ = false;
  bool frameHeld_ = false;
  double holdStarted_ = 0;
};

}  // namespace engine
