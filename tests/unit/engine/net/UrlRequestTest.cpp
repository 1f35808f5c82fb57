// URL requests against a real HTTP server on 127.0.0.1 and real files: answers, HTTP and
// transport errors, time-outs, the size bound, redirects, aborting, and the frame loop.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LocalHttpServer.h"
#include "engine/net/NetSubsystem.h"
#include "engine/net/UrlRequest.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TempDir.h"

namespace {

using engine::UrlRequest;
using engine::UrlRequestOptions;
using namespace std::chrono_literals;

constexpr double kWait = 10;  // upper bound for one request in these tests, never reached

// 2000 bytes, the size that the limits in the body bound test are chosen around.
const std::string kBig(2000, 'x');

// Starts a fresh local server for each test, with one route for each kind of answer. The routes
// are registered before the server starts, and the slow ones watch Stopping() so that the shutdown
// doesn't wait on a handler that never returns.
class UrlRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    httplib::Server& routes = server_.Routes();
    routes.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello world", "text/plain"); });
    routes.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      // The error page has a body on purpose, so a test can tell that the client drops it.
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    routes.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    routes.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(kBig, "text/plain"); });
    routes.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
        // 20 writes of 100 bytes add up to the same 2000 bytes as "/big", but a chunked answer
        // doesn't announce its length, so the client can only count while reading.
        for (int i = 0; i < 20; ++i) sink.write(kBig.data(), 100);
        sink.done();
        return true;
      });
    });
    // Headers and one byte, then nothing until the test ends. (Not text: the server would
    // compress it and hold the small writes back.)
    routes.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [this](std::size_t offset, httplib::DataSink& sink) {
        // The provider is called again with the number of bytes sent so far: the first call sees 0
        // and sends one byte, the next sees 1 and falls through to the waiting loop.
        if (offset == 0) return sink.write("a", 1);
        while (!server_.Stopping() && sink.is_writable()) std::this_thread::sleep_for(10ms);
        // Returning false gives up on the answer instead of completing it, so the client can't
        // take the single byte for a whole body.
        return false;
      });
    });
    // 64 KiB at once, then nothing until the test ends.
    routes.Get("/burst-then-stall", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [this](std::size_t offset, httplib::DataSink& sink) {
        // The temporary string lives until the end of the full expression, so its data is still
        // valid while write uses it.
        if (offset == 0) return sink.write(std::string(64 * 1024, 'c').data(), 64 * 1024);
        while (!server_.Stopping() && sink.is_writable()) std::this_thread::sleep_for(10ms);
        return false;
      });
    });
    // A byte every 10 ms until the client goes away.
    routes.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [this](std::size_t, httplib::DataSink& sink) {
        // One byte for each 10 ms sleep gives at most 100 bytes per second.
        std::this_thread::sleep_for(10ms);
        if (server_.Stopping()) return false;
        // A failed write is how the server learns that the client has gone. The flag is atomic
        // because this code runs on a server thread while the test thread reads it.
        if (!sink.write("b", 1)) {
          clientLeft_ = true;
          return false;
        }
        return true;
      });
    });
    routes.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    // The route points to itself, so only the client's limit on redirects can end the request.
    routes.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    // The target is a file that normally exists on Unix systems, so following the redirect would
    // give a body and be noticed.
    routes.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    ASSERT_TRUE(server_.Start());
  }

  // Makes a GET request and waits for its end, whether it succeeds or fails. It uses EXPECT
  // because the ASSERT macros return without a value and can't stand in a function that returns
  // one.
  static std::shared_ptr<UrlRequest> Finished(std::string url, const UrlRequestOptions& options = {}) {
    auto request = UrlRequest::Get(std::move(url), options);
    EXPECT_TRUE(request->Wait(kWait)) << request->url();
    return request;
  }

  testing_support::LocalHttpServer server_;
  std::atomic<bool> clientLeft_ = false;
};

TEST_F(UrlRequestTest, OkAnswerGivesBodyStatusAndFullProgress) {
  auto request = UrlRequest::Get(server_.Url("/hello"));
  // Completion is published by polling or waiting, not by the transfer itself, so this holds
  // however fast the local server answers.
  EXPECT_FALSE(request->isDone());  // never done before a poll
  ASSERT_TRUE(request->Wait(kWait));
  EXPECT_FALSE(request->isError()) << request->error();
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->status(), 200);
  EXPECT_EQ(request->text(), "hello world");
  EXPECT_EQ(request->body().size(), 11u);
  EXPECT_EQ(request->progress(), 1.0f);
}

TEST_F(UrlRequestTest, HttpErrorStatusIsAnErrorWithoutBody) {
  for (const auto& [path, status] : {std::pair{"/missing", 404L}, {"/broken", 500L}}) {
    auto request = Finished(server_.Url(path));
    EXPECT_TRUE(request->isError()) << path;
    EXPECT_EQ(request->status(), status) << path;
    // The message is built from the status alone, for example "HTTP 404", and says nothing of the
    // page's own text.
    EXPECT_EQ(request->error(), "HTTP " + std::to_string(status));
    EXPECT_TRUE(request->body().empty()) << path;
    // Progress reaches 1 on failure as well, so a progress bar doesn't hang on a failed request.
    EXPECT_EQ(request->progress(), 1.0f);
  }
}

TEST_F(UrlRequestTest, RefusedConnectionAndBadUrlsAreErrors) {
  // Bound but not listening: a connection to it is refused at once.
  const int sock = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is left at zero, so the system picks a free one and getsockname reads it back. The
  // socket stays open until after the loop so that no other process can take the port and answer.
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string refused = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x";

  // One connection that fails on the network, then addresses that can't be fetched at all. Each
  // must come back as an ordinary finished request with an error, not as a null pointer or an
  // exception.
  for (const std::string& url : {refused, std::string(), std::string("ftp://127.0.0.1/song.mp3"),
                                 std::string("gopher://127.0.0.1/"), std::string("not a url")}) {
    auto request = Finished(url);
    EXPECT_TRUE(request->isError()) << url;
    EXPECT_FALSE(request->error().empty()) << url;
    // No HTTP answer arrived, so there is no status to report and it stays 0.
    EXPECT_EQ(request->status(), 0) << url;
    EXPECT_TRUE(request->body().empty()) << url;
  }
  close(sock);
}

TEST(UrlRequestConnect, UnansweredConnectionTimesOut) {
  // A listening socket whose tiny backlog is already full: further handshakes get no answer.
  const int sock = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length), 0);
  // A backlog of zero leaves the smallest queue the system allows, and nothing here ever calls
  // accept, so the queue can't drain.
  ASSERT_EQ(listen(sock, 0), 0);
  std::vector<int> fillers;
  for (int i = 0; i < 3; ++i) {
    // The sockets are non-blocking because connect would otherwise hang on the full queue, just as
    // the request is meant to. The results are ignored: a connection still in progress is as
    // useful here as a finished one.
    fillers.push_back(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
    connect(fillers.back(), reinterpret_cast<sockaddr*>(&address), sizeof address);
  }

  auto request = UrlRequest::Get("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x",
                                 {.connectSeconds = 0.3});
  // The connection limit of 0.3 s must end the request; the 10 s wait only keeps a broken limit
  // from hanging the test.
  ASSERT_TRUE(request->Wait(kWait));
  EXPECT_TRUE(request->isError());
  std::string lower = request->error();
  // The cast to unsigned char matters because tolower is undefined for negative values other than
  // EOF, which a plain char may hold.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_NE(lower.find("timeout"), std::string::npos) << request->error();  // curl words it two ways
  EXPECT_EQ(request->status(), 0);
  // The fillers are closed only now, since closing them earlier could free places in the queue and
  // let the request connect.
  for (const int filler : fillers) close(filler);
  close(sock);
}

// Each case breaks exactly one limit, and the message tells which one fired, so the error text is
// compared in full.
TEST_F(UrlRequestTest, StalledTricklingOrEndlessAnswersFailOnTheirLimit) {
  // One slow answer: its route, the limits to apply and the exact error expected.
  struct Case {
    const char* path;
    UrlRequestOptions options;
    const char* error;
  };
  // "/endless" brings 100 bytes/s: over a least rate of 500 it is too slow; with a deadline
  // it is cut there however steady it is.
  const Case cases[] = {
      {"/stall", {.stallSeconds = 1}, "No data for 1 s"},
      {"/burst-then-stall", {.stallSeconds = 1}, "No data for 1 s"},
      {"/endless", {.stallSeconds = 1, .minBytesPerSecond = 500}, "Slower than 500 bytes/s over 1 s"},
      {"/endless", {.stallSeconds = 5, .totalSeconds = 1}, "Not finished after 1 s"},
  };
  // The burst case guards against judging by the average: 64 KiB in the first second still
  // averages 65536 bytes/s, although nothing has arrived for that second. In the last case bytes
  // arrive every 10 ms, so the 5 s stall limit can't fire and the total limit of 1 s must.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto request = UrlRequest::Get(server_.Url(c.path), c.options);
    ASSERT_TRUE(request->Wait(kWait)) << "the transfer outlived its limits";
    EXPECT_TRUE(request->isError());
    EXPECT_EQ(request->error(), c.error);
    // Bytes did arrive before the limit fired in these cases, yet a failed request doesn't expose
    // a partial body.
    EXPECT_TRUE(request->body().empty());
  }
  // A steady answer over its least rate finishes.
  auto steady = Finished(server_.Url("/big-chunked"), {.stallSeconds = 1, .totalSeconds = 5, .minBytesPerSecond = 500});
  // The route writes its 2000 bytes without pausing, so the answer is complete long before a limit
  // could apply.
  EXPECT_FALSE(steady->isError()) << steady->error();
}

TEST_F(UrlRequestTest, BodyOverTheBoundFailsAndIsDropped) {
  // One route with a bound in bytes, and whether its 2000 byte body is allowed through.
  struct Case {
    const char* path;
    std::size_t maxBytes;
    bool fits;
  };
  // With a Content-Length curl refuses before reading; chunked answers are cut while read.
  for (const Case& c : {Case{"/big", 1000, false}, Case{"/big-chunked", 1000, false}, Case{"/big", 2000, true},
                        Case{"/big-chunked", 2000, true}, Case{"/big-chunked", 1999, false}}) {
    // The bound is inclusive: 2000 bytes pass a limit of 2000 and fail one of 1999. The two routes
    // must agree although one is refused by its announced length and the other while it is read.
    auto request = Finished(server_.Url(c.path), {.maxBytes = c.maxBytes});
    EXPECT_EQ(request->isError(), !c.fits) << c.path << " " << c.maxBytes << ": " << request->error();
    if (c.fits) {
      EXPECT_EQ(request->text(), kBig);
    } else {
      // The message names the configured bound and not the size of the answer, which for a chunked
      // body isn't known when reading stops.
      EXPECT_EQ(request->error(), "Response larger than " + std::to_string(c.maxBytes) + " bytes");
      EXPECT_TRUE(request->body().empty());
    }
  }
}

TEST_F(UrlRequestTest, RedirectsAreFollowedWithinLimitsAndNeverToFiles) {
  auto followed = Finished(server_.Url("/redirect"));
  EXPECT_FALSE(followed->isError()) << followed->error();
  // The status is that of the last answer, 200 from "/hello", not the redirect's own code.
  EXPECT_EQ(followed->status(), 200);
  EXPECT_EQ(followed->text(), "hello world");

  auto loop = Finished(server_.Url("/loop"));
  EXPECT_TRUE(loop->isError());
  // Only a word of the message is checked, as the rest of the text isn't part of what this test
  // fixes.
  EXPECT_NE(loop->error().find("redirects"), std::string::npos) << loop->error();

  // The request began as HTTP, so a server must not be able to turn it into a read of a local
  // file, even though file addresses work when asked for directly.
  auto toFile = Finished(server_.Url("/to-file"));
  EXPECT_TRUE(toFile->isError());
  EXPECT_TRUE(toFile->body().empty());
}

TEST(UrlRequestFile, ReadsAnExistingFileAndReportsAMissingOne) {
  testing_support::TempDir dir;
  // The explicit length keeps the zero byte: 4 + 1 + 5 = 10 bytes. Without it the string would end
  // after "song", and a reader that stops at a zero byte would go unnoticed.
  const std::string content("song\0bytes", 10);
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the request reads the file.
  std::ofstream(dir / "song.mp3", std::ios::binary) << content;

  auto found = UrlRequest::Get("file://" + (dir / "song.mp3").string());
  ASSERT_TRUE(found->Wait(kWait));
  EXPECT_FALSE(found->isError()) << found->error();
  // A file has no HTTP status, so success here means no error and a status of 0; callers can't
  // test for 200 alone.
  EXPECT_EQ(found->status(), 0);
  EXPECT_EQ(found->text(), content);
  EXPECT_EQ(found->progress(), 1.0f);

  auto missing = UrlRequest::Get("file://" + (dir / "gone.mp3").string());
  ASSERT_TRUE(missing->Wait(kWait));
  EXPECT_TRUE(missing->isError());
  EXPECT_NE(missing->error().find("gone.mp3"), std::string::npos) << missing->error();
  EXPECT_TRUE(missing->body().empty());
}

// Runs both ways of giving up a request against an answer that never ends by itself, so only an
// abort can stop the transfer.
TEST_F(UrlRequestTest, ReleaseOrDestructionAbortsTheTransfer) {
  for (const bool release : {true, false}) {
    // Cleared for each round, or the second one would pass on the flag set by the first.
    clientLeft_ = false;
    bool called = false;
    auto request = UrlRequest::Get(server_.Url("/endless"));
    request->OnDone([&](UrlRequest&) { called = true; });
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Let bytes flow, so the abort hits a running transfer.
    EXPECT_FALSE(request->Wait(0.2));
    ASSERT_FALSE(request->isDone());
    if (release) {
      request->Release();
      // Release finishes the request at once, without a poll, and drops the bytes received so far.
      EXPECT_TRUE(request->isDone());
      EXPECT_TRUE(request->isError());
      EXPECT_EQ(request->error(), "Request released");
      EXPECT_TRUE(request->body().empty());
      request->Release();  // twice is harmless
    } else {
      // This pointer is the one the test holds; letting go of it has to stop the transfer just as
      // Release does.
      request.reset();
    }
    while (!clientLeft_ && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    // The server notices the closed connection only when a later write fails, which is why the
    // test polls the flag for a while instead of checking it at once.
    EXPECT_TRUE(clientLeft_) << (release ? "release" : "destruction") << " left the transfer running";
    // A poll is where a pending callback would run. An aborted request must not call it, since the
    // lambda refers to a local of the caller that may be gone by then.
    UrlRequest::PollAll();
    EXPECT_FALSE(called);
  }
}

// Neither Wait nor PollAll is called here: the running frames alone have to publish the results
// and call the callbacks.
TEST_F(UrlRequestTest, FrameLoopPublishesRequestsAndRunsCallbacksOnce) {
  testing_support::HeadlessApp headless;
  auto ok = UrlRequest::Get(server_.Url("/hello"));
  auto failed = UrlRequest::Get(server_.Url("/missing"));
  ASSERT_NE(headless.App().GetSubsystem<engine::NetSubsystem>(), nullptr);

  int okCalls = 0;
  int failedCalls = 0;
  ok->OnDone([&](UrlRequest& r) {
    ++okCalls;
    EXPECT_EQ(r.text(), "hello world");
  });
  failed->OnDone([&](UrlRequest& r) {
    ++failedCalls;
    EXPECT_EQ(r.status(), 404);
    // Releasing inside the callback must not invalidate the request while its completion is still
    // being handled, nor trigger a second call.
    r.Release();  // a callback may release its own request
  });
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  // Each round runs a frame and then sleeps for a moment, since the network needs real time that
  // the frames alone may not give it.
  while (!(ok->isDone() && failed->isDone()) && std::chrono::steady_clock::now() < deadline) {
    headless.RunFrames(1);
    std::this_thread::sleep_for(1ms);
  }
  // A few more frames after completion would reveal a callback that runs again on each poll.
  headless.RunFrames(3);
  EXPECT_EQ(okCalls, 1);
  EXPECT_EQ(failedCalls, 1);
  EXPECT_TRUE(failed->isError());

  // A callback set after completion runs at once.
  int late = 0;
  // Without this, a request that finished before its callback was set would never report.
  ok->OnDone([&](UrlRequest&) { ++late; });
  EXPECT_EQ(late, 1);
}

TEST(NetSettings, OptionsDefaultToTheSettingsAndBadValuesAreRefused) {
  const engine::NetSettings saved = engine::NetSettings::Current();
  engine::NetSettings changed = saved;
  changed.maxBytes = 1234;
  // A negative time is not a usable limit. Set has to replace it with the built-in default while
  // it keeps the valid fields beside it.
  changed.stallSeconds = -1;
  changed.connectSeconds = 2;
  engine::NetSettings::Set(changed);
  // Created after the settings were changed, so its initial values show what a request without
  // explicit options would use.
  const UrlRequestOptions options;
  EXPECT_EQ(options.maxBytes, 1234u);
  EXPECT_EQ(options.stallSeconds, engine::NetSettings{}.stallSeconds);
  EXPECT_EQ(options.connectSeconds, 2);
  // The settings are shared by the whole process, so they are put back for the tests that follow.
  engine::NetSettings::Set(saved);
}

}  // namespace

TEST(UrlRequestPost, SendsTheBodyWithItsTypeAndReadsTheAnswer) {
  testing_support::LocalHttpServer server;
  std::string received;
  std::string type;
  // The handler writes to locals of the test from a server thread. They are read only after Wait
  // has returned with the answer, when the handler has already stored them.
  server.Routes().Post("/collect", [&](const httplib::Request& req, httplib::Response& res) {
    received = req.body;
    type = req.get_header_value("Content-Type");
    // A status of 201 shows that success isn't limited to 200.
    res.status = 201;
    res.set_content("thanks", "text/plain");
  });
  server.Routes().Post("/refuse", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
  ASSERT_TRUE(server.Start());

  auto request = UrlRequest::Post(server.Url("/collect"), R"({"events":[]})", "application/json");
  ASSERT_TRUE(request->Wait(kWait));
  EXPECT_FALSE(request->isError()) << request->error();
  EXPECT_EQ(request->status(), 201);
  EXPECT_EQ(request->text(), "thanks");
  EXPECT_EQ(received, R"({"events":[]})");
  EXPECT_EQ(type, "application/json");

  auto refused = UrlRequest::Post(server.Url("/refuse"), "x", "text/plain");
  ASSERT_TRUE(refused->Wait(kWait));
  // A POST follows the same rule as a GET: an error status makes the request fail but stays
  // readable.
  EXPECT_TRUE(refused->isError());
  EXPECT_EQ(refused->status(), 503);

  // Never to a file.
  testing_support::TempDir dir;
  // Sending to a file address would mean writing to the disk, so the request must fail and leave
  // no file behind.
  auto file = UrlRequest::Post("file://" + (dir / "out.txt").string(), "x", "text/plain");
  ASSERT_TRUE(file->Wait(kWait));
  EXPECT_TRUE(file->isError());
  EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));
}
