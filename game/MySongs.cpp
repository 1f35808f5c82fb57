/*
 * Keeps the imported songs as a list in memory, backed by one folder per song named after its id.
 * Their song indexes follow straight on from the catalogue's, so they depend on the catalogue's
 * size and on the list's order. Add and Remove each rely on a single rename between a song's real
 * folder and a name with the incoming prefix: Load lists just complete songs and deletes what
 * carries that prefix. The list changes only after the rename has succeeded.
 */
#include "game/MySongs.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "engine/core/AppReset.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/storage/DataFiles.h"
#include "game/GameData.h"
#include "game/MySongDescription.h"
#include "game/MySongRecords.h"

namespace fs = std::filesystem;

namespace {

// Shared by unfinished imports and half-deleted songs. It can never be mistaken for a song, since
// an id is 16 hex digits.
constexpr const char* kIncomingPrefix = ".incoming-";

// A new App has read no shelf yet: the game scene reads it.
const engine::AppReset forgetWithEveryApp{[] { MySongs::Reset(); }};

// Syncs a folder's entry list to the disk (after a rename into it).
void SyncFolder(const fs::path& folder) {
  // Best effort: a folder that cannot be opened or synced is not reported, and the rename still
  // stands.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

fs::path MySongs::Folder() { return engine::Paths::Data() / kFolderName; }

int MySongs::FirstIndex() { return GameData::SongCount(); }

// With 40 catalogue songs and 3 imported ones, the indexes 40, 41 and 42 are imported songs.
bool MySongs::IsMySong(int songIndex) { return songIndex >= FirstIndex() && songIndex < FirstIndex() + Count(); }

const MySong* MySongs::AtIndex(int songIndex) {
  // The pointer goes into the list itself, so it holds only until songs are added, removed or
  // loaded again.
  return IsMySong(songIndex) ? &songs_[static_cast<size_t>(songIndex - FirstIndex())] : nullptr;
}

int MySongs::IndexOf(const std::string& id) {
  for (size_t i = 0; i < songs_.size(); ++i) {
    if (songs_[i].id == id) return FirstIndex() + static_cast<int>(i);
  }
  return -1;
}

std::string MySongs::DisplayName(const MySong& song) {
  std::string title = song.title;
  // The first underscore of a display name ends the title (see GameData::TitleOf), so the title
  // may hold none of its own: "my_tune" by "Ann" becomes "my tune_Ann".
  std::replace(title.begin(), title.end(), '_', ' ');
  return song.artist.empty() ? title : title + "_" + song.artist;
}

const MySong* MySongs::FromFileKey(const std::string& key) {
  if (!key.starts_with(kFilePrefix)) return nullptr;
  const int index = IndexOf(key.substr(std::string_view(kFilePrefix).size()));
  return index < 0 ? nullptr : AtIndex(index);
}

void MySongs::Reset() { songs_.clear(); }

void MySongs::Load() {
  songs_.clear();
  const fs::path folder = Folder();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    // The records live in the settings store, not in this folder, so they are read even when it
    // does not exist.
    MySongRecords::Load();
    return;
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    std::error_code ignored;
    if (name.starts_with(kIncomingPrefix)) {
      // An import that never finished (the game was stopped in the middle of writing it).
      engine::Log::Warning("My songs: removing ", name, ", left by an import that did not finish");
      fs::remove_all(entry.path(), ignored);
      continue;
    }
    if (!entry.is_directory(ignored) || !MySongDescription::IsId(name)) continue;
    const engine::FileText text = engine::ReadFileText(entry.path() / MySong::kDescriptionFile);
    // `why` stays empty only while every check has passed; a song that parsed is still skipped if
    // a later check fills it.
    std::string why = text.error;
    std::optional<MySong> song;
    if (text) song = MySongDescription::Parse(text.text, why);
    if (song && song->id != name) why = "its id is not its folder's name";
    if (song && why.empty() && (!fs::is_regular_file(entry.path() / MySong::kContentFile, ignored) ||
                                !fs::is_regular_file(entry.path() / MySong::kAudioFile, ignored))) {
      why = "its chart or its audio is missing";
    }
    if (!song || !why.empty()) {
      engine::Log::Warning("My songs: skipping ", entry.path().string(), " (", why, ")");
      continue;
    }
    song->folder = entry.path();
    songs_.push_back(std::move(*song));
  }
  // Oldest import first, which matches Add putting new songs at the end. The id settles equal
  // times, so the indexes do not depend on the order in which the folder is read.
  std::sort(songs_.begin(), songs_.end(), [](const MySong& a, const MySong& b) {
    return a.added != b.added ? a.added < b.added : a.id < b.id;
  });
  MySongRecords::Load();
}

MySongs::AddResult MySongs::Add(MySong song, std::span<const std::uint8_t> content, std::span<const std::uint8_t> mp3) {
  AddResult result;
  if (!MySongDescription::IsId(song.id)) {
    result.error = "the song has no proper id";
    return result;
  }
  // The same song imported twice counts as success: the caller gets the existing index and nothing
  // is written.
  if (const int existing = IndexOf(song.id); existing >= 0) {
    result.ok = true;
    result.alreadyThere = true;
    result.songIndex = existing;
    return result;
  }
  const fs::path folder = Folder();
  const fs::path target = folder / song.id;
  const fs::path incoming = folder / engine::Concat(kIncomingPrefix, song.id, "-", ::getpid());
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The folder exists but its song is not in the list, so the import is refused rather than
  // overwriting what is there.
  if (fs::exists(target, ec)) {
    result.error = "a song folder " + target.string() + " is already there (it could not be read)";
    return result;
  }
  // Clears a leftover of the same name, because create_directory returns false for a folder that
  // already exists.
  fs::remove_all(incoming, ec);
  if (!fs::create_directory(incoming, ec)) {
    result.error = "cannot write to " + folder.string() + " (" + ec.message() + ")";
    return result;
  }
  song.folder = target;
  const std::string description = MySongDescription::Write(song);
  for (const auto& [name, bytes] :
       {std::pair{MySong::kContentFile, content}, std::pair{MySong::kAudioFile, mp3},
        std::pair{MySong::kDescriptionFile,
                  std::span(reinterpret_cast<const std::uint8_t*>(description.data()), description.size())}}) {
    // The files go into the incoming folder, so a failure at any of the three removes that folder
    // and leaves no song behind.
    if (const engine::FileResult written = engine::WriteFileAtomic(incoming / name, bytes); !written) {
      fs::remove_all(incoming, ec);
      result.error = written.error;
      return result;
    }
  }
  // Both names lie in the same folder, so this is one step: the song appears with all its files or
  // not at all.
  fs::rename(incoming, target, ec);
  if (ec) {
    // The message is built before the clean-up, which overwrites `ec`.
    result.error = "cannot move the new song into " + target.string() + " (" + ec.message() + ")";
    fs::remove_all(incoming, ec);
    return result;
  }
  SyncFolder(folder);
  songs_.push_back(std::move(song));
  result.ok = true;
  // The new song is last: with 40 catalogue songs and now 4 imported ones, 40 + 4 - 1 = 43.
  result.songIndex = FirstIndex() + Count() - 1;
  engine::Log::Info("My songs: added ", songs_.back().title, " (", songs_.back().id, ")");
  return result;
}

bool MySongs::Remove(int songIndex, std::string& error) {
  const MySong* song = AtIndex(songIndex);
  if (!song) {
    error = engine::Concat("there is no song ", songIndex, " among My songs");
    return false;
  }
  // Out of the way first (one rename), so a crash while deleting leaves no half song listed.
  const fs::path doomed = Folder() / engine::Concat(kIncomingPrefix, song->id, "-removed-", ::getpid());
  std::error_code ec;
  fs::rename(song->folder, doomed, ec);
  if (ec) {
    error = "cannot remove " + song->folder.string() + " (" + ec.message() + ")";
    return false;
  }
  SyncFolder(Folder());
  // A failure here is ignored: what remains carries the incoming prefix, and the next Load removes
  // it.
  fs::remove_all(doomed, ec);
  // Copied because `song` points into the list, and the erase below ends its life before Forget
  // needs the id.
  const std::string id = song->id;
  engine::Log::Info("My songs: removed ", song->title, " (", id, ")");
  // Songs after this one move down by one index, so an index held from before may now mean another
  // song.
  songs_.erase(songs_.begin() + (songIndex - FirstIndex()));
  MySongRecords::Forget(id);
  return true;
}
