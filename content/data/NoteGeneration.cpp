/*
 * Decrypts a content file into a local buffer, runs the generator on it and forwards the outcome
 * to the caller's callbacks. The generator reads a view of that buffer and the lambdas capture by
 * reference, so GenerateNotes has to finish before it returns.
 */
#include "content/data/NoteGeneration.h"

#include "content/crypto/CryptoHelper.h"
#include "content/data/ContentNoteGenerator.h"

namespace Orbrook::Data {

void NoteGeneration::LoadFileContent(std::span<const std::uint8_t> data, Difficulty difficulty,
                                     const std::function<void(std::vector<NoteData>)>& callbackNoteData,
                                     const std::function<void(const std::string&)>& errorLog) {
  const std::vector<std::uint8_t> plain = Orbrook::Content::CryptoHelper::DeCryptContentFile(data);
  ContentNoteGenerator generator;
  generator.GenerateNotes(
      plain, difficulty, [](float, const std::vector<NoteData>&) {},
      [&](std::vector<NoteData> notes) {
        if (callbackNoteData) callbackNoteData(std::move(notes));
      },
      [&](const std::string& message) {
        if (errorLog) errorLog(message);
      });
}

}  // namespace Orbrook::Data
