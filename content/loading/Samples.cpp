/*
 * Runs a song load from URL to notes and keeps the outcome in two static flags and `res`. LoadFrom
 * raises isLoading and starts LoadFileForAndroid, which waits for the request and passes the bytes
 * on to LoadContent. That decrypts, generates and settles the flags in a callback or an exception
 * handler. The flags are shared by all loads, so starting one clears the previous result.
 */
#include "content/loading/Samples.h"

#include <exception>
#include <memory>

#include "content/crypto/CryptoHelper.h"
#include "content/data/NoteDataJson.h"
#include "content/data/NoteGeneration.h"
#include "content/loading/ContentLocation.h"
#include "content/synth/BinaryContentLoadError.h"
#include "engine/core/AppReset.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideText.h"
#include "engine/net/FileUrl.h"
#include "engine/net/UrlRequest.h"
#include "engine/storage/DataFiles.h"

namespace {

std::string Reason(const std::exception& error) {
  // The content reader's error type also offers a cause, logged after its message; other
  // exceptions give their message alone.
  if (const auto* load = dynamic_cast<const Orbrook::Synth::BinaryContent::BinaryContentLoadError*>(&error)) {
    return engine::Concat(load->what(), ": ", load->Cause());
  }
  return error.what();
}

// A new App has loaded no content yet.
const engine::AppReset forgetLoadWithEveryApp{[] {
  // Static members outlive an App, so a load cut short in one would otherwise leave isLoading true
  // for the next.
  Samples::isLoading = false;
  Samples::isSucess = false;
}};

}  // namespace

void Samples::Awake() {
  MySingletonMono<Samples>::Awake();
  Orbrook::Content::CryptoHelper::PrepareContentKey();
}

void Samples::Load(const std::string& fileName) { LoadFrom(engine::FileUrl(Orbrook::Content::ContentPath(fileName)), fileName); }

void Samples::LoadFrom(const std::string& url, const std::string& fileName) {
  // Set before StartRoutine, so that a load finishing inside that call does not have its result
  // overwritten.
  isLoading = true;
  isSucess = false;
  const engine::RoutineHandle routine = StartRoutine(LoadFileForAndroid(url, [this](std::vector<std::uint8_t> bytes) {
    engine::Log::Error("kich thuoc file android:", bytes.size());
    LoadContent(bytes);
  }));
  // Testing isLoading as well keeps a result LoadContent has already settled, should the handle be
  // empty after a completed load.
  if (!routine && isLoading) {
    // An inactive loader runs no routines: end the load now rather than never.
    engine::Log::Error("Error (the content loader is inactive; ", fileName, " was not loaded)");
    isLoading = false;
    isSucess = false;
  }
}

engine::Routine Samples::LoadFileForAndroid(std::string url, std::function<void(std::vector<std::uint8_t>)> callback) {
  const std::shared_ptr<engine::UrlRequest> request = engine::UrlRequest::Get(url);
  // The wait captures a plain pointer (the frame keeps the request alive): GCC 12 destroys a
  // lambda with non-trivial captures inside a co_await temporary twice.
  const engine::UrlRequest* pending = request.get();
  co_await engine::WaitUntil{[pending] { return pending->isDone(); }};
  // A failed fetch is only logged here; the callback still runs, because LoadContent is what ends
  // the load.
  if (request->isError()) engine::Log::Warning("Content fetch failed: ", url, " (", engine::OutsideText(request->error()), ")");
  std::vector<std::uint8_t> bytes = request->body();
  request->Release();
  callback(std::move(bytes));
}

void Samples::LoadContent(std::span<const std::uint8_t> data) {
  // Every outcome below has to clear isLoading, or a routine polling it would wait forever.
  try {
    Orbrook::Data::NoteGeneration::LoadFileContent(
        data, Orbrook::Data::Difficulty::Easy,
        [this](std::vector<Orbrook::Data::NoteData> notes) {
          // Logged while `notes` still holds the list, as the move into `res` empties it; the
          // flags change last, once the new notes are in place.
          engine::Log::Info("Notes: ", notes.size(), " ", Orbrook::Data::NotesToJsonText(notes));
          res = std::move(notes);
          isSucess = true;
          isLoading = false;
        },
        [](const std::string& message) {
          engine::Log::Error("Error:", message);
          isSucess = false;
          isLoading = false;
        });
  } catch (const std::exception& error) {
    engine::Log::Error("Error (", Reason(error), ")");
    isSucess = false;
    isLoading = false;
  } catch (...) {
    // Takes whatever does not derive from std::exception, so that it ends the load too.
    engine::Log::Error("Error");
    isSucess = false;
    isLoading = false;
  }
}

std::optional<std::vector<std::uint8_t>> Samples::LoadFile(const std::string& filePath) {
  if (filePath.empty()) return std::nullopt;
  engine::FileBytes file = engine::ReadFileBytes(filePath);
  if (!file) return std::nullopt;
  // A member of a local is not moved implicitly on return; without std::move the whole file would
  // be copied.
  return std::move(file.bytes);
}
