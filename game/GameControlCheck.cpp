// GameControl's remote song-lock check.
#include "engine/core/Log.h"
#include "engine/core/OutsideText.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "game/GameControl.h"
#include "game/GameData.h"
#include "game/GameHooks.h"
#include "game/RemoteRequest.h"
#include "game/RemoteRequestSource.h"
#include "game/SongLockOverrides.h"

// Polls one download frame by frame, then takes the override list from its text; a failed request
// or unusable text falls back to the remembered locks. Both ways out hide the overlay, start
// Handle_Open_Game and release the request.
engine::Routine GameControl::Check() {
  // The waiting overlay shows the check's progress (when the scene has screens).
  const auto progress = [this](float value) {
    // Looked up at each call, because the routine runs over many frames and must not hold a
    // service across them.
    if (ScreenHooks* screens = Screens()) screens->WaitingSetProgress(value);
  };
  const auto hideWaiting = [this] {
    if (ScreenHooks* screens = Screens()) screens->WaitingHide();
  };
  if (ScreenHooks* screens = Screens()) {
    screens->WaitingReset();
    screens->WaitingShow();
    screens->FadeHide();  // the splash's cover would hide the overlay's bar for the whole check
  }
  const std::string url = GameData::ContentBaseUrl() + "/hoopwave/netswish.json";
  RemoteRequestSource* source = GetWorld().Services().Find<RemoteRequestSource>();
  // A source registered in the scene takes the place of the real request, so the check can run on
  // supplied answers.
  const std::shared_ptr<RemoteRequest> request = source ? source->Get(url) : RemoteRequest::Get(url);
  float count = 0;
  while (true) {
    progress(request->progress());
    if (request->isDone()) {
      engine::Log::Info("/netswish.json:", engine::OutsideText(request->text()));
      progress(1);
      // Holds the full bar for a second; this wait does not count towards the timeout, since the
      // loop is left right after it.
      co_await engine::WaitForSeconds{1};
      break;
    }
    co_await engine::NextFrame{};
    // Adds up frame times: at 0.5 s a frame, the sixth frame reaches 3 and gives up.
    count += static_cast<float>(engine::Time::deltaTime());
    if (count >= kCheckTimeout) {
      engine::Log::Error("Download fail ::: netswish.json");
      progress(1);
      co_await engine::WaitForSeconds{0.5};
      hideWaiting();
      StartRoutine(Handle_Open_Game());
      request->Release();
      co_return;
    }
  }

  hideWaiting();
  if (request->isError()) {
    engine::Log::Info("Error .. ", engine::OutsideText(request->error()));
    SongLockOverrides::ApplyRemembered();
  } else {
    ClassLockByParent overrides;
    std::string why;
    if (SongLockOverrides::Parse(request->text(), overrides, why)) {
      SongLockOverrides::Apply(overrides);
    } else {
      engine::Log::Error("netswish.json is unusable (", why, "); using the remembered song locks");
      SongLockOverrides::ApplyRemembered();
    }
  }
  StartRoutine(Handle_Open_Game());
  // Released last, as the error and the text are read from the request above.
  request->Release();
}
