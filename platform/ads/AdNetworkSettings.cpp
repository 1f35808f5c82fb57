/*
 * Reads the ad network's switches from a text list or from the settings store, and writes them
 * back as text. Both readers work on a copy of the caller's base, so a switch that is not
 * mentioned keeps its value there. They share the range checks but differ on bad values: Parse
 * refuses the whole list, FromStore skips the single value.
 */
#include "platform/ads/AdNetworkSettings.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

namespace platform::ads {
namespace {

// The result is a view into the caller's text, valid only as long as that text.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// False unless all of `text` is a finite number.
bool Number(std::string_view text, double& value) {
  value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing characters, as in "2s"; isfinite refuses "inf" and "nan", which
  // from_chars accepts.
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

bool Share(double value) { return value >= 0 && value <= 1; }
// A load that answers after more than ten minutes is not a test anybody waits for.
bool Latency(double value) { return value >= 0 && value <= 600; }

}  // namespace

// For "fill=0.5, silent" the first pass sets fill to 0.5 and the second, after trimming, sets
// silent. A repeated switch takes its last value.
std::optional<AdNetworkSettings> AdNetworkSettings::Parse(std::string_view switches, AdNetworkSettings base,
                                                          std::string& error) {
  AdNetworkSettings settings = std::move(base);
  while (!switches.empty()) {
    const size_t comma = switches.find(',');
    const std::string_view part = Trim(switches.substr(0, comma));
    // Without a comma this was the last part, and the empty view ends the loop.
    switches = comma == std::string_view::npos ? std::string_view{} : switches.substr(comma + 1);
    // Doubled or trailing commas are allowed.
    if (part.empty()) continue;
    if (part == "silent") {
      settings.silent = true;
      continue;
    }
    const size_t equals = part.find('=');
    const std::string_view name = Trim(part.substr(0, equals));
    double value = 0;
    const bool number = equals != std::string_view::npos && Number(Trim(part.substr(equals + 1)), value);
    if (name == "fill" && number && Share(value)) {
      settings.fill = value;
    } else if (name == "latency" && number && Latency(value)) {
      settings.latency = value;
    } else if (name == "show-fail" && number && Share(value)) {
      settings.showFail = value;
    } else if (name == "silent" && number && (value == 0 || value == 1)) {
      settings.silent = value == 1;
    } else {
      error = engine::Concat("'", part,
                             "' is not an ad switch (fill=0..1, latency=SECONDS, show-fail=0..1, silent)");
      // Switches read before the bad part are dropped with the copy.
      return std::nullopt;
    }
  }
  return settings;
}

AdNetworkSettings AdNetworkSettings::FromStore(AdNetworkSettings base) {
  AdNetworkSettings settings = std::move(base);
  const engine::SettingsStore& store = engine::SettingsStore::Instance();
  // Asking for the key first keeps an unset switch from overwriting the base.
  if (store.HasKey(kFillKey)) {
    if (const double v = store.GetFloat(kFillKey); Share(v)) settings.fill = v;
  }
  if (store.HasKey(kLatencyKey)) {
    if (const double v = store.GetFloat(kLatencyKey); Latency(v)) settings.latency = v;
  }
  if (store.HasKey(kShowFailKey)) {
    if (const double v = store.GetFloat(kShowFailKey); Share(v)) settings.showFail = v;
  }
  if (store.HasKey(kSilentKey)) settings.silent = store.GetInt(kSilentKey) != 0;
  return settings;
}

// Uses the list form that Parse reads; the server address is not part of it.
std::string AdNetworkSettings::Describe() const {
  return engine::Concat("fill=", fill, ",latency=", latency, ",show-fail=", showFail, silent ? ",silent" : "");
}

}  // namespace platform::ads
