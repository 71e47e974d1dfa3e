/*
 * Forwards a completion call to the game manager, and does nothing when none exists.
 */
#include "Scripts/LevelObjective.h"

#include "Scripts/GameManager.h"

ENGINE_REGISTER(LevelObjective) { t.Method("CompleteObjective", &LevelObjective::CompleteObjective); }

void LevelObjective::CompleteObjective() {
    if (GameManager::instance.exists()) GameManager::instance->CompleteLevel();
}
