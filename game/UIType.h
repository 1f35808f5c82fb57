#pragma once
// The screens the screen manager opens and closes by type.
#include <cstdint>

enum class UIType : std::int32_t { Main = 0, Play = 1, End = 2, Retry = 3, Revive = 4, BallShop = 5 };
