#pragma once
// Chooses a song's sections (intro, verses, choruses, a bridge, outro) and the chord of every
// bar, from the description's length and tempo or its hand-set form.
#include "tools/songs/Rng.h"
#include "tools/songs/SongDescription.h"
#include "tools/songs/SongPlan.h"

namespace songs {

class FormPlanner {
 public:
  // Fills plan.sections, plan.bars and plan.chordOfBar.
  static void Plan(const SongDescription& song, Rng& rng, SongPlan& plan);
};

}  // namespace songs
