#pragma once
// The song list's import: reads and imports a file on a thread of its own (the importer
// touches nothing of the game), then, polled on the main thread, stores the finished song
// into My songs. One import at a time; a scene that goes away stops its import.
#include <memory>
#include <stop_token>
#include <thread>

#include "screens/SongImports.h"

namespace app {

class ImportWorker final : public SongImports {
 public:
  ImportWorker() = default;
  ~ImportWorker() override;
  ImportWorker(const ImportWorker&) = delete;
  ImportWorker& operator=(const ImportWorker&) = delete;

  bool Start(const std::string& path) override;
  [[nodiscard]] SongImportStatus Status() override;
  void Dismiss() override;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  std::jthread worker_;
  SongImportStatus status_;
};

}  // namespace app
