#pragma once
// The content password and salt compiled in from the content settings file
// (cmake/NetswishContentSettings.cmake). Reach them through GlobalKey and CryptoHelper only.

namespace Orbrook::Content::detail {

extern const unsigned char kContentPassword[];
extern const unsigned long kContentPasswordSize;
extern const unsigned char kContentSalt[8];

}  // namespace Orbrook::Content::detail
