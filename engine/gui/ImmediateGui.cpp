/*
 * Runs the registered GUI passes through Dear ImGui once a frame and decides which input the GUI
 * claims. Pointer, wheel and window-event callbacks push into input_; Frame takes one frame's
 * share of it, feeds ImGui, runs the passes and draws. It then keeps the window rectangles and the
 * full-screen flag the passes left, and the handlers answer from those, so hit tests use the
 * layout of the last frame. Without passes the handlers claim nothing and Frame clears this state.
 * A null backend_ means start-up failed, and the GUI stays off.
 */
#include "engine/gui/ImmediateGui.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_sdlrenderer.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/window/Window.h"

namespace engine {

struct ImmediateGui::Backend {
  ImGuiContext* context = nullptr;
  bool rendererStarted = false;
  char* clipboard = nullptr;  // SDL's copy of the last text read from the clipboard

  ~Backend() {
    // The renderer and the clipboard callback are set up after the context, so without one there
    // is nothing to release.
    if (!context) return;
    ImGui::SetCurrentContext(context);
    // The renderer works through the current context, so it has to shut down before that context
    // is destroyed.
    if (rendererStarted) ImGui_ImplSDLRenderer_Shutdown();
    ImGui::DestroyContext(context);
    if (clipboard) SDL_free(clipboard);
  }
};

namespace {

// The default window (450 x 800) is one unit per pixel; larger windows scale up in quarters
// so that a resize does not rebuild the font every frame.
float ScaleFor(int width, int height) {
  // The tighter side decides: 1080 x 1920 fits 2.4 times, 2.4 * 4 = 9.6 rounds to 10, and the
  // scale is 2.5. A 300 x 500 window fits 0.625 times, which rounds to 0.75 and is raised to 1.
  const float fit = std::min(static_cast<float>(width) / 450.0f, static_cast<float>(height) / 800.0f);
  return std::clamp(std::round(fit * 4) / 4, 1.0f, 4.0f);
}

int ModifiersOf(Uint16 mod) {
  int bits = 0;
  // Each of these masks covers both the left and the right key.
  if (mod & KMOD_SHIFT) bits |= kGuiShift;
  if (mod & KMOD_CTRL) bits |= kGuiControl;
  if (mod & KMOD_ALT) bits |= kGuiAlt;
  if (mod & KMOD_GUI) bits |= kGuiSuper;
  return bits;
}

// ImGui finds its named keys in KeysDown through this map. The window listener queues SDL
// scancodes and Frame indexes KeysDown with them, so the entries here must be scancodes too, not
// key codes.
void MapKeys(ImGuiIO& io) {
  io.KeyMap[ImGuiKey_Tab] = SDL_SCANCODE_TAB;
  io.KeyMap[ImGuiKey_LeftArrow] = SDL_SCANCODE_LEFT;
  io.KeyMap[ImGuiKey_RightArrow] = SDL_SCANCODE_RIGHT;
  io.KeyMap[ImGuiKey_UpArrow] = SDL_SCANCODE_UP;
  io.KeyMap[ImGuiKey_DownArrow] = SDL_SCANCODE_DOWN;
  io.KeyMap[ImGuiKey_PageUp] = SDL_SCANCODE_PAGEUP;
  io.KeyMap[ImGuiKey_PageDown] = SDL_SCANCODE_PAGEDOWN;
  io.KeyMap[ImGuiKey_Home] = SDL_SCANCODE_HOME;
  io.KeyMap[ImGuiKey_End] = SDL_SCANCODE_END;
  io.KeyMap[ImGuiKey_Insert] = SDL_SCANCODE_INSERT;
  io.KeyMap[ImGuiKey_Delete] = SDL_SCANCODE_DELETE;
  io.KeyMap[ImGuiKey_Backspace] = SDL_SCANCODE_BACKSPACE;
  io.KeyMap[ImGuiKey_Space] = SDL_SCANCODE_SPACE;
  io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
  io.KeyMap[ImGuiKey_Escape] = SDL_SCANCODE_ESCAPE;
  io.KeyMap[ImGuiKey_KeyPadEnter] = SDL_SCANCODE_KP_ENTER;
  io.KeyMap[ImGuiKey_A] = SDL_SCANCODE_A;
  io.KeyMap[ImGuiKey_C] = SDL_SCANCODE_C;
  io.KeyMap[ImGuiKey_V] = SDL_SCANCODE_V;
  io.KeyMap[ImGuiKey_X] = SDL_SCANCODE_X;
  io.KeyMap[ImGuiKey_Y] = SDL_SCANCODE_Y;
  io.KeyMap[ImGuiKey_Z] = SDL_SCANCODE_Z;
}

// The font file's bytes, when it looks like a TrueType or OpenType font (ImGui stops the
// program on anything else).
std::vector<char> ReadFont(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  static constexpr char kTrueType[4] = {0, 1, 0, 0};
  // A file that cannot be opened reads as no bytes. The size test comes first and keeps the
  // compares within the data; the caller takes an empty result as the sign to use ImGui's own
  // font.
  const bool font = bytes.size() > 12 && (std::memcmp(bytes.data(), kTrueType, 4) == 0 ||
                                          std::memcmp(bytes.data(), "true", 4) == 0 || std::memcmp(bytes.data(), "OTTO", 4) == 0);
  if (!font) bytes.clear();
  return bytes;
}

}  // namespace

ImmediateGui::ImmediateGui(App& app, Window& window, ImmediateGuiSettings settings)
    : app_(&app), window_(&window), settings_(std::move(settings)), backend_(std::make_unique<Backend>()) {
  // Each early return resets backend_, which is what Ok() tests. No hook or handler exists yet at
  // those points, so the destructor has none to remove.
  if (!window.Ok()) {
    Log::Error("The developer GUI needs a window that draws; it stays off");
    backend_.reset();
    return;
  }
  if (settings_.fontFile.empty()) settings_.fontFile = FontLibrary().FileFor("regular");
  backend_->context = ImGui::CreateContext();
  ImGui::SetCurrentContext(backend_->context);
  ImGuiIO& io = ImGui::GetIO();
  // Without a file name ImGui does not save window places to disk.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  MapKeys(io);
  if (!window.Offscreen()) {
    io.ClipboardUserData = backend_.get();
    io.SetClipboardTextFn = [](void*, const char* text) { SDL_SetClipboardText(text); };
    io.GetClipboardTextFn = [](void* user) -> const char* {
      auto* backend = static_cast<Backend*>(user);
      // ImGui reads the returned text after this call, while SDL hands out a copy the caller must
      // free. So the copy is kept until the next read or until ~Backend().
      if (backend->clipboard) SDL_free(backend->clipboard);
      backend->clipboard = SDL_GetClipboardText();
      return backend->clipboard;
    };
  }
  if (!ImGui_ImplSDLRenderer_Init(window.NativeRenderer())) {
    Log::Error("The developer GUI could not start its renderer; it stays off");
    backend_.reset();
    return;
  }
  backend_->rendererStarted = true;
  UpdateScale(window.GetLetterbox().WindowWidth(), window.GetLetterbox().WindowHeight());

  hooks_.push_back(app.AddHook(FramePhase::Gui, [this] { Frame(); }));
  Input& input = app.GetInput();
  handlers_.push_back(input.AddPointerHandler(kInputPriority, [this](const PointerEvent& e) { return OnPointer(e); }));
  handlers_.push_back(input.AddWheelHandler(kInputPriority, [this](const WheelEvent& e) { return OnWheel(e); }));
  // Key events are only claimed here; what ImGui receives comes from the window listener below,
  // which has the scancodes and the typed text.
  handlers_.push_back(
      input.AddKeyHandler(kInputPriority, [this](const KeyEvent&) { return !passes_.empty() && capturesKeyboard_; }));
  listener_ = window.AddEventListener([this](const SDL_Event& event) {
    if (passes_.empty()) return;
    switch (event.type) {
      case SDL_TEXTINPUT:
        input_.Push({.kind = GuiInputEvent::Kind::Text, .text = event.text.text});
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        input_.Push({.kind = GuiInputEvent::Kind::Key,
                     .down = event.type == SDL_KEYDOWN,
                     .key = static_cast<int>(event.key.keysym.scancode),
                     .modifiers = ModifiersOf(event.key.keysym.mod)});
        break;
      case SDL_MOUSEMOTION:
        // The mouse hovering with no button held (the engine's pointer moves only while pressed).
        if (event.motion.which != SDL_TOUCH_MOUSEID && event.motion.state == 0 && owner_ < 0) {
          // SDL gives mouse motion in window points; at 2 pixels per point, x = 100 becomes pixel
          // 200.
          const float ppp = window_->PixelsPerPoint();
          input_.Push({.kind = GuiInputEvent::Kind::Hover,
                       .position = {static_cast<float>(event.motion.x) * ppp, static_cast<float>(event.motion.y) * ppp}});
        }
        break;
      default:
        break;
    }
  });
}

// The callbacks hold this object's address, so they are removed first, and the App and the window
// must still exist here. backend_ is destroyed after this body, when they can no longer run.
ImmediateGui::~ImmediateGui() {
  for (int id : hooks_) app_->RemoveHook(id);
  for (int id : handlers_) app_->GetInput().RemoveHandler(id);
  if (listener_) window_->RemoveEventListener(listener_);
  if (textInput_) SDL_StopTextInput();
}

bool ImmediateGui::Ok() const { return backend_ != nullptr; }

int ImmediateGui::AddPass(Pass pass) {
  passes_.push_back({nextPassId_, std::move(pass)});
  return nextPassId_++;
}

void ImmediateGui::RemovePass(int id) {
  std::erase_if(passes_, [id](const PassEntry& p) { return p.id == id; });
}

bool ImmediateGui::CapturesPointerAt(Vec2 pixel) const {
  if (fullScreen_) return true;
  return std::any_of(windows_.begin(), windows_.end(), [pixel](const GuiRect& r) { return r.Contains(pixel); });
}

// The first match wins. The result points into items_, which Frame replaces or clears, so it must
// not be kept past the next frame.
const GuiItem* ImmediateGui::FindItem(GuiItem::Kind kind, std::string_view text) const {
  for (const GuiItem& item : items_) {
    if (item.kind == kind && item.text == text) return &item;
  }
  return nullptr;
}

// Follows one pointer at a time: the first to press owns the GUI's button until its Up or Cancel.
// Where that press landed settles the answer for the whole gesture, so a drag begun outside the
// GUI stays unclaimed when it crosses a window. Such presses are queued for ImGui all the same.
bool ImmediateGui::OnPointer(const PointerEvent& event) {
  if (passes_.empty() || !Ok()) return false;
  const Vec2 pixel = window_->GetLetterbox().ToPixels(event.position);
  switch (event.phase) {
    case PointerPhase::Down: {
      const bool onGui = CapturesPointerAt(pixel);
      if (owner_ < 0) {
        owner_ = event.pointerId;
        ownerOnGui_ = onGui;
        input_.Push({.kind = GuiInputEvent::Kind::Pointer, .position = pixel, .down = true});
      }
      // A second finger is not queued, but its press is still answered by its own place.
      return onGui;
    }
    case PointerPhase::Move:
      if (event.pointerId != owner_) return false;
      input_.Push({.kind = GuiInputEvent::Kind::Pointer, .position = pixel, .down = true});
      return ownerOnGui_;
    case PointerPhase::Up:
    case PointerPhase::Cancel: {
      if (event.pointerId != owner_) return false;
      // A cancelled press lets go far away, so it clicks nothing.
      const Vec2 at = event.phase == PointerPhase::Up ? pixel : Vec2{-1e6f, -1e6f};
      if (event.phase == PointerPhase::Cancel) input_.Push({.kind = GuiInputEvent::Kind::Pointer, .position = at, .down = true});
      input_.Push({.kind = GuiInputEvent::Kind::Pointer, .position = at, .down = false});
      owner_ = -1;
      return ownerOnGui_;
    }
  }
  return false;
}

bool ImmediateGui::OnWheel(const WheelEvent& event) {
  if (passes_.empty() || !Ok()) return false;
  const Vec2 pixel = window_->GetLetterbox().ToPixels(event.position);
  if (!CapturesPointerAt(pixel)) return false;
  input_.Push({.kind = GuiInputEvent::Kind::Wheel, .position = pixel, .wheel = event.delta});
  return true;
}

void ImmediateGui::UpdateScale(int width, int height) {
  const float scale = ScaleFor(width, height);
  ImGuiIO& io = ImGui::GetIO();
  // A new atlas is not built yet, so the first call gets past this whatever scale_ holds; later
  // calls do the work only when the scale changes.
  if (scale == scale_ && io.Fonts->IsBuilt()) return;
  scale_ = scale;
  io.Fonts->Clear();
  std::vector<char> font = settings_.fontFile.empty() ? std::vector<char>{} : ReadFont(settings_.fontFile);
  if (!font.empty()) {
    // The atlas takes ownership and frees the data with ImGui's allocator, so it needs a block
    // from IM_ALLOC and not the vector's memory.
    void* data = IM_ALLOC(font.size());
    std::memcpy(data, font.data(), font.size());
    ImFontConfig config;
    config.FontDataOwnedByAtlas = true;
    io.Fonts->AddFontFromMemoryTTF(data, static_cast<int>(font.size()), settings_.fontSize * scale, &config);
  } else {
    if (!settings_.fontFile.empty()) Log::Warning("The developer GUI cannot read the font ", settings_.fontFile, "; using its own");
    ImFontConfig config;
    config.SizePixels = 13 * scale;
    io.Fonts->AddFontDefault(&config);
  }
  // The texture still shows the previous atlas, so it is dropped and made again from the new one.
  ImGui_ImplSDLRenderer_DestroyFontsTexture();
  if (!ImGui_ImplSDLRenderer_CreateFontsTexture()) Log::Error("The developer GUI could not make its font texture");
  ImGuiStyle& style = ImGui::GetStyle();
  // ScaleAllSizes multiplies whatever the style holds, so it starts from the defaults each time.
  // Otherwise going from scale 1.5 to 2 would leave sizes 3 times as large.
  style = ImGuiStyle();
  ImGui::StyleColorsDark(&style);
  style.ScaleAllSizes(scale);
}

void ImmediateGui::Frame(bool submit) {
  if (!Ok()) return;
  if (passes_.empty()) {
    // Nothing to draw: no ImGui frame at all, and nothing left to take input.
    input_.Clear();
    windows_.clear();
    items_.clear();
    fullScreen_ = false;
    capturesKeyboard_ = false;
    owner_ = -1;
    return;
  }
  ImGui::SetCurrentContext(backend_->context);
  ImGuiIO& io = ImGui::GetIO();
  const Letterbox letterbox = window_->GetLetterbox();
  UpdateScale(letterbox.WindowWidth(), letterbox.WindowHeight());
  io.DisplaySize = {static_cast<float>(letterbox.WindowWidth()), static_cast<float>(letterbox.WindowHeight())};
  // ImGui asserts that time moves forward, so a frame of zero length counts as 0.1 ms.
  io.DeltaTime = static_cast<float>(std::max(app_->GetClock().UnscaledDeltaTime(), 1e-4));

  const GuiInputFrame in = input_.Next();
  // -FLT_MAX is ImGui's own mark for having no mouse position.
  io.MousePos = in.pointer ? ImVec2(in.pointer->x, in.pointer->y) : ImVec2(-FLT_MAX, -FLT_MAX);
  io.MouseDown[0] = in.down;
  io.MouseWheel += in.wheel.y;
  io.MouseWheelH += in.wheel.x;
  for (const auto& [key, down] : in.keys) {
    // The code indexes a fixed array, so one outside it is skipped.
    if (key >= 0 && key < static_cast<int>(IM_ARRAYSIZE(io.KeysDown))) io.KeysDown[key] = down;
  }
  io.KeyShift = (in.modifiers & kGuiShift) != 0;
  io.KeyCtrl = (in.modifiers & kGuiControl) != 0;
  io.KeyAlt = (in.modifiers & kGuiAlt) != 0;
  io.KeySuper = (in.modifiers & kGuiSuper) != 0;
  if (!in.text.empty()) io.AddInputCharactersUTF8(in.text.c_str());

  ImGui_ImplSDLRenderer_NewFrame();
  ImGui::NewFrame();
  GuiFrame frame(scale_, {io.DisplaySize.x, io.DisplaySize.y}, recordItems_, placed_);
  // The loop runs over a copy, so a pass may add or remove passes. One removed midway still runs
  // this frame, and one added waits for the next.
  const auto passes = passes_;
  for (const PassEntry& pass : passes) {
    try {
      pass.run(frame);
    } catch (const std::exception& error) {
      Log::Exception("A developer GUI pass failed: ", error.what());
      // A pass that throws can leave windows and style pushes open. ImGui closes and pops them
      // here so that the next pass starts level, and Recovered() drops the frame's own counts,
      // which a later EndWindow would otherwise pop a second time.
      ImGui::ErrorCheckEndFrameRecover(nullptr);
      frame.Recovered();
    }
  }
  ImGui::Render();
  // Render() above closes the ImGui frame in either case, since every NewFrame needs its end;
  // without submit only the drawing is left out.
  if (submit) ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());

  windows_ = std::move(frame.windows_);
  items_ = std::move(frame.items_);
  fullScreen_ = frame.fullScreen_;
  // A full-screen window claims the keyboard even when no widget wants it.
  capturesKeyboard_ = io.WantCaptureKeyboard || fullScreen_;
  // SDL is told only when the wish changes, not every frame; on a phone this shows or hides the
  // on-screen keyboard. An offscreen window leaves SDL's text input alone.
  if (!window_->Offscreen() && io.WantTextInput != textInput_) {
    textInput_ = io.WantTextInput;
    if (textInput_) {
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
  }
}

}  // namespace engine
