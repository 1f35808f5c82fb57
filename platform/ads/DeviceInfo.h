#pragma once
// What this machine says about itself for an ad activation: its model, host name, operating
// system, language and first IPv4 address. Each answers a plain text ("" when unknown);
// the address is empty when no network interface other than loopback has one.
#include <optional>
#include <string>

namespace platform::ads {

struct DeviceInfo {
  [[nodiscard]] static std::string Model();
  [[nodiscard]] static std::string HostName();
  // "Linux 6.1.0-18-amd64".
  [[nodiscard]] static std::string OperatingSystem();
  // The language of the locale in English ("English", "French"...), from LC_ALL, LC_MESSAGES
  // or LANG; "English" for the C locale.
  [[nodiscard]] static std::string LanguageName();
  [[nodiscard]] static std::optional<std::string> FirstIPv4Address();
};

}  // namespace platform::ads
