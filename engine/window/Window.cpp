/*
 * Shows the App's frames through an SDL renderer, in a window or on an off-screen surface, and
 * brings SDL's events in. Three hooks carry a frame: PollEvents hands events to the listeners and
 * the EventTranslator, Render draws what the painter has collected, and Present shows it and keeps
 * the frame rate down. Render may instead hold the frame while a new scene's pictures are
 * prepared, which Present learns from frameHeld_. Whether there is a renderer decides Ok(): if
 * opening failed no hooks are added, and most entry points return early.
 */
#include "engine/window/Window.h"

#include "engine/render/MainCamera.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/render/PngEncoder.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/ScenePictures.h"
#include "engine/render/SdlColor.h"
#include "engine/render/SdlHandles.h"
#include "engine/storage/DataFiles.h"
#include "engine/window/EventTranslator.h"

namespace engine {

// Declared in destruction order's reverse: the caches' textures go before the renderer, the
// renderer before its window or surface.
struct Window::Sdl {
  // The translator needs the App from the start; the handles stay empty until Open fills them.
  explicit Sdl(App& app) : events(app) {}
  WindowHandle window;
  SurfaceHandle surface;  // off-screen target
  RendererHandle renderer;
  TextureHandle frameTarget;  // keepLastFrame on a window
  std::unique_ptr<Rasterizer> rasterizer;
  EventTranslator events;
};

namespace {

void SetDrawColor(SDL_Renderer* renderer, Color color) {
  const SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
}

// 450 x 800 (the canvas's shape), shrunk to 90 % of the display's usable height if needed.
SDL_Point DefaultWindowSize() {
  SDL_Point size{450, 800};
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
    // A usable height of 728 gives 655, and 655 * 450 / 800 makes the width 368. The floors keep a
    // tiny display from giving a window under 90 x 160.
    const int most = usable.h * 9 / 10;
    if (size.y > most) size = {std::max(most * 450 / 800, 90), std::max(most, 160)};
  }
  return size;
}

// Whether enough of `rect` (its top strip, where a title bar is grabbed) lies on a display.
bool OnSomeDisplay(const SDL_Rect& rect) {
  const SDL_Rect top{rect.x, rect.y, rect.w, std::min(rect.h, 64)};
  const int displays = SDL_GetNumVideoDisplays();
  for (int i = 0; i < displays; ++i) {
    SDL_Rect bounds;
    SDL_Rect overlap;
    // The overlap must be 100 wide and 32 high on a single display, or the whole strip if that is
    // smaller. On one display 1920 wide, a 450-wide window at x 1800 shows 120 and passes; at x
    // 1850 it shows 70 and does not.
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&top, &bounds, &overlap) == SDL_TRUE &&
        overlap.w >= std::min(top.w, 100) && overlap.h >= std::min(top.h, 32)) {
      return true;
    }
  }
  return false;
}

constexpr int kMinimumWidth = 180;
constexpr int kMinimumHeight = 320;
// Drawing off-screen starts no video, so it needs no display. The destructor picks between the
// same two sets to quit what Open started.
constexpr Uint32 kOffscreenSubsystems = SDL_INIT_EVENTS;
constexpr Uint32 kWindowSubsystems = SDL_INIT_VIDEO;
// Without vsync a window would redraw as fast as the CPU allows.
constexpr double kFrameCapSeconds = 1.0 / 60;
// Textures made from finished rasterisations per frame: about one full-screen picture.
constexpr std::size_t kUploadBytesPerFrame = std::size_t{6} << 20;
// A scene's first frames wait this long at most for its pictures.
constexpr double kMostHoldSeconds = 1.0;

double Seconds(Uint64 ticks) { return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency()); }

// The tolerance is relative, one part in ten thousand: 0.6 and 0.60005 count as the same, so
// rounding noise does not have the pictures prepared again.
bool SameScale(float a, float b) { return std::abs(a - b) <= 1e-4f * std::max(std::abs(a), std::abs(b)); }

}  // namespace

Window::Window(App& app, WindowSettings settings)
    : app_(&app), settings_(std::move(settings)), sdl_(std::make_unique<Sdl>(app)), camera_(&engine::MainCamera(app)) {
  // A failed Open may leave some handles filled. Dropping the renderer makes Ok() false, and the
  // texture goes before it because it belongs to it. The started flags stay set for the
  // destructor.
  if (!Open()) {
    sdl_->rasterizer.reset();
    sdl_->frameTarget.reset();
    sdl_->renderer.reset();
    return;
  }
  sdl_->rasterizer = std::make_unique<Rasterizer>(sdl_->renderer.get());
  hooks_.push_back(app_->AddHook(FramePhase::Input, [this] { PollEvents(); }));
  hooks_.push_back(app_->AddHook(FramePhase::Gui, [this] { Render(); }));
  hooks_.push_back(app_->AddHook(FramePhase::Present, [this] { Present(); }));
}

Window::~Window() {
  // The hooks capture `this`, so they go first.
  for (int id : hooks_) app_->RemoveHook(id);
  if (Ok()) {
    const SpriteCache& sprites = sdl_->rasterizer->Sprites();
    Log::Info("Pictures: ", sprites.Rasterisations(), " rasterised, ", sprites.DrawRasterisations(),
              " of them while drawing; ", sprites.WaitedDraws(), " draws waited for one, ", sprites.StandInDraws(),
              " drew another size; ", sprites.TintedCopiesMade(), " tinted copies made; ", sprites.Bytes() >> 20, " MiB in ",
              sprites.TextureCount(), " textures, text ", sdl_->rasterizer->Texts().Bytes() >> 20, " MiB");
  }
  // The handles must be released while SDL and the font library are still running.
  sdl_.reset();
  if (ttfStarted_) TTF_Quit();
  if (sdlStarted_) SDL_QuitSubSystem(settings_.offscreen ? kOffscreenSubsystems : kWindowSubsystems);
}

// sdl_ itself is there for the Window's whole life; the renderer is what tells success.
bool Window::Ok() const { return sdl_->renderer != nullptr; }

// Call it only when Ok(): otherwise there is no rasterizer to refer to.
Rasterizer& Window::GetRasterizer() { return *sdl_->rasterizer; }

SDL_Renderer* Window::NativeRenderer() const { return sdl_->renderer.get(); }

bool Window::Open() {
  // The App handles Ctrl-C itself; touches and the mouse stay apart.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  const Uint32 subsystems = settings_.offscreen ? kOffscreenSubsystems : kWindowSubsystems;
  if (SDL_InitSubSystem(subsystems) != 0) {
    Log::Error("Could not start SDL", settings_.offscreen ? "'s events: " : "'s video: ", SDL_GetError());
    return false;
  }
  sdlStarted_ = true;
  if (TTF_Init() != 0) {
    Log::Error("Could not start the font renderer (no text will be drawn): ", TTF_GetError());
  } else {
    // A failure here is not fatal: the window still opens, and the flag keeps the destructor from
    // quitting what did not start.
    ttfStarted_ = true;
  }
  IMG_Init(IMG_INIT_PNG);

  if (settings_.offscreen) {
    // Width and height fall back to the reference size separately, whereas a window below takes
    // its size from the settings only when both are given.
    const int width = settings_.width > 0 ? settings_.width : static_cast<int>(kReferenceSize.x);
    const int height = settings_.height > 0 ? settings_.height : static_cast<int>(kReferenceSize.y);
    // The frame is opaque: without an alpha channel, solid pictures are copied onto it as
    // they are (with one, each copied pixel has its alpha set on the way).
    sdl_->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
    if (!sdl_->surface) {
      Log::Error("Could not make a ", width, "x", height, " off-screen surface: ", SDL_GetError());
      return false;
    }
    sdl_->renderer.reset(SDL_CreateSoftwareRenderer(sdl_->surface.get()));
  } else {
    SDL_Point size = DefaultWindowSize();
    if (settings_.width > 0 && settings_.height > 0) size = {settings_.width, settings_.height};
    SDL_Point at{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED)};
    if (settings_.x && settings_.y) {
      if (OnSomeDisplay({*settings_.x, *settings_.y, size.x, size.y})) {
        at = {*settings_.x, *settings_.y};
      } else {
        Log::Info("The window's last place (", *settings_.x, ", ", *settings_.y, ") is on no display now; centring it");
      }
    }
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (settings_.fullScreen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u);
    sdl_->window.reset(SDL_CreateWindow(settings_.title.c_str(), at.x, at.y, size.x, size.y, flags));
    if (!sdl_->window) {
      Log::Error("Could not open a window: ", SDL_GetError());
      return false;
    }
    SDL_SetWindowMinimumSize(sdl_->window.get(), kMinimumWidth, kMinimumHeight);
    // RememberPlacement returns early for a window that opens full screen, so this first value is
    // what leaving full screen goes back to. `at` may still hold SDL's centred marker, which
    // SDL_SetWindowPosition understands too.
    placement_ = {.x = at.x, .y = at.y, .width = size.x, .height = size.y};
    RememberPlacement();
    const Uint32 vsync = settings_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    sdl_->renderer.reset(SDL_CreateRenderer(sdl_->window.get(), -1, SDL_RENDERER_ACCELERATED | vsync));
    if (!sdl_->renderer) {
      Log::Warning("No accelerated renderer (", SDL_GetError(), "); drawing in software");
      sdl_->renderer.reset(SDL_CreateRenderer(sdl_->window.get(), -1, SDL_RENDERER_SOFTWARE));
    }
  }
  if (!sdl_->renderer) {
    Log::Error("Could not make a renderer: ", SDL_GetError());
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(sdl_->renderer.get(), &info);
  // Asked of the renderer rather than taken from the settings, since vsync may not be granted and
  // the software fallback does not request it. Present caps the frame rate itself when this is
  // false.
  vsyncActive_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  // Off-screen no texture is needed: the surface keeps its pixels after a present.
  if (sdl_->window && settings_.keepLastFrame && !MakeFrameTarget()) return false;
  const PixelRect out = OutputSize();
  Log::Info("Drawing ", settings_.offscreen ? "off-screen" : "in a window", " at ", out.width, "x", out.height, " with the ",
            RendererName(), " renderer");
  return true;
}

// The target is unset first so that SDL reports the window's size and not the old texture's. On
// success the new texture is left as the render target; on failure there is no texture, which Open
// treats as fatal and Render answers by drawing straight to the window.
bool Window::MakeFrameTarget() {
  SDL_SetRenderTarget(sdl_->renderer.get(), nullptr);
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(sdl_->renderer.get(), &width, &height);
  sdl_->frameTarget.reset(SDL_CreateTexture(sdl_->renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       std::max(width, 1), std::max(height, 1)));
  if (!sdl_->frameTarget || SDL_SetRenderTarget(sdl_->renderer.get(), sdl_->frameTarget.get()) != 0) {
    Log::Error("Could not make a texture to keep the last frame in: ", SDL_GetError());
    sdl_->frameTarget.reset();
    return false;
  }
  return true;
}

std::string Window::RendererName() const {
  SDL_RendererInfo info{};
  if (!sdl_->renderer || SDL_GetRendererInfo(sdl_->renderer.get(), &info) != 0 || info.name == nullptr) return "";
  return info.name;
}

// Gives 1 x 1 without a renderer, so that sizes derived from it do not start from 0. Although
// const, it briefly switches the render target when there is a frame texture, and puts it back
// before returning.
PixelRect Window::OutputSize() const {
  PixelRect size{0, 0, 1, 1};
  if (sdl_->surface) return {0, 0, sdl_->surface->w, sdl_->surface->h};
  if (!sdl_->renderer) return size;
  if (sdl_->frameTarget) {
    // With a target set SDL reports the target's size; the window may have been resized.
    SDL_SetRenderTarget(sdl_->renderer.get(), nullptr);
    SDL_GetRendererOutputSize(sdl_->renderer.get(), &size.width, &size.height);
    SDL_SetRenderTarget(sdl_->renderer.get(), sdl_->frameTarget.get());
  } else {
    SDL_GetRendererOutputSize(sdl_->renderer.get(), &size.width, &size.height);
  }
  return size;
}

float Window::PixelsPerPoint() const {
  if (!sdl_->window) return 1;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(sdl_->window.get(), &width, &height);
  // 900 output pixels across a window 450 points wide give 2. A width of 0 falls back to 1 instead
  // of dividing by it.
  return width > 0 ? static_cast<float>(OutputSize().width) / static_cast<float>(width) : 1.0f;
}

Letterbox Window::GetLetterbox() const {
  const PixelRect size = OutputSize();
  return Letterbox(size.width, size.height);
}

Vec2 Window::MeasureText(const TextDraw& text, DrawSpace space) {
  if (!Ok()) return {};
  return sdl_->rasterizer->MeasureText(text, space, *camera_, GetLetterbox());
}

// The id counter is shared with AddFullScreenListener, so an id is unique across both lists, but
// each remove function searches just its own list.
int Window::AddEventListener(std::function<void(const SDL_Event&)> listener) {
  listeners_.push_back({nextListenerId_, std::move(listener)});
  return nextListenerId_++;
}

void Window::RemoveEventListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Window::PollEvents() {
  if (!Ok()) return;
  // Read once for the whole batch: after a resize among these events, pointers are mapped with the
  // new size from the next frame on.
  const Letterbox letterbox = GetLetterbox();
  const float pixelsPerPoint = PixelsPerPoint();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    // Works on a copy so a listener may add or remove listeners while it runs; one removed that
    // way still gets this event. Listeners come before Translate, which frees a dropped file's
    // path, so one that wants to keep the path must copy it.
    const auto listeners = listeners_;
    for (const Listener& listener : listeners) listener.run(event);
    if (TakeFullScreenKey(event)) continue;
    if (event.type == SDL_WINDOWEVENT &&
        (event.window.event == SDL_WINDOWEVENT_MOVED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
      RememberPlacement();
    }
    sdl_->events.Translate(event, letterbox, pixelsPerPoint);
  }
}

// Works out at what pixel size the scene's pictures will be drawn and hands that list to the
// sprite cache. The load count and the two scales are recorded first, because HoldForPictures
// compares against them to decide when this has to run again.
void Window::PrepareScenePictures() {
  if (!Ok()) return;
  const Letterbox letterbox = GetLetterbox();
  preparedLoad_ = app_->Scenes().LoadCount();
  preparedCanvas_ = letterbox.Scale();
  preparedScale_ = camera_->ReferencePixelsPerUnit() * letterbox.Scale();
  std::vector<SpriteCache::Need> needs;
  for (const PictureUse& use : ScenePictures(app_->GetWorld())) {
    const float scale = use.space == DrawSpace::World ? preparedScale_ : preparedCanvas_;
    // At a scale of 0.6, a side of 100 becomes 60 pixels and a side of 0.5 is raised to 1. A side
    // of 0 stays 0, meaning no size was given.
    const auto pixels = [scale](float v) { return v > 0 ? std::max(1, static_cast<int>(std::lround(v * scale))) : 0; };
    SpriteCache::Need need{use.file, pixels(use.size.x), pixels(use.size.y)};
    if (need.width == 0 && need.height == 0) {
      // Its own size in reference pixels, as a sprite drawn without a size is.
      if (const auto natural = sdl_->rasterizer->Sprites().NaturalSize(use.file)) {
        need.width = std::max(1, static_cast<int>(std::lround(natural->x * preparedCanvas_)));
        need.height = std::max(1, static_cast<int>(std::lround(natural->y * preparedCanvas_)));
      }
    }
    needs.push_back(std::move(need));
  }
  sdl_->rasterizer->Sprites().Prepare(needs);
}

bool Window::PreparingPictures() const { return Ok() && sdl_->rasterizer->Sprites().Preparing(); }

// Tells Render whether to skip drawing this frame. A new scene load starts a hold; a changed scale
// only prepares the pictures again, without one. The hold ends when nothing is being prepared any
// more or, on a real clock, when it has lasted too long. It uses the rasterizer, so Render checks
// Ok() first.
bool Window::HoldForPictures() {
  SpriteCache& sprites = sdl_->rasterizer->Sprites();
  const bool sceneLoaded = app_->Scenes().LoadCount() != preparedLoad_;
  if (sceneLoaded) {
    PrepareScenePictures();
    holding_ = true;
    holdStarted_ = Seconds(SDL_GetPerformanceCounter());
  } else if (preparedLoad_ >= 0) {
    const Letterbox letterbox = GetLetterbox();
    if (!SameScale(letterbox.Scale(), preparedCanvas_) ||
        !SameScale(camera_->ReferencePixelsPerUnit() * letterbox.Scale(), preparedScale_)) {
      PrepareScenePictures();  // in the background: the old textures stand in meanwhile
    }
  }
  if (app_->GetClock().Simulated()) {
    // The worker's jobs are waited for (the same wait as at the frame's start) and uploaded
    // up to the frame's share, so a small scene is drawn at once and every run alike.
    std::size_t uploaded = 0;
    // What exceeds the share stays for the next frame: after 4 MiB, the next call may take 2 MiB
    // more. With a simulated clock the hold has no time limit, as that would make the result
    // depend on the machine's speed.
    while (sprites.Preparing() && uploaded < kUploadBytesPerFrame) {
      const Uint64 before = SDL_GetPerformanceCounter();
      app_->Background().WaitIdle();
      app_->NoteWait(Seconds(SDL_GetPerformanceCounter() - before));
      uploaded += sprites.Upload(kUploadBytesPerFrame - uploaded);
    }
  } else {
    sprites.Upload(kUploadBytesPerFrame);
  }
  if (holding_ && (!sprites.Preparing() ||
                   (!app_->GetClock().Simulated() &&
                    Seconds(SDL_GetPerformanceCounter()) - holdStarted_ > kMostHoldSeconds))) {
    holding_ = false;
  }
  return holding_;
}

// True means the event is used up and does not reach the game. Releases and key repeats are taken
// as well, but only the first press switches, or holding the key would flip the window back and
// forth.
bool Window::TakeFullScreenKey(const SDL_Event& event) {
  if (!sdl_->window || (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)) return false;
  const SDL_Keycode key = event.key.keysym.sym;
  const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
  if (key != SDLK_F11 && !(alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) return false;
  if (event.type == SDL_KEYDOWN && event.key.repeat == 0) SetFullScreen(!IsFullScreen());
  return true;
}

void Window::RememberPlacement() {
  if (!sdl_->window) return;
  const Uint32 flags = SDL_GetWindowFlags(sdl_->window.get());
  // In these states the position and size are not those of the normal window, so the last normal
  // ones are kept.
  if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) return;
  SDL_GetWindowPosition(sdl_->window.get(), &placement_.x, &placement_.y);
  SDL_GetWindowSize(sdl_->window.get(), &placement_.width, &placement_.height);
}

std::optional<Window::Placement> Window::GetPlacement() const {
  if (!sdl_->window) return std::nullopt;
  // The place is the one from before full screen, while the full-screen flag is read live;
  // together they can restore both.
  Placement placement = placement_;
  placement.fullScreen = IsFullScreen();
  return placement;
}

bool Window::IsFullScreen() const {
  // SDL's desktop full-screen flag includes this bit, so the test covers both kinds.
  return sdl_->window && (SDL_GetWindowFlags(sdl_->window.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::SetFullScreen(bool fullScreen) {
  if (!sdl_->window || fullScreen == IsFullScreen()) return;
  // Must happen before the switch, since RememberPlacement ignores a window that is already full
  // screen.
  if (fullScreen) RememberPlacement();
  if (SDL_SetWindowFullscreen(sdl_->window.get(), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning("Could not ", fullScreen ? "fill the screen" : "leave full screen", ": ", SDL_GetError());
    return;
  }
  if (!fullScreen) {
    // Back where it was (not every video driver or window manager puts it back itself).
    SDL_SetWindowSize(sdl_->window.get(), placement_.width, placement_.height);
    SDL_SetWindowPosition(sdl_->window.get(), placement_.x, placement_.y);
  }
  if (fullScreen) {
    Log::Info("The window fills the screen");
  } else {
    Log::Info("The window is back at ", placement_.width, "x", placement_.height);
  }
  // Reached only after a successful switch. The copy lets a listener add or remove listeners.
  const auto listeners = fullScreenListeners_;
  for (const FullScreenListener& listener : listeners) listener.run(fullScreen);
}

int Window::AddFullScreenListener(std::function<void(bool)> listener) {
  fullScreenListeners_.push_back({nextListenerId_, std::move(listener)});
  return nextListenerId_++;
}

void Window::RemoveFullScreenListener(int id) {
  std::erase_if(fullScreenListeners_, [id](const FullScreenListener& l) { return l.id == id; });
}

// Every way out empties the painter, or this frame's draws would be drawn again with the next
// one's.
void Window::Render() {
  frameHeld_ = false;
  if (!Ok()) {
    painter_.Clear();
    return;
  }
  if (HoldForPictures()) {
    // The last frame shown stays up; nothing of this one is drawn.
    frameHeld_ = true;
    painter_.Clear();
    sdl_->rasterizer->EndFrame();
    return;
  }
  SDL_Renderer* renderer = sdl_->renderer.get();
  if (sdl_->frameTarget) {
    const PixelRect out = OutputSize();
    int width = 0;
    int height = 0;
    SDL_QueryTexture(sdl_->frameTarget.get(), nullptr, nullptr, &width, &height);
    // A resized window needs a texture of the new size, or the copy in Present would stretch the
    // picture.
    if ((width != out.width || height != out.height) && !MakeFrameTarget()) {
      // Keep drawing to the window itself; screenshots then read its back buffer.
      SDL_SetRenderTarget(renderer, nullptr);
    }
  }
  const Letterbox letterbox = GetLetterbox();
  // A clip left over from earlier drawing would cut the bars off.
  SDL_RenderSetClipRect(renderer, nullptr);
  // The bars around the viewport; the viewport itself is filled only where nothing covers it.
  const PixelRect out = OutputSize();
  const PixelRect v = letterbox.Viewport();
  // Top, bottom, left, right. With a 750 x 1334 viewport at x 125 in an output 1000 wide, the side
  // bars cover 0..125 and 875..1000, while the top and bottom ones have no height and are skipped
  // below.
  const SDL_Rect bars[] = {{0, 0, out.width, v.y},
                           {0, v.y + v.height, out.width, out.height - v.y - v.height},
                           {0, v.y, v.x, v.height},
                           {v.x + v.width, v.y, out.width - v.x - v.width, v.height}};
  SetDrawColor(renderer, settings_.barColor);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer, &bar);
  }
  sdl_->rasterizer->Draw(painter_.Pending(), *camera_, letterbox, settings_.clearColor);
  SDL_RenderSetClipRect(renderer, nullptr);
  painter_.Clear();
  sdl_->rasterizer->EndFrame();
}

void Window::Present() {
  if (!Ok()) return;
  if (frameHeld_) {
    // Nothing new to show: only keep the frame rate down.
    if (sdl_->window) {
      const Uint64 now = SDL_GetPerformanceCounter();
      // The first present has no earlier one to measure from; counting a full frame as elapsed
      // means it does not wait.
      const double elapsed = lastPresentTicks_ ? Seconds(now - lastPresentTicks_) : kFrameCapSeconds;
      if (elapsed < kFrameCapSeconds) {
        // After 10 ms about 6.67 ms remain, which the cast cuts to 6. The time is reported as
        // waiting, so it does not count as the frame's work.
        SDL_Delay(static_cast<Uint32>((kFrameCapSeconds - elapsed) * 1000));
        app_->NoteWait(Seconds(SDL_GetPerformanceCounter() - now));
      }
      lastPresentTicks_ = SDL_GetPerformanceCounter();
    }
    return;
  }
  SDL_Renderer* renderer = sdl_->renderer.get();
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  // The queued draws are the frame's work; with vsync the present itself is a wait for the
  // display, and so is the frame cap's delay.
  const auto present = [&] {
    // Flushed before the clock is read, so that drawing is not mistaken for waiting.
    SDL_RenderFlush(renderer);
    const Uint64 before = SDL_GetPerformanceCounter();
    SDL_RenderPresent(renderer);  // off-screen this flushes the queued draws to the surface
    if (vsyncActive_) app_->NoteWait(static_cast<double>(SDL_GetPerformanceCounter() - before) / frequency);
  };
  if (sdl_->frameTarget) {
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderCopy(renderer, sdl_->frameTarget.get(), nullptr, nullptr);
    present();
    // Set again so that the next frame draws into the texture and Capture, between frames, reads
    // the kept picture from it.
    SDL_SetRenderTarget(renderer, sdl_->frameTarget.get());
  } else {
    present();
  }
  // Off-screen there is no cap, so frames follow each other as fast as they can be made.
  if (sdl_->window && !vsyncActive_) {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed = lastPresentTicks_ ? static_cast<double>(now - lastPresentTicks_) / frequency : kFrameCapSeconds;
    if (elapsed < kFrameCapSeconds) {
      SDL_Delay(static_cast<Uint32>((kFrameCapSeconds - elapsed) * 1000));
      app_->NoteWait(static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency);
    }
    // Taken after the delay, so the next frame is measured from when this one really ended.
    lastPresentTicks_ = SDL_GetPerformanceCounter();
  }
}

// Reads whatever the render target is now: the kept frame's texture, the off-screen surface or the
// window's back buffer. Failure gives an empty image, because the fields are filled in only after
// the pixels were read.
Image Window::Capture() const {
  Image image;
  if (!Ok()) return image;
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(sdl_->renderer.get(), &width, &height) != 0 || width <= 0 || height <= 0) {
    Log::Error("Could not read the frame's size: ", SDL_GetError());
    return image;
  }
  // Four bytes a pixel with no padding between rows: 750 x 1334 takes 4,002,000 bytes.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  if (SDL_RenderReadPixels(sdl_->renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4) != 0) {
    Log::Error("Could not read the frame's pixels: ", SDL_GetError());
    return image;
  }
  image.width = width;
  image.height = height;
  image.rgba = std::move(pixels);
  return image;
}

bool Window::SaveScreenshot(const std::filesystem::path& file) const {
  Image image = Capture();
  if (image.Empty()) {
    Log::Error("No screenshot written to ", file.string(), ": there is no frame to read");
    return false;
  }
  // Whatever is at the path stays as it is unless a whole PNG replaces it: never a folder, a
  // device or a file the user may not write.
  std::error_code error;
  // The error code form does not throw. A path with nothing there counts as not existing, so both
  // checks below let it through.
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    Log::Error("Could not write the screenshot ", file.string(), ": it is not a regular file; left as it is");
    return false;
  }
  if (std::filesystem::exists(status) && ::access(file.c_str(), W_OK) != 0) {
    Log::Error("Could not write the screenshot ", file.string(), ": it is read-only; left as it is");
    return false;
  }
  // The whole PNG is made in memory first, so a failed encoding leaves the path untouched.
  const PngBytes png = EncodePng(image);
  if (!png.ok()) {
    Log::Error("Could not make the screenshot ", file.string(), ": ", png.error);
    return false;
  }
  if (const FileResult written = WriteFileAtomic(file, png.bytes); !written) {
    Log::Error("Could not write the screenshot: ", written.error);
    return false;
  }
  Log::Info("Screenshot written to ", file.string(), " (", image.width, "x", image.height, ")");
  return true;
}

}  // namespace engine
