/*
 * Runs a song import on a worker thread and reports it through polling. Start launches the thread,
 * which writes its progress and result into a Shared block under a mutex; Status copies the
 * progress out and, once done is set, takes the result and stores the song. The status_ member is
 * touched by the caller's thread alone, so it needs no lock. Storing happens inside Status, so an
 * import that is never polled is never added.
 */
#include "app/wiring/ImportWorker.h"

#include <ctime>
#include <filesystem>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/storage/DataFiles.h"
#include "game/MySongs.h"
#include "tools/import/ShelfEntry.h"
#include "tools/import/SongImporter.h"

namespace app {

// Fields are read and written under lock once the thread runs. The result fields mean something
// only when done is true.
struct ImportWorker::Shared {
  std::mutex lock;
  std::string stage = "Reading";
  float share = 0;
  bool done = false;
  bool ok = false;
  std::string error;
  song_import::ImportedSong song;
};

// The stop request reaches the importer, not the file read before it, so the join may wait for a
// read to finish.
ImportWorker::~ImportWorker() {
  if (worker_.joinable()) {
    worker_.request_stop();
    worker_.join();
  }
}

bool ImportWorker::Start(const std::string& path) {
  if (status_.phase == SongImportStatus::Phase::Working) return false;
  // A finished thread stays joinable. The phase leaves Working only after done was seen, so this
  // join has next to nothing to wait for.
  if (worker_.joinable()) worker_.join();
  status_ = {.phase = SongImportStatus::Phase::Working, .fileName = std::filesystem::path(path).filename().string(), .stage = "Reading"};
  shared_ = std::make_shared<Shared>();
  // The thread holds its own reference to the block and a copy of the path, and never uses this
  // object.
  worker_ = std::jthread([shared = shared_, path](std::stop_token stop) {
    const engine::FileBytes file = engine::ReadFileBytes(path);
    song_import::ImportedSong song;
    std::string error;
    bool ok = false;
    if (!file) {
      error = std::filesystem::path(path).filename().string() + " cannot be read (" + file.error + ")";
    } else {
      song_import::ImportRequest request{.fileName = path, .bytes = file.bytes};
      ok = song_import::SongImporter::Import(
          request, song, error,
          [&shared](const song_import::ImportProgress& p) {
            std::lock_guard guard(shared->lock);
            shared->stage = p.stage;
            shared->share = static_cast<float>(p.share);
          },
          stop);
    }
    // Result and done flag are set under one lock, so Status cannot see done with a half-written
    // song.
    std::lock_guard guard(shared->lock);
    shared->done = true;
    shared->ok = ok;
    shared->error = std::move(error);
    shared->song = std::move(song);
  });
  return true;
}

SongImportStatus ImportWorker::Status() {
  // A final phase is returned as it stands, so the result is moved out and stored once, however
  // often Status is polled.
  if (status_.phase != SongImportStatus::Phase::Working || !shared_) return status_;
  std::unique_lock guard(shared_->lock);
  status_.stage = shared_->stage;
  status_.share = shared_->share;
  if (!shared_->done) return status_;
  const bool ok = shared_->ok;
  std::string error = std::move(shared_->error);
  song_import::ImportedSong song = std::move(shared_->song);
  // Unlocked before the song is stored, as the result now lives in locals.
  guard.unlock();
  if (!ok) {
    engine::Log::Warning("Import: ", error);
    status_.phase = SongImportStatus::Phase::Failed;
    status_.message = std::move(error);
    return status_;
  }
  const MySongs::AddResult added =
      MySongs::Add(song_import::ShelfEntry::Of(song, static_cast<std::int64_t>(std::time(nullptr))), song.content, song.mp3);
  if (!added.ok) {
    engine::Log::Error("Import: ", status_.fileName, " could not be stored: ", added.error);
    status_.phase = SongImportStatus::Phase::Failed;
    status_.message = status_.fileName + " could not be stored (" + added.error + ")";
    return status_;
  }
  status_.phase = added.alreadyThere ? SongImportStatus::Phase::AlreadyThere : SongImportStatus::Phase::Added;
  status_.songIndex = added.songIndex;
  status_.share = 1;
  return status_;
}

// A running import is left alone; only an ended one is cleared.
void ImportWorker::Dismiss() {
  if (status_.phase != SongImportStatus::Phase::Working) status_ = {};
}

}  // namespace app
