// Any text given to the ad inventory reader (a broken or hostile ad server) gives an
// inventory or an error, never a crash or a hang; what it keeps obeys the reader's rules.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ads/AdInventory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto inventory = platform::ads::ParseAdInventory(text, error);
  if (!inventory) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (inventory->creatives.size() > platform::ads::kMaxCreatives) std::abort();
  for (const platform::ads::AdCreative& creative : inventory->creatives) {
    if (creative.id.empty() || !platform::ads::IsServerPath(creative.picture)) std::abort();
    if (creative.title.size() > platform::ads::kMaxTextLength) std::abort();
    if (!(creative.duration >= 1 && creative.duration <= platform::ads::kMaxAdSeconds)) std::abort();
    if (creative.audio && (!platform::ads::IsServerPath(creative.audio->file) || creative.audio->length < 1)) {
      std::abort();
    }
  }
  return 0;
}
