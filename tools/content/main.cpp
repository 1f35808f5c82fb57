// netswish-content: encrypts, decrypts and inspects song content files.
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tools/adserver/AdServerBuilder.h"
#include "tools/content/ContentTool.h"
#include "tools/import/ImportCommand.h"
#include "tools/songs/SongBuilder.h"

int main(int argc, char** argv) {
  // The commands report their own errors; keep the engine log's lines off the output.
  engine::Log::SetVerbosity(engine::LogVerbosity::Error);
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "build") return netswish_tools::RunBuild(args, std::cout, std::cerr);
  if (!args.empty() && args[0] == "import") return netswish_tools::RunImport(args, std::cout, std::cerr);
  if (!args.empty() && args[0] == "ads") return adserver::RunAds(args, std::cout, std::cerr);
  if (!args.empty() && args[0] == "stats") return netswish_tools::RunStats(args, std::cout, std::cerr);
  if (!args.empty() && args[0] == "arrangement") return netswish_tools::RunArrangement(args, std::cout, std::cerr);
  return netswish_tools::RunContentTool(args, std::cout, std::cerr);
}
