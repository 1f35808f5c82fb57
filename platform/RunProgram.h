#pragma once
// Runs another program and waits for it, without a shell: the arguments reach it exactly as
// given, so nothing in them can change what runs. Its output is discarded unless asked for.
#include <string>
#include <vector>

namespace platform {

// The program's exit status; -1 when it could not be started (with `error` set) or did not
// exit normally. The first argument is looked up on PATH.
int RunProgram(const std::vector<std::string>& argv, std::string& error);
// The same, keeping what the program writes on its standard output in `output`.
int RunProgramForOutput(const std::vector<std::string>& argv, std::string& output, std::string& error);

}  // namespace platform
