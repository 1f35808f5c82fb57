#pragma once
// Process-wide defaults for URL requests: size bound, stall and connect time-outs, redirects
// and the CA bundle. Set them once at start-up (the game reads them from its settings);
// requests made afterwards use them unless their own options say otherwise.
#include <cstddef>
#include <string>

namespace engine {

struct NetSettings {
  std::size_t maxBytes = std::size_t{64} << 20;  // largest body accepted, in bytes (64 MiB)
  double stallSeconds = 15;    // fail when no byte of the body arrives for this long
  double connectSeconds = 10;  // fail when the connection is not made in this time
  long maxRedirects = 5;       // HTTP redirects followed before failing
  // PEM bundle of trusted certificates; empty: ca-certificates' bundle when present, else
  // libcurl's built-in default.
  std::string caBundle;

  // The settings in force (thread-safe copy).
  [[nodiscard]] static NetSettings Current();
  // Replaces the settings. A value out of range (zero or negative, not a number) keeps the
  // built-in default for that field and logs a warning.
  static void Set(const NetSettings& settings);
};

}  // namespace engine
