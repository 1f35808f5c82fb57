#pragma once
// The screens' ad requests, made on the ad layer of the calling component's scene. Without an
// ad layer every request fails at once: a video is "not available" and an interstitial is
// skipped, so the screens go on exactly as when the device is offline.
#include "engine/scene/Component.h"
#include "screens/AdRequests.h"

namespace AdCalls {

void ShowVideoAds(const engine::Component& from, int indexSong, Item_Source source, Orbrook::Utils::RewardType type,
                  Callback succeed, Callback failed);
void ShowIntertitial(const engine::Component& from, int indexSong, Item_Source source, Callback succeed,
                     Callback failed);
// The last failed request ended because the player closed the video before its reward.
[[nodiscard]] bool LastFailureClosedByPlayer(const engine::Component& from);

}  // namespace AdCalls
