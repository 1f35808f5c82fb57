#pragma once
// `build` and `stats`, the song commands of netswish-content, callable from tests without a
// process. The result is the exit status (0 done, 1 failed, 2 wrong usage).
//
//   build [--songs DIR] [--assets DIR] [--server DIR] [--cache DIR] [--soundfont FILE]
//         [--jobs N] [--force] [--only STEM]
//     Builds every song whose description, builder or soundfont changed since its last
//     build: <assets>/<stem>.bin, <assets>/Content_Sample.bin, <assets>/<stem>.mp3 for the
//     first three songs, <server>/hoopwave/<server name>.mp3 for every song,
//     <server>/hoopwave/netswish.json, and <assets>/sounds/btn_click.mp3.
//   stats [--songs DIR] [--cache DIR]
//     The table of every built song: style, tempo, length, notes per difficulty, smallest
//     gap and notes per second of the played difficulty, loudness, worst chart-audio offset.
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/songs/SongPipeline.h"

namespace netswish_tools {

// `encrypt` defaults to the game's content encryption (tests pass a failing one).
int RunBuild(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const songs::ContentEncryptor& encrypt = songs::GameContentEncryptor());
int RunStats(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace netswish_tools
