/*
 * Retrying is a full load of the game scene, not a reset of the run in place.
 */
#include "screens/Canvas_Retry.h"

#include "screens/SceneLoads.h"

void Canvas_Retry::OnClick_Retry() { screens::LoadScene(screens::kGameScene); }
