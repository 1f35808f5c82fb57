/*
 * Fetches one fixed content file and logs the notes it yields. Load only starts the routine;
 * FetchAndShow then waits for the request, takes the body and hands it to NoteGeneration, whose
 * callbacks log the table or the error message. Exceptions from decryption or generation are
 * caught and logged as well.
 */
#include "content/loading/SampleReadContents.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "content/data/NoteGeneration.h"
#include "content/loading/ContentLocation.h"
#include "engine/core/Log.h"
#include "engine/net/FileUrl.h"
#include "engine/net/UrlRequest.h"
#include "framework/Development.h"

namespace {

// `url` is taken by value because the coroutine frame outlives the temporary that Load passes in.
engine::Routine FetchAndShow(std::string url) {
  const std::shared_ptr<engine::UrlRequest> request = engine::UrlRequest::Get(url);
  // The wait captures a plain pointer (the frame keeps the request alive): GCC 12 destroys a
  // lambda with non-trivial captures inside a co_await temporary twice.
  const engine::UrlRequest* pending = request.get();
  co_await engine::WaitUntil{[pending] { return pending->isDone(); }};
  // The bytes get their own vector before Release, so nothing below depends on the request.
  const std::vector<std::uint8_t> bytes = request->body();
  request->Release();
  Development::Log(engine::Concat("Size Of File:", bytes.size()), engine::LogLevel::Warning);
  // LoadFileContent runs its callbacks before it returns, so the handler below covers the code
  // inside them too.
  try {
    Orbrook::Data::NoteGeneration::LoadFileContent(
        bytes, Orbrook::Data::Difficulty::Advanced,
        [](std::vector<Orbrook::Data::NoteData> list) {
          Development::Log("Here is the result of Content Tool", engine::LogLevel::Warning);
          Development::Log(
              "Each Note of content 2 important key are: <timeAppear>: Time It Appeare and  <stingIndex>: line index (max=5 line)",
              engine::LogLevel::Warning);
          std::string table = "ID\tIndex\t TimeAppear:";
          // Each row brings its own leading newline, so an empty list prints just the heading.
          for (const auto& note : list) table += engine::Concat("\n", note.noteOrder, "\t", note.stringIndex, "\t", note.timeAppear);
          Development::Log(table, engine::LogLevel::Warning);
        },
        [](const std::string& message) { Development::Log("Error:" + message, engine::LogLevel::Error); });
  } catch (const std::exception& error) {
    // A diagnostic must not take the game down with the file it inspects.
    Development::Log(engine::Concat("Content load failed: ", error.what()), engine::LogLevel::Error);
  }
}

}  // namespace

void SampleReadContents::Load() {
  const auto location = Orbrook::Content::ContentPath("Content_Sample");
  Development::Log(engine::Concat("Load Content In:", location.string()), engine::LogLevel::Log);
  StartRoutine(FetchAndShow(engine::FileUrl(location)));
}
