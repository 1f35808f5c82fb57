// Any text read as a song's description (a damaged or hand-edited song.json under my-songs/)
// gives a song or a reason, never a crash; and a song that is read writes out to a text that
// reads back as the same song.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/MySongDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<MySong> song = MySongDescription::Parse(text, error);
  if (!song) {
    if (error.empty()) std::abort();
    return 0;
  }
  std::string again;
  const std::optional<MySong> back = MySongDescription::Parse(MySongDescription::Write(*song), again);
  if (!back || back->id != song->id || back->kind != song->kind || back->easyNotes != song->easyNotes ||
      back->contentSha256 != song->contentSha256 || back->title.size() > MySongDescription::kMaxText) {
    std::abort();
  }
  return 0;
}
