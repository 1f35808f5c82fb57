#pragma once
// The game's two scenes, built in code: the start scene (splash, sound and fade cover, which
// survive) and the game scene (everything else).
namespace engine {
class App;
}

namespace app {

enum SceneIndex : int { kStartScene = 0, kGameScene = 1, kPreviewScene = 2 };
// kPreviewScene: one screen with sample data (--screen), registered by main when asked for.

// Registers both scenes with the App's scene manager.
void RegisterScenes(engine::App& app);

}  // namespace app
