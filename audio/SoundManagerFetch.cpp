// The song fetch: a song's MP3 from the cache, the package (the current run's songs 0 to 2)
// or the content server, decoded into loadedMp3. A cached or packaged copy that cannot serve
// the run (its file gone, no longer audio, or too short for the song's beat map) is set
// aside and the song is fetched from the next source instead.
#include <cstdint>
#include <functional>
#include <string>

#include "audio/MusicLoadProgress.h"
#include "audio/SongAudioCache.h"
#include "audio/SongAudioCatalogue.h"
#include "audio/SoundManager.h"
#include "engine/audio/MpegAudioRequest.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideText.h"
#include "engine/net/FileUrl.h"
#include "engine/scene/World.h"

namespace {

enum class Source { Own, Cache, Package, Server, None };

struct SongSource {
  Source kind = Source::None;
  std::string url;
};

// The scene's catalogue; without one every song is unknown.
const SongAudioCatalogue* CatalogueOf(const engine::World& world) {
  return world.Services().Find<SongAudioCatalogue>();
}

std::string StemOf(const engine::World& world, int indexSong) {
  const SongAudioCatalogue* catalogue = CatalogueOf(world);
  return catalogue ? catalogue->FileStem(indexSong) : std::string{};
}

// The waiting overlay's progress, when the scene shows one.
void ReportProgress(const engine::World& world, float ratio) {
  if (MusicLoadProgress* progress = world.Services().Find<MusicLoadProgress>()) progress->SetProgress(ratio);
}

// Fetches started so far; only the newest may set the flags, loadedMp3 or channel 0.
std::uint64_t fetchGeneration = 0;

// The first source after `after` that can serve the song. `cacheByMarker`: LoadMusic trusts
// the settings marker, LoadMusicAndPlay the file itself.
SongSource NextSource(const SongAudioCatalogue* catalogue, int indexSong, const std::string& fileName,
                      bool cacheByMarker, Source after) {
  const int first = after == Source::None ? 0 : static_cast<int>(after) + 1;
  for (int kind = first; kind <= static_cast<int>(Source::Server); ++kind) {
    switch (static_cast<Source>(kind)) {
      case Source::Own: {
        // A song the game keeps itself plays from its file or not at all.
        const std::filesystem::path own = catalogue ? catalogue->OwnAudio(indexSong) : std::filesystem::path{};
        if (!own.empty()) return {Source::Own, engine::FileUrl(own)};
        break;
      }
      case Source::Cache:
        if (cacheByMarker ? SongAudioCache::HasMarker(fileName) : SongAudioCache::FileExists(fileName)) {
          const auto path = SongAudioCache::CachePath(fileName);
          engine::Log::Info(cacheByMarker ? "file Exists:" : " file Exists:", path.string());
          return {Source::Cache, engine::FileUrl(path)};
        }
        break;
      case Source::Package: {
        // The song of the current run, not indexSong: the menu music at start-up never
        // comes from the package.
        const int current = catalogue ? catalogue->CurrentSongIndex() : -1;
        if (current < 0 || current > 2) break;
        const auto path = SongAudioCache::PackagePath(fileName);
        std::error_code ec;
        if (!path.empty() && std::filesystem::is_regular_file(path, ec)) {
          return {Source::Package, engine::FileUrl(path)};
        }
        engine::Log::Warning("Load music: ", fileName, " is not in the package; trying the content server");
        break;
      }
      case Source::Server: {
        std::string link = catalogue ? catalogue->Link(indexSong) : std::string{};
        if (!link.empty()) return {Source::Server, std::move(link)};
        engine::Log::Error("Load music: song ", indexSong, " has no content server address");
        break;
      }
      case Source::None:
        break;
    }
  }
  return {};
}

std::shared_ptr<engine::MpegAudioRequest> Send(const SongSource& source) {
  engine::Log::Info("Load music:", source.url);
  const auto& settings = SoundManager::fetchSettings;
  engine::UrlRequestOptions options;
  options.maxBytes = settings.maxBytes;
  options.stallSeconds = settings.stallSeconds;
  options.totalSeconds = settings.deadlineSeconds;
  options.minBytesPerSecond = settings.minBytesPerSecond;
  return engine::MpegAudioRequest::Get(source.url, options);
}

// Why a finished request's audio cannot serve a run of the song ("" when it can): no clip, or
// one too short to be a song or to cover the song's beat map (`minimumSeconds`, 0 if unknown).
std::string UnfitForRun(const engine::MpegAudioRequest& request, double minimumSeconds) {
  if (request.isError()) return request.error();
  const auto& clip = request.clip();
  if (!clip) return "no audio";
  const double length = clip->Length();
  if (length <= SoundManager::fetchSettings.minSongSeconds) {
    return engine::Concat(length, " s of audio, too short for a song");
  }
  if (length < minimumSeconds) {
    return engine::Concat(length, " s of audio, too short for its beat map (", minimumSeconds, " s)");
  }
  return {};
}

// A copy that failed a run: the cache forgets it (an unreadable or short file is kept aside);
// the package's copy is only passed over.
void SetAside(const SongSource& source, const std::string& fileName, const engine::MpegAudioRequest& request,
              const std::string& why) {
  if (source.kind == Source::Cache) {
    SongAudioCache::Forget(fileName, why, !request.isNetworkError());
  } else {
    engine::Log::Warning("Load music: ", source.url, " cannot be used (", engine::OutsideText(why), "); trying the next source");
  }
}

// The sources of one song tried in order, a request to each: an answer the walk's judge
// finds unfit (by default: a cached copy that does not decode) is set aside and the next
// source is tried; any other answer, and the content server's whatever it is, ends the walk.
// The scene's catalogue is looked up at each step, never kept across a frame.
//
//   SourceWalk sources(world, indexSong, fileName, cacheByMarker);
//   while (const auto pending = sources.Next()) { ...wait until pending->isDone()... }
//   const auto& answer = sources.Answer();  // null when no source could serve the song
class SourceWalk {
 public:
  // Why an answer cannot serve ("" when it can).
  using Judge = std::function<std::string(Source, const engine::MpegAudioRequest&)>;

  SourceWalk(const engine::World& world, int indexSong, std::string fileName, bool cacheByMarker,
             Judge unfit = CachedCopyThatDoesNotDecode)
      : world_(world),
        indexSong_(indexSong),
        fileName_(std::move(fileName)),
        cacheByMarker_(cacheByMarker),
        unfit_(std::move(unfit)) {}

  // The next request to wait for, or null once the walk is over.
  std::shared_ptr<engine::MpegAudioRequest> Next() {
    if (request_) {
      why_ = unfit_(source_.kind, *request_);
      // The answer; the player's own file and the content server are the last word.
      if (why_.empty() || source_.kind == Source::Own || source_.kind == Source::Server) return nullptr;
      SetAside(source_, fileName_, *request_, why_);
      request_->Release();
      request_.reset();
    }
    source_ = NextSource(CatalogueOf(world_), indexSong_, fileName_, cacheByMarker_, source_.kind);
    if (source_.kind == Source::None) return nullptr;
    request_ = Send(source_);
    return request_;
  }

  [[nodiscard]] const std::shared_ptr<engine::MpegAudioRequest>& Answer() const { return request_; }
  // Where the answer came from, and why it is unfit ("" when it is fit).
  [[nodiscard]] Source AnswerSource() const { return source_.kind; }
  [[nodiscard]] const std::string& Unfit() const { return why_; }

  static std::string CachedCopyThatDoesNotDecode(Source kind, const engine::MpegAudioRequest& request) {
    if (kind != Source::Cache || request.clip()) return {};
    return request.error().empty() ? std::string("no audio") : request.error();
  }

 private:
  const engine::World& world_;
  int indexSong_;
  std::string fileName_;
  bool cacheByMarker_;
  Judge unfit_;
  SongSource source_;  // Source::None before the first step
  std::shared_ptr<engine::MpegAudioRequest> request_;
  std::string why_;
};

// Clears the loading flag when a fetch's routine is stopped before it ends (its object
// deactivated or destroyed), so nobody waits for it for ever.
struct FetchGuard {
  std::uint64_t generation;
  bool ended = false;
  [[nodiscard]] bool Current() const { return generation == fetchGeneration; }
  ~FetchGuard() {
    if (!ended && Current()) {
      SoundManager::isMusicLoading = false;
      SoundManager::isMusicLoad_Sucess = false;
    }
  }
};

}  // namespace

void SoundManager::LoadMusic(int indexSong) {
  isMusicLoading = true;
  isMusicLoad_Sucess = false;
  if (!GetGameObject().ActiveInHierarchy()) {
    engine::Log::Error("Load music: the sound manager is inactive");
    isMusicLoading = false;
    return;
  }
  StartRoutine(Load_music(indexSong));
}

void SoundManager::LoadMusicAndPlay(int indexSong, bool loop) {
  isMusicLoading = true;
  isMusicLoad_Sucess = false;
  engine::Log::Info("LoadMusicAndPlay:", indexSong);
  if (!GetGameObject().ActiveInHierarchy()) {
    engine::Log::Error("Load music: the sound manager is inactive");
    isMusicLoading = false;
    return;
  }
  StartRoutine(Load_music_and_play(indexSong, loop));
}

engine::Routine SoundManager::Load_music(int indexSong) {
  FetchGuard guard{++fetchGeneration};
  const std::string stem = StemOf(GetWorld(), indexSong);
  const std::string fileName = SongAudioCache::FileName(stem);
  if (stem.empty()) engine::Log::Error("Load music: there is no song ", indexSong);

  // A run needs audio that is a song and covers the song's beat map, from whichever source.
  const SongAudioCatalogue* catalogue = CatalogueOf(GetWorld());
  const double minimumSeconds = catalogue ? catalogue->MinimumSeconds(indexSong) : 0;
  SourceWalk sources(GetWorld(), indexSong, fileName, true,
                     [minimumSeconds](Source, const engine::MpegAudioRequest& answer) {
                       return UnfitForRun(answer, minimumSeconds);
                     });
  while (const std::shared_ptr<engine::MpegAudioRequest> pending = stem.empty() ? nullptr : sources.Next()) {
    while (!pending->isDone()) {
      if (guard.Current()) ReportProgress(GetWorld(), pending->progress());
      co_await engine::EndOfFrame{};
    }
  }
  const std::shared_ptr<engine::MpegAudioRequest> request = sources.Answer();

  // A failed request says so at once: the hold at 100 % is for a song about to start.
  if (request && !request->isError()) {
    if (guard.Current()) ReportProgress(GetWorld(), 1);
    co_await engine::WaitForSeconds{fetchSettings.holdSeconds};
  }

  guard.ended = true;
  const bool current = guard.Current();
  if (!request || request->isError()) {
    if (request) engine::Log::Warning("Load music: ", request->url(), ": ", engine::OutsideText(request->error()));
    if (current) {
      isMusicLoading = false;
      isMusicLoad_Sucess = false;
    }
    co_return;
  }

  std::shared_ptr<engine::AudioClip> clip = request->clip();
  if (current) loadedMp3 = clip;
  if (const std::string& unfit = sources.Unfit(); unfit.empty()) {
    if (sources.AnswerSource() == Source::Cache) SongAudioCache::Touch(fileName);
    // A song the game keeps itself is never cached again.
    if (sources.AnswerSource() != Source::Own && !SongAudioCache::HasMarker(fileName)) {
      engine::Log::Info("path_write_to:", SongAudioCache::CachePath(fileName).string());
      engine::Log::Info(request->bytes().size());
      // A failed write is logged; the run still starts with the clip it has.
      SongAudioCache::StoreInBackground(fileName, request->sharedBytes(), fetchSettings.cache);
    }
    engine::Log::Info("Result: Succced ", clip->Length());
    if (current) {
      isMusicLoad_Sucess = true;
      isMusicLoading = false;
    }
  } else {
    engine::Log::Warning("Load music: ", fileName, " holds ", sources.Unfit(), "; not cached");
    if (current) {
      isMusicLoading = false;
      isMusicLoad_Sucess = false;
    }
  }
  request->Release();
}

engine::Routine SoundManager::Load_music_and_play(int indexSong, bool loop) {
  FetchGuard guard{++fetchGeneration};
  const std::string stem = StemOf(GetWorld(), indexSong);
  const std::string fileName = SongAudioCache::FileName(stem);
  if (stem.empty()) engine::Log::Error("Load music: there is no song ", indexSong);

  SourceWalk sources(GetWorld(), indexSong, fileName, false);
  while (const std::shared_ptr<engine::MpegAudioRequest> next = stem.empty() ? nullptr : sources.Next()) {
    // A plain pointer (the walk keeps the request alive): GCC 12 destroys a lambda with
    // non-trivial captures inside a co_await temporary twice.
    const engine::MpegAudioRequest* pending = next.get();
    co_await engine::WaitUntil{[pending] { return pending->isDone(); }};
  }
  const std::shared_ptr<engine::MpegAudioRequest> request = sources.Answer();

  guard.ended = true;
  if (!guard.Current()) {
    engine::Log::Info("LoadMusicAndPlay: song ", indexSong, " arrived after a newer fetch began; not played");
    co_return;
  }
  if (!request || request->isError()) {
    if (request) engine::Log::Warning("Load music: ", request->url(), ": ", engine::OutsideText(request->error()));
    isMusicLoading = false;
    co_return;
  }
  loadedMp3 = request->clip();
  engine::Log::Info("Result: Succced ", loadedMp3->Length());
  if (sources.AnswerSource() == Source::Cache) SongAudioCache::Touch(fileName);
  isMusicLoad_Sucess = true;
  playMusic(loadedMp3, loop, CHANNEL_MUSIC_1);
  SetVolumnChannel(CHANNEL_MUSIC_1, 0);
  StartFade(SmoothUpVolumn(1, CHANNEL_MUSIC_1, 1));
  isMusicLoading = false;
  request->Release();
}
