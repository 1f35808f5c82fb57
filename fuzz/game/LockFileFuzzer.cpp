// Any answer of the content server's song-lock file: the reader gives overrides that are
// all lock values or says why it cannot, and the answer and its names are logged as one
// escaped line of bounded length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/support/FuzzSupport.h"
#include "engine/core/OutsideText.h"
#include "game/SongLockOverrides.h"

namespace {

using fuzz_support::Check;

// One log line, whatever the text: no control character, at most every byte escaped.
void CheckLogged(std::string_view text) {
  const std::string logged = engine::OutsideText(text);
  for (const char c : logged) Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
  Check(logged.size() <= 4 * engine::kOutsideTextLimit + 64);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckLogged(text);
  ClassLockByParent overrides;
  std::string why;
  if (!SongLockOverrides::Parse(text, overrides, why)) {
    Check(!why.empty());
    return 0;
  }
  for (const ClassLockBy& lock : overrides.array) {
    Check(SongLockOverrides::IsLockValue(lock.lockby));
    CheckLogged(lock.name);
  }
  return 0;
}
