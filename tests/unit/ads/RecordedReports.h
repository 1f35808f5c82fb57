/*
 * Turns every ad report into text kept in one list, so that a test can compare what was reported
 * and in which order. The prefix tells the three kinds apart: Events drops the lines starting with
 * '+' or '#', while CountOf looks through all of them. The user id is kept outside the list, so
 * Clear does not remove it.
 */
#pragma once
// Ad reports written down as the analytics output would show them, one line per report:
//   "fullads_show ClickType=NoRewardCallIntertitial"    the routing's event
//   "+fullads_show song=3 source=result_game"           the game's second report
//   "#InterstitialShow"                                 a user-property counter
#include <string>
#include <vector>

#include "ads/AdReports.h"

class RecordedReports : public Orbrook::Utils::AdReports {
 public:
  std::vector<std::string> lines;
  std::string uid;

  void LogEvent(const std::string& name, const Orbrook::Utils::AdParams* params) override {
    std::string line = name;
    // Null parameters leave the bare name; otherwise pairs follow in the container's own order.
    if (params) {
      for (const auto& [key, value] : *params) line += " " + key + "=" + value;
    }
    lines.push_back(line);
  }
  void fullads_event(int songindex, Item_Source source, const std::string& name) override {
    lines.push_back("+" + name + " song=" + std::to_string(songindex) + " source=" + SourceName(source));
  }
  void videoads_event(int songindex, Item_Source source, const std::string& type, const std::string& name) override {
    lines.push_back("+" + name + " song=" + std::to_string(songindex) + " source=" +
                    SourceName(source) + " type=" + type);
  }
  void Count(Counter counter) override { lines.push_back(std::string("#") + NameOf(counter)); }
  static const char* NameOf(Counter counter) {
    // Indexed by the enum's value, so the names must keep the order of Counter; a value past the
    // last name would read outside the array.
    static const char* const kNames[] = {"None", "InterstitialClick", "InterstitialShow", "InterstitialFinish",
                                         "RewardVideoClick", "RewardVideoShow", "RewardVideoFinish",
                                         "BannerAdsClick", "BannerAdsShow"};
    return kNames[static_cast<int>(counter)];
  }
  void SetUID(UserPropertiesTracker&, const std::string& id) override { uid = id; }

  static std::string SourceName(Item_Source source) {
    // Follows the order of Item_Source in the same way: value 4 gives "result_game".
    static const char* const kNames[] = {"Songlist", "Replay", "Suggestion", "Others",
                                         "result_game", "continue_game", "home", "shop"};
    return kNames[static_cast<int>(source)];
  }
  // The routing's events only, in order.
  [[nodiscard]] std::vector<std::string> Events() const {
    std::vector<std::string> events;
    for (const std::string& line : lines) {
      if (!line.empty() && line[0] != '+' && line[0] != '#') events.push_back(line);
    }
    return events;
  }
  [[nodiscard]] int CountOf(const std::string& line) const {
    int n = 0;
    // Counts whole-line matches, so parameters must be written out too.
    for (const std::string& l : lines) n += l == line ? 1 : 0;
    return n;
  }
  void Clear() { lines.clear(); }
};
