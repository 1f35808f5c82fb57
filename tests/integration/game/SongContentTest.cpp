// A run loads its beat map through the game's real content loader.
#include "content/crypto/CryptoHelper.h"
#include "audio/SoundManager.h"
#include "content/loading/Samples.h"
#include "engine/storage/DataFiles.h"
#include "app/wiring/SamplesContent.h"
#include "tests/integration/game/GameLaunch.h"
#include "tests/unit/content/MidiBytes.h"

using State = GameControl::GameState;

namespace {

using namespace content_test;

// Launches the game with its real content loader and follows the run to Tutorial when loading
// works, or through LoadToPlay back to Menu when it fails. SongContent supplies a folder with one
// encrypted beat map and nothing else, which lets the tests tell a missing map from missing music;
// BuiltSongs checks the full set of assets. Results are read from the static flags of Samples and
// SoundManager.
class SongContent : public GameLaunch {
 protected:
  SongContent() {
    assetsDir = assets.Path();
    // The second track holds two notes, 72 and 74, which give the two entries the first test
    // expects in Samples::res.
    const Bytes midi = File({Cat({Tempo(0, 500000), EndOfTrack()}),
                             Cat({On(480, 72), Off(120, 72), On(0, 74), Off(960, 74)})});
    const auto encrypted = Orbrook::Content::CryptoHelper::EnCryptContentFile(midi);
    // EXPECT, since a fatal assertion cannot be used in a constructor.
    EXPECT_TRUE(encrypted.has_value());
    EXPECT_TRUE(engine::WriteFileAtomic(assets / (GameData::SongFileList[0] + ".bin"), *encrypted));
  }
  // Frames paced in real time: the file is fetched on the network thread.
  bool RunUntilStatePaced(State state) {
    // At most 3000 frames with a millisecond's sleep each, so the loader gets at least three
    // seconds of real time.
    return RunUntil([&] { return GameControl::Instance() && GameControl::Instance()->stateCur == state; }, 3000,
                    std::chrono::milliseconds(1));
  }

  testing_support::TempDir assets;
};

TEST_F(SongContent, FirstLaunchPlaysTheFirstSongsNotesAndAMissingSongFails) {
  engine::Reachability::SetOverride(false);
  Launch("", {.content = true});
  ASSERT_TRUE(RunUntilStatePaced(State::Tutorial));
  ASSERT_NE(Samples::Instance(), nullptr);
  EXPECT_EQ(Samples::Instance()->res.size(), 2u);
  EXPECT_TRUE(Samples::isSucess);
  // The recording hooks are ContentHooks too, so only the cast shows that the real loader is in
  // place.
  EXPECT_NE(dynamic_cast<app::SamplesContent*>(app->World().Services().Find<ContentHooks>()), nullptr);

  GameControl::Instance()->Play(7, Item_Source::Songlist);  // no content file shipped for it
  ASSERT_TRUE(RunUntilStatePaced(State::LoadToPlay));
  ASSERT_TRUE(RunUntilStatePaced(State::Menu));
  // The flag was true after the first song, so this load must have cleared it.
  EXPECT_FALSE(Samples::isSucess);
  EXPECT_FALSE(hooks.Has("notify Check your internet !"));
}

TEST_F(SongContent, WithTheRealSoundManagerAMissingSongAudioShowsTheNotice) {
  engine::Reachability::SetOverride(false);
  Launch("", {.content = true, .sound = true});  // the first song's MP3 is not packaged here
  ASSERT_TRUE(RunUntilStatePaced(State::LoadToPlay));
  ASSERT_TRUE(RunUntilStatePaced(State::Menu));
  // The beat map did load, so the failure and its notice come from the audio alone.
  EXPECT_TRUE(Samples::isSucess);
  EXPECT_TRUE(hooks.Has("notify Check your internet !"));
  ASSERT_TRUE(RunUntil([&] { return hooks.Has("Show Main init"); }));  // the first launch opens the menu
}

}  // namespace

namespace {

// Leaves assetsDir unset, so the app falls back to its default assets folder.
class BuiltSongs : public GameLaunch {};

TEST_F(BuiltSongs, FirstLaunchLoadsTheFirstBuiltSongAndWaitsForTheFirstSlide) {
  engine::Reachability::SetOverride(false);
  Launch("", {.content = true, .sound = true});  // the assets built with the game
  ASSERT_TRUE(RunUntil([] { return GameControl::Instance() && GameControl::Instance()->stateCur == State::Tutorial; },
                       3000, std::chrono::milliseconds(1)));
  EXPECT_TRUE(Samples::isSucess);
  // More than the two notes of the small map above, so a real song was read.
  EXPECT_GT(Samples::Instance()->res.size(), 20u);
  EXPECT_TRUE(SoundManager::isMusicLoad_Sucess);
  EXPECT_TRUE(GameControl::Instance()->go_play->ActiveSelf());
}

}  // namespace
