#pragma once
// The commands of netswish-content, callable from tests without a process:
//   encrypt IN.mid OUT.bin     a MIDI file into a song content file
//   decrypt IN.bin OUT.mid     a song content file back into its MIDI file
//   notes IN.bin [--difficulty NAME] [--json] [--plain]   the beat map of one difficulty
//   info IN.bin [--plain]      format, tracks, events, tempo, notes per band, length
// Outputs are written atomically (engine::WriteFileAtomic): a failed run leaves no file. Errors go to `err`; the result is the exit status
// (0 done, 1 failed, 2 wrong usage).
#include <iosfwd>
#include <string>
#include <vector>

namespace netswish_tools {

int RunContentTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace netswish_tools
