#pragma once
// The entry point of a song load: encrypted content file in, beat map out.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "content/data/Difficulty.h"
#include "content/data/NoteData.h"

namespace Orbrook::Data {

class NoteGeneration {
 public:
  // Decrypts `data` (CryptoError on failure, before any generation) and generates the notes
  // of `difficulty`; the list goes to callbackNoteData, an OnError message to errorLog (each
  // only when given). Errors raised by reading or generation pass to the caller.
  static void LoadFileContent(std::span<const std::uint8_t> data, Difficulty difficulty,
                              const std::function<void(std::vector<NoteData>)>& callbackNoteData,
                              const std::function<void(const std::string&)>& errorLog);
};

}  // namespace Orbrook::Data
