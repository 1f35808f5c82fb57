#include "app/wiring/SamplesContent.h"

#include "content/loading/Samples.h"
#include "engine/core/Log.h"
#include "engine/net/FileUrl.h"
#include "game/MySongs.h"

namespace app {

void SamplesContent::Load(const std::string& fileName) {
  Samples* samples = samples_.Get();
  if (!samples) {
    // The loader went with its object: the load ends at once, as failed.
    engine::Log::Error("Error (no content loader in the scene; ", fileName, " was not loaded)");
    Samples::isLoading = false;
    Samples::isSucess = false;
    return;
  }
  // The player's own songs keep their content in the data folder.
  if (const MySong* mine = MySongs::FromFileKey(fileName)) {
    samples->LoadFrom(engine::FileUrl(mine->ContentPath()), fileName);
    return;
  }
  samples->Load(fileName);
}

bool SamplesContent::isLoading() const { return Samples::isLoading; }
bool SamplesContent::isSucess() const { return Samples::isSucess; }

std::span<const Orbrook::Data::NoteData> SamplesContent::Notes() const {
  const Samples* samples = samples_.Get();
  return samples ? std::span<const Orbrook::Data::NoteData>(samples->res) : std::span<const Orbrook::Data::NoteData>{};
}

}  // namespace app
