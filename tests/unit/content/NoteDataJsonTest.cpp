#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "content/data/NoteDataJson.h"

namespace {
using namespace Orbrook::Data;

NoteData Note(float timeAppear, float duration, std::int32_t order) {
  NoteData note;
  note.timeAppear = timeAppear;
  note.duration = duration;
  note.nodeID = 72 + order % 5;
  note.stringIndex = note.nodeID % 12;
  note.noteOrder = order;
  note.type = duration > 0 ? NoteDataType::Multi : NoteDataType::Single;
  return note;
}

TEST(NoteDataJson, TextIsWhatTheJsonObjectsDump) {
  // Whole numbers ("1.0"), short fractions, the ends of fixed notation, exponents, values
  // that are not finite, negative and flagged fields.
  const std::vector<float> values = {0.0f,  1.0f,    0.1f,    0.5f / 480 * 87, 1e-4f,   1e-5f,  123456.789f,
                                     1e15f, 1e16f,   3e20f,   1.0f / 3,        2.5e-7f, 86.0f,  std::numeric_limits<float>::infinity(),
                                     -0.0f, -12.5f,  std::numeric_limits<float>::quiet_NaN()};
  std::vector<NoteData> notes;
  for (size_t i = 0; i < values.size(); ++i) notes.push_back(Note(values[i], values[values.size() - 1 - i], static_cast<std::int32_t>(i)));
  notes[3].isSlash = true;
  notes[4].isShake = true;
  notes[5].numberNoteID = -7;
  notes[6].type = NoteDataType::Shake;
  // And many ordinary times, as a song's list holds them.
  for (int i = 0; i < 2000; ++i) notes.push_back(Note(static_cast<float>(i) * 0.0137f, (i % 3) * 0.2604167f, 100 + i));

  EXPECT_EQ(NotesToJsonText(notes), NotesToJson(notes).dump());
  EXPECT_EQ(NotesToJsonText({}), "[]");
}

}  // namespace
