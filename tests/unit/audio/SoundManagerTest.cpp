// The sound manager on the loop-back device, on the simulated clock (60 frames a second).
#include "audio/SoundManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/unit/audio/SoundManagerFixture.h"

namespace {

using audio_test::Silence;
using audio_test::SoundManagerFixture;
using Switches = SoundManagerFixture;

// Drives a live SoundManager inside a headless app and reads the outcome back from its channels,
// its fields and the settings store. The fixture has already loaded the sounds, seeded the random
// generator and swapped the click for five silent seconds, so a channel started by a test is still
// playing when it is checked. Simulated time moves when Frames runs, at 60 frames a second, so
// fades are checked by counting frames. Channels 0 to 2 carry music, 3 to 5 ordinary effects, and
// priority effects start from 4 and may reach 9. Switches, EffectChannels and Music are the same
// fixture under different group names.
TEST_F(Switches, FirstLaunchTurnsBothOnAndStoresThem) {
  EXPECT_TRUE(manager->isMusicOn);
  EXPECT_TRUE(manager->isSoundOn);
  auto& store = engine::SettingsStore::Instance();
  // The fallback of -1 tells a key that was never written apart from a stored 0.
  EXPECT_EQ(store.GetInt("music", -1), 1);
  EXPECT_EQ(store.GetInt("sound", -1), 1);
  // The packaged click is there and LoadSound runs only once.
  const auto* first = &Channel(0);
  // SetUp has already called LoadSound once. A second run that made channels again would move
  // channel 0 or leave more than ten.
  manager->LoadSound();
  EXPECT_EQ(&Channel(0), first);
  EXPECT_EQ(manager->channels.size(), 10u);
}

// Builds its own app instead of using the fixture, because the fixture overwrites btn_click with
// silence and would hide the packaged clip.
TEST(SoundManagerAssets, ThePackagedClickLoads) {
  engine::AppSettings settings;
  settings.assetsDir = NETSWISH_BUILT_ASSETS;
  testing_support::HeadlessApp app(settings);
  auto& manager = app.World().CreateObject("SoundManager").AddComponent<SoundManager>();
  manager.LoadSound();
  ASSERT_NE(manager.soundsDic["btn_click"], nullptr);
  EXPECT_GT(manager.soundsDic["btn_click"]->Length(), 0.01);
  // The key is counted before it is looked up, since operator[] on a standard map would insert a
  // missing key with a null clip. TOTAL has to be present and null.
  EXPECT_EQ(manager.soundsDic.count("TOTAL"), 1u);
  EXPECT_EQ(manager.soundsDic["TOTAL"], nullptr);
  ASSERT_NE(manager.soundsDic["unlock"], nullptr) << "made in code";
  EXPECT_GT(manager.soundsDic["unlock"]->Length(), 0.3);
}

// The switches go into the store through the hook because SetUp has already made and loaded the
// manager by the time a test body runs.
class StoredMusicOff : public SoundManagerFixture {
  void BeforeLoadSound() override {
    engine::SettingsStore::Instance().SetInt("music", 0);
    engine::SettingsStore::Instance().SetInt("sound", 1);
  }
};

TEST_F(StoredMusicOff, MusicPlaysSilentlyAndEffectsPlay) {
  EXPECT_FALSE(manager->isMusicOn);
  EXPECT_TRUE(manager->isSoundOn);
  manager->playMusic(Silence("song", 5), true, 0);
  EXPECT_TRUE(Channel(0).IsPlaying());
  // Music that is switched off still runs, at volume 0, so its position advances and it can be
  // faded in later.
  EXPECT_EQ(Channel(0).Volume(), 0);
  SoundManager::Play_btn_click();
  EXPECT_TRUE(Channel(3).IsPlaying());
  EXPECT_EQ(Channel(3).Volume(), 1);
  // A fade up does nothing while music is off.
  manager->StartRoutine(manager->SmoothUpVolumn(0.5f, 0, 1));
  // 40 frames are about 0.67 s, longer than the 0.5 s fade, so a rise in volume would have shown
  // by now.
  Frames(40);
  EXPECT_EQ(Channel(0).Volume(), 0);
}

TEST_F(Switches, MusicOffFadesDownAndRemembersOnFadesBackUp) {
  manager->playMusic(Silence("song", 10), true, 0);
  // 0.8 instead of the full 1, so that the later fade up shows whether the remembered volume or a
  // default is restored.
  manager->SetVolumnChannel(0, 0.8f);
  manager->onOffMusic();
  EXPECT_FALSE(manager->isMusicOn);
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("music", -1), 0);
  // vol1 keeps the volume of channel 0 and vol2 that of channel 1, both taken before the fade
  // lowers them.
  EXPECT_FLOAT_EQ(manager->vol1, 0.8f);
  EXPECT_FLOAT_EQ(manager->vol2, 1.0f);  // remembered although channel 1 is silent
  Frames(15);                            // a quarter of a second
  // 15 of the fade's 30 frames leave half of 0.8. One frame changes the volume by about 0.027,
  // which the tolerance covers.
  EXPECT_NEAR(Channel(0).Volume(), 0.4f, 0.03f);
  // 31 frames in all, one past the half second, so the end value can be compared exactly.
  Frames(16);
  EXPECT_EQ(Channel(0).Volume(), 0);
  EXPECT_TRUE(Channel(0).IsPlaying());  // faded, not stopped

  manager->onOffMusic();
  EXPECT_TRUE(manager->isMusicOn);
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("music", -1), 1);
  // Switching on does not jump to the old volume; the fade starts from 0 and needs frames to rise.
  EXPECT_EQ(Channel(0).Volume(), 0);
  Frames(15);
  EXPECT_NEAR(Channel(0).Volume(), 0.4f, 0.03f);
  Frames(16);
  EXPECT_FLOAT_EQ(Channel(0).Volume(), 0.8f);
}

TEST_F(Switches, SoundOffSilencesOrdinaryEffectsOnly) {
  SoundManager::Play_btn_click();                    // channel 3
  SoundManager::Play_A_SFX(SFX::btn_click, 0.5f);    // a priority effect: channel 4
  // The fourth argument asks for a priority channel. With 3 and 4 taken, the three clips land on
  // 5, 6 and 7.
  manager->playAudio(Silence("whoosh", 5), false, false, true, 0, true, true, 1, 1);  // 5
  manager->playAudio(Silence("thud", 5), false, false, true, 0, true, true, 1, 1);    // 6
  manager->playAudio(Silence("star", 5), false, false, true, 0, true, true, 1, 1);    // 7
  ASSERT_EQ(PlayingChannels(), (std::vector<int>{3, 4, 5, 6, 7}));
  EXPECT_FLOAT_EQ(Channel(4).Volume(), 0.5f);
  manager->onOffSound();
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("sound", -1), 0);
  // Switching sound off stops 3 to 5, including the priority effects that happen to sit on 4 and
  // 5, while 6 and 7 play on.
  EXPECT_EQ(PlayingChannels(), (std::vector<int>{6, 7}));
  SoundManager::Play_btn_click();
  SoundManager::Play_A_SFX(SFX::btn_click, 1);
  EXPECT_EQ(PlayingChannels(), (std::vector<int>{6, 7}));

  manager->ChangeSoundState();  // sound is off: both on
  EXPECT_TRUE(manager->isMusicOn && manager->isSoundOn);
  // Sound is on now, so the same call turns both switches off and stores both.
  manager->ChangeSoundState();
  EXPECT_FALSE(manager->isMusicOn || manager->isSoundOn);
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("music", -1), 0);
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("sound", -1), 0);
}

using EffectChannels = SoundManagerFixture;

TEST_F(EffectChannels, ClicksFillThreeToFiveThenRestartTheFirstClick) {
  std::vector<int> taken;
  for (int i = 0; i < 4; ++i) {
    SoundManager::Play_btn_click();
    taken.push_back(manager->LastchannelPlay);
  }
  // The fourth click finds 3, 4 and 5 all playing the click and goes back to 3, the one started
  // first.
  EXPECT_EQ(taken, (std::vector<int>{3, 4, 5, 3}));
  EXPECT_EQ(PlayingChannels(), (std::vector<int>{3, 4, 5}));
  EXPECT_DOUBLE_EQ(Channel(3).Time(), 0);  // restarted
}

TEST_F(EffectChannels, AnOrdinaryEffectIsDroppedWhenThreeToFivePlayOthers) {
  for (const char* name : {"a", "b", "c"}) manager->playAudio(Silence(name, 5), false, false, false, 0, true, true, 1, 1);
  // -1 is no channel, so finding it unchanged afterwards shows that the dropped click took none.
  manager->LastchannelPlay = -1;
  SoundManager::Play_btn_click();
  EXPECT_EQ(manager->LastchannelPlay, -1);
  EXPECT_EQ(PlayingChannels(), (std::vector<int>{3, 4, 5}));
  EXPECT_NE(Channel(3).Clip(), click);
}

TEST_F(EffectChannels, MutiPlayOffRestartsTheChannelPlayingTheSameClip) {
  auto other = Silence("other", 5);
  // Another clip sits on channel 3, so the restart has to find its channel by clip and not just
  // take the first one.
  manager->playAudio(other, false, false, false, 0, true, true, 1, 1);  // 3
  manager->playAudio(click, false, false, false, 0, true, true, 1, 1);  // 4
  // A tenth of a second moves channel 4 off 0, which makes the restart visible in Time().
  Frames(6);
  // The sixth argument is false here: channel 5 is free, yet the clip restarts where it already
  // plays.
  manager->playAudio(click, false, false, false, 0, false, true, 1, 1);
  EXPECT_EQ(manager->LastchannelPlay, 4);
  EXPECT_DOUBLE_EQ(Channel(4).Time(), 0);
  EXPECT_FALSE(Channel(5).IsPlaying());
}

TEST_F(EffectChannels, PriorityEffectsCutOneOfSixToNineWhenAllAreBusy) {
  // Six priority clips fill 4 to 9 in order, busy0 on 4 up to busy5 on 9.
  for (int i = 0; i < 6; ++i) {
    manager->playAudio(Silence("busy" + std::to_string(i), 5), false, false, true, 0, true, true, 1, 1);
    EXPECT_EQ(manager->LastchannelPlay, 4 + i);
  }
  SoundManager::Play_btn_click();  // an ordinary effect still has channel 3
  std::set<int> drawn;
  // The fixture seeds the generator, so the draws repeat from run to run. 40 rounds are enough for
  // each of the four channels to come up at least once.
  for (int i = 0; i < 40; ++i) {
    // A new clip object each round, so the Clip() check proves that this round's clip replaced the
    // earlier one.
    auto star = Silence("star", 5);
    manager->playAudio(star, false, false, true, 0, true, true, 0.7f, 1.25f);
    const int taken = manager->LastchannelPlay;
    drawn.insert(taken);
    EXPECT_EQ(Channel(taken).Clip(), star);
    EXPECT_TRUE(Channel(taken).IsPlaying());
    EXPECT_FLOAT_EQ(Channel(taken).Volume(), 0.7f);
    EXPECT_FLOAT_EQ(Channel(taken).Pitch(), 1.25f);
  }
  EXPECT_EQ(drawn, (std::set<int>{6, 7, 8, 9}));
  EXPECT_EQ(Channel(3).Clip(), click);
  // Channels 4 and 5 keep their first clips: they serve priority effects while free but are not
  // cut when busy.
  EXPECT_EQ(Channel(4).Clip()->Name(), "busy0");
  EXPECT_EQ(Channel(5).Clip()->Name(), "busy1");
}

TEST_F(EffectChannels, OverLapOffSkipsAClipAlreadyPlayingOnFourToNine) {
  manager->playAudio(click, false, false, true, 0, true, true, 1, 1);  // 4
  manager->LastchannelPlay = -1;
  // With the seventh argument false, the click on channel 4 blocks both this priority request and
  // the ordinary one after it, although other channels are free.
  manager->playAudio(click, false, false, true, 0, true, false, 1, 1);
  manager->playAudio(click, false, false, false, 0, true, false, 1, 1);
  EXPECT_EQ(manager->LastchannelPlay, -1);
  EXPECT_EQ(PlayingChannels(), (std::vector<int>{4}));
}

using Music = SoundManagerFixture;

TEST_F(Music, PlayMusicRestartsTheChannelFromTheBeginning) {
  manager->loadedMp3 = Silence("song", 10);
  manager->PlayMusic(false);
  Frames(30);
  // Half a second into a 10 s clip: progress is the fraction 0.5 / 10 = 0.05, and the countdown is
  // the 9.5 s left.
  EXPECT_NEAR(manager->GetProgressOfChannel(0), 0.05f, 1e-3f);
  EXPECT_NEAR(manager->GetCountDownOfChannel(0), 9.5f, 1e-3f);
  // The position is set in seconds, unlike the fraction that GetProgressOfChannel returns.
  manager->SetProgressOfChannel(0, 4);
  EXPECT_NEAR(Channel(0).Time(), 4, 1e-3);
  manager->PitchSet(0, 1.5f);
  manager->PlayMusic(true);
  EXPECT_TRUE(Channel(0).Loop());
  EXPECT_DOUBLE_EQ(Channel(0).Time(), 0);
  EXPECT_FLOAT_EQ(Channel(0).Pitch(), 1);  // music always starts at pitch 1
  EXPECT_EQ(manager->LastchannelPlay, 0);
}

TEST_F(Music, PlayMusicByIdLeavesTheSameClipPlayingAndFades) {
  // A 0.5 s fade on channel 1 up to 0.6; the last argument says whether a clip that is already
  // playing starts over.
  manager->playMusic(SFX::btn_click, 0.5f, 1, 0.6f, false);
  EXPECT_TRUE(Channel(1).IsPlaying());
  EXPECT_TRUE(Channel(1).Loop());
  Frames(40);
  EXPECT_FLOAT_EQ(Channel(1).Volume(), 0.6f);
  const double position = Channel(1).Time();
  // A fade time of 0 applies the volume within the call, so no frames are needed before the check.
  manager->playMusic(SFX::btn_click, 0, 1, 0.3f, false);  // still playing: only the volume changes
  EXPECT_DOUBLE_EQ(Channel(1).Time(), position);
  EXPECT_FLOAT_EQ(Channel(1).Volume(), 0.3f);
  manager->playMusic(SFX::btn_click, 0, 1, 0.3f, true);  // from the beginning
  EXPECT_DOUBLE_EQ(Channel(1).Time(), 0);
  manager->playMusic(SFX::TOTAL, true);  // never played
  EXPECT_FALSE(Channel(0).IsPlaying());
}

TEST_F(Music, FadeStopAndFadePause) {
  manager->playMusic(Silence("song", 10), true, 0);
  manager->stopBGM(0, 0.5f);
  Frames(15);
  EXPECT_NEAR(Channel(0).Volume(), 0.5f, 0.04f);
  EXPECT_TRUE(Channel(0).IsPlaying());
  Frames(16);
  EXPECT_FALSE(Channel(0).IsPlaying());
  // Stopped and paused are different states: a fade-stop must not leave a channel that could be
  // resumed.
  EXPECT_FALSE(Channel(0).IsPaused());
  EXPECT_EQ(Channel(0).Volume(), 0);

  // Fade-pause over 1 s, then resume: the music goes on at volume 0 until a fade raises it.
  manager->playMusic(Silence("song", 10), true, 0);
  Frames(30);
  manager->PauseBGM(0, 1);
  // One frame more than the 1 s fade, so the pause at its end has happened.
  Frames(61);
  EXPECT_TRUE(Channel(0).IsPaused());
  const double pausedAt = Channel(0).Time();
  Frames(30);
  EXPECT_DOUBLE_EQ(Channel(0).Time(), pausedAt);
  manager->ResumeBGM(0);
  EXPECT_TRUE(Channel(0).IsPlaying());
  EXPECT_EQ(Channel(0).Volume(), 0);
  manager->StartRoutine(manager->SmoothUpVolumn(1, 0, 1));
  Frames(61);
  EXPECT_FLOAT_EQ(Channel(0).Volume(), 1);
}

TEST_F(Music, AFadeWhileTheGameIsPausedEndsInItsFirstStep) {
  manager->playMusic(Silence("song", 10), true, 0);
  // At scale 0 game time stands still, so a fade that waited for it would never end. The checks
  // below therefore run no frames.
  engine::Time::SetTimeScale(0);
  manager->stopBGM(0, 0.5f);
  EXPECT_FALSE(Channel(0).IsPlaying());

  manager->playMusic(Silence("song", 10), true, 1);
  manager->PauseBGM(1, 1);
  EXPECT_TRUE(Channel(1).IsPaused());
  // The scale is static and TearDown does not reset it, so it is put back here for the tests that
  // follow.
  engine::Time::SetTimeScale(1);
}

TEST_F(Music, PauseAndResumeAllMusic) {
  for (int channel : {0, 1, 2}) manager->playMusic(Silence("song", 10), true, channel);
  SoundManager::Play_btn_click();
  manager->Pause_All_BGM();
  // Pausing all music covers channels 0 to 2 and leaves the click on 3 playing.
  EXPECT_EQ(PlayingChannels(), (std::vector<int>{3}));
  manager->PauseBGM(0, 0);  // not playing: nothing
  manager->Resume_All_BGM(0);
  EXPECT_EQ(PlayingChannels(), (std::vector<int>{0, 1, 2, 3}));
  manager->PauseBGM(2, 0);
  EXPECT_TRUE(Channel(2).IsPaused());
  manager->stopBGM(1, 0);
  EXPECT_EQ(PlayingChannels(), (std::vector<int>{0, 3}));
}

}  // namespace
