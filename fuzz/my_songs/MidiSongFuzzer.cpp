// Any bytes handed to the import as a MIDI file give an arrangement or a reason, never a
// crash, a hang or a huge allocation; what is read is a song the renderer can take (notes in
// order within their part, channels in range, no note before time 0).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "tools/import/MidiSongReader.h"
#include "tools/import/MusicFileKind.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  (void)song_import::SniffMusicFile(bytes);
  std::string error;
  const std::optional<songs::Arrangement> song = song_import::MidiSongReader::Read(bytes, error);
  if (!song) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (song->parts.empty() || song->bars < 1 || song->microsPerQuarter == 0) std::abort();
  for (const songs::Part& p : song->parts) {
    if (p.channel > 15) std::abort();
    for (size_t i = 1; i < p.notes.size(); ++i) {
      if (p.notes[i].tick < p.notes[i - 1].tick) std::abort();
    }
  }
  return 0;
}
