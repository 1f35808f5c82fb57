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
//     Beside each build stamp goes <cache>/<stem>.mid, the song's whole arrangement.
//   stats [--songs DIR] [--cache DIR]
//     The table of every built song: style, tempo, length, notes per difficulty, smallest
//     gap, notes per second and first ball of the played difficulty, loudness, true peak,
//     left/right correlation, mono fold-down loss, loudest section minus the intro, the share
//     of Easy notes within 10 ms of an onset and the worst chart-audio offset.
//   arrangement STEM OUT.mid [--songs DIR]
//     Composes one song and writes its arrangement (every part, General MIDI) to OUT.mid.
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/songs/SongPipeline.h"

namespace netswish_tools {

// `encrypt` defaults to the game's content encryption (tests pass a failing one).
int RunBuild(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const songs::ContentEncryptor& encrypt = songs::GameContentEncryptor());
int RunStats(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunArrangement(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace netswish_tools
