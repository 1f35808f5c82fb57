#include "tests/support/HeadlessApp.h"

#include "engine/storage/SettingsStore.h"

namespace testing_support {

HeadlessApp::HeadlessApp(engine::AppSettings settings) {
  settings.headless = true;
  if (!settings.dataDir) settings.dataDir = dataDir_.Path();
  app_ = std::make_unique<engine::App>(settings);
}

HeadlessApp::~HeadlessApp() {
  app_.reset();
  // The store of this run's data folder goes with it, as when the game process ends.
  engine::SettingsStore::ResetInstance();
}

void HeadlessApp::RunFrames(int count) {
  for (int i = 0; i < count; ++i) app_->RunFrame();
}

void HeadlessApp::RunSeconds(double seconds) {
  const double end = app_->GetClock().UnscaledTime() + seconds - 1e-9;
  while (app_->GetClock().UnscaledTime() < end) app_->RunFrame();
}

}  // namespace testing_support
