/*
 * Builds an engine App from kept settings, rebuilds it on request and steps its frames.
 */
#include "tests/support/HeadlessApp.h"

namespace testing_support {

HeadlessApp::HeadlessApp(engine::AppSettings settings) : settings_(std::move(settings)) {
  settings_.headless = true;
  if (!settings_.dataDir) settings_.dataDir = dataDir_.Path();
  app_ = std::make_unique<engine::App>(settings_);
}

void HeadlessApp::Restart() {
  // Destroyed first, because a plain assignment would build the new App while the old one still
  // held the folder.
  app_.reset();
  app_ = std::make_unique<engine::App>(settings_);
}

void HeadlessApp::RunFrames(int count) {
  for (int i = 0; i < count; ++i) app_->RunFrame();
}

void HeadlessApp::RunSeconds(double seconds) {
  const double end = app_->GetClock().UnscaledTime() + seconds - 1e-9;
  while (app_->GetClock().UnscaledTime() < end) app_->RunFrame();
}

}  // namespace testing_support
