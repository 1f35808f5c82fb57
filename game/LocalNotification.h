#pragma once
// Schedules the game's local notifications once per installation, the first time the main
// screen has built its song list: a thank-you a second later, one notice per time-locked
// song at the moment it unlocks, and 69 reminders over the following month. The store key
// "Noti" records that the batch is scheduled. Delivery is the platform service's job.
#include <string>
#include <vector>

#include "engine/core/RandomStream.h"
#include "framework/MySingletonMono.h"

class LocalNotification : public MySingletonMono<LocalNotification> {
 public:
  std::vector<std::string> listTile{"[UNLOCKED][Song_name]", "[NEW][Song_name]", "[UNLOCKED][Song_name]",
                                    "[NEW][Song_name]"};
  std::vector<std::string> listContent{
      "is LIVE! 😍 Show off your CRAZY dunk skillz now! 🔥🔥", "🏆🤩 Do it again NOW! >>",
      "You got FREE GIFT! 🎁 Get it NOW or I'll take it 😝", "is in da house 💥 Play that LIT song now! 👊🔥"};

  // Once per installation: registers the channel and schedules the batch.
  void DoIT();
  // A notification `second` seconds from now (a negative delay gives a time in the past).
  void Schedule(int second, const std::string& title, const std::string& content);
  // One of the four template pairs, picked at random, with the song's name in the title.
  void ScheduleSong(const std::string& songname, int second);
  // The 69 reminders: 46 hours from now, then every 11 hours.
  void RepeatNoti();

  static inline const std::string kChannelId = "channel_id";

 private:
  engine::RandomStream random_{"notifications"};
};
