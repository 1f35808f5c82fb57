// Objects with their own sound follow the in-game effect pause through the sound manager.
#include "audio/MonoSFX.h"

#include <gtest/gtest.h>

#include "tests/unit/audio/SoundManagerFixture.h"

namespace {

using audio_test::Silence;
using MonoSFXTest = audio_test::SoundManagerFixture;

MonoSFX& MakeSFX(engine::World& world, const char* name) {
  auto& sfx = world.CreateObject(name).AddComponent<MonoSFX>();
  sfx.source = std::make_unique<engine::AudioSource>(engine::AudioSourceSettings{.clip = Silence(name, 5), .loop = true});
  return sfx;
}

TEST_F(MonoSFXTest, RegisteredWhileActiveAndPausedWithTheGame) {
  MonoSFX& fan = MakeSFX(app->World(), "fan");
  EXPECT_EQ(SoundManager::listAudioOutSide, (std::vector<MonoSFX*>{&fan}));
  SoundManager::Register_MonoSFX(&fan);  // once only
  EXPECT_EQ(SoundManager::listAudioOutSide.size(), 1u);
  fan.Play();
  ASSERT_TRUE(fan.source->IsPlaying());

  SoundManager::Pause_SFX_In_Game();
  EXPECT_TRUE(fan.source->IsPaused());
  // One that turns up while the effects are paused is paused at once.
  MonoSFX& crowd = MakeSFX(app->World(), "crowd");
  SoundManager::Deregister_MonoSFX(&crowd);
  crowd.Play();
  SoundManager::Register_MonoSFX(&crowd);
  EXPECT_TRUE(crowd.source->IsPaused());
  SoundManager::Resume_SFX_In_Game();
  EXPECT_TRUE(fan.source->IsPlaying());
  EXPECT_TRUE(crowd.source->IsPlaying());

  // Switched off: stopped and no longer registered; back on: registered and stopped.
  fan.GetGameObject().SetActive(false);
  EXPECT_FALSE(fan.source->IsPlaying());
  EXPECT_EQ(SoundManager::listAudioOutSide, (std::vector<MonoSFX*>{&crowd}));
  SoundManager::Pause_SFX_In_Game();
  fan.GetGameObject().SetActive(true);
  EXPECT_FALSE(fan.source->IsPlaying());
  EXPECT_FALSE(fan.source->IsPaused());
  EXPECT_EQ(SoundManager::listAudioOutSide.size(), 2u);

  // Destroyed objects leave the list.
  app->World().Destroy(crowd.GetGameObject());
  Frames(1);
  EXPECT_EQ(SoundManager::listAudioOutSide, (std::vector<MonoSFX*>{&fan}));
}

TEST_F(MonoSFXTest, WithoutASourceEverythingIsANoOp) {
  auto& silent = app->World().CreateObject("silent").AddComponent<MonoSFX>();
  silent.Play();
  silent.Pause();
  silent.Resume();
  silent.Stop();
  SoundManager::Pause_SFX_In_Game();
  EXPECT_EQ(silent.source, nullptr);
}

}  // namespace
