#pragma once
// A diagnostic: loads "<assets>/Content_Sample.bin" and writes its Advanced notes to the
// development log as a table of order, lane and time. No scene places it; add it to an
// object and call Load() to check a content file inside the game (the content tool's
// `notes` command prints the same table).
#include "engine/scene/Component.h"

class SampleReadContents : public engine::Component {
 public:
  void Load();
};
