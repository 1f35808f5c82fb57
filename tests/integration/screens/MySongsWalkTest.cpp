// A player's own song, from the window to the result screen: a music file dropped on the
// window (an SDL drop event, as the desktop sends it) is imported on a worker, shows under
// "My songs", plays like any song with the bot catching every ball, keeps its best score
// beside the record, and can be removed; a file that is no song says why and adds nothing;
// "Add your song" without a desktop chooser asks for a path.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/scene/World.h"
#include "engine/storage/DataFiles.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Label.h"
#include "game/GameData.h"
#include "game/MySongRecords.h"
#include "game/MySongs.h"
#include "gameplay/AutoplayBot.h"
#include "gameplay/BallCreatorControl.h"
#include "gameplay/BasketControl.h"
#include "tests/integration/screens/PlayerWalk.h"
#include "tests/support/TempDir.h"
#include "tests/unit/tools/import/ImportFixtures.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kList = "Canvas_Main/Content/SongList/Content/";

class MySongsWalk : public PlayerWalk {
 protected:
  MySongsWalk() { ::setenv("NETSWISH_FILE_CHOOSER", "none", 1); }
  ~MySongsWalk() override { ::unsetenv("NETSWISH_FILE_CHOOSER"); }

  void Drop(const fs::path& file) {
    SDL_Event event{};
    event.type = SDL_DROPFILE;
    event.drop.file = SDL_strdup(file.c_str());
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  [[nodiscard]] std::string Text(const std::string& path) const {
    engine::GameObject* object = At(path);
    auto* label = object ? object->GetComponentInChildren<engine::Label>() : nullptr;
    return label ? label->text : "<" + path + " not shown>";
  }
  void OpenHome() {
    StoreReturningPlayer(UserData::NewRecord());
    Launch(true);
    ASSERT_TRUE(RunUntil([&] { return InState(State::Menu) && At(std::string(kList) + "AddSong"); }, 20));
  }
  testing_support::TempDir files;
};

TEST_F(MySongsWalk, ADroppedFileBecomesASongThatPlaysLikeAnyOther) {
  OpenHome();
  ASSERT_TRUE(engine::WriteFileAtomic(files / "Groove_Test.wav", import_test::Wav(import_test::ClicksUnderPad(40, 120, 2.0, nullptr))));
  Drop(files / "Groove_Test.wav");
  ASSERT_TRUE(RunUntil([&] { return At("UI_Import/Progress") != nullptr; }, 2)) << "the import shows its progress";
  ASSERT_TRUE(RunUntil([&] { return MySongs::Count() == 1 && At("UI_Import/Progress") == nullptr; }, 60, std::chrono::milliseconds(2)));
  EXPECT_EQ(Notices("Song added!"), 1);
  const std::string mine = std::string(kList) + "Mine0";
  ASSERT_NE(At(mine), nullptr);
  EXPECT_EQ(Text(mine + "/Title"), "Groove Test");
  EXPECT_EQ(Text(std::string(kList) + "MySongs/Title"), "My songs");

  Click(mine + "/Play");
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_EQ(GameData::curSongIndex, MySongs::FirstIndex());
  auto& bot = app->World().CreateObject("Bot").AddComponent<AutoplayBot>(BotSettings{.kind = BotKind::Perfect});
  bot.Watch(*BallCreatorControl::Instance());
  Slide(250, 450);
  Release(450);
  ASSERT_TRUE(InState(State::Play));
  ASSERT_TRUE(RunUntilState(State::End, 120));
  BasketControl& basket = *BallCreatorControl::Instance()->basket;
  EXPECT_EQ(basket.lifeLost, 0);
  EXPECT_EQ(basket.ballCount, MySongs::List()[0].easyNotes) << "every ball caught";
  const ClassSongResult* result = MySongRecords::Get(MySongs::List()[0].id);
  ASSERT_NE(result, nullptr);
  const ClassSongResult best = *result;  // the records are read again when the scene is rebuilt
  EXPECT_GT(best.bestscore, 0);
  for (const ClassSongResult& r : StoredRecord().listSongResult) EXPECT_LT(r.index, GameData::SongCount());
  EXPECT_EQ(StoredRecord().listSongUnlocked.size(), 46u);

  // Home again (the scene is rebuilt): the song keeps its best score, and then it goes.
  Click("Canvas_End/Content/Home");
  ASSERT_TRUE(RunUntil([&] { return InState(State::Menu) && At(mine + "/Score"); }, 30, std::chrono::milliseconds(1)));
  EXPECT_EQ(Text(mine + "/Score"), std::to_string(best.bestscore));
  Click(mine + "/Remove");
  EXPECT_EQ(MySongs::Count(), 1) << "the first press only asks";
  Click(mine + "/Remove");
  EXPECT_EQ(MySongs::Count(), 0);
  RunSeconds(0.1);
  EXPECT_EQ(At(mine), nullptr);
  EXPECT_TRUE(fs::is_empty(data / "my-songs"));
}

TEST_F(MySongsWalk, AFileThatIsNoSongSaysWhyAndTheAddCardAsksForAPath) {
  OpenHome();
  ASSERT_TRUE(engine::WriteFileAtomic(files / "notes.txt", std::string_view("no music here")));
  Drop(files / "notes.txt");
  ASSERT_TRUE(RunUntil([&] { return At("UI_Import/Message") != nullptr; }, 20, std::chrono::milliseconds(1)));
  EXPECT_NE(Text("UI_Import/Message/Dialog/Text").find("notes.txt is not a music file"), std::string::npos);
  EXPECT_FALSE(fs::exists(data / "my-songs"));
  Click("UI_Import/Message/Dialog/Ok");
  EXPECT_EQ(At("UI_Import/Message"), nullptr);

  ASSERT_TRUE(engine::WriteFileAtomic(files / "beat.wav", import_test::Wav(import_test::ClicksUnderPad(35, 100, 2.0, nullptr))));
  Click(std::string(kList) + "AddSong");
  ASSERT_NE(At("UI_Import/Path"), nullptr) << "no desktop chooser: a path field";
  app->App().GetInput().PushText((files / "beat.wav").string());
  RunSeconds(0.05);
  EXPECT_EQ(Text("UI_Import/Path/Dialog/Field/Text"), (files / "beat.wav").string() + "|");
  app->App().GetInput().PushKey({.key = engine::Key::Enter});
  ASSERT_TRUE(RunUntil([&] { return MySongs::Count() == 1; }, 60, std::chrono::milliseconds(2)));
  EXPECT_EQ(MySongs::List()[0].title, "beat");
}

}  // namespace
