#pragma once
// A headless app with the sound manager on its own object, its channels made by LoadSound,
// and the click replaced by a long clip so that "still playing" lasts as long as a test needs.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/SettingsStore.h"
#include "tests/support/HeadlessApp.h"

namespace audio_test {

inline std::shared_ptr<engine::AudioClip> Silence(std::string name, double seconds) {
  const auto frames = static_cast<size_t>(seconds * 44100);
  return engine::AudioClip::FromPcm(std::move(name), std::vector<std::int16_t>(frames), 1, 44100);
}

class SoundManagerFixture : public ::testing::Test {
 protected:
  // Runs before the manager is made: a test may store switches first.
  virtual void BeforeLoadSound() {}

  void SetUp() override {
    engine::AppSettings settings;
    settings.assetsDir = NETSWISH_BUILT_ASSETS;
    app.emplace(settings);
    BeforeLoadSound();
    manager = &app->World().CreateObject("SoundManager").AddComponent<SoundManager>();
    manager->LoadSound();
    manager->Random().seed(1337);
    click = Silence("click", 5);
    manager->soundsDic["btn_click"] = click;
  }

  void TearDown() override {
    SoundManager::isPause_SFX_InGame = false;
    SoundManager::listAudioOutSide.clear();
    app.reset();
  }

  engine::AudioSource& Channel(int channel) { return *manager->getChannel(channel); }
  std::vector<int> PlayingChannels() {
    std::vector<int> playing;
    for (int i = 0; i < SoundManager::MAX_CHANNELS; ++i) {
      if (Channel(i).IsPlaying()) playing.push_back(i);
    }
    return playing;
  }
  void Frames(int count) { app->RunFrames(count); }

  std::optional<testing_support::HeadlessApp> app;
  SoundManager* manager = nullptr;
  std::shared_ptr<engine::AudioClip> click;
};

}  // namespace audio_test
