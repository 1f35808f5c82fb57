/*
 * Waking calls RectTransform::Of only for its side effect; the returned reference is dropped.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() { RectTransform::Of(GetGameObject()); }

}  // namespace engine
