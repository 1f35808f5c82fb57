// The MPEG audio request over file:// and a real local HTTP server, driven frame by frame.
#include "engine/audio/MpegAudioRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "tests/support/HeadlessApp.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempDir.h"
#include "tests/unit/engine/audio/TestSignals.h"

namespace {

constexpr int kRate = 44100;

std::vector<std::uint8_t> Song(double seconds) {
  const auto frames = static_cast<std::int64_t>(seconds * kRate);
  return audio_test::EncodeMp3(audio_test::Tone(frames, 2, kRate, 330), 2, kRate);
}

std::string FileUrl(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
  return "file://" + path.string();
}

// Runs frames until the request is done (or a generous frame limit), noting its progress.
std::vector<float> RunUntilDone(testing_support::HeadlessApp& app, const engine::MpegAudioRequest& request) {
  std::vector<float> progress;
  for (int frame = 0; frame < 6000 && !request.isDone(); ++frame) {
    progress.push_back(request.progress());
    app.RunFrames(1);
    if (!request.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return progress;
}

TEST(MpegAudioRequest, AFileBecomesAClipWithItsBytes) {
  testing_support::HeadlessApp app;
  const auto song = Song(2.5);
  auto request = engine::MpegAudioRequest::Get(FileUrl(app.DataDir() / "song.mp3", song));
  RunUntilDone(app, *request);
  ASSERT_TRUE(request->isDone());
  ASSERT_FALSE(request->isError()) << request->error();
  ASSERT_NE(request->clip(), nullptr);
  EXPECT_EQ(request->clip()->Samples(), static_cast<std::int64_t>(2.5 * kRate));
  EXPECT_EQ(request->clip()->Name(), "song.mp3");
  EXPECT_EQ(request->bytes(), song);
  EXPECT_EQ(request->progress(), 1.0f);

  auto clip = request->clip();
  request->Release();
  EXPECT_TRUE(request->bytes().empty());
  EXPECT_EQ(clip->Samples(), static_cast<std::int64_t>(2.5 * kRate));  // the clip outlives the request
  EXPECT_FALSE(request->isError());
}

TEST(MpegAudioRequest, OnASimulatedClockAFileArrivesAtTheNextFrameAndIsDecodedByTheOneAfter) {
  // The same frames every time, however long the read and the decode take on the machine.
  testing_support::HeadlessApp app;
  const auto song = Song(3);
  for (int attempt = 0; attempt < 3; ++attempt) {
    auto request = engine::MpegAudioRequest::Get(FileUrl(app.DataDir() / "song.mp3", song));
    app.RunFrames(1);
    EXPECT_FALSE(request->isDone());  // downloaded; this poll starts the decode
    app.RunFrames(1);
    ASSERT_TRUE(request->isDone());
    ASSERT_NE(request->clip(), nullptr) << request->error();
  }
}

TEST(MpegAudioRequest, FailuresSayWhetherTheDownloadOrTheAudioWasBad) {
  testing_support::HeadlessApp app;
  const std::vector<std::uint8_t> page = {'<', 'h', 't', 'm', 'l', '>', 'o', 'o', 'p', 's'};
  struct Case {
    const char* what;
    std::string url;
    bool networkError;
  };
  for (const Case& c : {Case{"missing file", "file://" + (app.DataDir() / "missing.mp3").string(), true},
                        Case{"not audio", FileUrl(app.DataDir() / "page.mp3", page), false}}) {
    SCOPED_TRACE(c.what);
    auto request = engine::MpegAudioRequest::Get(c.url);
    RunUntilDone(app, *request);
    ASSERT_TRUE(request->isDone());
    EXPECT_TRUE(request->isError());
    EXPECT_EQ(request->isNetworkError(), c.networkError);
    EXPECT_FALSE(request->error().empty());
    EXPECT_EQ(request->clip(), nullptr);
    EXPECT_EQ(request->bytes().empty(), c.networkError);  // bad audio keeps what was served
  }
}

TEST(MpegAudioRequest, HttpDownloadsReportProgressAndErrorStatuses) {
  const auto song = Song(4);
  testing_support::LocalHttpServer server;
  server.Routes().Get("/song.mp3", [&](const httplib::Request&, httplib::Response& response) {
    // Served in slices with pauses, so the download spans frames and progress can be seen.
    response.set_content_provider(song.size(), "audio/mpeg",
                                  [&](size_t offset, size_t, httplib::DataSink& sink) {
                                    const size_t n = std::min<size_t>(song.size() - offset, song.size() / 8 + 1);
                                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                    sink.write(reinterpret_cast<const char*>(song.data()) + offset, n);
                                    return !server.Stopping();
                                  });
  });
  ASSERT_TRUE(server.Start());
  testing_support::HeadlessApp app;

  auto request = engine::MpegAudioRequest::Get(server.Url("/song.mp3"));
  const std::vector<float> progress = RunUntilDone(app, *request);
  ASSERT_TRUE(request->isDone());
  ASSERT_NE(request->clip(), nullptr) << request->error();
  EXPECT_EQ(request->status(), 200);
  EXPECT_EQ(request->bytes(), song);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](float p) { return p > 0 && p < 1; }));

  // Asked for again while its clip is held (menu music, then the same song's run): the same
  // clip at once, with its bytes, and no second download. Once let go, it is fetched again.
  auto again = engine::MpegAudioRequest::Get(server.Url("/song.mp3"));
  EXPECT_TRUE(again->isDone());
  EXPECT_EQ(again->clip(), request->clip());
  EXPECT_EQ(again->bytes(), song);
  request.reset();
  again.reset();

  auto missing = engine::MpegAudioRequest::Get(server.Url("/other.mp3"));
  RunUntilDone(app, *missing);
  EXPECT_TRUE(missing->isNetworkError());
  EXPECT_EQ(missing->status(), 404);
  EXPECT_EQ(missing->clip(), nullptr);

  auto released = engine::MpegAudioRequest::Get(server.Url("/song.mp3"));
  app.RunFrames(1);
  released->Release();
  EXPECT_TRUE(released->isDone());
  EXPECT_EQ(released->error(), "Request released");
  EXPECT_EQ(released->clip(), nullptr);
}

}  // namespace
