#pragma once
// Raised when song content cannot be decrypted (not whole blocks, bad padding) or the
// cryptography library fails.
#include <stdexcept>

namespace Orbrook::Content {

class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Orbrook::Content
