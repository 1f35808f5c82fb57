// netswish-songs: the song commands (build, stats) until they join netswish-content.
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tools/songs/SongBuilder.h"
#if NETSWISH_HAVE_CONTENT_CRYPTO
#include "content/crypto/CryptoHelper.h"
#endif

// Runs one song command and turns its outcome into the exit code. The first argument picks the
// command, and the whole list, command name included, goes on to RunBuild or RunStats, whose
// result is returned. No argument or an unknown command gives 2, while --help gives 0.
int main(int argc, char** argv) {
  engine::Log::SetVerbosity(engine::LogVerbosity::Error);
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help") {
    std::cout << "usage: netswish-songs build|stats [options]  (see tools/songs/SongBuilder.h)\n";
    return args.empty() ? 2 : 0;
  }
  // Stays default-constructed unless NETSWISH_HAVE_CONTENT_CRYPTO is nonzero; an undefined macro
  // counts as 0 in #if.
  songs::ContentEncryptor encrypt;
#if NETSWISH_HAVE_CONTENT_CRYPTO
  encrypt = [](std::span<const uint8_t> plain, std::string* error) {
    return Orbrook::Content::CryptoHelper::EnCryptContentFile(plain, error);
  };
#endif
  if (args[0] == "build") return netswish_tools::RunBuild(args, std::cout, std::cerr, encrypt);
  if (args[0] == "stats") return netswish_tools::RunStats(args, std::cout, std::cerr);
  std::cerr << "netswish-songs: unknown command " << args[0] << "\n";
  return 2;
}
