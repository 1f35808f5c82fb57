#pragma once
// Limits of a song fetch. The game may change them at start-up (tests make them small).
#include <cstddef>

#include "audio/SongAudioCache.h"

struct SongFetchSettings {
  std::size_t maxBytes = std::size_t{30} << 20;  // a body larger than this (30 MiB) fails the fetch
  double stallSeconds = 15;                       // no byte for this long fails it
  double deadlineSeconds = 120;                   // a fetch not finished by then fails
  double minBytesPerSecond = 4096;                // fewer bytes than this rate in any stall window fail it
  double minSongSeconds = 10;                     // a song this long or shorter is not a song
  double holdSeconds = 1;                         // the waiting overlay rests at 100% this long
  SongCacheLimits cache;                          // what the song cache may take
};
