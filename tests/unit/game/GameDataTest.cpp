/*
 * Drives GameData and UserData through a real settings store: a test stores a record as text,
 * calls Load, and checks the fields in userData, the text written back and the log lines. Load
 * repairs what it can, replacing bad or absent values with a new record's, and sets a record it
 * cannot parse aside before starting fresh. Restart is what makes a test read the data folder
 * again instead of memory. The other tests change the static tables LockBy and Stt in place, and
 * the fixture's fresh catalogue keeps those changes out of the next test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include "game/TagDefine.h"
#include "tests/unit/game/GameFixture.h"

namespace {

using GameDataTest = GameFixture;

TEST_F(GameDataTest, NewRecordIsStoredAtOnceWithTheDefaults) {
  GameData::Load();
  // Taken by value, because Restart discards the record that userData points to and the old one is
  // needed for the comparison.
  const UserData u = *GameData::userData;
  EXPECT_EQ(u.coin, 3);
  EXPECT_EQ(u.GetSongUnlockAmount(), 3);
  EXPECT_TRUE(u.listSongUnlocked[0] && u.listSongUnlocked[1] && u.listSongUnlocked[2]);
  EXPECT_EQ(u.listSongUnlocked.size(), 46u);
  EXPECT_EQ(u.listBallUnlocked, GameData::BuiltInBallPrice());
  EXPECT_EQ(u.accCreatedTime, kNow);
  // Checked with no call to Save in between, so Load itself has to write the new record.
  EXPECT_TRUE(Store().HasKey(TagDefine::saveData));

  Restart();
  GameData::Load();
  EXPECT_EQ(*GameData::userData, u);
}

TEST_F(GameDataTest, CatalogueTables) {
  EXPECT_EQ(GameData::SongCount(), 46);
  // The sign and size of an entry select the kind of lock: 0 is open from the start, -1 is
  // unlocked by ads, 1 to 1000 is a price in stars, and anything above is a wait in seconds. Song
  // 4 with 7200 therefore opens two hours after the record was created, and song 43 with 86400
  // after a day.
  EXPECT_EQ(GameData::BuiltInLockBy(),
            (std::vector<int>{0,  0,  0,     3,  7200, 4,  -1, -1,    5,  -1, 14400, 7, 21600, -1, 8, -1,
                              28800, 9, -1,  10, -1,   -1, 7,  -1,    -1, 8,  -1,    -1, 7,   36000, 8, -1,
                              -1, 9,  43200, 10, -1,   7,  -1, 8,     -1, 9,  -1,    86400, 10, -1}));
  EXPECT_EQ(GameData::BuiltInBallPrice(),
            (std::vector<int>{0, 3, -1, 4, -1, 5, -1, 6, -1, 7, -1, 8, -1, 9, -1, 9, -1, 10}));
  // Has to come before the loop, since the links are expected to start with this base.
  GameData::SetContentBaseUrl("https://cdn.example/games/");
  for (int i = 0; i < GameData::SongCount(); ++i) {
    EXPECT_TRUE(GameData::linkSongs[i].starts_with("https://cdn.example/games/hoopwave/")) << i;
    EXPECT_TRUE(GameData::linkSongs[i].ends_with(".mp3")) << i;
    EXPECT_FALSE(GameData::SongFileList[i].empty()) << i;
    EXPECT_FALSE(GameData::TitleOf(i).empty()) << i;
    // Every song names its artist ("title_artist"): the song list shows it under the title.
    const std::string& name = GameData::SongNameList[i];
    // Fails both for a name without an underscore, where find gives npos, and for one that ends in
    // it, which would leave the artist blank.
    EXPECT_LT(name.find('_'), name.size() - 1) << name;
  }
}

TEST_F(GameDataTest, SavedTextIsCompactJsonInFieldOrder) {
  GameData::Load();
  // The arguments run index, score, stars, seconds, while the stored result puts the star before
  // the score. 61.5 has an exact binary form, so it is written back without stray digits.
  GameData::userData->ResultPlay(4, 1200, 2, 61.5f);
  GameData::Save();
  const std::string text = Store().GetString(TagDefine::saveData);
  EXPECT_EQ(text.find(' '), std::string::npos);
  // The ordered parser keeps keys as they stand in the text. The plain json type sorts them by
  // name and would hide a change of field order.
  const auto json = nlohmann::ordered_json::parse(text);
  std::vector<std::string> keys;
  for (const auto& item : json.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"listSongResult", "listSongUnlocked", "listBallUnlocked", "isLoop",
                                            "isIncreaseSpeed", "coin", "indexLastSong", "indexBallPick", "countPlay",
                                            "accCreatedTime"}));
  EXPECT_EQ(json["listSongResult"][0].dump(), R"({"index":4,"star":2,"bestscore":1200,"duration_play":61.5})");
  EXPECT_TRUE(json["listSongUnlocked"][0].is_boolean());
}

TEST_F(GameDataTest, RecordWrittenByAnotherJsonWriterLoads) {
  // Numbers as floats and exponents, a record stored without its creation time.
  Store().SetString(TagDefine::saveData,
                    R"({"listSongResult":[{"index":2.0,"star":1,"bestscore":3e2,"duration_play":10}],)"
                    R"("listSongUnlocked":[true,true,true,true],"listBallUnlocked":[0,0,-1],"isLoop":false,)"
                    R"("isIncreaseSpeed":true,"coin":12.0,"indexLastSong":3,"indexBallPick":1,"countPlay":7})");
  GameData::Load();
  const UserData& u = *GameData::userData;
  EXPECT_EQ(u.coin, 12);
  EXPECT_EQ(u.countPlay, 7);
  ASSERT_NE(u.GetResultOf(2), nullptr);
  EXPECT_EQ(u.GetResultOf(2)->bestscore, 300);
  EXPECT_EQ(u.accCreatedTime, kNow);  // stamped and saved
  EXPECT_NE(Store().GetString(TagDefine::saveData).find("accCreatedTime"), std::string::npos);
  // Arrays fitted to the catalogue: kept entries stay, new ones get a new record's values.
  ASSERT_EQ(u.listSongUnlocked.size(), 46u);
  // A new record opens just songs 0 to 2, so a true here can only come from the stored list. In
  // the same way ball 1 keeps its stored 0 instead of the price 3, and ball 3, past the stored
  // end, gets the price 4.
  EXPECT_TRUE(u.listSongUnlocked[3]);
  EXPECT_FALSE(u.listSongUnlocked[4]);
  ASSERT_EQ(u.listBallUnlocked.size(), 18u);
  EXPECT_EQ(u.listBallUnlocked[1], 0);
  EXPECT_EQ(u.listBallUnlocked[3], 4);
  EXPECT_EQ(LogCount("fitted its lists to the catalogue (songs 4 -> 46, balls 3 -> 18)"), 1);
}

TEST_F(GameDataTest, LongerArraysAreCutAndMissingKeysTakeDefaults) {
  nlohmann::json songs = nlohmann::json::array();
  // Even songs are open and odd ones locked, so after the cut from 50 to 46 the last two entries,
  // 44 and 45, show that the tail was dropped and nothing shifted.
  for (int i = 0; i < 50; ++i) songs.push_back(i % 2 == 0);
  Store().SetString(TagDefine::saveData, nlohmann::json{{"listSongUnlocked", songs}, {"coin", 40}}.dump());
  GameData::Load();
  const UserData& u = *GameData::userData;
  EXPECT_EQ(u.listSongUnlocked.size(), 46u);
  EXPECT_TRUE(u.listSongUnlocked[44]);
  EXPECT_FALSE(u.listSongUnlocked[45]);
  EXPECT_EQ(u.coin, 40);
  EXPECT_EQ(u.listBallUnlocked, GameData::BuiltInBallPrice());
  // The names follow field order, and listSongUnlocked is not among them because it was present,
  // though too long. The text is only the start of the log line.
  EXPECT_EQ(LogCount("took a new record's defaults: listSongResult, listBallUnlocked, isLoop"), 1);
}

TEST_F(GameDataTest, NumbersOutOfTheirRangeTakeTheirDefaultsWithALogLine) {
  Store().SetString(TagDefine::saveData,
                    R"({"listSongResult":[{"index":4,"star":7,"bestscore":-3,"duration_play":1e300},)"
                    R"({"index":99999,"star":1,"bestscore":10,"duration_play":1},{"index":5,"star":2,"bestscore":80,"duration_play":9}],)"
                    R"("listBallUnlocked":[0,-7,5],"coin":-5,"indexLastSong":99999,"indexBallPick":2147483647,)"
                    R"("countPlay":-1,"accCreatedTime":1e300})");
  GameData::Load();
  const UserData& u = *GameData::userData;
  EXPECT_EQ(u.coin, 3);
  EXPECT_EQ(u.indexLastSong, 0);
  EXPECT_EQ(u.indexBallPick, 0);
  EXPECT_EQ(u.countPlay, 0);
  EXPECT_EQ(u.accCreatedTime, kNow) << "an impossible creation time is stamped anew";
  EXPECT_EQ(u.listBallUnlocked[1], GameData::BuiltInBallPrice()[1]);
  // Entries are repaired one by one: the 5 is in range and stays, although the price table has -1
  // there, while the -7 beside it went back to 3.
  EXPECT_EQ(u.listBallUnlocked[2], 5);
  ASSERT_EQ(u.listSongResult.size(), 2u) << "the result of a song outside the catalogue is dropped";
  EXPECT_EQ(u.listSongResult[0].star, 0);
  EXPECT_EQ(u.listSongResult[0].bestscore, 0);
  EXPECT_EQ(u.listSongResult[0].duration_play, 0);
  EXPECT_EQ(u.listSongResult[1].star, 2);
  // Brackets after a name mean that single entries were replaced. A list named without them, such
  // as listSongUnlocked, was absent from the stored text.
  EXPECT_EQ(LogCount("took a new record's defaults: listSongResult[], listSongUnlocked, listBallUnlocked[], isLoop, "
                     "isIncreaseSpeed, coin, indexLastSong, indexBallPick, countPlay, accCreatedTime"),
            1);
}

TEST_F(GameDataTest, ARecordStoredAsBinaryLoadsInsteadOfBeingReplaced) {
  // The UPDATE below changes only a row that exists, so a first Load has to store one. SQLite
  // reports success even when no row matches, which leaves the coin check to prove that the new
  // value was read.
  GameData::Load();
  Restart();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((app.DataDir() / "settings.db").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, R"(UPDATE kv SET value = CAST('{"coin":41,"countPlay":6}' AS BLOB) WHERE key = 'saveData')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  GameData::Load();
  EXPECT_EQ(GameData::userData->coin, 41);
  EXPECT_EQ(GameData::userData->countPlay, 6);
}

TEST_F(GameDataTest, UnreadableRecordIsKeptAsideAndTheGameStartsFresh) {
  struct Case {
    const char* stored;
    const char* why;
  };
  for (const Case& c : {Case{"{\"coin\":40,", "not valid JSON"}, Case{"[1,2,3]", "not a JSON object"},
                        Case{"", "not valid JSON"}}) {
    SCOPED_TRACE(c.stored);
    Restart();
    // Removes the copy kept by the previous case, so the checks below can only see this one. The
    // log belongs to the fixture and outlives Restart, hence the clear further down.
    Store().DeleteAll();
    Store().SetString(TagDefine::saveData, c.stored);
    log.clear();
    GameData::Load();
    EXPECT_EQ(GameData::userData->coin, 3);
    EXPECT_EQ(Store().GetString("saveData_unreadable"), c.stored);
    EXPECT_EQ(LogCount(std::string("error: Player record is unreadable (") + c.why), 1);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(app.DataDir().Path())) {
      if (entry.path().filename().string().starts_with("saveData-unreadable-")) ++files;
    }
    // A lower bound, because the cases share one data folder and files set aside earlier may still
    // be there.
    EXPECT_GE(files, 1);
    Restart();  // the kept copy survives the fresh record's save
    EXPECT_EQ(Store().GetString("saveData_unreadable"), c.stored);
  }
}

TEST_F(GameDataTest, UnlockRulesFollowTheCurrentLockTable) {
  GameData::Load();
  UserData& u = *GameData::userData;
  // CheckUnlock gives the lock value of a closed song and 0 for an open one. Song 3 costs 3, so
  // here the price and the index happen to match.
  EXPECT_EQ(u.CheckUnlock(3), 3);
  EXPECT_EQ(GameData::GetSongUnlockByCoin(), 3);
  EXPECT_EQ(GameData::GetSongUnlockByAds(), 6);
  u.Unlock(3);
  GameData::LockBy[0] = 5;  // an unlocked song stays unlocked whatever the table says
  EXPECT_EQ(u.CheckUnlock(0), 0);
  // The search passes the open songs 0 to 3 and song 4, whose 7200 is a wait and not a price, and
  // stops at song 5, which costs 4.
  EXPECT_EQ(GameData::GetSongUnlockByCoin(), 5);

  struct Case {
    int lock;
    UnlockType type;
  };
  // 1000 and 1001 sit on either side of the border between a star price and a wait.
  for (const Case& c : {Case{0, UnlockType::Default}, Case{-1, UnlockType::Ads}, Case{7, UnlockType::Currency_Soft},
                        Case{1000, UnlockType::Currency_Soft}, Case{1001, UnlockType::Gift}}) {
    GameData::LockBy[8] = c.lock;
    EXPECT_EQ(GameData::GetUnlockType(8), c.type) << c.lock;
  }
  // A price of exactly 1000 is a star price but is not offered for stars.
  for (int& lock : GameData::LockBy) lock = 1000;
  // -1 means that no song is on offer, so callers must test for it before using the result as an
  // index.
  EXPECT_EQ(GameData::GetSongUnlockByCoin(), -1);
}

TEST_F(GameDataTest, IndexSongAndRandomSong) {
  GameData::Load();
  // Stt maps a song to its position and GetIndexSong searches the other way. The two entries are
  // set as a swap, so positions 0 and 5 trade songs.
  GameData::Stt[0] = 5;
  GameData::Stt[5] = 0;
  EXPECT_EQ(GameData::GetIndexSong(0), 5);
  EXPECT_EQ(GameData::GetIndexSong(5), 0);
  EXPECT_EQ(GameData::GetIndexSong(99), 99);  // a position no song holds

  // A fixed seed makes the 200 draws repeatable, enough for each of the three open songs to turn
  // up.
  GameData::Random().seed(7);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(GameData::GetSongRandom());
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  // Clears the open flags and also the zero locks in the table, so no song is open by either.
  // Index 0 is then the fallback.
  GameData::userData->listSongUnlocked.assign(46, false);
  for (int& lock : GameData::LockBy) lock = 5;
  EXPECT_EQ(GameData::GetSongRandom(), 0);
}

TEST_F(GameDataTest, ResultPlayOnlyRaises) {
  UserData u = UserData::NewRecord();
  u.ResultPlay(7, 500, 2, 30);
  u.ResultPlay(7, 400, 1, 20);
  EXPECT_EQ(*u.GetResultOf(7), (ClassSongResult{7, 2, 500, 30}));
  // Each field is raised on its own: the score goes to 900 and the time to 45, while the 2 stars
  // of the first run outlast the 1 of this one.
  u.ResultPlay(7, 900, 1, 45);
  EXPECT_EQ(*u.GetResultOf(7), (ClassSongResult{7, 2, 900, 45}));
  EXPECT_EQ(u.GetResultOf(8), nullptr);
}

}  // namespace
