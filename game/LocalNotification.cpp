/*
 * Fills the platform's schedule in one batch, then stores the flag that keeps DoIT from doing it
 * again. The notices built here pass through Schedule, which turns a delay into an absolute fire
 * time on one shared channel, so DoIT registers that channel first.
 */
#include "game/LocalNotification.h"

#include <random>

#include "engine/storage/SettingsStore.h"
#include "game/GameData.h"
#include "platform/NotificationService.h"

namespace {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a song name that itself contains the marker is
  // not replaced again without end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

void LocalNotification::DoIT() {
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  if (store.GetInt("Noti", 0) != 0) return;
  platform::NotificationChannel channel;
  channel.id = kChannelId;
  channel.name = "Default Channel";
  channel.description = "Generic notifications";
  channel.importance = 4;
  platform::NotificationService& service = platform::NotificationService::Instance();
  service.BeginBatch();  // one write of the schedule file for the whole batch
  service.RegisterNotificationChannel(channel);
  GameData::ScheduleNotiSong();
  RepeatNoti();
  Schedule(1, "You're AWESOME!!!", "Thank for downloading and playing Net Swish.");
  service.EndBatch();
  // Stored after the batch has ended: a run stopped before this point schedules everything again
  // at the next call.
  store.SetInt("Noti", 1);
  store.Save();
}

void LocalNotification::Schedule(int second, const std::string& title, const std::string& content) {
  platform::ScheduledNotification notification;
  notification.channelId = kChannelId;
  notification.title = title;
  notification.text = content;
  notification.smallIcon = "icon_small";
  notification.largeIcon = "icon_large";
  notification.fireTime = platform::NotificationService::NowUnix() + second;
  platform::NotificationService::Instance().SendNotification(std::move(notification));
}

void LocalNotification::ScheduleSong(const std::string& songname, int second) {
  const size_t pairs = std::min(listTile.size(), listContent.size());
  if (pairs == 0) return;
  // Both bounds are inclusive, hence pairs - 1, which would wrap round for 0 pairs without the
  // return above.
  std::uniform_int_distribution<size_t> pick(0, pairs - 1);
  const size_t chosen = pick(random_);
  Schedule(second, ReplaceAll(listTile[chosen], "[Song_name]", songname), listContent[chosen]);
}

void LocalNotification::RepeatNoti() {
  for (int i = 0; i <= 68; ++i) {
    // The first fires after 165600 s (46 h), the last (i = 68) after 165600 + 2692800 = 2858400 s,
    // about 33 days.
    Schedule(165600 + i * 39600, "Your dunk shot is SOOO impressive!!", "🏆🤩 Do it again NOW! >>");
  }
}
