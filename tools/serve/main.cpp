// netswish-serve: a static file server for the content-server folder, on 127.0.0.1 only.
// Usage: netswish-serve DIR [--port N]   (port 0 or none: a free one; the address is printed)
#include <httplib.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

httplib::Server* running = nullptr;

void OnStop(int) {
  if (running) running->stop();
}

int Usage() {
  std::cerr << "Usage: netswish-serve DIR [--port N]\n"
               "Serves the folder DIR (the build's content-server folder) on 127.0.0.1.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path folder;
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      Usage();
      return 0;
    }
    if (arg == "--port" && i + 1 < argc) {
      char* end = nullptr;
      const long value = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || value < 0 || value > 65535) return Usage();
      port = static_cast<int>(value);
    } else if (folder.empty() && !arg.starts_with("--")) {
      folder = arg;
    } else {
      return Usage();
    }
  }
  std::error_code error;
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
    std::cerr << "netswish-serve: '" << folder.string() << "' is not a folder\n";
    return Usage();
  }
  httplib::Server server;
  // Paths outside the folder (.., symbolic tricks) are refused by the mount itself.
  if (!server.set_mount_point("/", folder.string())) {
    std::cerr << "netswish-serve: cannot serve '" << folder.string() << "'\n";
    return 1;
  }
  server.set_file_extension_and_mimetype_mapping("mp3", "audio/mpeg");
  server.set_file_extension_and_mimetype_mapping("json", "application/json");
  server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
    std::cout << response.status << ' ' << request.method << ' ' << request.path << std::endl;
  });
  const int bound = port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound < 0) {
    std::cerr << "netswish-serve: port " << port << " on 127.0.0.1 is taken or not allowed\n";
    return 1;
  }
  std::cout << "Serving " << std::filesystem::absolute(folder).string() << " at http://127.0.0.1:" << bound
            << "  (netswish --content-url http://127.0.0.1:" << bound << ")" << std::endl;
  running = &server;
  std::signal(SIGINT, OnStop);
  std::signal(SIGTERM, OnStop);
  return server.listen_after_bind() ? 0 : 1;
}
