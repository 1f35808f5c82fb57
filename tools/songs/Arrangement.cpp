#include "tools/songs/Arrangement.h"

namespace songs {

const Section* Arrangement::SectionAtBar(int bar) const {
  for (const Section& s : sections) {
    if (bar >= s.firstBar && bar < s.firstBar + s.bars) return &s;
  }
  return nullptr;
}

const char* ToString(SectionKind kind) {
  switch (kind) {
    case SectionKind::Intro: return "intro";
    case SectionKind::Verse: return "verse";
    case SectionKind::PreChorus: return "prechorus";
    case SectionKind::Chorus: return "chorus";
    case SectionKind::Bridge: return "bridge";
    case SectionKind::Breakdown: return "breakdown";
    case SectionKind::Solo: return "solo";
    case SectionKind::Outro: return "outro";
  }
  return "?";
}

}  // namespace songs
