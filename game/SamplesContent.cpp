/*
 * Hands a load request to the scene's Samples loader and answers from Samples' static flags, which
 * can be read even when no loader exists.
 */
#include "game/SamplesContent.h"

#include "content/loading/Samples.h"
#include "engine/core/Log.h"

void SamplesContent::Load(const std::string& fileName) {
  Samples* samples = Samples::Instance();
  if (!samples) {
    // Without a loader in the scene the load ends at once, as failed.
    engine::Log::Error("Error (no content loader in the scene; ", fileName, " was not loaded)");
    // Clearing both flags keeps a result left by an earlier load from being read as this one's.
    Samples::isLoading = false;
    Samples::isSucess = false;
    return;
  }
  samples->Load(fileName);
}

bool SamplesContent::isLoading() const { return Samples::isLoading; }
bool SamplesContent::isSucess() const { return Samples::isSucess; }

size_t SamplesContent::NoteCount() const {
  const Samples* samples = Samples::Instance();
  return samples ? samples->res.size() : 0;
}
