/*
 * Copies the compiled-in password bytes into a new string, using their explicit size rather than a
 * terminator.
 */
#include "content/crypto/GlobalKey.h"

#include "content/crypto/GlobalKeyValues.h"

namespace Orbrook::Content {

std::string GlobalKey::GetMidiKey() {
  return std::string(reinterpret_cast<const char*>(detail::kContentPassword), detail::kContentPasswordSize);
}

}  // namespace Orbrook::Content
