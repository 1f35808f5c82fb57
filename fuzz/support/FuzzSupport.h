#pragma once
// What the fuzz targets share: a quiet log (millions of runs would print millions of lines)
// and a check that stops the run at the first rule an input breaks.
#include <cstdlib>

#include "engine/core/Log.h"

namespace fuzz_support {

inline void QuietLog() {
  static const bool once = [] {
    engine::Log::SetVerbosity(engine::LogVerbosity::Quiet);
    return true;
  }();
  (void)once;
}

inline void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace fuzz_support
