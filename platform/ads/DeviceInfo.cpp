/*
 * Collects facts about the machine from sysfs, uname, gethostname, the locale variables and the
 * network interface list. The methods share no state and can be called in any order. A failed
 * system call gives an empty text or no address, not an error.
 */
#include "platform/ads/DeviceInfo.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace platform::ads {
namespace {

// A file that cannot be opened leaves the line empty, so callers see a missing file and a blank
// one alike.
std::string FirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

}  // namespace

std::string DeviceInfo::Model() {
  std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
  std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
  // Without a product name the vendor is dropped too, and the machine's architecture, such as
  // "x86_64", stands in for the model.
  if (product.empty()) {
    struct utsname name {};
    return uname(&name) == 0 ? std::string(name.machine) : std::string();
  }
  return vendor.empty() ? product : vendor + " " + product;
}

std::string DeviceInfo::HostName() {
  std::array<char, 256> name{};
  // One byte is held back from the call; the array starts zeroed, so the name stays terminated
  // even if it is cut short.
  if (gethostname(name.data(), name.size() - 1) != 0) return "";
  return name.data();
}

std::string DeviceInfo::OperatingSystem() {
  struct utsname name {};
  if (uname(&name) != 0) return "";
  return std::string(name.sysname) + " " + name.release;
}

std::string DeviceInfo::LanguageName() {
  const char* locale = nullptr;
  // The first variable with a value wins, and an empty one counts as unset: LC_ALL="" with
  // LANG="fr_FR.UTF-8" gives "fr", hence "French".
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) {
      locale = value;
      break;
    }
  }
  // Only the first two characters are compared, so region and encoding play no part. With no
  // variable set the answer is English.
  const std::string_view code = locale ? std::string_view(locale).substr(0, 2) : std::string_view("en");
  static constexpr std::pair<std::string_view, const char*> kNames[] = {
      {"en", "English"},   {"fr", "French"},     {"de", "German"},   {"es", "Spanish"}, {"it", "Italian"},
      {"pt", "Portuguese"}, {"nl", "Dutch"},     {"sv", "Swedish"},  {"da", "Danish"},  {"fi", "Finnish"},
      {"nb", "Norwegian"}, {"pl", "Polish"},     {"cs", "Czech"},    {"ru", "Russian"}, {"uk", "Ukrainian"},
      {"tr", "Turkish"},   {"el", "Greek"},      {"ja", "Japanese"}, {"ko", "Korean"},  {"zh", "Chinese"},
      {"vi", "Vietnamese"}, {"th", "Thai"},      {"id", "Indonesian"}, {"ar", "Arabic"}, {"he", "Hebrew"},
      {"hi", "Hindi"},     {"hu", "Hungarian"},  {"ro", "Romanian"}};
  for (const auto& [key, name] : kNames) {
    if (code == key) return name;
  }
  // The C and POSIX locales, and any language not named above.
  return code == "C" || code == "PO" ? "English" : "Unknown";
}

// Takes the first IPv4 address, in the system's order, of an interface that is up and is not
// loopback; none gives nullopt.
std::optional<std::string> DeviceInfo::FirstIPv4Address() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return std::nullopt;
  std::optional<std::string> found;
  for (const ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
    // An interface without an address is listed with a null ifa_addr, so that is tested before its
    // family is read.
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
    if ((entry->ifa_flags & IFF_LOOPBACK) != 0 || (entry->ifa_flags & IFF_UP) == 0) continue;
    std::array<char, INET_ADDRSTRLEN> text{};
    const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
    if (inet_ntop(AF_INET, &address->sin_addr, text.data(), text.size())) found = text.data();
  }
  // The list from getifaddrs belongs to the caller. The address was copied into found as text, so
  // nothing points into the list any more.
  freeifaddrs(list);
  return found;
}

}  // namespace platform::ads
