/*
 * Ties each SDL object to a unique_ptr that frees it with the call made for its type.
 */
#pragma once
// Owning handles for the SDL objects the render module keeps (engine-internal).
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <memory>

namespace engine {

// Overloads pick the call, and unique_ptr skips null. Textures must go before their renderer,
// since destroying it frees them too.
struct SdlDeleter {
  void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
  void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
  void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
  void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
  void operator()(TTF_Font* p) const { TTF_CloseFont(p); }
};

using WindowHandle = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererHandle = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfaceHandle = std::unique_ptr<SDL_Surface, SdlDeleter>;
using FontHandle = std::unique_ptr<TTF_Font, SdlDeleter>;

}  // namespace engine
