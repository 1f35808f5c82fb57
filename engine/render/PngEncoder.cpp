#include "engine/render/PngEncoder.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/render/SdlHandles.h"

namespace engine {
namespace {

// An SDL stream that grows a byte vector, for IMG_SavePNG_RW.
struct VectorStream {
  std::vector<std::uint8_t>* bytes;
  std::size_t at = 0;
};

VectorStream& StreamOf(SDL_RWops* rw) { return *static_cast<VectorStream*>(rw->hidden.unknown.data1); }

Sint64 Size(SDL_RWops* rw) { return static_cast<Sint64>(StreamOf(rw).bytes->size()); }

Sint64 Seek(SDL_RWops* rw, Sint64 offset, int whence) {
  VectorStream& stream = StreamOf(rw);
  const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(stream.at) : Size(rw);
  const Sint64 target = base + offset;
  if (target < 0) return -1;
  stream.at = static_cast<std::size_t>(target);
  return target;
}

size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t Write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  VectorStream& stream = StreamOf(rw);
  const std::size_t length = size * count;
  try {
    if (stream.bytes->size() < stream.at + length) stream.bytes->resize(stream.at + length);
  } catch (...) {
    return 0;  // no exception through SDL's C frames
  }
  std::memcpy(stream.bytes->data() + stream.at, data, length);
  stream.at += length;
  return count;
}

int Close(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

PngBytes EncodePng(const Image& image) {
  PngBytes out;
  if (image.Empty()) {
    out.error = "there is no image";
    return out;
  }
  SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32));
  SDL_RWops* rw = surface ? SDL_AllocRW() : nullptr;
  if (!rw) {
    out.error = SDL_GetError();
    return out;
  }
  VectorStream stream{&out.bytes};
  rw->size = Size;
  rw->seek = Seek;
  rw->read = Read;
  rw->write = Write;
  rw->close = Close;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &stream;
  if (IMG_SavePNG_RW(surface.get(), rw, /*freedst=*/1) != 0) {
    out.error = IMG_GetError();
    out.bytes.clear();
  }
  return out;
}

}  // namespace engine
