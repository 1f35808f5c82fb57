#pragma once
// netswish-content import FILE [--title T] [--artist A] [--data-dir DIR] [--soundfont SF2]:
// imports a MIDI or audio file into My songs in the game's data folder (the same folder the
// game would use with the same --data-dir), with a progress bar on a terminal. Status 0
// when the song was added (or was there already), 1 when the file cannot become a song (the
// data folder is left as it was), 2 on a usage error.
#include <iosfwd>
#include <string>
#include <vector>

namespace netswish_tools {

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace netswish_tools
