#pragma once
// How the gameplay objects reach each other and the run's shared values: through the game
// controller's fields (the basket, the shooter, the progress bar) and the player record.
// Each read answers null / a safe default when the piece is missing (a test court).
class BasketControl;
class HumanControl;
class LevelProgress;

namespace GameplayLinks {

[[nodiscard]] BasketControl* Basket();
[[nodiscard]] HumanControl* Human();
[[nodiscard]] LevelProgress* Progress();
[[nodiscard]] bool IsIncreaseSpeed();
[[nodiscard]] bool IsLoop();
// Asks the game controller for a state change (no-op without one).
void SwichStateEnd();
void SwichStateRevive();

}  // namespace GameplayLinks
