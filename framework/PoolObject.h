#pragma once
// Marks an object as one the pools hand out; it carries nothing of its own.
#include "engine/scene/Component.h"

class PoolObject : public engine::Component {};
