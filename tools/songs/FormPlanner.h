#pragma once
// Chooses a song's tempo feel, its sections (from the style's section orders, fitted to the
// description's length and tempo, or its hand-set form), the chord of every half bar from the
// style's progressions with the song's own chord colours, and a last-chorus key change where
// the style has them.
#include "tools/songs/Rng.h"
#include "tools/songs/SongDescription.h"
#include "tools/songs/SongPlan.h"

namespace songs {

class FormPlanner {
 public:
  // Fills plan.swing, plan.sections, plan.bars, plan.chords and plan.shiftOfBar.
  static void Plan(const SongDescription& song, Rng& rng, SongPlan& plan);
};

}  // namespace songs
