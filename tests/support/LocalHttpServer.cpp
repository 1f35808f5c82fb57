/*
 * Runs an httplib server on its own thread: Start binds, launches the thread and waits for it, and
 * the destructor stops and joins it.
 */
#include "tests/support/LocalHttpServer.h"

#include <chrono>

namespace testing_support {

LocalHttpServer::LocalHttpServer() : server_(std::make_unique<httplib::Server>()), scheme_("http") {}

LocalHttpServer::LocalHttpServer(X509* certificate, EVP_PKEY* key)
    : server_(std::make_unique<httplib::SSLServer>(certificate, key)), scheme_("https") {}

bool LocalHttpServer::Start() {
  if (!server_->is_valid()) return false;
  // One request per connection: a kept-alive connection would hold stop() for seconds.
  server_->set_keep_alive_max_count(1);
  // Binding happens before the thread starts, so the port is known here and a failure can be
  // returned.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return false;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // 0.11.4 has no wait_until_ready().
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return server_->is_running();
}

LocalHttpServer::~LocalHttpServer() {
  // Set before stop() so that a handler polling Stopping() can return, otherwise the join could
  // wait on it.
  stopping_ = true;
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace testing_support
