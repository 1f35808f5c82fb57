/*
 * Declares the engine's command-line options and turns their text into typed settings. Register
 * must run before the command line is parsed, Read after it; Read checks each value and stops at
 * the first bad one with a message for the user. An option that was not given keeps its default or
 * stays unset. ToAppSettings then passes on the part an App needs.
 */
#include "engine/core/EngineOptions.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

// The whole text must be the number: "12x" stops early and fails, as do an empty text, a leading
// space or '+', and a value too large for the type.
template <class Number>
bool ParseNumber(const std::string& text, Number& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

void EngineOptions::Register(CommandLine& commandLine) {
  commandLine.AddFlag("help", "show this help and exit");
  commandLine.AddFlag("version", "show the version and exit");
  commandLine.AddFlag("headless", "run without a window, on a simulated clock");
  commandLine.AddOption("frames", "N", "stop after N frames");
  commandLine.AddOption("seconds", "S", "stop after S seconds (simulated seconds when headless)");
  commandLine.AddOption("data-dir", "DIR", "keep settings, cache and log in DIR");
  commandLine.AddOption("assets-dir", "DIR", "read the packaged assets from DIR");
  commandLine.AddOption("log-level", "LEVEL", "quiet, error, warning or info (default info)");
  commandLine.AddOption("screenshot", "FILE", "write the last frame to FILE as a PNG");
  commandLine.AddOption("wav", "FILE", "headless: write the mixed audio output to FILE (16-bit stereo WAV)");
  commandLine.AddOption("seed", "N", "the run's random seed (default: drawn, and shown in the log and summary)");
  commandLine.AddOption("window-size", "WxH", "window (or headless frame) size in pixels, e.g. 1280x720");
  commandLine.AddFlag("frame-stats", "print frame-time percentiles and peak memory at exit (headless: draw every frame)");
}

bool EngineOptions::Read(const CommandLine& commandLine, EngineOptions& out, std::string& error) {
  // Starts from the defaults, so nothing of an earlier Read remains. After a failure `out` holds
  // the options read before the bad one.
  out = EngineOptions{};
  out.help = commandLine.Has("help");
  out.version = commandLine.Has("version");
  out.headless = commandLine.Has("headless");
  out.frameStats = commandLine.Has("frame-stats");
  if (auto value = commandLine.Value("frames")) {
    std::int64_t frames = 0;
    if (!ParseNumber(*value, frames) || frames < 0) {
      error = "--frames needs a whole number of frames, not '" + *value + "'";
      return false;
    }
    out.frames = frames;
  }
  if (auto value = commandLine.Value("seconds")) {
    double seconds = 0;
    // from_chars accepts "inf" and "nan" for a double, so the finite test is needed; a NaN would
    // also slip past the test for negatives.
    if (!ParseNumber(*value, seconds) || !std::isfinite(seconds) || seconds < 0) {
      error = "--seconds needs a number of seconds, not '" + *value + "'";
      return false;
    }
    out.seconds = seconds;
  }
  if (auto value = commandLine.Value("data-dir")) {
    // The parser lets "--data-dir=" through with an empty value, so it is refused here; the other
    // path options do the same.
    if (value->empty()) {
      error = "--data-dir needs a folder";
      return false;
    }
    out.dataDir = *value;
  }
  if (auto value = commandLine.Value("assets-dir")) {
    if (value->empty()) {
      error = "--assets-dir needs a folder";
      return false;
    }
    out.assetsDir = *value;
  }
  if (auto value = commandLine.Value("screenshot")) {
    if (value->empty()) {
      error = "--screenshot needs a file name";
      return false;
    }
    out.screenshot = *value;
  }
  if (auto value = commandLine.Value("wav")) {
    if (value->empty()) {
      error = "--wav needs a file name";
      return false;
    }
    out.wav = *value;
  }
  if (auto value = commandLine.Value("window-size")) {
    // "1280x720" has its 'x' at 4 and splits into "1280" and "720". A second 'x', as in
    // "1280x720x2", fails because the height must parse to its end.
    const size_t x = value->find('x');
    int width = 0;
    int height = 0;
    // 16384 is beyond any display and keeps a frame's pixel count well inside memory.
    if (x == std::string::npos || !ParseNumber(value->substr(0, x), width) ||
        !ParseNumber(value->substr(x + 1), height) || width < 1 || height < 1 || width > 16384 || height > 16384) {
      error = "--window-size needs WIDTHxHEIGHT in pixels, not '" + *value + "'";
      return false;
    }
    out.windowSize = std::make_pair(width, height);
  }
  if (auto value = commandLine.Value("seed")) {
    std::uint64_t seed = 0;
    // The unsigned type covers the full 64 bits and makes from_chars refuse a minus sign. A seed
    // of 0 counts as given, unlike no seed at all.
    if (!ParseNumber(*value, seed)) {
      error = "--seed needs a whole number from 0 to 18446744073709551615, not '" + *value + "'";
      return false;
    }
    out.seed = seed;
  }
  if (auto value = commandLine.Value("log-level")) {
    // Written straight into `out`; without the option the default verbosity stays.
    if (!ParseVerbosity(*value, out.verbosity)) {
      error = "--log-level must be quiet, error, warning or info, not '" + *value + "'";
      return false;
    }
  }
  return true;
}

// Copies just what AppSettings has a place for. Help, version, screenshot, window size, frame
// statistics and verbosity are left for the caller to act on, and the clock settings and logToFile
// keep their defaults.
AppSettings EngineOptions::ToAppSettings() const {
  AppSettings settings;
  settings.headless = headless;
  settings.maxFrames = frames;
  settings.maxSeconds = seconds;
  settings.assetsDir = assetsDir;
  settings.dataDir = dataDir;
  settings.wavOutput = wav;
  settings.seed = seed;
  return settings;
}

}  // namespace engine
