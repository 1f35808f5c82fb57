#pragma once
// The game's analytics moments sent as the game's events (AnalyticControl). A failed run's
// stars are what the result screen would pay for the run so far, with the bonus stars caught.
#include "engine/scene/Ref.h"
#include "game/AnalyticsHooks.h"

class CanvasManager;

namespace app {

class AnalyticsLink final : public AnalyticsHooks {
 public:
  explicit AnalyticsLink(CanvasManager& manager) : manager_(&manager) {}

  void Song_Start(const std::string& songFile, const std::string& songName, int indexSong, Item_Source source,
                  UnlockType unlockType) override;
  void song_click(int indexSong, Item_Source source) override;
  void song_ap(int indexSong) override;
  void Song_end(const std::string& songFile, const std::string& songName, int indexSong,
                UnlockType unlockType) override;
  void Song_fail(const std::string& songFile, const std::string& songName, int indexSong, UnlockType unlockType,
                 int progress, int score, int playtime) override;
  void Song_result(const std::string& songFile, const std::string& songName, int indexSong, UnlockType unlockType,
                   int progress, int score, int playtime, int currency) override;
  void song_suggest_show(int indexSong) override;
  void song_impression(int indexSong) override;
  void continue_impression(int indexSong) override;
  void Song_revive(const std::string& songFile, const std::string& songName, int indexSong,
                   UnlockType unlockType) override;

 private:
  engine::Ref<CanvasManager> manager_;
};

}  // namespace app
