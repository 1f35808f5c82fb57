#include "app/CourtScene.h"

#include "app/replay/ReplayMusicChannel.h"
#include "app/wiring/CourtLink.h"
#include "app/wiring/GameSongCatalogue.h"
#include "app/wiring/GameSound.h"
#include "app/wiring/SamplesContent.h"
#include "app/wiring/SoundManagerMusic.h"
#include "app/wiring/WaitingProgress.h"
#include "content/loading/Samples.h"
#include "engine/scene/World.h"
#include "game/GameControl.h"
#include "gameplay/PlayHud.h"

namespace app {

CourtScene BuildCourtScene(engine::World& world) {
  engine::SceneServices& services = world.Services();
  // Song content and sound: the game's own loader and the sound manager, which lives on from
  // the start scene (a scene without it runs silent).
  Samples& samples = world.CreateObject("Samples").AddComponent<Samples>();
  services.Emplace<ContentHooks, SamplesContent>(samples);
  services.Emplace<SoundHooks, GameSound>();
  services.Emplace<SongAudioCatalogue, GameSongCatalogue>();
  services.Emplace<MusicLoadProgress, WaitingProgress>(world);
  // The spawner's song clock, through the replays' recorder of what it reads.
  auto& songClock =
      services.Emplace<gameplay::MusicChannel, ReplayMusicChannel>(std::make_unique<SoundManagerMusic>());
  services.Provide<ReplayMusicChannel>(songClock);

  engine::GameObject& play = world.CreateObject("Play");
  CourtScene scene;
  scene.control = &world.CreateObject("GameControl").AddComponent<GameControl>();
  scene.control->go_play = &play;
  scene.court = CourtBuilder::Build(world, scene.control, &play);
  services.Emplace<GameplayHooks, CourtLink>(scene.court);
  services.Provide<PlayDisplay>(*scene.court.hud);
  return scene;
}

}  // namespace app
