#pragma once
// The kind of a beat-map note: the generator makes Single (short) and Multi (held) notes.
#include <cstdint>

namespace Orbrook::Data {

enum class NoteDataType : std::int32_t { Single = 0, Multi = 1, Slash = 2, Shake = 3 };

[[nodiscard]] const char* ToString(NoteDataType type);

}  // namespace Orbrook::Data
