#pragma once
// A real HTTP (or HTTPS) server on 127.0.0.1 (a free port) for request tests. Handlers that
// wait should poll Stopping() so the server can shut down when the test ends.
#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace testing_support {

class LocalHttpServer {
 public:
  LocalHttpServer();
  // HTTPS with this certificate and key (the server takes its own references).
  LocalHttpServer(X509* certificate, EVP_PKEY* key);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // Add routes on Routes() first, then Start(). False when no port could be bound.
  [[nodiscard]] httplib::Server& Routes() { return *server_; }
  bool Start();
  [[nodiscard]] std::string Url(const std::string& path) const;
  [[nodiscard]] bool Stopping() const { return stopping_; }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::string scheme_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopping_ = false;
};

}  // namespace testing_support
