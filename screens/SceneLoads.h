#pragma once
// The scene loads the screens ask for (the scene indices are fixed by the app: the start
// scene with the splash is 0, the game scene 1).
namespace screens {

inline constexpr int kStartScene = 0;
inline constexpr int kGameScene = 1;

// Loads the scene at the end of the frame; false (logged by the engine) when there is no App.
bool LoadScene(int index);

}  // namespace screens
