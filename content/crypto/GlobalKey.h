#pragma once
// The song content password, a build setting compiled in from the content settings file.
// Never log or print it.
#include <string>

namespace Orbrook::Content {

class GlobalKey {
 public:
  [[nodiscard]] static std::string GetMidiKey();
};

}  // namespace Orbrook::Content
