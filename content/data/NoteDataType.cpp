/*
 * Maps each note type to its name; a value outside the enum, such as a cast 7, becomes Single.
 */
#include "content/data/NoteDataType.h"

namespace Orbrook::Data {

const char* ToString(NoteDataType type) {
  switch (type) {
    case NoteDataType::Single: return "Single";
    case NoteDataType::Multi: return "Multi";
    case NoteDataType::Slash: return "Slash";
    case NoteDataType::Shake: return "Shake";
  }
  return "Single";
}

}  // namespace Orbrook::Data
