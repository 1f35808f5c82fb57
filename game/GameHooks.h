#pragma once
// The services GameControl uses from the game's other subsystems. Each is an interface of
// its own; the composition root (app/) provides the implementations in the scene's services
// when it builds the scene (`world.Services().Find<ScreenHooks>()`), and a missing one is
// handled where it is called.
#include "game/AnalyticsHooks.h"
#include "game/ContentHooks.h"
#include "game/GameplayHooks.h"
#include "game/ScreenHooks.h"
#include "game/SoundHooks.h"
