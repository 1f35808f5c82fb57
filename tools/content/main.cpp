// netswish-content: encrypts, decrypts and inspects song content files.
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tools/content/ContentTool.h"

int main(int argc, char** argv) {
  // The commands report their own errors; keep the engine log's lines off the output.
  engine::Log::SetVerbosity(engine::LogVerbosity::Error);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return netswish_tools::RunContentTool(args, std::cout, std::cerr);
}
