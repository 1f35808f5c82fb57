#pragma once
// What GameControl asks of the song content loader (Samples). Found in the scene's services;
// without one a load ends at once as failed, so a run cannot start on content that is not
// there.
#include <span>
#include <string>

#include "content/data/NoteData.h"

class ContentHooks {
 public:
  virtual ~ContentHooks() = default;
  // Starts loading the song content `fileName`; isLoading is true until it is done.
  virtual void Load(const std::string& fileName) = 0;
  [[nodiscard]] virtual bool isLoading() const = 0;
  [[nodiscard]] virtual bool isSucess() const = 0;
  // The notes of the last successful load (empty before one); valid until the next load.
  [[nodiscard]] virtual std::span<const Orbrook::Data::NoteData> Notes() const = 0;
};
