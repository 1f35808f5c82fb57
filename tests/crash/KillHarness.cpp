// The kill harness: plays the game headless again and again in one data folder and kills it
// with SIGKILL, at random moments and on entering each call that changes a file of the data
// folder (counted by the preloaded netswish_kill_at library). After every kill the game is
// started once more, as the player would, and the folder is checked:
//   lost      the player record is gone, was replaced by a new one, or went back (fewer
//             result screens than a check before); a song marker without its file
//   corrupt   the store fails its integrity check, the record or the schedule is not JSON,
//             a cached song differs from the server's copy, or something was kept aside as
//             unreadable
//   leftover  after that clean start and exit: temporary files, write probes, SQLite's
//             journal files, throw-away data folders
//
//   netswish_kill_harness --game build/bin/netswish --shim build/lib/libnetswish_kill_at.so
//                         [--random 100] [--each-call] [--seed 1] [--keep]
//
// It prints one line per kill that found something and a summary; exit 1 when anything was
// found. It takes minutes, so it is not part of the test suite.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "songs/SongCatalogue.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Options {
  fs::path game;
  fs::path shim;
  fs::path server;  // the content server folder the game reads by default
  int random = 100;
  bool eachCall = false;
  unsigned seed = 1;
  bool keep = false;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A run of the game: the process, started with the given environment additions.
struct Run {
  pid_t pid = -1;
  Clock::time_point started;
};

Run Start(const Options& o, const fs::path& data, const fs::path& tmp, const std::vector<std::string>& args,
          const std::vector<std::string>& env) {
  Run run;
  run.started = Clock::now();
  run.pid = fork();
  if (run.pid == 0) {
    setenv("TMPDIR", tmp.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("NETSWISH_OFFLINE", "1", 1);
    for (const std::string& e : env) putenv(strdup(e.c_str()));
    std::vector<std::string> all = {o.game.string(), "--headless", "--log-level", "quiet", "--data-dir", data.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The game's summary line is of no use here.
    if (FILE* devnull = std::fopen("/dev/null", "w")) dup2(fileno(devnull), STDOUT_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return run;
}

// Waits; true when the run was killed by SIGKILL.
bool Killed(const Run& run, int& status) {
  waitpid(run.pid, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

struct Record {
  bool present = false;
  std::string problem;  // why it is corrupt
  double created = 0;
  int countPlay = 0;
  std::vector<std::string> markers;
};

Record ReadRecord(const fs::path& data) {
  Record record;
  sqlite3* db = nullptr;
  const fs::path file = data / "settings.db";
  if (!fs::exists(file)) return record;
  // Read as a file that does not change, so that the reading makes no index or log of its
  // own beside the store (that would look like a leftover of the game's); when the game
  // left its log, it is read with it.
  const bool withLog = fs::exists(data / "settings.db-wal");
  const std::string uri = "file:" + file.string() + (withLog ? "?mode=ro" : "?immutable=1");
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
    record.problem = "the store does not open";
    sqlite3_close(db);
    return record;
  }
  const auto query = [&](const char* sql, const auto& row) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
      record.problem = std::string("the store cannot run ") + sql;
      return;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) row(statement);
    sqlite3_finalize(statement);
  };
  std::string check;
  query("PRAGMA integrity_check", [&](sqlite3_stmt* s) { check = reinterpret_cast<const char*>(sqlite3_column_text(s, 0)); });
  if (check != "ok") record.problem = "integrity check: " + check;
  query("SELECT value FROM kv WHERE key = 'saveData'", [&](sqlite3_stmt* s) {
    record.present = true;
    const auto* text = static_cast<const char*>(sqlite3_column_blob(s, 0));
    const std::string json(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (!parsed.is_object()) {
      record.problem = "the record is not a JSON object";
      return;
    }
    record.created = parsed.value("accCreatedTime", 0.0);
    record.countPlay = parsed.value("countPlay", 0);
  });
  query("SELECT key FROM kv WHERE key LIKE '%.mp3'",
        [&](sqlite3_stmt* s) { record.markers.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))); });
  sqlite3_close(db);
  return record;
}

// The server's copy of a cached audio file.
fs::path ServerCopy(const Options& o, const std::string& fileName) {
  for (int i = 0; i < songs_catalogue::kSongCount; ++i) {
    if (std::string(songs_catalogue::kSongFileList[i]) + ".mp3" == fileName) {
      return o.server / "hoopwave" / (std::string(songs_catalogue::kSongServerFileList[i]) + ".mp3");
    }
  }
  return {};
}

struct Findings {
  std::vector<std::string> lost, corrupt, leftovers;
  [[nodiscard]] bool Any() const { return !lost.empty() || !corrupt.empty() || !leftovers.empty(); }
};

Findings Check(const Options& o, const fs::path& data, const fs::path& tmp, const Record& before, Record& now) {
  Findings found;
  // Leftovers first: reading the store must not be what leaves its journal files.
  for (const auto& entry : fs::recursive_directory_iterator(data)) {
    const std::string name = entry.path().filename().string();
    if ((name.starts_with('.') && (name.find(".tmp-") != std::string::npos || name.starts_with(".write-probe"))) ||
        name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal")) {
      found.leftovers.push_back(name);
    }
  }
  now = ReadRecord(data);
  if (!now.problem.empty()) found.corrupt.push_back(now.problem);
  if (!now.present) found.lost.push_back("no player record");
  else if (now.created != before.created) found.lost.push_back("the record was replaced by a new one");
  else if (now.countPlay < before.countPlay) {
    found.lost.push_back("result screens went back from " + std::to_string(before.countPlay) + " to " +
                         std::to_string(now.countPlay));
  }
  for (const std::string& marker : now.markers) {
    if (!fs::exists(data / marker)) found.lost.push_back("marker " + marker + " without its file");
  }
  for (const auto& entry : fs::recursive_directory_iterator(data)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".mp3") && entry.path().parent_path() == data) {
      const fs::path server = ServerCopy(o, name);
      if (server.empty() || ReadAll(entry.path()) != ReadAll(server)) found.corrupt.push_back(name + " differs from the server's");
    }
    if (name.find(".corrupt-") != std::string::npos || name.find(".unreadable-") != std::string::npos ||
        name.starts_with("saveData-unreadable-")) {
      found.corrupt.push_back("kept aside: " + name);
    }
  }
  const nlohmann::json schedule = nlohmann::json::parse(ReadAll(data / "notifications.json"), nullptr, false);
  if (fs::exists(data / "notifications.json") && !schedule.is_object()) found.corrupt.push_back("notifications.json");
  for (const auto& entry : fs::directory_iterator(tmp)) found.leftovers.push_back("temporary " + entry.path().filename().string());
  return found;
}

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--game") o.game = value();
    else if (a == "--shim") o.shim = value();
    else if (a == "--server") o.server = value();
    else if (a == "--random") o.random = std::atoi(value().c_str());
    else if (a == "--each-call") o.eachCall = true;
    else if (a == "--seed") o.seed = static_cast<unsigned>(std::atoi(value().c_str()));
    else if (a == "--keep") o.keep = true;
    else return false;
  }
  if (o.server.empty()) o.server = o.game.parent_path().parent_path() / "content-server";
  return fs::exists(o.game) && fs::exists(o.shim) && fs::is_directory(o.server);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, o)) {
    std::cerr << "usage: netswish_kill_harness --game PROGRAM --shim LIBRARY [--server DIR] [--random N] "
                 "[--each-call] [--seed S] [--keep]\n";
    return 2;
  }
  o.game = fs::absolute(o.game);
  o.shim = fs::absolute(o.shim);
  std::string pattern = (fs::temp_directory_path() / "netswish-kills-XXXXXX").string();
  const fs::path work = mkdtemp(pattern.data());
  const fs::path data = work / "data";
  const fs::path tmp = work / "tmp";
  fs::create_directories(tmp);
  const std::string preload = "LD_PRELOAD=" + o.shim.string();
  const std::string killDir = "NETSWISH_KILL_DIR=" + data.string();

  // The player's first start, then a cache small enough that new songs push old ones out.
  int status = 0;
  Killed(Start(o, data, tmp, {"--song", "3", "--autoplay"}, {}), status);
  {
    sqlite3* db = nullptr;
    sqlite3_open((data / "settings.db").c_str(), &db);
    sqlite3_exec(db, "INSERT OR REPLACE INTO kv(key, value) VALUES('songCacheMiB', 6)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  Record known = ReadRecord(data);
  if (!known.present) {
    std::cerr << "the first start made no player record\n";
    return 1;
  }

  // One whole run counted, to know how long it takes and how many storage calls it makes.
  const fs::path countFile = work / "calls";
  const Run counted = Start(o, data, tmp, {"--song", "4", "--autoplay"},
                            {preload, killDir, "NETSWISH_KILL_COUNT_FILE=" + countFile.string()});
  Killed(counted, status);
  const double runSeconds = std::chrono::duration<double>(Clock::now() - counted.started).count();
  const long long callsPerRun = std::atoll(ReadAll(countFile).c_str());
  known = ReadRecord(data);
  std::cout << "a run: " << runSeconds << " s, " << callsPerRun << " storage calls\n";

  struct Kill {
    bool atCall;
    long long call;   // the storage call killed on entry (atCall)
    double seconds;   // after the start (random moments)
  };
  std::vector<Kill> kills;
  std::mt19937 random(o.seed);
  std::uniform_real_distribution<double> moment(0, runSeconds);
  for (int i = 0; i < o.random; ++i) kills.push_back({false, 0, moment(random)});
  if (o.eachCall) {
    for (long long k = 1; k <= callsPerRun; ++k) kills.push_back({true, k, 0});
  }

  int killed = 0, finished = 0, lost = 0, corrupt = 0, leftovers = 0, song = 5;
  for (const Kill& kill : kills) {
    const std::vector<std::string> args = {"--song", std::to_string(song), "--autoplay"};
    song = song >= 45 ? 3 : song + 1;
    std::vector<std::string> env = {preload, killDir};
    if (kill.atCall) env.push_back("NETSWISH_KILL_AT=" + std::to_string(kill.call));
    const Run run = Start(o, data, tmp, args, env);
    if (!kill.atCall) {
      std::this_thread::sleep_until(run.started + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<double>(kill.seconds)));
      ::kill(run.pid, SIGKILL);
    }
    if (Killed(run, status)) ++killed;
    else ++finished;

    // The next start, as the player's: it must end well and leave the folder clean.
    int next = 0;
    Killed(Start(o, data, tmp, {"--seconds", "3"}, {}), next);
    Record now;
    Findings found = Check(o, data, tmp, known, now);
    if (!(WIFEXITED(next) && WEXITSTATUS(next) == 0)) found.lost.push_back("the next start failed");
    lost += found.lost.empty() ? 0 : 1;
    corrupt += found.corrupt.empty() ? 0 : 1;
    leftovers += found.leftovers.empty() ? 0 : 1;
    if (found.Any()) {
      std::ostringstream line;
      line << (kill.atCall ? "call " + std::to_string(kill.call) : "at " + std::to_string(kill.seconds) + " s") << ":";
      for (const auto& f : found.lost) line << " lost(" << f << ")";
      for (const auto& f : found.corrupt) line << " corrupt(" << f << ")";
      for (const auto& f : found.leftovers) line << " leftover(" << f << ")";
      std::cout << line.str() << "\n";
      // Go on from a clean folder so one finding is not counted again and again.
      for (const auto& entry : fs::directory_iterator(tmp)) fs::remove_all(entry.path());
    }
    if (now.present && now.created == known.created && now.countPlay >= known.countPlay) known = now;
  }
  std::cout << "kills=" << killed << " finished_before_the_kill=" << finished << " lost=" << lost
            << " corrupt=" << corrupt << " leftovers=" << leftovers << " result_screens=" << known.countPlay
            << " (of " << kills.size() << " runs)\n";
  if (!o.keep) fs::remove_all(work);
  else std::cout << "kept " << work.string() << "\n";
  return lost + corrupt + leftovers > 0 ? 1 : 0;
}
